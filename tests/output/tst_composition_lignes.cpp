// The page composition drawn into the recording sink: line kinds, numbering, header page
// elements, sales conditions and the amount in words.
#include "tst_composition.h"
#include "output/TextesEtat.h"

#include <QFile>
#include <QImage>
#include <QTest>

using namespace essai;

namespace {
// The column rules of a page (vertical lines inside the frame) that run over the letters of
// a line at baseline y (from 0.3 cm above it).
QList<double> filets(const RecordingPageSink &s, int page, double y)
{
    // Walks neighbouring operations because a rule is recorded as a MoveTo directly followed by a
    // LineTo at the same x. The bounds 1 and 20 are exclusive, which drops the outer frame. The
    // two ends are put in order by min and max, so a rule drawn upwards counts too. For a baseline
    // at 11.0, a rule from 5 to 10.7 stops at the top of the letters and is not returned, while
    // one from 5 to 10.8 is.
    QList<double> x;
    const QList<RecordedOp> &ops = s.page(page);
    for (qsizetype i = 0; i + 1 < ops.size(); ++i) {
        const RecordedOp &a = ops[i], &b = ops[i + 1];
        if (a.kind == RecordedOp::Kind::MoveTo && b.kind == RecordedOp::Kind::LineTo && a.x1 == b.x1 && a.x1 > 1 && a.x1 < 20
            && std::min(a.y1, b.y1) < y && std::max(a.y1, b.y1) > y - 0.3)
            x << a.x1;
    }
    return x;
}

// The column rules that cross a text.
QList<double> filetsCroises(const RecordingPageSink &s, int page, const RecordedOp &texte)
{
    // A second sink serves only as a measuring tool: its font must be that of the recorded text
    // before the width is asked for, otherwise the extent would belong to another font.
    RecordingPageSink mesure;
    mesure.setFont(texte.font);
    const double largeur = mesure.textWidth(texte.text);
    // The meaning of x1 depends on the kind of operation: right edge for TextRight, middle for
    // TextCentered, left edge for the rest. A right-aligned text 1.2 wide at x1 = 13.9 therefore
    // spans 12.7 to 13.9.
    const double debut = texte.kind == RecordedOp::Kind::TextRight ? texte.x1 - largeur
        : texte.kind == RecordedOp::Kind::TextCentered                ? texte.x1 - largeur / 2
                                                                       : texte.x1;
    // Strict comparisons: a rule that only touches the start or end of the text is not a crossing.
    // The width is that of the whole text, so this suits single-line texts and not wrapped ones.
    QList<double> croises;
    for (double x : filets(s, page, texte.y1))
        if (x > debut && x < debut + largeur)
            croises << x;
    // An empty list is the passing case, but it also comes back when the page has no rules at all,
    // so a caller needs another check that rules were drawn.
    return croises;
}
} // namespace

// Checks what lands on paper by composing real documents into a recording sink and reading back
// texts, positions, fonts and pictures. Most tests build a document, turn it into an EntreesEtat,
// adjust that, compose it and then search the sink; two call the text functions directly. Qt Test
// runs each slot once per row of its _data slot. EntreesEtat holds plain pointers to the document,
// styles and header page, so those locals must outlive the call to compose. Positions are in
// centimetres, growing downwards, with 34 layout units to the centimetre.
class TestCompositionLignes : public QObject, public BaseComposition
{
    Q_OBJECT

private slots:
    // Runs once for the whole class, so the styles are shared by the tests and one that needs more
    // must work on a copy. It also fixes the French formats that the expected amounts rely on.
    void initTestCase() { prepareStyles(); }
    // Runs before every test function and every data row, giving each an empty header page and
    // fresh folders; elements or files added by one row cannot reach the next.
    void init() { prepareDossiers(); }

