/*
 * Lays out one document on the sink's pages, moving a vertical position down the body in units of
 * 34 per centimetre. Genere settles the header page, then a Composition draws the lines in order
 * and closes with conditions, totals and signature. A line goes through style, designation and
 * amounts. The designation step may start a new page, so the position of the amounts is read only
 * after it. Running sums feed the sub-totals and the amount carried from page to page.
 */
#include "UGenerateurEtat.h"

#include "CompositionEtat.h"
#include "PageDeGarde.h"
#include "TextesEtat.h"
#include "UnitStyle.h"

#include "core/Formats.h"
#include "core/Montants.h"
#include "core/Utilitaires.h"
#include "editing/DocumentEdite.h"
#include "editing/TypesLigne.h"

#include <cmath>

QString fichierEntete(const OptionsEtat &options)
{
    return options.enteteAlternatif ? PageDeGarde::nomFichierAlternatif() : PageDeGarde::nomFichier();
}

ResultatEtat TGenerateurEtat::Genere(const EntreesEtat &entrees, PageSink &sink)
{
    ResultatEtat resultat;
    // Without a document the result keeps its defaults, zero pages and no error, and the sink is
    // not touched.
    if (!entrees.document)
        return resultat;
    PageDeGarde lue;
    const PageDeGarde *entete = entrees.entete;
    // A header page given by the caller wins over the file. When the read fails, entete stays null
    // and the composition still runs, with the reason left in erreurEntete.
    if (!entete && lue.charge(entrees.cheminDatas + fichierEntete(entrees.options), &resultat.erreurEntete))
        entete = &lue;
    etat::Composition composition(entrees, sink, entete, m_hauteurDesignation);
    composition.genere();
    resultat.pages = sink.pageNumber();
    resultat.entrepriseACompleter = composition.entrepriseACompleter();
    return resultat;
}

