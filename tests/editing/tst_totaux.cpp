// Line commits, totals and their roundings, progress entries, the rate/amount buttons,
// the "Retrouver le HT" assistant and the percentage on lines.
#include "core/Formats.h"
#include "core/Reglages.h"
#include "editing/DocumentEdite.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// One line as the user types it. Both fields stay text so that the tables can hold an empty
// quantity or a price with four decimals and send them through the same checks as real input.
struct LigneSaisie
{
    QString quantite;
    QString prix;
};
} // namespace
// Lets QTest keep the list in a data column and QFETCH read it back. The macro has to stand at
// global scope, after the struct is complete.
Q_DECLARE_METATYPE(QList<LigneSaisie>)

class TestTotaux : public QObject
{
    Q_OBJECT

    static QString montant(const TDocumentEdite &d, GrilleTotaux::Ligne l)
    {
        return d.GridTotal().data(d.GridTotal().index(l, GrilleTotaux::ColMontant)).toString();
    }
    // Gives the displayed text of a cell. Tests that need the value actually held read ligne(row)
    // instead, since the two can differ.
    static QString cellule(const TDocumentEdite &d, int row, int col)
    {
        return d.GridDoc().data(d.GridDoc().index(row, col)).toString();
    }
    static void tape(TDocumentEdite &d, const QList<LigneSaisie> &lignes)
    {
        // The grid already has its first row, so only the others are added, and none for a single
        // line. The list must not be empty, or the count would be -1.
        d.GridDoc().insertRows(1, int(lignes.size()) - 1);
        for (int r = 0; r < lignes.size(); ++r) {
            QVERIFY(d.GridDoc().saisit(r, GrilleDocument::ColQuantite, lignes[r].quantite));
            QVERIFY(d.GridDoc().saisit(r, GrilleDocument::ColPrix, lignes[r].prix));
        }
    }

private slots:
    // Once is enough for the class, because no test here changes the format.
    void initTestCase() { Formats::definir(Formats::Choix::France); }

    void totaux_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QList<LigneSaisie>>("lignes");
        QTest::addColumn<double>("tva");
        QTest::addColumn<bool>("arrondiComptable");
        QTest::addColumn<QString>("ht");
        QTest::addColumn<QString>("montantTva");
        QTest::addColumn<QString>("ttc");