    void conditionsDeveloppees_data()
    {
        // The rows rest on one line at 100 with 20 % tax: HT is 100, TVA 20 and TTC 120. An amount
        // is followed by a blank, which is why "[TTC/2]la moitié" reads well without one and "[HT]
        // et [TVA]" prints two blanks before "et".
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("attendu");
        // 12 March plus 30 days is 11 April; the next row goes back 12 days to 28 February and
        // also shows that blanks inside the brackets are ignored.
        QTest::newRow("date") << "Échéance : [DATDOC+30]." << "Échéance : 11/04/2025.";
        QTest::newRow("date avant") << "[ DATDOC - 12 ]" << "28/02/2025";
        QTest::newRow("montant") << "soit [TTC/2]la moitié" << "soit 60,00 € la moitié";
        QTest::newRow("montant explicite") << "[HT*2#M]" << "200,00 € ";
        QTest::newRow("taux") << "TVA [TXTVA#%]" << "TVA 20,00% ";
        QTest::newRow("fonction") << "[max(HT;TVA)]" << "100,00 € ";
        QTest::newRow("produit implicite") << "[2HT]" << "200,00 € ";
        QTest::newRow("soustraction") << "[RAR-RG]" << "120,00 € ";
        // A formula that cannot be worked out is replaced by the bare word ERREUR, without the
        // trailing blank of an amount, and the text around it is kept.
        QTest::newRow("nom inconnu") << "a [HT+PRIX] b" << "a ERREUR b";
        // ACPT is 0 in this document, which makes the division impossible.
        QTest::newRow("division par zéro") << "[HT/ACPT]" << "ERREUR";
        // Without a closing bracket the formula runs to the end of the text and is still worked
        // out.
        QTest::newRow("crochet non fermé") << "total [HT" << "total 100,00 € ";
        QTest::newRow("plusieurs") << "[HT] et [TVA]" << "100,00 €  et 20,00 € ";
    }
    void conditionsDeveloppees()
    {
        QFETCH(QString, texte);
        QFETCH(QString, attendu);
        Reglages r;
        // The totals grid read below is already filled, because document() calls CalculTotaux
        // before it returns.
        const auto doc = document(r, "FA", lignesPrix(1, 100));
        QCOMPARE(etat::developpeConditions(texte, QDate(2025, 3, 12), doc->GridTotal()), attendu);
    }


    void titreImpressionEtMotsMontant_data()
    {
        // The words line needs both the setting and a title that is not an "avoir"; the title is
        // recognised in any case, with leading blanks and with text after it. An empty title
        // counts as an ordinary invoice.
        QTest::addColumn<QString>("titre");
        QTest::addColumn<bool>("voirLettres");
        QTest::addColumn<QString>("mots"); // empty: no words line
        const QString lettres = QStringLiteral("Reste à régler la somme de : 1 234,50 € (Mille deux cent trente quatre Euros et cinquante centimes.)");
        QTest::newRow("facture") << "" << true << lettres;
        QTest::newRow("facture, sans le montant en lettres") << "" << false << "";
        QTest::newRow("avoir") << "Avoir" << true << "";
        QTest::newRow("avoir en majuscules") << "  AVOIR n° 3" << true << "";
        QTest::newRow("acompte") << "Acompte" << true << lettres;
    }
    void titreImpressionEtMotsMontant()
    {
        QFETCH(QString, titre);
        QFETCH(bool, voirLettres);
        QFETCH(QString, mots);
        Reglages r;
        r.VoirTouteLettre = voirLettres;
        // The callback runs after document() has set its 20 % tax and brings it back to 0, so the
        // total stays at 1 × 1234.5, the figure spelled out in the expected text.
        const auto doc = document(r, "FA", {{QStringLiteral("Travaux"), 1, QStringLiteral("U"), 1234.5}},
                                  [](const NoeudDocument &d) { d.setTauxTVA(0); });
        EntreesEtat e = entrees(*doc, r);
        e.options.titreImpression = titre;
        // entrees() has already built the fields from the document, so the title must be put into
        // them as well as into the options.
        e.champs.setValeur(ChampsDocument::CodeTitreImpression, titre);
        const RecordingPageSink s = compose(e);
        // The band shows the trimmed title, so "  AVOIR n° 3" is looked up as "AVOIR n° 3", and
        // falls back to "Facture" when the title is blank.
        const QString bande = titre.trimmed().isEmpty() ? QStringLiteral("Facture") : titre.trimmed();
        const RecordedOp *b = s.findText(1, bande);
        QVERIFY(b);
        // The default band is navy; a title given by the user is black.
        QCOMPARE(b->font.color, bande == QStringLiteral("Facture") ? QColor(0, 0, 128) : QColor(Qt::black));
        // The words line is identified by its baseline at 28 cm, not by its text, so any text left
        // there when none is expected makes the row fail.
        const RecordedOp *m = nullptr;
        for (const RecordedOp &op : s.page(1))
            if (op.isText() && op.y1 == 28)
                m = &op;
        if (mots.isEmpty()) {
            QVERIFY(!m);
            return;
        }
        QVERIFY(m);
        QCOMPARE(m->text, mots);
        QCOMPARE(m->kind, RecordedOp::Kind::TextCentered);
        // For a centred text x1 is its middle, not its left edge.
        QCOMPARE(m->x1, 10.5);
        QVERIFY(m->font.italic && m->font.underline);
    }