namespace etat {

namespace {
const QString kLigneBlanche = QStringLiteral("§");
} // namespace

Composition::Composition(const EntreesEtat &entrees, PageSink &sink, const PageDeGarde *entete, int &hauteurDesignation)
    : m_entrees(entrees)
    , m_r(entrees.reglages)
    , m_s(sink)
    , m_entete(entete)
    , m_doc(*entrees.document)
    , m_lignes(m_doc.GridDoc())
    , m_totaux(m_doc.GridTotal())
    , m_hauteurDesignation(hauteurDesignation)
{
    m_devis = m_doc.typeDocument() == QStringLiteral("DE");
    m_situation = m_doc.typeDocument() == QStringLiteral("SI");
    // Prices can be hidden on quotes alone; for other kinds the option is ignored and the totals
    // are still drawn.
    m_prixMasques = m_devis && entrees.options.prixMasques;
    m_titreImpression = entrees.options.titreImpression.trimmed();
    if (m_titreImpression.isEmpty())
        m_titreImpression = m_doc.nomType();
    m_monnaie = Formats::courant().monnaie();
    // A line is at least 9 units high, so a zero or negative setting cannot stack lines on one
    // another.
    m_hauteurLigne = std::max(9, m_r.HauteurLigne);
    // Whole centimetres, halves to the even one: OffsetPied 1.5 and 2.5 both give 22 cm.
    m_limiteBas = int(util::arrondiPair(24 - m_r.OffsetPied, 0)) * TGenerateurEtat::UnitesParCm;
}

void Composition::genere()
{
    m_s.setFont(policeDocument(10));
    // 374 units is 11 cm. sautDePage may raise the body start to 170 units (5 cm) from page 2 on.
    m_position = m_debutCorps = 374;
    dessineHautDePage();
    for (int rang = 0; rang < m_lignes.rowCount(); ++rang)
        dessineLigne(rang);
    // Values 0, 2 and 3 draw the conditions after the last line. sautDePage handles 1, 2 and 3
    // when a page is left, so in a document that breaks, 2 draws them on page 1 and again here.
    if (m_r.ConditionVoulue == 0 || m_r.ConditionVoulue == 2 || m_r.ConditionVoulue == 3)
        dessineConditions();
    if (!m_prixMasques) {
        dessineTotaux();
        // The stamp is drawn before the words line, which takes its result as argument.
        dessineMontantEnLettres(dessineTampon());
    }
    if (m_devis)
        dessineSignature();
}

FontSpec Composition::policeDocument(double taille) const
{
    FontSpec f;
    f.name = m_r.PoliceGrille;
    f.size = taille;
    f.color = couleurDepuisBgr(m_r.CouleurGrille);
    return f;
}

void Composition::police(const FontSpec &f)
{
    // Resolving a font costs more than comparing two.
    if (!(m_s.font() == f))
        m_s.setFont(f);
}

void Composition::plume(double largeur)
{
    m_s.setPen(couleurDepuisBgr(m_r.CouleurGrille), largeur);
}

void Composition::texte(double taille, const QString &t, double x, double y, QStringView style, Alignement a)
{
    if (t.isEmpty())
        return;
    FontSpec f = policeDocument(taille);
    // "IS" selects the amount font and colour. Its letters are also tested one by one below, so
    // such text is italic and underlined too.
    if (style.contains(u"IS")) {
        f.name = m_r.PoliceMontant;
        f.color = couleurDepuisBgr(m_r.CouleurMontant);
    }
    // The size stands for "title" here: only 14-point text takes the colour of its document kind,
    // and a title with any other wording keeps the colour chosen above.
    if (taille == 14) {
        const QString mot = t.trimmed().toUpper();
        if (mot == QStringLiteral("DEVIS"))
            f.color = couleurDepuisBgr(m_r.Devis);
        else if (mot == QStringLiteral("FACTURE"))
            f.color = couleurDepuisBgr(m_r.Facture);
        else if (mot == QStringLiteral("SITUATION"))
            f.color = couleurDepuisBgr(m_r.Situation);
    }
    f.bold = style.contains(u'B');
    f.italic = style.contains(u'I');
    f.underline = style.contains(u'S');
    police(f);
    switch (a) {
    case Alignement::Gauche: m_s.textLeft(x, y, t); break;
    case Alignement::Droite: m_s.textRight(x, y, t); break;
    case Alignement::Centre: m_s.textCentered(x, y, t); break;
    }
}

void Composition::dessineLigne(int rang)
{
    const QString &c0 = m_lignes.ligne(rang).libelle;
    const QString t = c0.trimmed();
    // Image lines return before a style is applied, so a blank-line marker after an image takes
    // the look of the last text line before it.
    if (t.left(5).toUpper() == QStringLiteral("[IMG%")) {
        dessineImage(t);
        return;
    }
    // A blank-line marker keeps the look of the line above it, but is never a sub-total.
    if (c0 != kLigneBlanche)
        appliqueStyle(t);
    else
        m_style.sousTotal = false;

    const QString visible = lignes::retirePrefixe(c0).trimmed();
    if (!visible.isEmpty() && visible.endsWith(QLatin1Char(']'))) {
        dessineSommeUnite(visible);
        return;
    }
    // Order matters: the sub-total text is built before the sum is reset, and this line's amounts
    // are added only after a possible page break, so the carried amount holds just the lines
    // already drawn.
    const int hauteur = dessineDesignation(prepareDesignation(visible, true, t));
    if (m_style.sousTotal)
        m_sousTotal = 0;
    dessineMontants(rang, cm(m_position));
    m_position += hauteur;
}

void Composition::appliqueStyle(const QString &c0)
{
    // Starting from a fresh style keeps indent, capitals and the sub-total flag from leaking in
    // from the line above. An unknown code, or a null style list, leaves the document font.
    m_style = Style{};
    m_style.police = policeDocument(10);
    const QString code = lignes::nomStyle(c0).toUpper();
    if (code.isEmpty())
        return;
    if (const StyleLigne *s = m_entrees.styles ? m_entrees.styles->cherche(code) : nullptr) {
        if (!s->police.trimmed().isEmpty())
            m_style.police.name = s->police;
        m_style.police.bold = s->gras;
        m_style.police.italic = s->italique;
        m_style.police.underline = s->souligne;
        m_style.police.color = couleurDepuisBgr(s->couleur);
        m_style.retrait = s->retrait;
        m_style.sautLigne = s->sautLigne;
        m_style.majuscule = s->majuscule;
    }
    // Set from the code itself, so a STOT line adds up even when the style list has no such entry.
    m_style.sousTotal = code == TStyle::CodeSousTotal;
}

// Builds the printed text in a fixed order: number, capitals, then sub-total, which replaces
// everything before it. A title, an article, another article and a new title restart the count,
// giving "1/ ", "2/ ", then "1/ " under the new title.
QString Composition::prepareDesignation(const QString &visible, bool numeroter, const QString &c0)
{
    QString t = visible;
    if (numeroter && m_r.Numerotation) {
        if (lignes::estTitre(c0)) {
            t = util::libelleLettre(m_compteurTitre) + t;
            m_compteurArticle = 1;
        } else if (!m_style.sousTotal && !t.isEmpty() && t != kLigneBlanche) {
            t = QString::number(m_compteurArticle++) + QStringLiteral("/ ") + t;
        }
    }
    if (m_style.majuscule)
        t = t.toUpper();
    if (m_style.sousTotal) {
        // Hidden prices leave nothing to add up: the line stays, empty.
        t = m_prixMasques ? QString() : m_r.MotSousTotal + montants::texteMonnaie(m_sousTotal);
        m_compteurArticle = 1;
    }
    return t;
}

// Draws the text and returns its height without adding it to m_position, because the caller still
// has to place the amounts on the first line. Empty text and the blank marker take at least one
// line.
int Composition::dessineDesignation(const QString &texte)
{
    const double gauche = m_style.retrait + 1.1, droite = 12.0;
    const bool vide = texte == kLigneBlanche;
    police(m_style.police);
    const int lignes = vide ? 1 : m_s.measureTextBox(gauche, droite, texte);
    const int hauteur = std::max(1, lignes) * m_hauteurLigne;
    // This member refers to the generator's own field, so the value outlives this composition;
    // dessineImage uses it as the gap below a picture.
    m_hauteurDesignation = hauteur;
    // The gap comes before the page test, so it counts towards the overflow and disappears when
    // the line moves to a new page.
    if (m_style.sautLigne)
        m_position += m_hauteurLigne;
    // A block ending exactly on the limit also moves: with a limit of 816 units, position 800 and
    // height 16 start a new page. The font is then set again, since the page top and carried
    // amount may have changed it.
    if (m_position + hauteur >= m_limiteBas) {
        sautDePage();
        police(m_style.police);
    }
    if (!vide && !texte.isEmpty())
        m_s.textBox(gauche, cm(m_position), droite, texte, cm(m_hauteurLigne));
    return hauteur;
}

// Cells give the displayed text while the sums use the line's raw values, with missing ones
// counted as 0. Hidden prices return before the sums, which then stay at 0.
void Composition::dessineMontants(int rang, double y)
{
    const LigneDocument &l = m_lignes.ligne(rang);
    const auto cellule = [&](int colonne) { return m_lignes.data(m_lignes.index(rang, colonne)).toString(); };
    if (!m_situation) {
        texte(10, cellule(GrilleDocument::ColQuantite), 13.9, y, u"", Alignement::Droite);
        texte(10, cellule(GrilleDocument::ColUnite), 14.1, y, u"", Alignement::Gauche);
        if (m_prixMasques)
            return;
        texte(10, cellule(GrilleDocument::ColPrix), 17.4, y, u"", Alignement::Droite);
        texte(10, cellule(GrilleDocument::ColTotal), 19.9, y, u"", Alignement::Droite);
        m_cumul += l.total.value_or(0);
        m_sousTotal += l.total.value_or(0);
        return;
    }
    texte(10, cellule(GrilleDocument::ColTotal), 14.4, y, u"", Alignement::Droite);
    if (!cellule(GrilleDocument::ColAvanceDebut).isEmpty())
        texte(10, QString::number(l.avanceDebut.value_or(0)) + QLatin1Char('%'), 15.9, y, u"", Alignement::Droite);
    // Shows the progress made in this period only: 60 reached from a start of 40 prints "20%".
    if (!cellule(GrilleDocument::ColAvance).isEmpty())
        texte(10, QString::number(l.avance.value_or(0) - l.avanceDebut.value_or(0)) + QLatin1Char('%'), 17.4, y, u"",
              Alignement::Droite);
    texte(10, cellule(GrilleDocument::ColSituation), 19.9, y, u"", Alignement::Droite);
    m_cumul += l.montantSituation.value_or(0);
    m_sousTotal += l.montantSituation.value_or(0);
}

// Sums the quantities of every line in the document with this unit, those further down included,
// ignoring case and outer spaces. "Total [m2]" prints "Total" and the sum of the M2 lines.
void Composition::dessineSommeUnite(const QString &visible)
{
    const qsizetype ouvrant = visible.indexOf(QLatin1Char('['));
    const QString code = visible.mid(ouvrant + 1).remove(QLatin1Char(']')).trimmed().toUpper();
    double somme = 0;
    for (const LigneDocument &l : m_lignes.lignes())
        if (l.unite.trimmed().toUpper() == code)
            somme += l.quantite.value_or(0);
    // Fifteen significant digits, so that 12,5 + 3,2 reads 15,7.
    somme = QString::number(somme, 'g', 15).toDouble();
    // A zero sum drops the whole line, label included, and takes no height.
    if (somme == 0)
        return;
    const int hauteur = dessineDesignation(prepareDesignation(ouvrant < 0 ? QString() : visible.left(ouvrant).trimmed(), false, {}));
    const double y = cm(m_position);
    if (m_situation) {
        // A progress invoice has no unit column and a rule at 14.5: the sum and its unit go
        // together in the first amount column, clear of the rules.
        texte(10, util::texteGeneral(somme) + QLatin1Char(' ') + code, 14.4, y, u"", Alignement::Droite);
    } else {
        texte(10, code, 14.1, y, u"", Alignement::Gauche);
        texte(10, util::texteGeneral(somme), 13.9, y, u"", Alignement::Droite);
    }
    m_position += hauteur;
}

void Composition::dessineImage(const QString &c0)
{
    const auto image = lignes::image(c0);
    if (!image)
        return;
    // The images folder wins over the data folder when both have the file.
    const QString chemin = trouveFichier(image->chemin, {m_entrees.cheminDatas, m_entrees.cheminImages}, true);
    const QImage img = chemin.isEmpty() ? QImage() : chargeImage(chemin);
    if (img.isNull())
        return;
    // A picture's size in units is its pixels times the scale over 100: 680 pixels at scale 50
    // give 340 units, or 10 cm.
    const double largeur = img.width() / 100.0 * image->echelle;
    const double hauteur = img.height() / 100.0 * image->echelle;
    if (m_position + hauteur >= m_limiteBas)
        sautDePage();
    const double y = cm(m_position);
    m_s.picture(1.2, y, 1.2 + largeur / TGenerateurEtat::UnitesParCm, y + hauteur / TGenerateurEtat::UnitesParCm, img);
    m_position += int(std::lround(hauteur)) + m_hauteurDesignation;
}

bool Composition::reportVisible() const
{
    if (!m_r.VoirReport || m_prixMasques)
        return false;
    // Nothing to carry when every amount of the document is already drawn.
    return m_situation || std::fabs(m_cumul - m_totaux.montant(GrilleTotaux::HT)) >= 0.005;
}

void Composition::dessineReport(double y)
{
    texte(10, QStringLiteral("Report...") + QString(10, QLatin1Char(' ')) + montants::texteMonnaie(m_cumul), 19.5, y, u"I",
          Alignement::Droite);
}

void Composition::sautDePage()
{
    // Decided once, so the foot of this page and the top of the next either both show the carried
    // amount or both leave it out.
    const bool report = reportVisible();
    if (report)
        dessineReport(24.5 - m_r.OffsetPied);
    const int cv = m_r.ConditionVoulue;
    // This must run before newPage, while pageNumber still gives the page being left.
    if (cv == 3 || ((cv == 1 || cv == 2) && m_s.pageNumber() == 1))
        dessineConditions();
    m_s.newPage();
    m_position = m_debutCorps;
    // The header choice is made once, on reaching page 2. Later pages reuse it through
    // m_enteteVisible and m_debutCorps.
    if (m_s.pageNumber() == 2) {
        m_enteteVisible = m_r.RappelEntete;
        if (!m_r.RappelEntete) {
            m_decalageEntete = 0;
            m_position = m_debutCorps = 170;
        }
    }
    // The flag is raised only while the page top is drawn, to tell it that a carried amount
    // follows. That amount then takes the first body line.
    m_reportEnHaut = report;
    dessineHautDePage();
    m_reportEnHaut = false;
    if (report) {
        dessineReport(cm(m_position));
        m_position += m_hauteurLigne;
    }
}

} // namespace etat
