// The top of every page: the header page elements, the title band and the table frame.
#include "CompositionEtat.h"
#include "PageDeGarde.h"

#include "core/AtomicFile.h"
#include "editing/DocumentEdite.h"

#include <QFileInfo>
#include <QStringDecoder>

namespace etat {

namespace {
// Plain text files of the header page: UTF-8 when they read as such, else the Windows code page.
QString litTexte(const QString &chemin)
{
    QByteArray octets;
    // A file that cannot be read gives an empty text, not an error.
    if (!readWholeFile(chemin, octets))
        return {};
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString t = utf8.decode(octets);
    // The error state is known only after decoding. A lone byte E9 ("é" in the Windows code page)
    // followed by a plain letter is invalid UTF-8, so the whole file is decoded again.
    if (utf8.hasError()) {
        QStringDecoder windows("windows-1252");
        // Qt may lack this code page; Latin-1 differs from it only for bytes 80 to 9F, such as the
        // euro sign.
        t = windows.isValid() ? QString(windows.decode(octets)) : QString::fromLatin1(octets);
    }
    return t;
}
} // namespace

void Composition::dessineHautDePage()
{
    dessineEntete();
    dessineBandeauTitre();
    dessineTableau();
}

void Composition::dessineEntete()
{
    // Without a header page, only the title band and the table are drawn.
    if (!m_entete)
        return;
    for (const ElementPageDeGarde &e : m_entete->elements()) {
        // Elements low on the page (a footer) are printed on every page.
        if (m_enteteVisible || e.yReferenceCm() > PageDeGarde::LimiteToutesPagesCm)
            dessineElement(e);
    }
}

// Draws one element inside its box, given in centimetres. Leaving the switch early skips the
// element without an error, as for a file not found or an unknown kind.
void Composition::dessineElement(const ElementPageDeGarde &e)
{
    const double x = e.gaucheCm(), y = e.hautCm(), l = e.largeurCm(), h = e.hauteurCm();
    const QStringList dossiers = {m_entrees.cheminDatas};
    switch (e.genre) {
    case GenreElement::Shape:
        m_s.setPen(couleurDepuisBgr(e.couleurBord), e.epaisseurBord);
        if (e.bordsArrondis)
            m_s.roundedRectangle(x, y, x + l, y + h);
        else
            m_s.rectangle(x, y, x + l, y + h);
        break;
    case GenreElement::Ligne:
        m_s.setPen(couleurDepuisBgr(e.couleur), e.epaisseur * 2);
        // The line runs through the middle of its box. With x = 2, y = 3, l = 10 and h = 1, sens 1
        // draws from (2, 3.5) to (12, 3.5); other values draw a vertical line at x = 7.
        if (e.sens == 1)
            m_s.line(x, y + h / 2, x + l, y + h / 2);
        else
            m_s.line(x + l / 2, y, x + l / 2, y + h);
        break;
    case GenreElement::Image: {
        const QString chemin = trouveFichier(e.chemin, dossiers);
        const QImage image = chemin.isEmpty() ? QImage() : chargeImage(chemin);
        if (!image.isNull())
            m_s.picture(x, y, x + l, y + h, image);
        break;
    }
    case GenreElement::Texte:
    case GenreElement::Champ: {
        QString t;
        if (e.genre == GenreElement::Texte) {
            // The default company name is still printed, but the flag records that it was left
            // unchanged.
            if (e.texte == QStringLiteral("Votre entreprise"))
                m_entrepriseACompleter = true;
            // The mark is looked for anywhere in the text, and the whole element is then left out.
            if (e.texte.contains(QStringLiteral("Texte_")))
                break;
            t = e.texte;
        } else {
            if (e.texte.contains(QStringLiteral("SansNom")))
                break;
            if (e.codeChamp == ChampsDocument::CodeNumeroPage) {
                t = QString::number(m_s.pageNumber());
                // The total comes from an earlier composition. While it is 0 the third page shows
                // "3"; with 7 pages known it shows "3/7".
                if (m_entrees.pagesPrecedentes != 0)
                    t += QLatin1Char('/') + QString::number(m_entrees.pagesPrecedentes);
            } else {
                t = m_entrees.champs.valeur(e.codeChamp);
            }
        }
        // Blanks at the ends or doubled are gaps left by an empty or padded detail ("Lyon, le "
        // before the date, " Lyon" without a postcode): on paper, single blanks between words.
        t = t.simplified();
        police(e.fontSpec());
        const double base = e.ligneDeBaseCm();
        // The anchor depends on the alignment: for x = 2 and l = 6, the text ends at 8, is centred
        // on 5, or starts at 2.
        if (e.alignement == 1)
            m_s.textRight(x + l, base, t);
        else if (e.alignement == 2)
            m_s.textCentered(x + l / 2, base, t);
        else
            m_s.textLeft(x, base, t);
        break;
    }
    case GenreElement::Memo: {
        const QString chemin = trouveFichier(e.chemin, dossiers);
        if (chemin.isEmpty())
            break;
        // The font must be chosen before the next step, which reads the line spacing of the
        // current font.
        police(e.fontSpec());
        // The box's top is the top of its first line.
        m_s.textBox(x, y + 0.8 * m_s.fontLineSpacing(), x + l, litTexte(chemin));
        break;
    }
    case GenreElement::Inconnu:
        break;
    }
}

// Three cells from 1 to 5.5, 9 and 20 cm hold the printed title, the number and the document's
// title, each text starting 0.2 cm after its rule. m_decalageEntete moves the band and the table
// down together.
void Composition::dessineBandeauTitre()
{
    const double h = m_decalageEntete;
    plume(8);
    m_s.rectangle(1, h + 3, 20, h + 3.7);
    m_s.line(5.5, h + 3, 5.5, h + 3.7);
    m_s.line(9, h + 3, 9, h + 3.7);
    texte(14, m_titreImpression, 1.2, h + 3.6, u"", Alignement::Gauche);
    const QString numero = m_doc.numero.trimmed();
    if (!numero.isEmpty())
        texte(11, QStringLiteral("N° : ") + numero, 5.7, h + 3.6, u"", Alignement::Gauche);
    texte(11, m_doc.titre, 9.2, h + 3.6, u"", Alignement::Gauche);
}

void Composition::dessineTableau()
{
    const double h = m_decalageEntete;
    // The foot of the document subtracts the same OffsetPied, so both move up together: with 1,
    // the table ends at 23 cm.
    const double bas = 24 - m_r.OffsetPied;
    plume(4);
    m_s.rectangle(1, h + 4, 20, h + 4.5);
    m_s.line(1, h + 4, 1, bas);
    m_s.line(20, h + 4, 20, bas);
    m_s.line(1, bas, 20, bas);
    // The headings below are centred between these rules by fixed positions, so both must change
    // together: 12 and 14.5 give "Prix" at 13.25, 12 and 14 give "Qté" at 13.
    const double separateurs[] = {12, m_situation ? 14.5 : 14.0, m_situation ? 16.0 : 15.0, 17.5};
    // A carried-forward line at the top of the page reads across the table: the column rules
    // stop above it (after the heading row) and start again just under its baseline.
    const double reprise = m_reportEnHaut ? cm(m_position) + 0.15 : h + 4;
    for (double x : separateurs) {
        if (m_reportEnHaut)
            m_s.line(x, h + 4, x, h + 4.5);
        m_s.line(x, reprise, x, bas);
    }

    const double y = h + 4.4;
    texte(11, m_r.Libelle, 6.5, y, u"B", Alignement::Centre);
    if (m_situation) {
        texte(11, QStringLiteral("Prix"), 13.25, y, u"B", Alignement::Centre);
        texte(9, QStringLiteral("Facturé"), 15.25, y, u"B", Alignement::Centre);
        texte(9, QStringLiteral("A payer"), 16.75, y, u"B", Alignement::Centre);
    } else {
        texte(11, QStringLiteral("Qté"), 13, y, u"B", Alignement::Centre);
        texte(11, QStringLiteral("Un."), 14.5, y, u"B", Alignement::Centre);
        texte(11, QStringLiteral("P.U."), 16.25, y, u"B", Alignement::Centre);
    }
    texte(11, QStringLiteral("Total"), 18.75, y, u"B", Alignement::Centre);
}

// Returns the path itself when it is an existing file, else looks for its bare name in the
// folders. The first folder holding it wins, or the last one with dernierGagne; the result is
// empty when none does.
QString trouveFichier(const QString &chemin, const QStringList &dossiers, bool dernierGagne)
{
    const QString brut = chemin.trimmed();
    if (brut.isEmpty())
        return {};
    if (QFileInfo(brut).isFile())
        return brut;
    // Both separators count, so a Windows path such as "C:\Images\logo.bmp" gives "logo.bmp" on
    // any platform. With no separator the index is -1 and the whole text is the name.
    const qsizetype separateur = std::max(brut.lastIndexOf(QLatin1Char('/')), brut.lastIndexOf(QLatin1Char('\\')));
    const QString nom = brut.mid(separateur + 1);
    if (nom.isEmpty())
        return {};
    QString trouve;
    for (const QString &dossier : dossiers) {
        if (dossier.isEmpty())
            continue;
        const QString candidat = dossier + (dossier.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + nom;
        if (QFileInfo(candidat).isFile()) {
            trouve = candidat;
            if (!dernierGagne)
                break;
        }
    }
    return trouve;
}

} // namespace etat