    void montantEnMots_data()
    {
        QTest::addColumn<double>("montant");
        QTest::addColumn<QString>("attendu");
        // Euros and cents are spelled separately; with no cents, as in the next row, the blank
        // before the full stop remains.
        QTest::newRow("centimes") << 1234.5 << "Mille deux cent trente quatre Euros et cinquante centimes.";
        QTest::newRow("rond") << 1234.0 << "Mille deux cent trente quatre Euros .";
        QTest::newRow("un centime") << 0.01 << "Zéro Euros et un centime.";
        // 7.1 has no exact binary form and its fraction times 100 falls just under 10, so cutting
        // instead of rounding would give nine cents.
        QTest::newRow("dixièmes") << 7.1 << "Sept Euros et dix centimes.";
        QTest::newRow("négatif") << -5.5 << "MOINS Cinq Euros .";
        QTest::newRow("deux millions") << 2000000.0 << "Deux millions de Euros .";
    }
    void montantEnMots()
    {
        QFETCH(double, montant);
        QFETCH(QString, attendu);
        QCOMPARE(etat::montantEnMots(montant), attendu);
    }


    void styleDeLigne()
    {
        // A copy, because m_styles is filled only once and styles added to it would stay for the
        // tests that follow.
        TStyle styles = m_styles;
        // Two styles with the same code that differ only by font: the font found on paper tells
        // which one was used.
        for (const QString &police : {QStringLiteral("Arial"), QStringLiteral("Courier New")}) {
            styles.courant = StyleLigne{};
            styles.courant.code = QStringLiteral("TITRE");
            styles.courant.police = police;
            // Expected as pure red below: the low byte of the colour is its red part, unlike QRgb,
            // where 255 would be blue.
            styles.courant.couleur = 255;
            styles.courant.retrait = 2;
            styles.courant.italique = true;
            // Pushes the line down by one line height. The first line of the table normally sits
            // at 11, so this one lands at 11 + 18/34, about 11.53.
            styles.courant.sautLigne = true;
            styles.courant.majuscule = true;
            styles.ajoute();
        }
        Reglages r;
        const auto doc = document(r, "FA",
                                  {{QStringLiteral("[titre]mur porteur"), 1, QStringLiteral("U"), 10},
                                   {QStringLiteral("[INCONNU]cloison"), 1, QStringLiteral("U"), 10}});
        EntreesEtat e = entrees(*doc, r);
        // Replaces the pointer to the shared styles set by entrees().
        e.styles = &styles;
        const RecordingPageSink s = compose(e);
        // The first style of that code, whatever the case typed; the size stays 10 points.
        const RecordedOp *t = s.findText(1, QStringLiteral("1/ MUR PORTEUR"));
        QVERIFY(t);
        // The indent of 2 is added to a base of 1.1, giving 3.1; a line without a style starts at
        // 1.6, as checked further down.
        QCOMPARE(t->x1, 2 + 1.1);
        QCOMPARE(t->y1, 11 + kLigne);
        QCOMPARE(t->font.name, QStringLiteral("Arial"));
        QCOMPARE(t->font.size, 10.0);
        QCOMPARE(t->font.color, QColor(Qt::red));
        QVERIFY(t->font.italic && !t->font.bold);
        // The amount must move down with its label, otherwise the row would be split over two
        // lines.
        QCOMPARE(s.findText(1, QStringLiteral("10,00 €"))->y1, 11 + kLigne);
        // An unknown code prints in the document font.
        const RecordedOp *c = s.findText(1, QStringLiteral("2/ cloison"));
        QVERIFY(c);
        QCOMPARE(c->x1, 1.6);
        QCOMPARE(c->font.name, r.PoliceGrille);
        QVERIFY(!c->font.italic);
    }

