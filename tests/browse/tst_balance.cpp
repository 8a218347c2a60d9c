// The balance of a dossier: its sections, rows, figures and totals.
#include "DossiersTest.h"
#include "TestEnv.h"
#include "browse/Balance.h"

#include <QTest>

namespace {

using Genre = Balance::Ligne::Genre;

// Starts at cell 1, so item k of the result is cell k + 1: mid(7) gives cells 8 to 10. Comparing
// texts also checks which cells are empty.
QStringList textes(const Balance::Ligne &l)
{
    QStringList t;
    for (int c = 1; c < Balance::nombreColonnes; ++c)
        t << TableTypee::texteCellule(l.cellules[c]);
    return t;
}

// A cell without a value also reads 0 here, so tests that need an empty cell check isValid()
// instead.
double nombre(const Balance::Ligne &l, int c)
{
    return l.cellules[c].toDouble();
}

} // namespace

class TestBalance : public QObject
{
    Q_OBJECT

private slots:
    // A new home for each test and each data row, so a file d.xml of one case is never read by
    // another.
    void init() { m_home = std::make_unique<TestHome>(); }
    void cleanup() { m_home.reset(); }

    void dossierComplet()
    {
        // The documents are deliberately mixed by type, to show that they are grouped by section
        // while keeping the dossier order inside each one. The imported quote comes from a
        // separate list.
        const QString chemin = m_home->path() + QStringLiteral("/d.xml");
        QVERIFY(ecritFichier(chemin, texteDossier(QStringLiteral("M."), QStringLiteral("X"), QString(),
            {{QStringLiteral("FA"), QStringLiteral("F1"), QStringLiteral("Facture 1"), QStringLiteral("01/02/2024"), QStringLiteral(" 1 234,50"), QStringLiteral(" 10,00"), QStringLiteral("200"), QStringLiteral("61,73"), QStringLiteral("12,35")},
             {QStringLiteral("DE"), QStringLiteral("D1"), QStringLiteral("Devis 1"), QStringLiteral("02/01/2024"), QStringLiteral(" 1 000,00")},
             {QStringLiteral("SI"), QStringLiteral("S1"), QStringLiteral("Situation 1"), QStringLiteral("01/03/2024 09:00:00"), QStringLiteral("500"), QStringLiteral("20"), QString(), QStringLiteral("25")},
             {QStringLiteral("DE"), QStringLiteral("D2"), QStringLiteral("Devis 2"), QStringLiteral("pas une date"), QStringLiteral("300,50"), QStringLiteral("5,5")},
             {QStringLiteral("FA"), QStringLiteral("F2"), QStringLiteral("Facture 2"), QStringLiteral("02/02/2024"), QStringLiteral("100"), QStringLiteral("20 %"), QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("1")},
             {QStringLiteral("SI"), QStringLiteral("S2"), QStringLiteral("Situation 2"), QStringLiteral("01/04/2024"), QStringLiteral("250"), QStringLiteral("taux?")}},
            {{QStringLiteral("Projet"), QStringLiteral("15/12/2023"), QStringLiteral(" 2 000,00"), QStringLiteral("5,5")}})));
        QString erreur;
        const auto b = Balance::depuisFichier(chemin, QStringLiteral("RG"), QStringLiteral("Prorata"), &erreur);
        QVERIFY2(b, qPrintable(erreur));

        QCOMPARE(b->sections().size(), 4);
        QStringList noms;
        for (const auto &s : b->sections())
            noms << s.nom;
        QCOMPARE(noms, (QStringList{"Devis Importé(s)", "DEVIS", "FACTURE(S)", "SITUATION(S)"}));
        QCOMPARE(b->sections()[2].couleurEntete, QColor(204, 192, 218));
        QCOMPARE(b->sections()[2].couleurLigne, QColor(229, 224, 236));
        // Each of the four sections has a heading and a total, which makes 8 rows, plus 1 imported
        // quote, 2 quotes, 2 invoices and 2 progress invoices: 15 in all.
        QCOMPARE(b->lignes().size(), 4 * 2 + 1 + 2 + 2 + 2);

        // Rows run on through the sections: 0 to 2 imported quotes, 3 to 6 quotes, 7 to 10
        // invoices, 11 to 14 progress invoices. Adding a document to the data shifts every later
        // index.
        const auto &l = b->lignes();
        // Imported quotes: no number, no deposits.
        QCOMPARE(textes(l[0]), (QStringList{"Devis Importé(s)", "", "Date", "HT", "Taux", "TVA", "TTC", "", "", ""}));
        QCOMPARE(l[1].genre, Genre::Document);
        // 5,5 % of 2 000,00 is 110, so the total with tax below is 2110.
        QCOMPARE(nombre(l[1], 6), 110.0);
        QCOMPARE(textes(l[2]).first(), QStringLiteral("Total devis importé(s)"));
        QCOMPARE(nombre(l[2], 7), 2110.0);

        // Quotes, in dossier order; a date that does not read leaves its cell empty.
        QCOMPARE(textes(l[3]), (QStringList{"DEVIS", "N°", "Date", "HT", "Taux", "TVA", "TTC", "", "", ""}));
        QCOMPARE(l[4].cellules[2].toString(), QStringLiteral("D1"));
        QCOMPARE(l[4].cellules[3].toString(), QStringLiteral("02/01/2024"));
        QCOMPARE(l[5].cellules[3].toString(), QString());
        QCOMPARE(nombre(l[5], 6), 300.5 * 5.5 / 100); // not rounded
        // A quote has no deposit: the cell holds no value at all, which is not the same as a
        // deposit of 0.
        QVERIFY(!l[5].cellules[8].isValid());
        QCOMPARE(l[6].genre, Genre::Total);
        QCOMPARE(nombre(l[6], 4), 1300.5);
        // Rates are not summed, so the total row leaves that cell without a value.
        QVERIFY(!l[6].cellules[5].isValid());
        // 1300.5 is the net sum and 200 the tax of D1, which gives no rate and counts at 20 %. The
        // tax of D2 is added unrounded, so rounding each row first would change this total.
        QCOMPARE(nombre(l[6], 7), 1300.5 + 200 + 300.5 * 5.5 / 100);

        // Invoices: the labels of the settings head the last columns.
        QCOMPARE(textes(l[7]).mid(7), (QStringList{"Acpt", "RG", "Prorata"}));
        // The rate was written "20 %": the percent sign is accepted, unlike the letters of "taux?"
        // further down.
        QCOMPARE(nombre(l[9], 5), 20.0);
        QCOMPARE(l[10].cellules[1].toString(), QStringLiteral("Total des factures"));
        // The totals add F1 and F2 column by column: 1234.5 + 100 net, 123.45 + 20 tax, 200 + 10
        // deposits, 61.73 + 5 and 12.35 + 1 for the two labelled columns.
        QCOMPARE(nombre(l[10], 4), 1334.5);
        QCOMPARE(nombre(l[10], 6), 143.45);
        QCOMPARE(nombre(l[10], 8), 210.0);
        QCOMPARE(nombre(l[10], 9), 66.73);
        QCOMPARE(nombre(l[10], 10), 13.35);

        // Progress invoices: a rate holding letters counts 0.
        QCOMPARE(l[12].cellules[3].toString(), QStringLiteral("01/03/2024"));
        QCOMPARE(nombre(l[13], 5), 0.0);
        QCOMPARE(nombre(l[13], 6), 0.0);
        // S1 gives 500 + 100 and S2 gives 250 with no tax, hence 850.
        QCOMPARE(nombre(l[14], 7), 850.0);
        // The bounds include the heading, row 11, and the total, row 14.
        QCOMPARE(b->sections()[3].premiereLigne, 11);
        QCOMPARE(b->sections()[3].derniereLigne, 14);
    }