        using L = QList<LigneSaisie>;
        // Each line total is rounded before it is summed.
        QTest::newRow("10,004 deux fois") << "FA" << L{{"1", "10,004"}, {"1", "10,004"}} << 20.0 << false << "20,00 €" << "4,00 €" << "24,00 €";
        // The total uses the price as typed: 100 x 12,3456 = 1 234,56. With the displayed 12,35 it
        // would be 1 235,00.
        QTest::newRow("prix tapé à 4 décimales") << "FA" << L{{"100", "12,3456"}} << 20.0 << false << "1 234,56 €" << "246,91 €" << "1 481,47 €";
        QTest::newRow("99,99 à 20 %") << "FA" << L{{"1", "99,99"}} << 20.0 << false << "99,99 €" << "20,00 €" << "119,99 €";
        // Same line as above with the accounting rounding on: only the total with tax moves, from
        // 119,99 to 120,00. The two amounts above it keep their cents, so they no longer add up to
        // it.
        QTest::newRow("99,99 à 20 % arrondi comptable") << "FA" << L{{"1", "99,99"}} << 20.0 << true << "99,99 €" << "20,00 €" << "120,00 €";
        // The rounding also goes down, from 100,01 to 100,00.
        QTest::newRow("centimes 01 arrondis") << "FA" << L{{"1", "100,01"}} << 0.0 << true << "100,01 €" << "0,00 €" << "100,00 €";
        // 0,125 is held exactly in binary, so this is a true half and must give 0,13; rounding
        // halves to even would give 0,12. VAT is then 0,026, shown as 0,03.
        QTest::newRow("moitié arrondie loin de zéro") << "DE" << L{{"1", "0,125"}} << 20.0 << false << "0,13 €" << "0,03 €" << "0,16 €";
        // Same amount as the row that rounds to 100,00, but negative: the setting is on and the
        // cents stay.
        QTest::newRow("total négatif jamais arrondi") << "FA" << L{{"-1", "100,01"}} << 0.0 << true << "-100,01 €" << "0,00 €" << "-100,01 €";
        // The first line is worth 0 in spite of its price, leaving 2 x 7,5 = 15. VAT at 5,5 % is
        // 0,825, rounded up to 0,83.
        QTest::newRow("quantité vide compte 0") << "FA" << L{{"", "15"}, {"2", "7,5"}} << 5.5 << false << "15,00 €" << "0,83 €" << "15,83 €";
    }
    void totaux()
    {
        QFETCH(QString, type);
        QFETCH(QList<LigneSaisie>, lignes);
        QFETCH(double, tva);
        QFETCH(bool, arrondiComptable);
        Reglages r;
        // The VAT rate comes from the settings here, not from a rate entered in the totals grid.
        r.Tva = tva;
        r.ArrondiComptable = arrondiComptable;
        TDocumentEdite d(r);
        d.setTypeDocument(type);
        d.InitGrille();
        d.ActiveEdition(true);
        tape(d, lignes);
        // QTEST compares with the column of that name in the current data row.
        QTEST(montant(d, GrilleTotaux::HT), "ht");
        QTEST(montant(d, GrilleTotaux::TVA), "montantTva");
        QTEST(montant(d, GrilleTotaux::TTC), "ttc");
    }

    void prixAfficheArrondiMaisTenuPrecis()
    {
        Reglages r;
        TDocumentEdite d(r);
        d.ActiveEdition(true);
        tape(d, {{"100", "12,3456"}});
        QCOMPARE(cellule(d, 0, GrilleDocument::ColPrix), QStringLiteral("12,35 €"));
        QCOMPARE(cellule(d, 0, GrilleDocument::ColTotal), QStringLiteral("1 234,56 €"));
        // Replaces the price held by its two-decimal value. Until then the grid shows 12,35 but
        // still calculates with 12,3456.
        d.NormalisePrix();
        QCOMPARE(d.GridDoc().ligne(0).prix.value(), 12.35);
    }

    void saisieRefusee_data()
    {
        QTest::addColumn<int>("colonne");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("accepte");
        QTest::newRow("lettres") << int(GrilleDocument::ColQuantite) << "abc" << false;
        // A comma or a point is accepted as the decimal separator, but not both in one entry.
        QTest::newRow("deux séparateurs") << int(GrilleDocument::ColPrix) << "1.234,5" << false;
        // Grouping is for display only: a price typed with a space between the thousands is
        // refused.
        QTest::newRow("espace interne") << int(GrilleDocument::ColPrix) << "1 234" << false;
        QTest::newRow("virgule") << int(GrilleDocument::ColPrix) << "12,5" << true;
        QTest::newRow("point") << int(GrilleDocument::ColQuantite) << "1.5" << true;
        QTest::newRow("négatif") << int(GrilleDocument::ColPrix) << "-3" << true;
        // Empty text is a valid entry and clears the cell.
        QTest::newRow("vide") << int(GrilleDocument::ColQuantite) << "" << true;
    }
    void saisieRefusee()
    {
        QFETCH(int, colonne);
        QFETCH(QString, texte);
        QFETCH(bool, accepte);
        Reglages r;
        TDocumentEdite d(r);
        d.ActiveEdition(true);
        // A valid line of 2 x 10 comes first, so that a refused entry can be seen to leave the
        // total at 20,00.
        QVERIFY(d.GridDoc().saisit(0, GrilleDocument::ColQuantite, QStringLiteral("2")));
        QVERIFY(d.GridDoc().saisit(0, GrilleDocument::ColPrix, QStringLiteral("10")));
        // Created after the valid entries, so it counts only what the tested entry emits.
        QSignalSpy refus(&d.GridDoc(), &GrilleDocument::saisieRefusee);
        QCOMPARE(d.GridDoc().saisit(0, colonne, texte), accepte);
        QCOMPARE(refus.size(), accepte ? 0 : 1);
        if (!accepte) {
            QCOMPARE(refus.first().first().toString(), QString()); // a beep, no message
            QCOMPARE(montant(d, GrilleTotaux::HT), QStringLiteral("20,00 €"));
        }
    }

    void quantiteAfficheeCourte()
    {
        Reglages r;
        TDocumentEdite d(r);
        d.ActiveEdition(true);
        QVERIFY(d.GridDoc().saisit(0, GrilleDocument::ColQuantite, QStringLiteral("1,50")));
        // Trailing zeros are dropped from the display.
        QCOMPARE(cellule(d, 0, GrilleDocument::ColQuantite), QStringLiteral("1,5"));
    }

    void acomptesEtRetenues_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("reste");
        // 1 000 HT at 20 %: 1 200 TTC, deposit 30 % = 360, retention 5 % = 60.
        QTest::newRow("devis: acompte non déduit") << "DE" << "1 140,00 €";
        // 1 200 - 360 - 60 = 780. The quote above deducts the retention alone, 1 200 - 60,
        // although it shows the same deposit amount.
        QTest::newRow("facture: acompte déduit") << "FA" << "780,00 €";
    }
    void acomptesEtRetenues()
    {
        QFETCH(QString, type);
        Reglages r;
        TDocumentEdite d(r);
        d.setTypeDocument(type);
        d.ActiveEdition(true);
        tape(d, {{"10", "100"}});
        d.CalculPourcentage(GrilleTotaux::Acomptes, 30);
        d.CalculPourcentage(GrilleTotaux::Retenue, 5);
        // Both rates apply to the total with tax, 1 200, and not to the 1 000 before tax.
        QCOMPARE(montant(d, GrilleTotaux::Acomptes), QStringLiteral("360,00 €"));
        QCOMPARE(montant(d, GrilleTotaux::Retenue), QStringLiteral("60,00 €"));
        QTEST(montant(d, GrilleTotaux::Reste), "reste");
    }

    void montantTapeContreTaux()
    {
        Reglages r;
        TDocumentEdite d(r);
        d.ActiveEdition(true);
        tape(d, {{"10", "100"}});
        d.CalculPourcentage(GrilleTotaux::Acomptes, 30);
        // A typed amount takes the place of the rate set just before, which is why taux is empty
        // afterwards.
        d.CalculMontant(GrilleTotaux::Acomptes, 250);
        d.CalculPourcentage(GrilleTotaux::Retenue, 5);
        QVERIFY(!d.GridTotal().taux(GrilleTotaux::Acomptes));
        // A change of lines: the typed deposit stays, the retention rate follows the total.
        QVERIFY(d.GridDoc().saisit(0, GrilleDocument::ColQuantite, QStringLiteral("20")));
        QCOMPARE(montant(d, GrilleTotaux::Acomptes), QStringLiteral("250,00 €"));
        // 20 x 100 = 2 000 before tax and 2 400 with it, of which 5 % is 120.
        QCOMPARE(montant(d, GrilleTotaux::Retenue), QStringLiteral("120,00 €"));
        // 2 400 - 250 - 120. No document type was set, and the deposit is still deducted, so a new
        // editor does not behave as a quote.
        QCOMPARE(montant(d, GrilleTotaux::Reste), QStringLiteral("2 030,00 €"));
    }

    void avancement_data()
    {
        QTest::addColumn<QString>("saisie");
        QTest::addColumn<bool>("accepte");
        QTest::addColumn<QString>("situation");
        QTest::newRow("sous le déjà facturé") << "20" << false << "";
        QTest::newRow("au-dessus de 100") << "101" << false << "";
        // The lower bound is included: staying at 30 % is allowed and bills nothing.
        QTest::newRow("égal au déjà facturé") << "30" << true << "0,00 €";
        // Only the step since the last invoice is billed: (80 - 30) % of 500 = 250.
        QTest::newRow("entre les bornes") << "80" << true << "250,00 €";
        QTest::newRow("100") << "100" << true << "350,00 €";
        QTest::newRow("pas un entier") << "50,5" << false << "";
    }
    void avancement()
    {
        QFETCH(QString, saisie);
        QFETCH(bool, accepte);
        Reglages r;
        TDocumentEdite d(r);
        d.setTypeDocument(QStringLiteral("SI"));
        d.InitGrille();
        d.ActiveEdition(true);
        LigneDocument l;
        l.libelle = QStringLiteral("Maçonnerie");
        l.quantite = 1;
        l.prix = 500;
        l.avance = 30;
        // Sets 30 % as already billed, which becomes the lower bound for the entries under test.
        l.avanceDebut = 30;
        // The line is filled by hand and not through saisit, so its calculated values are brought
        // up to date before the grid takes it.
        d.GridDoc().recalculeLigne(l);
        d.GridDoc().remplace({l});
        QSignalSpy refus(&d.GridDoc(), &GrilleDocument::saisieRefusee);
        QCOMPARE(d.GridDoc().saisit(0, GrilleDocument::ColAvance, saisie), accepte);
        if (accepte) {
            QTEST(cellule(d, 0, GrilleDocument::ColSituation), "situation");
            QTEST(montant(d, GrilleTotaux::HT), "situation");
            // barre follows the progress as soon as the entry is accepted.
            QCOMPARE(d.GridDoc().ligne(0).barre, d.GridDoc().ligne(0).avance);
        } else {
            QCOMPARE(refus.size(), 1);
            // 50,5 lies within the bounds and is refused for not being a whole number, so the
            // message about the bounds is not expected for it.
            if (saisie != QStringLiteral("50,5"))
                QCOMPARE(refus.first().first().toString(),
                         QStringLiteral("impossible l'avancement doit être supérieur 30 % et inférieur ou égale à 100."));
            // A refused entry leaves the previous progress in place.
            QCOMPARE(d.GridDoc().ligne(0).avance, 30);
        }
    }

    void situationLigneTexteSansAvancement()
    {
        Reglages r;
        TDocumentEdite d(r);
        d.setTypeDocument(QStringLiteral("SI"));
        d.InitGrille();
        d.ActiveEdition(true);
        // A line with nothing typed shows 0%; it is the label without a price that later empties
        // the cell.
        QCOMPARE(cellule(d, 0, GrilleDocument::ColAvance), QStringLiteral("0%"));
        QVERIFY(d.GridDoc().saisit(0, GrilleDocument::ColLibelle, QStringLiteral("Lot 1")));
        QVERIFY(d.GridDoc().saisit(0, GrilleDocument::ColQuantite, QStringLiteral("3")));
        // No price: the line is worth nothing and shows no progress.
        QCOMPARE(cellule(d, 0, GrilleDocument::ColAvance), QString());
        QVERIFY(!d.GridDoc().ligne(0).barre);
        QCOMPARE(montant(d, GrilleTotaux::HT), QStringLiteral("0,00 €"));
    }

    // The result goes into the line inserted after the current one; what the user typed
    // (a label, with no price yet) stays where it was.
    void assistantHT_data()
    {
        QTest::addColumn<QStringList>("libelles");
        QTest::addColumn<int>("courante");
        // A new document has one row, here with an empty label.
        QTest::newRow("document vide") << QStringList{QString()} << 0;
        QTest::newRow("titre saisi en ligne 1") << QStringList{QStringLiteral("Salle de bains")} << 0;
        QTest::newRow("sous la deuxième ligne") << QStringList{QStringLiteral("Salle de bains"), QStringLiteral("Douche")} << 1;
    }
    void assistantHT()
    {
        QFETCH(QStringList, libelles);
        QFETCH(int, courante);
        Reglages r;
        TDocumentEdite d(r);
        d.ActiveEdition(true);
        for (int i = 0; i < libelles.size(); ++i) {
            if (i > 0)
                d.GridDoc().insertRows(i, 1);
            QVERIFY(d.GridDoc().saisit(i, GrilleDocument::ColLibelle, libelles[i]));
        }
        // A zero rate counts as no rate: the assistant answers with a message and leaves the
        // settings alone.
        d.GridTotal().setTaux(GrilleTotaux::TVA, 0);
        QCOMPARE(d.debutAssistantHT(), QStringLiteral("L'assitant \"Retrouver le HT\" ne fontionne que si vous avez déjà spécifié un taux de TVA"));
        QVERIFY(!r.ArrondiComptable);
        d.CalculPourcentage(GrilleTotaux::TVA, 20);
        // An empty text means that the assistant may go on.
        QCOMPARE(d.debutAssistantHT(), QString());
        // Starting the assistant turns on the accounting rounding in the caller's own settings.
        // The editor works on that object and not on a copy, so other editors sharing it are
        // affected too.
        QVERIFY(r.ArrondiComptable);
        // Takes the total with tax to reach and the current row. At 20 %, 1000 / 1,2 gives a price
        // of 833,33, placed in a new row just below.
        d.assistantHT(1000, courante);
        QCOMPARE(d.GridDoc().rowCount(), libelles.size() + 1);
        for (int i = 0; i < libelles.size(); ++i)
            QCOMPARE(d.GridDoc().ligne(i <= courante ? i : i + 1).libelle, libelles[i]);
        const int rang = courante + 1;
        QCOMPARE(d.GridDoc().ligne(rang).libelle, QStringLiteral("Voici le HT permettant d'obtenir un TTC de 1000 €"));
        QCOMPARE(cellule(d, rang, GrilleDocument::ColQuantite), QStringLiteral("1"));
        QCOMPARE(cellule(d, rang, GrilleDocument::ColPrix), QStringLiteral("833,33 €"));
        // 833,33 + 166,67 = 1 000,00
        QCOMPARE(montant(d, GrilleTotaux::TTC), QStringLiteral("1 000,00 €"));
        // The new line now carries a price, so the assistant cannot be run a second time on this
        // document.
        QCOMPARE(d.refusAssistantHT(), QStringLiteral("L'assitant \"Retrouver le HT\" ne fontionne que si vous n'avez pas encore saisi de prix"));
    }

    void pourcentageSurLignes()
    {
        Reglages r;
        TDocumentEdite d(r);
        d.ActiveEdition(true);
        tape(d, {{"2", "10"}, {"1", "0"}, {"3", "19,99"}});
        // Takes row indexes and a signed percentage: -10 turns a price of 10 into 9, and the line
        // total follows, 2 x 9 = 18.
        d.appliquePourcentage({0, 1}, -10);
        QCOMPARE(d.GridDoc().ligne(0).prix.value(), 9.0);
        QCOMPARE(cellule(d, 0, GrilleDocument::ColTotal), QStringLiteral("18,00 €"));
        QCOMPARE(d.GridDoc().ligne(1).prix.value(), 0.0);    // a text line is untouched
        QCOMPARE(d.GridDoc().ligne(2).prix.value(), 19.99);  // not selected
        // 18,00 + 0 + 3 x 19,99 = 77,97, which shows that the document total was updated as well
        // as the lines.
        QCOMPARE(montant(d, GrilleTotaux::HT), QStringLiteral("77,97 €"));
    }
};

// No window is opened: the tests read the grids through their model interface.
QTEST_GUILESS_MAIN(TestTotaux)
#include "tst_totaux.moc"
