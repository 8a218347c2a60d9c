// The page composition drawn into the recording sink: where the frame, the lines, the page
// breaks and the foot of the document land.
#include "tst_composition.h"

#include <QTest>

using namespace essai;

// Each test builds a document with document(), wraps it with entrees(), runs compose() and reads
// the recorded operations back by text, kind and position in centimetres. Expected positions are
// mostly written as plain numbers, so moving a layout constant in the composition means revising
// the numbers of several tests here.
class TestComposition : public QObject, public BaseComposition
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareStyles(); }
    // Qt Test calls this before every test function and again before each data row, so rows do not
    // share what it prepares; the styles above are prepared once for the whole run.
    void init() { prepareDossiers(); }

    void bandeauEtColonnes_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("titre");
        QTest::addColumn<QStringList>("colonnes");
        QTest::addColumn<QList<double>>("centres");
        QTest::addColumn<QList<double>>("tailles");
        QTest::addColumn<QList<double>>("separateurs");
        // Headings are centred halfway between neighbouring separators, the frame's edges at 1 and
        // 20 closing the row: (1 + 12) / 2 = 6.5, (12 + 14) / 2 = 13, (17.5 + 20) / 2 = 18.75.
        // Moving a separator therefore changes the two centres beside it.
        QTest::newRow("devis") << "DE" << "Devis" << QStringList{"Libellé", "Qté", "Un.", "P.U.", "Total"}
                               << QList<double>{6.5, 13, 14.5, 16.25, 18.75} << QList<double>{11, 11, 11, 11, 11}
                               << QList<double>{12, 14, 15, 17.5};
        QTest::newRow("facture") << "FA" << "Facture" << QStringList{"Libellé", "Qté", "Un.", "P.U.", "Total"}
                                 << QList<double>{6.5, 13, 14.5, 16.25, 18.75} << QList<double>{11, 11, 11, 11, 11}
                                 << QList<double>{12, 14, 15, 17.5};
        // A progress invoice has its middle separators at 14.5 and 16, which puts the centres at
        // 13.25, 15.25 and 16.75. The two columns between 14.5 and 17.5 are 1.5 cm wide each and
        // take their headings at size 9 instead of 11.
        QTest::newRow("situation") << "SI" << "Situation" << QStringList{"Libellé", "Prix", "Facturé", "A payer", "Total"}
                                   << QList<double>{6.5, 13.25, 15.25, 16.75, 18.75} << QList<double>{11, 11, 9, 9, 11}
                                   << QList<double>{12, 14.5, 16, 17.5};
    }
    void bandeauEtColonnes()
    {
        QFETCH(QString, type);
        QFETCH(QString, titre);
        QFETCH(QStringList, colonnes);
        QFETCH(QList<double>, centres);
        QFETCH(QList<double>, tailles);
        QFETCH(QList<double>, separateurs);
        Reglages r;
        const auto doc = document(r, type, lignesPrix(1));
        const RecordingPageSink s = compose(entrees(*doc, r));

        const RecordedOp *t = s.findText(1, titre);
        QVERIFY(t);
        QCOMPARE(t->kind, RecordedOp::Kind::TextLeft);
        QCOMPARE(t->x1, 1.2);
        QCOMPARE(t->y1, 9.6);
        QCOMPARE(t->font.size, 14.0);
        QCOMPARE(t->font.color, QColor(0, 0, 128)); // the kind's colour setting, navy
        const RecordedOp *n = s.findText(1, QStringLiteral("N° : N-1"));
        QVERIFY(n);
        QCOMPARE(n->x1, 5.7);
        QCOMPARE(s.findText(1, QStringLiteral("Chantier"))->x1, 9.2);

        // The names, centres and sizes are read by the same index, so a data row needs as many of
        // each; it has one separator fewer, since the frame closes the last column.
        for (qsizetype i = 0; i < colonnes.size(); ++i) {
            const RecordedOp *c = s.findText(1, colonnes[i]);
            QVERIFY2(c, qPrintable(colonnes[i]));
            QCOMPARE(c->kind, RecordedOp::Kind::TextCentered);
            QCOMPARE(c->x1, centres[i]);
            QCOMPARE(c->y1, 10.4);
            QCOMPARE(c->font.size, tailles[i]);
            QVERIFY(c->font.bold);
        }
        for (double x : separateurs)
            QVERIFY2(ligneVerticale(s, 1, x, 10, 24), qPrintable(QString::number(x)));
        QVERIFY(ligneVerticale(s, 1, 1, 10, 24));
        QVERIFY(ligneVerticale(s, 1, 20, 10, 24));
    }


    // Cells keep 0.1 cm from the separators: the quantity ends at 13.9 and the unit starts at 14.1
    // around the one at 14, while price and total end at 17.4 and 19.9. The total is 2.5 × 10 =
    // 25,00 €.
    void lignesEtMontants()
    {
        Reglages r;
        const auto devis = document(r, "DE", {{QStringLiteral("Fourniture"), 2.5, QStringLiteral("M2"), 10}});
        RecordingPageSink s = compose(entrees(*devis, r));
        const RecordedOp *d = s.findText(1, QStringLiteral("1/ Fourniture"));
        QVERIFY(d);
        // The designation is a text box ending on the separator at 12, with the line height as its
        // spacing; the other cells are single texts starting at the same height.
        QCOMPARE(d->kind, RecordedOp::Kind::TextBox);
        QCOMPARE(d->x1, 1.6);
        QCOMPARE(d->x2, 12.0);
        QCOMPARE(d->y1, 11.0);
        QCOMPARE(d->lineSpacing, kLigne);
        const struct { QString texte; double x; RecordedOp::Kind genre; } attendus[] = {
            {"2,5", 13.9, RecordedOp::Kind::TextRight}, {"M2", 14.1, RecordedOp::Kind::TextLeft},
            {"10,00 €", 17.4, RecordedOp::Kind::TextRight}, {"25,00 €", 19.9, RecordedOp::Kind::TextRight}};
        for (const auto &a : attendus) {
            const RecordedOp *op = s.findText(1, a.texte);
            QVERIFY2(op, qPrintable(a.texte));
            QCOMPARE(op->x1, a.x);
            QCOMPARE(op->y1, 11.0);
            QCOMPARE(op->kind, a.genre);
        }

        // Progress invoice: line amount, already billed, billed now, amount now.
        const auto si = document(r, "SI", {{QStringLiteral("Gros œuvre"), 1, QStringLiteral("Ens"), 1000, 30, 60}});
        s = compose(entrees(*si, r));
        // With 30 % billed before and 60 % reached, 60 − 30 = 30 % is billed now, and 30 % of 1
        // 000 gives 300,00 €.
        const struct { QString texte; double x; } colonnes[] = {{"1 000,00 €", 14.4}, {"30%", 15.9}, {"30%", 17.4}, {"300,00 €", 19.9}};
        // Both percentages read "30%", so a search by text alone could not tell the columns apart;
        // the text is joined to its x instead. The number is formatted with six significant
        // digits, which hides tiny rounding differences in x.
        QStringList vus;
        for (const RecordedOp &op : s.page(1))
            if (op.kind == RecordedOp::Kind::TextRight && qFuzzyCompare(op.y1, 11.0))
                vus << QStringLiteral("%1@%2").arg(op.text).arg(op.x1);
        for (const auto &c : colonnes)
            QVERIFY2(vus.contains(QStringLiteral("%1@%2").arg(c.texte).arg(c.x)), qPrintable(vus.join(" | ")));
    }


    void totaux_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("prixNet");
        QTest::addColumn<bool>("toujoursTva");
        QTest::addColumn<double>("tva");
        QTest::addColumn<double>("acompte");
        QTest::addColumn<double>("retenue");
        QTest::addColumn<QStringList>("attendus"); // label=amount, top to bottom
        QTest::newRow("facture simple") << "FA" << false << true << 20.0 << 0.0 << 0.0
                                        << QStringList{"Total HT:=100,00 €", "TVA 20% :=20,00 €", "Total TTC:=120,00 €"};
        // The retention is reckoned on the total with VAT: 5 % of 120 is 6, so 120 − 30 − 6 = 84
        // is due.
        QTest::newRow("acompte et retenue")
            << "FA" << false << true << 20.0 << 30.0 << 5.0
            << QStringList{"Total HT:=100,00 €", "TVA 20% :=20,00 €", "Total TTC:=120,00 €", "Acompte(s):=30,00 €",
                           "Ret. Gar. :  5%  =6,00 €", "Reste à regler:=84,00 €"};
        QTest::newRow("devis: acompte ni montré ni déduit")
            << "DE" << false << true << 20.0 << 30.0 << 0.0
            << QStringList{"Total HT:=100,00 €", "TVA 20% :=20,00 €", "Total TTC:=120,00 €"};
        // The deposit of 30 is left out on a quote even when a retention brings up the amount due:
        // 120 − 6 = 114, not 84.
        QTest::newRow("devis avec retenue")
            << "DE" << false << true << 20.0 << 30.0 << 5.0
            << QStringList{"Total HT:=100,00 €", "TVA 20% :=20,00 €", "Total TTC:=120,00 €", "Ret. Gar. :  5%  =6,00 €",
                           "Reste à regler:=114,00 €"};
        // With net prices the 100 is printed directly as the total with VAT, and neither the total
        // before tax nor the VAT row appears although the rate is 20.
        QTest::newRow("prix net") << "FA" << true << true << 20.0 << 0.0 << 0.0 << QStringList{"Total TTC:=100,00 €"};
        // Net prices: what is deducted is reckoned on the total printed, and the amount due is
        // that total less the deductions, never more than the total shown.
        QTest::newRow("prix net, acompte et retenue")
            << "FA" << true << true << 20.0 << 30.0 << 5.0
            << QStringList{"Total TTC:=100,00 €", "Acompte(s):=30,00 €", "Ret. Gar. :  5%  =5,00 €", "Reste à regler:=65,00 €"};
        QTest::newRow("prix net, devis avec retenue")
            << "DE" << true << true << 20.0 << 30.0 << 5.0
            << QStringList{"Total TTC:=100,00 €", "Ret. Gar. :  5%  =5,00 €", "Reste à regler:=95,00 €"};
        // At a rate of zero the setting decides: off, the total before tax stands alone; on, a 0 %
        // row and an equal total with VAT follow it.
        QTest::newRow("sans TVA, TVA masquée") << "FA" << false << false << 0.0 << 0.0 << 0.0 << QStringList{"Total HT:=100,00 €"};
        QTest::newRow("sans TVA, TVA toujours vue")
            << "FA" << false << true << 0.0 << 0.0 << 0.0
            << QStringList{"Total HT:=100,00 €", "TVA 0% :=0,00 €", "Total TTC:=100,00 €"};
    }
    void totaux()
    {
        QFETCH(QString, type);
        QFETCH(bool, prixNet);
        QFETCH(bool, toujoursTva);
        QFETCH(double, tva);
        QFETCH(double, acompte);
        QFETCH(double, retenue);
        QFETCH(QStringList, attendus);
        Reglages r;
        r.ToujoursVoirTVA_TTC = toujoursTva;
        r.OffsetPied = 1;
        const auto doc = document(r, type, lignesPrix(1, 100), [&](const NoeudDocument &d) {
            d.setTauxTVA(tva);
            d.setAcomptes(acompte);
            d.setRetenueTaux(retenue);
        });
        EntreesEtat e = entrees(*doc, r);
        e.options.prixNet = prixNet;
        const RecordingPageSink s = compose(e);

        // Labels right-aligned at 17.4, amounts at 19.9, on one baseline per row, OffsetPied
        // raising the block.
        QStringList lus;
        // A label counts only when its baseline is the next one expected, 23.6 plus 0.5 per row
        // already read, and an amount shares that baseline. With three rows read, the fourth must
        // stand at 25.1. A gap or a wrong step thus leaves the list short and fails the
        // comparison. The inner loop stops at the first amount because adding the row has already
        // moved the expected baseline on.
        for (const RecordedOp &op : s.page(1))
            if (op.kind == RecordedOp::Kind::TextRight && qFuzzyCompare(op.x1, 17.4) && op.font.bold)
                for (const RecordedOp &m : s.page(1))
                    if (m.kind == RecordedOp::Kind::TextRight && qFuzzyCompare(m.x1, 19.9) && qFuzzyCompare(m.y1, op.y1)
                        && qFuzzyCompare(op.y1, 23.6 + 0.5 * lus.size())) {
                        lus << op.text + QLatin1Char('=') + m.text;
                        break;
                    }
        QCOMPARE(lus, attendus);
        // The amount in words is the amount due printed in the block.
        const QStringList reste = attendus.filter(QStringLiteral("Reste à regler:="));
        // The amount is what follows "=" in the expected row, for example "84,00 €". It is
        // searched with ": " before it and " (" after it, so that 184,00 € would not pass for
        // 84,00 €. Cases without an amount due have nothing to compare.
        for (const RecordedOp &op : s.page(1))
            if (op.text.startsWith(QStringLiteral("Reste à régler la somme de : ")) && !reste.isEmpty())
                QVERIFY2(op.text.contains(QStringLiteral(": ") + reste.first().section(QLatin1Char('='), 1) + QStringLiteral(" (")), qPrintable(op.text));
        int cadres = 0;
        // The frame of an amount starts 0.4 cm above its baseline: 23.2 for 23.6, then 0.5 lower
        // per row. The counter advances inside the comparison, so frames have to be recorded from
        // top to bottom, and its final value shows that there is one frame per row.
        for (const RecordedOp &op : s.page(1))
            if (op.kind == RecordedOp::Kind::Rectangle && qFuzzyCompare(op.x1, 17.5))
                QCOMPARE(op.y1, 23.2 + 0.5 * cadres++);
        QCOMPARE(cadres, attendus.size());
    }


    void reportsSurDeuxPages()
    {
        Reglages r;
        const auto doc = document(r, "FA", lignesPrix(30));
        EntreesEtat e = entrees(*doc, r);
        PageDeGarde entete;
        ElementPageDeGarde page;
        page.genre = GenreElement::Champ;
        page.codeElement = QStringLiteral("Champ");
        page.codeChamp = 13;
        page.haut = 970;
        page.hauteur = 17;
        page.texte = PageDeGarde::libelleChamp(13);
        entete.ajoute(page);
        // Only the address is stored, so the header page has to outlive both compositions below.
        // Its single field, code 13, is enough to watch the page numbers.
        e.entete = &entete;
        RecordingPageSink s = compose(e);
        QCOMPARE(s.pageCount(), 2);
        // Page 1 holds the lines from 11 cm (374) while they end before 24 cm (816).
        const int surPage1 = 24;
        // At 18 units a line, 24 lines end at 374 + 24 × 18 = 806, and a 25th would end at 824,
        // past 816. Each line is worth 10, so 240,00 € is carried.
        const QString report = QStringLiteral("Report...          %1,00 €").arg(10 * surPage1);
        const RecordedOp *bas = s.findText(1, report);
        QVERIFY(bas);
        QCOMPARE(bas->kind, RecordedOp::Kind::TextRight);
        QCOMPARE(bas->x1, 19.5);
        QCOMPARE(bas->y1, 24.5);
        QVERIFY(bas->font.italic);
        const RecordedOp *haut = s.findText(2, report);
        QVERIFY(haut);
        QCOMPARE(haut->y1, 11.0);
        const RecordedOp *suite = s.findText(2, QStringLiteral("%1/ Ouvrage %1").arg(surPage1 + 1));
        QVERIFY(suite);
        QCOMPARE(suite->y1, 11.0 + kLigne);
        // A first composition numbers pages alone, a later one "n/N".
        const double pied = (970 + 17) / 34.0 - 0.1;
        // The field's bottom edge, 970 + 17 = 987 units, lies at about 29.03 cm with 34 units to
        // the centimetre; its baseline is expected 0.1 cm above that.
        QVERIFY(texteA(s, 1, QStringLiteral("1"), pied) && texteA(s, 2, QStringLiteral("2"), pied));
        // The total in "n/N" comes from the page count of an earlier composition, handed in by the
        // caller; the document itself is unchanged between the two runs.
        e.pagesPrecedentes = 2;
        s = compose(e);
        QVERIFY(texteA(s, 1, QStringLiteral("1/2"), pied) && texteA(s, 2, QStringLiteral("2/2"), pied));

        // Nothing left to carry when page 2 holds only text lines; nor on a single page.
        QList<L> texte = lignesPrix(20);
        for (int i = 0; i < 10; ++i)
            texte.append({QStringLiteral("Note %1").arg(i)});
        const auto notes = document(r, "FA", texte);
        s = compose(entrees(*notes, r));
        QCOMPARE(s.pageCount(), 2);
        QCOMPARE(compte(s, QStringLiteral("Report...          200,00 €")), 0);
        const auto court = document(r, "FA", lignesPrix(3));
        s = compose(entrees(*court, r));
        QCOMPARE(s.pageCount(), 1);
        for (const QString &t : s.texts(1))
            QVERIFY(!t.startsWith(QStringLiteral("Report...")));
        // A progress invoice always carries.
        QList<L> si;
        // The first 20 lots bill 50 % of 100 each, 1 000,00 € together, and the last ten bill
        // nothing. Page 2 adds no amount here either, yet the carried sum is expected twice,
        // unlike on the invoice above.
        for (int i = 0; i < 30; ++i)
            si.append({QStringLiteral("Lot %1").arg(i), 1, QStringLiteral("U"), i < 20 ? 100.0 : 0.0, 0, 50});
        const auto situation = document(r, "SI", si);
        s = compose(entrees(*situation, r));
        QCOMPARE(compte(s, QStringLiteral("Report...          1 000,00 €")), 2);
    }


    void limiteBas_data()
    {
        QTest::addColumn<int>("hauteurLigne");
        QTest::addColumn<double>("offsetPied");
        QTest::addColumn<int>("lignesPage1");
        // A page takes the whole lines that fit between 11 cm and the limit, at 34 units a
        // centimetre. With 18 units a line and 24 cm, (816 − 374) / 18 = 24.6 gives 24; with 30
        // units, 442 / 30 = 14.7 gives 14.
        QTest::newRow("réglages d'origine") << 18 << 0.0 << 24;
        QTest::newRow("lignes hautes") << 30 << 0.0 << 14;
        // The limit is 24 less the offset, rounded to a whole centimetre: 22.6 becomes 23, and
        // (782 − 374) / 18 = 22.7 gives 22 lines.
        QTest::newRow("pied relevé de 1,4 cm: 23 cm") << 18 << 1.4 << 22;
        // A half goes to the even centimetre: 22.5 becomes 22, and (748 − 374) / 18 = 20.8 gives
        // 20 lines. Rounding halves up would give 23 cm and 22 lines in this row, while the next
        // one, 21.5, would still give 22 cm; both are needed to fix the rule.
        QTest::newRow("1,5 cm: 22 cm, moitié vers le pair") << 18 << 1.5 << 20;
        QTest::newRow("2,5 cm: 22 cm aussi") << 18 << 2.5 << 20;
    }
    void limiteBas()
    {
        QFETCH(int, hauteurLigne);
        QFETCH(double, offsetPied);
        QFETCH(int, lignesPage1);
        Reglages r;
        r.HauteurLigne = hauteurLigne;
        r.OffsetPied = offsetPied;
        const auto doc = document(r, "FA", lignesPrix(40));
        const RecordingPageSink s = compose(entrees(*doc, r));
        const RecordedOp *derniere = s.findText(1, QStringLiteral("%1/ Ouvrage %1").arg(lignesPage1));
        QVERIFY(derniere);
        QCOMPARE(derniere->y1, 11 + (lignesPage1 - 1) * hauteurLigne / 34.0);
        QCOMPARE(derniere->lineSpacing, hauteurLigne / 34.0);
        QVERIFY(s.findText(2, QStringLiteral("%1/ Ouvrage %1").arg(lignesPage1 + 1)));
        // Only the limit for the lines is rounded. The separators and the carried sum follow the
        // exact offset: with 1.4, the separator runs down to 22.6 and the sum stands at 23.1.
        QVERIFY(ligneVerticale(s, 1, 12, 10, 24 - offsetPied));
        QCOMPARE(s.findText(1, QStringLiteral("Report...          %1,00 €").arg(10 * lignesPage1))->y1, 24.5 - offsetPied);
    }


    void sansRappelEntete()
    {
        Reglages r;
        r.RappelEntete = false;
        PageDeGarde entete;
        // With 34 units to the centimetre, these heights are about 1.2 and 28.2 cm, one on each
        // side of the 28 cm mark that decides what is repeated when the header is not recalled.
        for (const int haut : {40, 960}) {
            ElementPageDeGarde t;
            t.texte = QStringLiteral("en-tête à %1").arg(haut);
            t.haut = haut;
            t.hauteur = 17;
            entete.ajoute(t);
        }
        const auto doc = document(r, "FA", lignesPrix(30));
        EntreesEtat e = entrees(*doc, r);
        e.entete = &entete;
        const RecordingPageSink s = compose(e);
        QCOMPARE(s.pageCount(), 2);
        QVERIFY(s.findText(1, QStringLiteral("en-tête à 40")));
        QVERIFY(!s.findText(2, QStringLiteral("en-tête à 40")));
        QVERIFY(s.findText(2, QStringLiteral("en-tête à 960"))); // below 28 cm: on every page
        // Without the header, page 2 starts 6 cm higher than page 1: the title at 3.6 instead of
        // 9.6, the headings at 4.4 instead of 10.4, and the carried sum at 5.0 instead of 11.0.
        QCOMPARE(s.findText(2, QStringLiteral("Facture"))->y1, 3.6);
        bool bandeau = false;
        for (const RecordedOp &op : s.page(2))
            bandeau |= op.kind == RecordedOp::Kind::Rectangle && op.y1 == 3 && op.y2 == 3.7;
        QVERIFY(bandeau);
        QCOMPARE(s.findText(2, QStringLiteral("Libellé"))->y1, 4.4);
        QCOMPARE(s.findText(2, QStringLiteral("Report...          240,00 €"))->y1, 5.0);
        QCOMPARE(s.findText(2, QStringLiteral("25/ Ouvrage 25"))->y1, 5.0 + kLigne);
    }


    void conditionVoulue_data()
    {
        QTest::addColumn<int>("choix");
        QTest::addColumn<int>("lignes");
        QTest::addColumn<QList<int>>("parPage"); // "Conditions générales de ventes :" on each page
        // Choice 0 puts the conditions on the last page. Choice 1 puts them on the first of two
        // pages and nowhere on a single one. Choices 2 and 3 show them on all the pages tried
        // here, and 4 on none.
        QTest::newRow("0, une page") << 0 << 3 << QList<int>{1};
        QTest::newRow("0, deux pages") << 0 << 30 << QList<int>{0, 1};
        QTest::newRow("1, une page") << 1 << 3 << QList<int>{0};
        QTest::newRow("1, deux pages") << 1 << 30 << QList<int>{1, 0};
        QTest::newRow("2, une page") << 2 << 3 << QList<int>{1};
        QTest::newRow("2, deux pages") << 2 << 30 << QList<int>{1, 1};
        // 55 lines are enough for three pages: 24 on the first, 23 on the second, where the
        // carried sum takes one line, and the remaining 8 on the third.
        QTest::newRow("3, trois pages") << 3 << 55 << QList<int>{1, 1, 1};
        QTest::newRow("4, deux pages") << 4 << 30 << QList<int>{0, 0};
    }
    void conditionVoulue()
    {
        QFETCH(int, choix);
        QFETCH(int, lignes);
        QFETCH(QList<int>, parPage);
        Reglages r;
        r.ConditionVoulue = choix;
        const auto doc = document(r, "FA", lignesPrix(lignes),
                                  [](const NoeudDocument &d) { d.setConditions(QStringLiteral("Paiement à 30 jours.")); });
        const RecordingPageSink s = compose(entrees(*doc, r));
        // The list's length is also the expected page count, and this has to hold before the loop
        // uses the page number as an index into it.
        QCOMPARE(s.pageCount(), parPage.size());
        for (int p = 1; p <= s.pageCount(); ++p) {
            QCOMPARE(tous(s, p, QStringLiteral("Conditions générales de ventes :")).size(), parPage[p - 1]);
            QCOMPARE(tous(s, p, QStringLiteral("Paiement à 30 jours.")).size(), parPage[p - 1]);
        }
    }


    void signatureDevisEtAcompteDemande()
    {
        Reglages r;
        r.OffsetPied = 0.5;
        const auto doc = document(r, "DE", lignesPrix(1, 1000), [](const NoeudDocument &d) { d.setAcomptesTaux(30); });
        const RecordingPageSink s = compose(entrees(*doc, r));
        const RecordedOp *l1 = s.findText(1, r.LigneDevis1);
        const RecordedOp *l2 = s.findText(1, r.LigneDevis2);
        QVERIFY(l1 && l2);
        QCOMPARE(l1->x1, 1.0);
        QCOMPARE(l1->y1, 25.2);
        QCOMPARE(l2->y1, 25.7);
        QVERIFY(l1->font.bold);
        QCOMPARE(l1->font.size, 9.0);
        // The deposit asked is a share of the total with VAT: 1 000 plus 20 % is 1 200, and 30 %
        // of that is 360. It has its own line with the amount in words, and no deposit row enters
        // the totals block.
        const RecordedOp *a = s.findText(1, QStringLiteral("Acompte demandé : 360,00 € (Trois cent soixante Euros.)"));
        QVERIFY(a);
        QCOMPARE(a->y1, 27.5);
        QCOMPARE(compte(s, QStringLiteral("Acompte(s):")), 0);
    }

    void tamponPaye_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("tampon");
        QTest::newRow("facture") << "FA" << true;
        QTest::newRow("situation") << "SI" << true;
        QTest::newRow("jamais sur un devis") << "DE" << false;
    }
    void tamponPaye()
    {
        QFETCH(QString, type);
        QFETCH(bool, tampon);
        // One red pixel on white is enough to tell the background, which has to become
        // transparent, from the drawing, which has to keep its colour. The file must be in place
        // before the composition runs.
        QImage bmp(40, 20, QImage::Format_RGB32);
        bmp.fill(Qt::white);
        bmp.setPixel(20, 10, qRgb(200, 0, 0));
        QVERIFY(bmp.save(m_home->path() + QStringLiteral("/Images/paye.bmp"), "BMP"));
        Reglages r;
        r.OffsetPied = 1; // the stamp keeps its place
        const auto doc = document(r, type, {{QStringLiteral("Travaux"), 1, QStringLiteral("U"), 100, 0, 100}});
        EntreesEtat e = entrees(*doc, r);
        e.options.tamponPaye = true;
        const RecordingPageSink s = compose(e);
        const RecordedOp *image = nullptr;
        // The pointer stays null when no picture is recorded, which is the outcome expected for a
        // quote even though the option is on.
        for (const RecordedOp &op : s.page(1))
            if (op.kind == RecordedOp::Kind::Picture)
                image = &op;
        QCOMPARE(image != nullptr, tampon);
        bool mots = false;
        for (const QString &t : s.texts(1))
            mots |= t.startsWith(QStringLiteral("Reste à régler la somme de"));
        QVERIFY(!mots); // the stamp replaces the words line; a quote has none
        if (!tampon)
            return;
        // The stamp fills a box of 5.147 by 1.911 cm, although the bitmap is twice as wide as
        // high: its size on paper does not follow the picture's proportions.
        QCOMPARE(QRectF(QPointF(image->x1, image->y1), QPointF(image->x2, image->y2)), QRectF(QPointF(10, 24), QPointF(15.147, 25.911)));
        QCOMPARE(qAlpha(image->image.pixel(0, 0)), 0); // the bitmap's background is left out
        QCOMPARE(image->image.pixel(20, 10), qRgb(200, 0, 0));
    }

};

QTEST_MAIN(TestComposition)
#include "tst_composition.moc"