    void sansDevis()
    {
        const QString chemin = m_home->path() + QStringLiteral("/d.xml");
        QVERIFY(ecritFichier(chemin, texteDossier(QString(), QStringLiteral("X"), QString(),
            {{QStringLiteral("FA"), QStringLiteral("F1"), QStringLiteral("F"), QStringLiteral("01/02/2024"), QStringLiteral("10")}})));
        const auto b = Balance::depuisFichier(chemin, QStringLiteral("RG"), QStringLiteral("P"));
        QVERIFY(b);
        // Imported quotes and progress invoices disappear when there are none, but the quotes
        // section stays, with only its heading and total.
        QCOMPARE(b->sections().size(), 2);
        QCOMPARE(textes(b->lignes()[0]).first(), QStringLiteral("DEVIS"));
        // The totals of an empty section are zeros and not empty cells, while the rate and the
        // last three columns stay empty as in a filled one.
        QCOMPARE(textes(b->lignes()[1]), (QStringList{"Total des devis", "", "", TableTypee::texteCellule(0.0), "",
                                                     TableTypee::texteCellule(0.0), TableTypee::texteCellule(0.0), "", "", ""}));
        QCOMPARE(b->sections()[1].nom, QStringLiteral("FACTURE(S)"));
    }

    void illisible()
    {
        QString erreur;
        // A file that cannot be read gives no balance, and the message has to name it.
        QVERIFY(!Balance::depuisFichier(QStringLiteral(ORDIVAL_FIXTURES "/browse/fixtures/recherche/CASSE###02-02-2024 10-00-00.xml"),
                                        {}, {}, &erreur));
        QVERIFY(erreur.contains(QStringLiteral("CASSE")));
    }

