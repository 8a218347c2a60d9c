// ordival-cli search on a small corpus of the benchmark generator (bench/make-corpus, large
// dossiers): the printed rows, the total and the workbook stay byte for byte those recorded
// from the program before the document table was kept as bytes and the dossiers read by
// their headers alone (fixtures/corpus/attendu), with a fresh table and with the table up to
// date, whatever the user's locale.
#include "TestEnv.h"
#include "core/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

const QString corpus = QStringLiteral(ORDIVAL_FIXTURES "/browse/fixtures/corpus/");

QByteArray contenu(const QString &chemin)
{
    QByteArray octets;
    return readWholeFile(chemin, octets) ? octets : QByteArray();
}

} // namespace

class TestRechercheCorpus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_home = std::make_unique<TestHome>();
        m_dossiers = m_home->path() + QStringLiteral("/racine/Ordival/Dossiers/");
        QDir().mkpath(m_dossiers);
        const QDir source(corpus + QStringLiteral("dossiers"));
        for (const QString &nom : source.entryList(QDir::Files))
            QVERIFY(QFile::copy(source.filePath(nom), m_dossiers + nom));
        // Files changed within the last seconds are read again at every search; the searches
        // on an up-to-date table need older ones.
        QTest::qSleep(6000);
    }
    void cleanup() { qputenv("LC_ALL", "C.UTF-8"); }
    void cleanupTestCase() { m_home.reset(); }

    void sortiesInchangees_data()
    {
        QTest::addColumn<QByteArray>("langue");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("attendu");
        for (const QByteArray langue : {QByteArray("C.UTF-8"), QByteArray("fr_FR.UTF-8")}) {
            const auto ligne = [&](const char *nom, const QStringList &arguments, const char *attendu) {
                QTest::addRow("%s, %s", nom, langue.constData()) << langue << arguments << QString::fromLatin1(attendu);
            };
            ligne("factures en table", {}, "factures.txt");
            ligne("tous en CSV", {"--types", "DE,FA,SI", "--format", "csv"}, "tous.csv");
            ligne("tous en JSON", {"--types", "DE,FA,SI", "--format", "json"}, "tous.json");
            ligne("client accentué", {"--client", "çois", "--types", "DE,FA,SI", "--format", "csv"}, "client.csv");
            ligne("titre et montant HT",
                  {"--title", "RÉNOVATION", "--amount", "ge", "--min", "2590.50", "--basis", "ht", "--types", "DE,FA,SI"},
                  "titre-montant.txt");
            ligne("classeur", {"--types", "DE,FA,SI", "-o", "classeur.xlsx"}, "classeur-feuille1.xml");
        }
    }
    void sortiesInchangees()
    {
        QFETCH(QByteArray, langue);
        QFETCH(QStringList, arguments);
        QFETCH(QString, attendu);
        qputenv("LC_ALL", langue);
        const qsizetype o = arguments.indexOf(QStringLiteral("-o"));
        if (o >= 0)
            arguments[o + 1] = m_home->path() + QLatin1Char('/') + arguments[o + 1];
        for (const bool neuve : {true, false}) {
            if (neuve)
                QFile::remove(m_dossiers + QStringLiteral("StatsORV.dtx"));
            const SortieCli s = lanceCli(QStringList{"--data-root", m_home->path() + QStringLiteral("/racine"), "search"} + arguments);
            QCOMPARE(s.statut, 0);
            QVERIFY2(s.erreurs.isEmpty(), qPrintable(s.erreurs));
            QByteArray obtenu = s.sortie.toUtf8();
            if (o >= 0) {
                QProcess unzip;
                unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), arguments[o + 1], QStringLiteral("xl/worksheets/sheet1.xml")});
                QVERIFY(unzip.waitForFinished(20000));
                obtenu = unzip.readAllStandardOutput();
            }
            QCOMPARE(obtenu, contenu(corpus + QStringLiteral("attendu/") + attendu));
            QVERIFY(QFile::exists(m_dossiers + QStringLiteral("StatsORV.dtx")));
        }
    }

private:
    std::unique_ptr<TestHome> m_home;
    QString m_dossiers;
};

QTEST_GUILESS_MAIN(TestRechercheCorpus)
#include "tst_recherche_corpus.moc"