    void sousTotaux()
    {
        Reglages r;
        // The first sub-total adds 100 and 50, the second only the 30 that follows it. The codes
        // are typed in both cases to show that case does not matter.
        const auto doc = document(r, "FA",
                                  {{QStringLiteral("Mur"), 1, QStringLiteral("U"), 100},
                                   {QStringLiteral("Porte"), 1, QStringLiteral("U"), 50},
                                   {QStringLiteral("[STOT]")},
                                   {QStringLiteral("Fenêtre"), 1, QStringLiteral("U"), 30},
                                   {QStringLiteral("[stot]")},
                                   {QStringLiteral("§")}});
        const RecordingPageSink s = compose(entrees(*doc, r));
        const RecordedOp *premier = s.findText(1, QStringLiteral("Sous total : 150,00 €"));
        QVERIFY(premier);
        QCOMPARE(premier->x1, 6 + 1.1); // the STOT style's indent
        QVERIFY(premier->font.bold);
        // The sub-total restarts from 0 and the numbering from 1; the blank line after it is no sub-total.
        QVERIFY(s.findText(1, QStringLiteral("1/ Fenêtre")));
        QVERIFY(s.findText(1, QStringLiteral("Sous total : 30,00 €")));
        // A sub-total wrongly drawn for the last line would come right after a reset and so read
        // 0,00 €.
        QCOMPARE(compte(s, QStringLiteral("Sous total : 0,00 €")), 0);
        // Hidden prices on a quote leave no amount to show.
        const auto devis = document(r, "DE", {{QStringLiteral("Mur"), 1, QStringLiteral("U"), 100}, {QStringLiteral("[STOT]")}});
        EntreesEtat e = entrees(*devis, r);
        // Searching every text catches the price in its own columns as well as inside a sub-total.
        e.options.prixMasques = true;
        const RecordingPageSink masque = compose(e);
        for (const QString &t : masque.texts(1))
            QVERIFY2(!t.contains(QStringLiteral("100,00")) && !t.startsWith(QStringLiteral("Sous total")), qPrintable(t));
    }


    void sommeUnite_data()
    {
        // The quantities are 12.5 "m2" and 3.2 " M2 ", which give 15.7 once units are compared
        // without case or outer blanks. ML finds only the 4, and KG only a quantity of 0, for
        // which nothing is drawn.
        QTest::addColumn<QString>("libelle");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("somme");
        QTest::newRow("M2 en toute casse") << "Mur [M2]" << "M2" << "15,7";
        // A style code in front and a unit code at the end can be used on the same line.
        QTest::newRow("code en minuscules, stylé") << "[TITRE]Mur [m2]" << "M2" << "15,7";
        QTest::newRow("autre unité") << "Linéaire [ml]" << "ML" << "4";
        QTest::newRow("somme nulle") << "Rien [KG]" << "KG" << "";
    }
    void sommeUnite()
    {
        QFETCH(QString, libelle);
        QFETCH(QString, code);
        QFETCH(QString, somme);
        Reglages r;
        const auto doc = document(r, "FA",
                                  {{QStringLiteral("Enduit"), 12.5, QStringLiteral("m2"), 10},
                                   {QStringLiteral("Peinture"), 3.2, QStringLiteral(" M2 "), 10},
                                   {QStringLiteral("Plinthe"), 4, QStringLiteral("ML"), 5},
                                   {QStringLiteral("Poids"), 0, QStringLiteral("kg"), 5},
                                   {libelle},
                                   {QStringLiteral("Fin")}});
        const RecordingPageSink s = compose(entrees(*doc, r));
        // The label under test is the fifth line and the first sits at 11, so four line heights
        // lead to it.
        const double y = 11 + 4 * kLigne;
        // Not numbered, and when nothing is drawn the next line takes its place.
        const RecordedOp *fin = s.findText(1, QStringLiteral("5/ Fin"));
        QVERIFY(fin);
        if (somme.isEmpty()) {
            QCOMPARE(fin->y1, y);
            // The search is for upper-case "KG"; the article above prints its unit as typed, "kg",
            // and does not match.
            QVERIFY(!s.findText(1, code));
            return;
        }
        QCOMPARE(fin->y1, y + kLigne);
        // The search for the unit's bracket starts at index 1 to step over a style code's bracket
        // at index 0: "[TITRE]Mur [m2]" is cut to "[TITRE]Mur ", then reduced to "Mur".
        const QString texte = libelle.left(libelle.indexOf('[', 1)).remove(QStringLiteral("[TITRE]")).trimmed();
        QCOMPARE(texteA(s, 1, texte, y)->kind, RecordedOp::Kind::TextBox);
        const RecordedOp *c = texteA(s, 1, code, y);
        QVERIFY(c);
        // The unit starts at 14.1 and the sum ends at 13.9, which leaves 0.2 cm between them for
        // the column rule. The code prints in capitals even when typed as "m2".
        QCOMPARE(c->x1, 14.1);
        const RecordedOp *n = texteA(s, 1, somme, y);
        QVERIFY(n);
        QCOMPARE(n->kind, RecordedOp::Kind::TextRight);
        QCOMPARE(n->x1, 13.9);
    }