    void cli_data()
    {
        // Status 0 is success, 1 a dossier that is missing or unreadable, and 2 a wrong command
        // line, such as no dossier or an unknown format.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("statut");
        QTest::addColumn<QString>("extrait");
        const QString dupont = QStringLiteral("DUPONT Jean###12-03-2024 10-22-33.xml");
        QTest::newRow("table") << QStringList{dupont} << 0 << QStringLiteral("Total des situations");
        // chopped(4) removes ".xml", so the dossier must be found without its extension. The CSV
        // amounts use a decimal point and no thousands space, and 1234.50 + 123.45 makes 1357.95.
        QTest::newRow("sans extension") << QStringList{dupont.chopped(4), "--format", "csv"} << 0 << QStringLiteral("Total des factures,,,1234.50,,123.45,1357.95,200.00,61.73,12.35");
        QTest::newRow("json") << QStringList{dupont, "--format=json"} << 0 << QStringLiteral("\"title\":\"SITUATION(S)\"");
        QTest::newRow("introuvable") << QStringList{"NULLE###PART.xml"} << 1 << QString();
        QTest::newRow("illisible") << QStringList{"CASSE###02-02-2024 10-00-00.xml"} << 1 << QString();
        QTest::newRow("sans dossier") << QStringList{} << 2 << QString();
        QTest::newRow("format inconnu") << QStringList{dupont, "--format", "xml"} << 2 << QString();
    }
    void cli()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, statut);
        QFETCH(QString, extrait);
        // Fills the dossier folder before the run, because the arguments are bare file names
        // looked up there.
        copieFixtures(m_home->path() + QStringLiteral("/racine/Ordival/Dossiers"));
        const SortieCli s = lanceCli(QStringList{"--data-root", m_home->path() + QStringLiteral("/racine"), "balance"} + arguments);
        QCOMPARE(s.statut, statut);
        QVERIFY2(s.sortie.contains(extrait), qPrintable(s.sortie));
        // Any failure, of either status, must also say something on the error output.
        if (statut != 0)
            QVERIFY(!s.erreurs.isEmpty());
    }

private:
    std::unique_ptr<TestHome> m_home;
};

QTEST_GUILESS_MAIN(TestBalance)
#include "tst_balance.moc"
