// ordival-cli search on a folder of fixture dossiers: outputs, saved searches, exit codes.
#include "DossiersTest.h"
#include "TestEnv.h"
#include "browse/RecherchesSauvees.h"
#include "core/AtomicFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

// Runs the command-line search on dossiers and checks its exit status, its output and its error
// text. Each test starts from its own copy of the fixtures, made by init, and sends its arguments
// through lance, which puts the data root before the search command. Tests that search twice rely
// on the files left under that root, such as the document table or the list of saved searches. The
// expected rows and totals are tied to the fixture dossiers, so changing a fixture amount means
// changing them here too.
class TestRechercheCli : public QObject
{
    Q_OBJECT

    SortieCli lance(const QStringList &arguments)
    {
        return lanceCli(QStringList{"--data-root", m_racine, "search"} + arguments);
    }

private slots:
    // Qt Test calls this before each test function and each data row, so a test may delete or
    // rewrite dossiers, and no document table is carried over from the test before.
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_racine = m_home->path() + QStringLiteral("/racine");
        copieFixtures(m_racine + QStringLiteral("/Ordival/Dossiers"));
    }
    void cleanup() { m_home.reset(); }

    void json()
    {
        const SortieCli s = lance({"--types", "FA,SI", "--format", "json", "--columns",
                                "Nom du client,Date,Numero du document,Montant HT,Taux TVA,Montant TTC"});
        QCOMPARE(s.statut, 0);
        const QJsonObject o = QJsonDocument::fromJson(s.sortie.toUtf8()).object();
        // The headings are the short forms of the names asked for, in the order of the command
        // line.
        QCOMPARE(o.value("columns").toArray(), QJsonArray({"Client", "Date", "N°", "HT", "Tx TVA", "Mnt TTC"}));
        const QJsonArray lignes = o.value("rows").toArray();
        QCOMPARE(lignes.size(), 5);
        // Rows follow the dossier file names, and the quote D-0012 that comes before this invoice
        // is left out by --types, which puts F-0007 at index 1.
        const QJsonArray f7 = lignes[1].toArray();
        QCOMPARE(f7[0].toString(), QStringLiteral("DUPONT Jean"));
        QCOMPARE(f7[1].toString(), QStringLiteral("15/04/2024"));
        QCOMPARE(f7[2].toString(), QStringLiteral("F-0007"));
        QVERIFY(f7[3].isDouble());
        QCOMPARE(f7[3].toDouble(), 1234.5);
        // 1234.50 before tax at 10 % gives 123.45 of VAT, hence 1357.95.
        QCOMPARE(f7[5].toDouble(), 1357.95);
        QCOMPARE(lignes[2].toArray()[2].toString(), QStringLiteral("S-0001"));
        QCOMPARE(o.value("total_ttc").toDouble(), 4947.94);
        // The two faulty dossiers are reported; the half-read one still gives its first document.
        QCOMPARE(s.erreurs.count(QStringLiteral("semble corrompu")), 2);
        QCOMPARE(lignes[0].toArray()[2].toString(), QStringLiteral("F-0100"));
        QVERIFY(QFile::exists(m_racine + QStringLiteral("/Ordival/Dossiers/StatsORV.dtx")));
    }

    void csvEtTable()
    {
        SortieCli s = lance({"--dates", "between", "--from", "01/12/2023", "--to", "31/12/2023", "--format", "csv",
                          "--columns", "Titre du document,Montant TTC"});
        QCOMPARE(s.statut, 0);
        QCOMPARE(s.sortie, QStringLiteral("Titre,Mnt TTC\r\nToiture,2750.00\r\n"));

        // The amount is typed the French way, with a space for thousands and a decimal comma. It
        // equals the total of F-0007 exactly, so the lower bound has to be inclusive: 1357.95 +
        // 2750.00 = 4107.95, the total looked for below.
        s = lance({"--amount", "ge", "--min", "1 357,95", "--basis", "ttc"});
        QCOMPARE(s.statut, 0);
        const QStringList lignes = s.sortie.split('\n', Qt::SkipEmptyParts);
        QVERIFY(lignes.first().startsWith(QStringLiteral("Civ.")));
        QCOMPARE(lignes.size(), 1 + 2 + 2);
        QVERIFY2(lignes.last().startsWith(QStringLiteral("Total TTC : ")), qPrintable(lignes.last()));
        QVERIFY(lignes.last().contains(QStringLiteral("4 107")));
    }

    void rechercheSauvee()
    {
        CriteresRecherche c;
        c.nom = QStringLiteral("Martin HT");
        c.client = QStringLiteral("martin");
        c.montants = ChoixMontants::InferieurOuEgal;
        // Exactly the pre-tax amount of F-0002, whose total with tax is 119.99. The search finds
        // it only if the bound is inclusive and the saved pre-tax basis is honoured.
        c.montant1 = 99.99;
        c.baseHT = true;
        c.colonnes = {QStringLiteral("Montant HT"), QStringLiteral("Numero du document")};
        RecherchesSauvees liste;
        QVERIFY(!liste.ajoute(c));
        QVERIFY(QDir().mkpath(m_racine + QStringLiteral("/Ordival/Datas")));
        QVERIFY(liste.sauve(m_racine + QStringLiteral("/Ordival/Datas/ListeRecherche.dtx")));

        SortieCli s = lance({"--saved", "Martin HT", "--format", "json"});
        QCOMPARE(s.statut, 0);
        QJsonObject o = QJsonDocument::fromJson(s.sortie.toUtf8()).object();
        QCOMPARE(o.value("columns").toArray(), QJsonArray({"HT", "N°"}));
        QCOMPARE(o.value("rows").toArray(), QJsonArray({QJsonArray({99.99, "F-0002"})}));

        // An option given on the command line changes the saved search.
        s = lance({"--saved", "Martin HT", "--amount", "all", "--format", "json"});
        // Lifting the amount condition brings back the 2500.00 invoice, while the saved client
        // still limits the rows to the two of MARTIN.
        QCOMPARE(QJsonDocument::fromJson(s.sortie.toUtf8()).object().value("rows").toArray().size(), 2);

        s = lance({"--saved", "Inconnue"});
        QCOMPARE(s.statut, 1);
        QVERIFY(s.erreurs.contains(QStringLiteral("Inconnue")));
    }

    void classeur()
    {
        const QString xlsx = m_home->path() + QStringLiteral("/sortie.xlsx");
        // The output is read back as a workbook although csv is asked for along with -o.
        const SortieCli s = lance({"--client", "martin", "-o", xlsx, "--format", "csv"});
        QCOMPARE(s.statut, 0);
        QVERIFY(QFileInfo(xlsx).size() > 0);
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/worksheets/sheet1.xml")});
        QVERIFY(unzip.waitForFinished(20000));
        // The total with tax is stored as a plain number in the cell, without thousands separator
        // or currency.
        QVERIFY(unzip.readAllStandardOutput().contains("<v>2750</v>"));
    }

    // A dossier saved twice with the same size, its time given back as a coarse clock leaves
    // it: the second search shows the new amount.
    void dossierEnregistreDeuxFois()
    {
        const QString chemin = m_racine + QStringLiteral("/Ordival/Dossiers/MARTIN###01-12-2023 09-00-00.xml");
        // A QVERIFY that fails in here leaves only the lambda: the test is marked as failed but
        // its next lines still run.
        const auto remetHeure = [&] {
            QFile f(chemin);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(QDateTime(QDate(2024, 1, 5), QTime(10, 0, 2)), QFileDevice::FileModificationTime));
        };
        const QStringList montantsHT{"--client", "martin", "--format", "csv", "--columns", "Montant HT"};
        // Set before the first search too, so that the table records the very time the file will
        // show after the rewrite.
        remetHeure();
        QCOMPARE(lance(montantsHT).sortie, QStringLiteral("HT\r\n2500.00\r\n99.99\r\n"));

        QByteArray octets;
        QVERIFY(readWholeFile(chemin, octets));
        // Both amounts take the same number of bytes, so the file size cannot give the change
        // away.
        QVERIFY(ecritFichier(chemin, octets.replace("2 500", "7 500")));
        remetHeure();
        QCOMPARE(lance(montantsHT).sortie, QStringLiteral("HT\r\n7500.00\r\n99.99\r\n"));
    }

    void sansDossierDesDossiers()
    {
        QVERIFY(QDir(m_racine + QStringLiteral("/Ordival/Dossiers")).removeRecursively());
        const SortieCli s = lance({});
        QCOMPARE(s.statut, 1);
        QVERIFY2(s.erreurs.contains(QStringLiteral("n'existe pas")), qPrintable(s.erreurs));
    }

    void echecs_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("statut");
        QTest::addColumn<QString>("message");
        // Valid arguments that match nothing end with 1; the rows below are faulty arguments and
        // end with 2.
        QTest::newRow("aucun document") << QStringList{"--client", "personne"} << 1 << QStringLiteral("Aucun document ne correspond à ces critères");
        QTest::newRow("option inconnue") << QStringList{"--nom", "x"} << 2 << QStringLiteral("--nom");
        QTest::newRow("valeur manquante") << QStringList{"--client"} << 2 << QStringLiteral("--client");
        QTest::newRow("type inconnu") << QStringList{"--types", "FA,XX"} << 2 << QStringLiteral("XX");
        QTest::newRow("date manquante") << QStringList{"--dates", "between", "--from", "01/01/2024"} << 2 << QStringLiteral("--to");
        // Well formed, but February has no 31st: the date must exist, not just fit the pattern.
        QTest::newRow("date fausse") << QStringList{"--dates", "since", "--from", "31/02/2024"} << 2 << QStringLiteral("31/02/2024");
        // The message is expected to name an accepted choice, not only the rejected word.
        QTest::newRow("choix de dates inconnu") << QStringList{"--dates", "yesterday"} << 2 << QStringLiteral("last-month");
        QTest::newRow("montant faux") << QStringList{"--amount", "eq", "--min", "douze"} << 2 << QStringLiteral("douze");
        QTest::newRow("second montant manquant") << QStringList{"--amount", "between", "--min", "1"} << 2 << QStringLiteral("--max");
        QTest::newRow("colonne inconnue") << QStringList{"--columns", "Date,Prix"} << 2 << QStringLiteral("Prix");
        QTest::newRow("format inconnu") << QStringList{"--format", "xml"} << 2 << QStringLiteral("--format");
    }
    void echecs()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, statut);
        QFETCH(QString, message);
        const SortieCli s = lance(arguments);
        QCOMPARE(s.statut, statut);
        QVERIFY2(!s.erreurs.contains(QStringLiteral("StatsORV")), qPrintable(s.erreurs));
        QVERIFY2(s.erreurs.contains(message), qPrintable(s.erreurs));
        // Standard output stays empty on failure, so a script reading it never takes a message for
        // results.
        QVERIFY(s.sortie.isEmpty());
    }

private:
    std::unique_ptr<TestHome> m_home;
    QString m_racine;
};

// Runs under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestRechercheCli)
#include "tst_recherche_cli.moc"