    // The sum and its unit stay between the column rules: in their own columns on a quote
    // or an invoice, together in the first amount column on a progress invoice, which has no
    // unit column.
    void sommeUniteEntreLesFilets_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("unite");
        QTest::addColumn<QStringList>("textes");
        // The expected texts also tell the layouts apart: two separate operations here, a single
        // joined one for the progress invoice.
        QTest::newRow("devis") << "DE" << "M2" << QStringList{"15,7", "M2"};
        QTest::newRow("situation") << "SI" << "M2" << QStringList{"15,7 M2"};
    }
    void sommeUniteEntreLesFilets()
    {
        QFETCH(QString, type);
        QFETCH(QString, unite);
        QFETCH(QStringList, textes);
        Reglages r;
        // The last two figures are the progress at the start and for the month: 0 and 50. They
        // matter to the progress invoice.
        const auto doc = document(r, type, {{QStringLiteral("Enduit"), 12.5, unite, 10, 0, 50},
                                            {QStringLiteral("Peinture"), 3.2, unite, 10, 0, 50},
                                            {QStringLiteral("Surface [") + unite + QLatin1Char(']')}});
        const RecordingPageSink s = compose(entrees(*doc, r));
        // The sum is the third line, two line heights under the first.
        const double y = 11 + 2 * kLigne;
        for (const QString &t : textes) {
            const RecordedOp *op = texteA(s, 1, t, y);
            QVERIFY2(op, qPrintable(t));
            QVERIFY2(filetsCroises(s, 1, *op).isEmpty(), qPrintable(t));
        }
    }

    // The carried-forward lines are crossed by no column rule, at the foot of a page or at
    // the head of the next, where the rules stop above the line and start again under it.
    void reportNonBarre_data()
    {
        // The invoice is run with and without the header repeated on page 2, since that moves the
        // carried-forward line at the head of the page.
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("rappelEntete");
        QTest::newRow("facture") << "FA" << true;
        QTest::newRow("facture sans rappel de l'entête") << "FA" << false;
        QTest::newRow("situation") << "SI" << true;
    }
    void reportNonBarre()
    {
        QFETCH(QString, type);
        QFETCH(bool, rappelEntete);
        Reglages r;
        r.RappelEntete = rappelEntete;
        QList<L> lignes;
        // Thirty lines are enough to overflow onto a second page, and no further; the page count
        // is checked first because a single page would have nothing to carry forward.
        for (int i = 1; i <= 30; ++i)
            lignes.append({QStringLiteral("Ouvrage %1").arg(i), 1, QStringLiteral("U"), 1000, 0, 50});
        const auto doc = document(r, type, lignes);
        const RecordingPageSink s = compose(entrees(*doc, r));
        QCOMPARE(s.pageCount(), 2);
        int reports = 0;
        for (int page : {1, 2})
            for (const RecordedOp &op : s.page(page))
                if (op.isText() && op.text.startsWith(QStringLiteral("Report..."))) {
                    // Counted so that the test cannot pass with no such line drawn: one is
                    // expected at the foot of page 1 and one at the head of page 2.
                    ++reports;
                    QVERIFY2(filetsCroises(s, page, op).isEmpty(), qPrintable(QStringLiteral("page %1").arg(page)));
                }
        QCOMPARE(reports, 2);
        // The rules of page 2 still run down to the foot of the table.
        const RecordedOp *suite = s.findText(2, QStringLiteral("25/ Ouvrage 25"));
        QVERIFY(suite);
        // Guards against an empty success: had the rules of page 2 vanished altogether, nothing
        // would cross the carried-forward line either.
        QCOMPARE(filets(s, 2, suite->y1).size(), 4);
    }

    // On paper a header text or field has single blanks between words and none at its ends,
    // whatever empty or padded detail built it.
    void blancsDeLEntete_data()
    {
        // Each row puts the blank elsewhere: at the end, at the start, then doubled in the middle.
        // The alignment varies too, so trimming is checked for each of the values 0, 1 and 2.
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("alignement");
        QTest::addColumn<QString>("imprime");
        QTest::newRow("commune avant la date") << "Lyon, le " << 1 << "Lyon, le";
        QTest::newRow("code postal vide") << " Lyon" << 0 << "Lyon";
        QTest::newRow("adresse sans code postal") << "SARL DUPUIS-12 rue des Lilas  Lyon" << 2 << "SARL DUPUIS-12 rue des Lilas Lyon";
    }
    void blancsDeLEntete()
    {
        QFETCH(QString, texte);
        QFETCH(int, alignement);
        QFETCH(QString, imprime);
        // Placed as in the installed header page: the town before the date, the client's town.
        const auto place = [this](ElementPageDeGarde e, QRect boite) {
            // The element is received by value, so filling in its box leaves the caller's object
            // unchanged. The box is in layout units, 34 to the centimetre.
            e.gauche = boite.x();
            e.haut = boite.y();
            e.largeur = boite.width();
            e.hauteur = boite.height();
            m_entete.ajoute(e);
        };
        ElementPageDeGarde t;
        t.texte = texte;
        t.alignement = alignement;
        place(t, QRect(374, 44, 190, 17));
        ElementPageDeGarde commune;
        commune.genre = GenreElement::Champ;
        commune.codeElement = QStringLiteral("Champ");
        // Field 6 prints the client's town, as the last check shows; its text is set to the
        // field's own label, as a header page would hold it.
        commune.codeChamp = 6;
        commune.texte = PageDeGarde::libelleChamp(6);
        place(commune, QRect(430, 190, 240, 17));
        Reglages r;
        const auto doc = document(r, "FA", lignesPrix(1));
        EntreesEtat en = entrees(*doc, r);
        FicheClient client{QStringLiteral("M."), QStringLiteral("DUPONT")};
        // Padded on both sides to show that values filled into a field are tidied like fixed
        // texts.
        client.commune = QStringLiteral(" Villeurbanne  ");
        // entrees() built the fields with a client who has no town, so they are rebuilt with this
        // one.
        en.champs = ChampsDocument(*doc, client, r);
        const RecordingPageSink s = compose(en);
        // On failure the message lists every text of the page, which shows how the blanks were
        // really printed.
        QVERIFY2(s.findText(1, imprime), qPrintable(s.texts(1).join(QLatin1Char('|'))));
        QVERIFY(s.findText(1, QStringLiteral("Villeurbanne")));
    }

    void lignesImage()
    {
        // At 34 pixels to the centimetre this picture measures 2 × 1 cm at full scale and 1 × 0.5
        // cm at 50 %.
        QImage image(68, 34, QImage::Format_RGB32);
        image.fill(Qt::red);
        // The file must be in the images folder before composing, as the lines name it by a
        // foreign path or by name alone.
        QVERIFY(image.save(m_home->path() + QStringLiteral("/Images/plan.png")));
        Reglages r;
        const auto doc = document(r, "FA",
                                  {{QStringLiteral("Avant"), 1, QStringLiteral("U"), 10},
                                   {QStringLiteral("[IMG%100]/nulle/part/absente.jpg")},
                                   {QStringLiteral("[img%50]C:\\Photos\\plan.png")},
                                   {QStringLiteral("[IMG%x]plan.png")},
                                   {QStringLiteral("Après"), 1, QStringLiteral("U"), 10}});
        const RecordingPageSink s = compose(entrees(*doc, r));
        QList<const RecordedOp *> images;
        for (const RecordedOp &op : s.page(1))
            if (op.kind == RecordedOp::Kind::Picture)
                images.append(&op);
        // The missing file draws nothing and takes no room; the Windows path is found by name
        // in the images folder; a scale that is no number counts as 100.
        QCOMPARE(images.size(), 2);
        // The missing picture takes no room, so the first one drawn comes directly under "Avant".
        const double y = 11 + kLigne;
        QCOMPARE(images[0]->x1, 1.2);
        QCOMPARE(images[0]->y1, y);
        QCOMPARE(images[0]->x2, 1.2 + 1.0);
        QCOMPARE(images[0]->y2, y + 0.5);
        // A picture takes its own height plus one line: 17 units for half of 34, plus 18, gives
        // 35/34, about 1.03 cm.
        const double y2 = y + (17 + 18) / 34.0;
        QCOMPARE(images[1]->y1, y2);
        QCOMPARE(images[1]->x2, 1.2 + 2.0);
        // The full-scale picture takes 34 + 18 units. The number 2 shows that picture lines are
        // not counted as articles.
        QCOMPARE(s.findText(1, QStringLiteral("2/ Après"))->y1, y2 + (34 + 18) / 34.0);
    }


    void numerotation()
    {
        Reglages r;
        QList<L> lignes;
        // Thirty titles are needed to go past Z, each with two articles to show that their
        // numbering starts again.
        for (int i = 0; i < 30; ++i) {
            lignes.append({QStringLiteral("[*]Lot")});
            lignes.append({QStringLiteral("Ouvrage"), 1, QStringLiteral("U"), 1});
            lignes.append({QStringLiteral("Suite"), 1, QStringLiteral("U"), 1});
        }
        const auto doc = document(r, "FA", lignes);
        const RecordingPageSink s = compose(entrees(*doc, r));
        QStringList titres;
        QStringList articles;
        // Ninety lines spread over several pages, so the texts are gathered from all of them in
        // order; letters and numbers must carry on across page breaks.
        for (int p = 1; p <= s.pageCount(); ++p)
            for (const QString &t : s.texts(p)) {
                // Compared by ending, because the prefix in front is what the test is about.
                if (t.endsWith(QStringLiteral("Lot")))
                    titres << t;
                if (t.endsWith(QStringLiteral("Ouvrage")) || t.endsWith(QStringLiteral("Suite")))
                    articles << t;
            }
        QCOMPARE(titres.size(), 30);
        QCOMPARE(titres[0], QStringLiteral("A/ Lot"));
        QCOMPARE(titres[25], QStringLiteral("Z/ Lot"));
        // Letters run like spreadsheet columns: index 25 is Z, 26 starts again with AA, and 29 is
        // therefore AD.
        QCOMPARE(titres[26], QStringLiteral("AA/ Lot"));
        QCOMPARE(titres[29], QStringLiteral("AD/ Lot"));
        QCOMPARE(articles.mid(0, 4), (QStringList{"1/ Ouvrage", "2/ Suite", "1/ Ouvrage", "2/ Suite"}));

        // Set before the document and its inputs are built, so that both see it. The texts looked
        // up next are the bare labels, which match only without a prefix.
        r.Numerotation = false;
        const auto sans = document(r, "FA", lignes.mid(0, 3));
        const RecordingPageSink s2 = compose(entrees(*sans, r));
        QVERIFY(s2.findText(1, QStringLiteral("Lot")) && s2.findText(1, QStringLiteral("Ouvrage")));
    }


    void enteteEtChamps()
    {
        QImage logo(10, 10, QImage::Format_RGB32);
        logo.fill(Qt::blue);
        QVERIFY(logo.save(m_home->path() + QStringLiteral("/Datas/logo.png")));
        QFile memo(m_home->path() + QStringLiteral("/Datas/mentions.txt"));
        QVERIFY(memo.open(QIODevice::WriteOnly));
        // The literal is split after \xe9 because the following "c" is a hexadecimal digit and
        // would be read as part of the escape. The bytes are é and ° in that code page and would
        // not decode as UTF-8.
        memo.write("Assurance d\xe9""cennale n\xb0 42"); // Windows code page
        // Closed before composing, so that the bytes are on disk when the memo is read.
        memo.close();

        PageDeGarde p;
        // The elements share one box: 1 cm from the left, 2 cm from the top, 10 cm wide and 1 cm
        // high. They may overlap because each is looked up by its text. The text doubles as the
        // path for pictures and memos.
        const auto element = [&](GenreElement g, const QString &code, const QString &texte, int champ = 0) {
            ElementPageDeGarde e;
            e.genre = g;
            e.codeElement = code;
            e.texte = texte;
            e.codeChamp = champ;
            e.gauche = 34;
            e.haut = 68;
            e.largeur = 340;
            e.hauteur = 34;
            e.chemin = texte;
            return e;
        };
        // This default wording does print, but it raises entrepriseACompleter, whereas the
        // placeholder name "Texte_3" on the next element is left out of the page.
        p.ajoute(element(GenreElement::Texte, "Texte", "Votre entreprise"));
        p.ajoute(element(GenreElement::Texte, "Texte", "Texte_3"));
        p.ajoute(element(GenreElement::Champ, "Champ", PageDeGarde::libelleChamp(1), 1));
        // A field whose text is not its label: the document's date must not appear for it.
        p.ajoute(element(GenreElement::Champ, "Champ", "SansNom", 12));
        p.ajoute(element(GenreElement::Champ, "Champ", PageDeGarde::libelleChamp(11), 11));
        // A Windows path that does not exist here; the picture is found by its file name in the
        // data folder.
        p.ajoute(element(GenreElement::Image, "Image", "D:\\Logos\\logo.png"));
        p.ajoute(element(GenreElement::Image, "Image", "/nulle/part.png"));
        p.ajoute(element(GenreElement::Memo, "Memo_", "mentions.txt"));
        ElementPageDeGarde droite = element(GenreElement::Texte, "Texte", "à droite");
        droite.alignement = 1;
        p.ajoute(droite);

        Reglages r;
        const auto doc = document(r, "FA", lignesPrix(1));
        EntreesEtat e = entrees(*doc, r);
        // The local page replaces the empty one from the base class and must live until compose
        // has returned.
        e.entete = &p;
        FicheClient client{QStringLiteral("Mme"), QStringLiteral("DURAND")};
        client.tva = QStringLiteral("FR12");
        e.champs = ChampsDocument(*doc, client, r);
        ResultatEtat resultat;
        const RecordingPageSink s = compose(e, &resultat);
        QVERIFY(resultat.entrepriseACompleter);
        QVERIFY(s.findText(1, QStringLiteral("Votre entreprise")));
        QVERIFY(!s.findText(1, QStringLiteral("Texte_3")));
        const RecordedOp *nom = s.findText(1, QStringLiteral("Mme DURAND"));
        QVERIFY(nom);
        QCOMPARE(nom->y1, 2 + 1 - 0.1); // baseline 0.1 cm above the box's bottom
        QVERIFY(!s.findText(1, QStringLiteral("12/03/2025")));
        QVERIFY(s.findText(1, QStringLiteral("TVA intra : FR12")));
        QCOMPARE(s.findText(1, QStringLiteral("à droite"))->kind, RecordedOp::Kind::TextRight);
        // The right edge of the box: (34 + 340) / 34 = 11.
        QCOMPARE(s.findText(1, QStringLiteral("à droite"))->x1, 11.0);
        QVERIFY(s.findText(1, QStringLiteral("Assurance décennale n° 42")));
        int images = 0;
        for (const RecordedOp &op : s.page(1))
            images += op.kind == RecordedOp::Kind::Picture;
        // Two pictures are placed but only one file exists; the missing one is skipped without
        // stopping the rest of the header.
        QCOMPARE(images, 1);

        // A header file that cannot be read draws no header and says why.
        e.entete = nullptr;
        // Selects the second header file, whose name the error must then quote.
        e.options.enteteAlternatif = true;
        // compose overwrites the same result object, so the flag raised by the first run must be
        // down again.
        compose(e, &resultat);
        QVERIFY(resultat.erreurEntete.contains(QStringLiteral("PageDeGarde2.xml")));
        QVERIFY(!resultat.entrepriseACompleter);
    }

};

// Supplies main() with the application object. The moc file is included after it because the class
// with Q_OBJECT is declared in a .cpp, where no header could bring its meta-object code in.
QTEST_MAIN(TestCompositionLignes)
#include "tst_composition_lignes.moc"
