// ordival-cli on files that are not what they say: a "dossier" whose root is something else,
// two documents sharing an ID, and files of the data folder that are links to a file of the
// system. Each is refused with a French message or put right, and never counted.
#include "TestEnv.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {
QByteArray dossier(const QByteArray &racine, const QByteArray &documents)
{
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\n<" + racine + "><Client><Nom>AUTRE</Nom></Client>" + documents + "</" + racine + ">\n";
}

QByteArray document(const char *id, const char *numero, const char *titre, const char *ht)
{
    return QByteArray("<DocumentS ID=\"") + id + "\"><Numero>" + numero + "</Numero><Titre>" + titre
        + "</Titre><Date>01/02/2024</Date><TypeDoc>FA</TypeDoc><TypeCompte>P</TypeCompte><TotalHT>" + ht
        + "</TotalHT><TauxTVA>20</TauxTVA><LignesDoc><Libelle>" + titre + "</Libelle><Quantite>1</Quantite><PU>" + ht
        + "</PU></LignesDoc></DocumentS>";
}

} // namespace

class TestFichiersHostiles : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        QVERIFY(QDir().mkpath(dossiers()));
        QVERIFY(QDir().mkpath(m_home->path() + QStringLiteral("/racine/Ordival/Datas")));
        QVERIFY(ecritFichier(dossiers() + QStringLiteral("BON###01-02-2024 10-00-00.xml"), dossier("Dossier", document("1", "F1", "Bon", "100"))));
    }
    void cleanup() { m_home.reset(); }

    // A file named like a dossier whose root element is not Dossier: refused by every
    // command that reads one, and left out of the search and its total.
    void autreRacine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("show") << QStringList{QStringLiteral("show"), QStringLiteral("@")};
        QTest::newRow("pdf --all") << QStringList{QStringLiteral("pdf"), QStringLiteral("@"), QStringLiteral("--all"), QStringLiteral("-o"), QStringLiteral("%SORTIE%")};
        QTest::newRow("balance") << QStringList{QStringLiteral("balance"), QStringLiteral("@")};
    }
    void autreRacine()
    {
        QFETCH(QStringList, arguments);
        const QString faux = dossiers() + QStringLiteral("FAUX###01-02-2024 11-00-00.xml");
        QVERIFY(ecritFichier(faux, dossier("Devis", document("1", "F9", "Faux", "900"))));
        arguments.replaceInStrings(QStringLiteral("@"), faux).replaceInStrings(QStringLiteral("%SORTIE%"), m_home->path() + QStringLiteral("/pdf"));
        const SortieCli s = lance(arguments);
        QCOMPARE(s.statut, 1);
        QVERIFY2(s.erreurs.contains(QStringLiteral("n'est pas un dossier")) && s.erreurs.contains(QStringLiteral("FAUX###")), qPrintable(s.erreurs));
        QVERIFY(!QDir(m_home->path() + QStringLiteral("/pdf")).exists() || QDir(m_home->path() + QStringLiteral("/pdf")).isEmpty());
    }
    void autreRacineHorsRecherche()
    {
        QVERIFY(ecritFichier(dossiers() + QStringLiteral("FAUX###01-02-2024 11-00-00.xml"), dossier("Devis", document("1", "F9", "Faux", "900"))));
        const SortieCli s = lance({QStringLiteral("search"), QStringLiteral("--format"), QStringLiteral("json")});
        QCOMPARE(s.statut, 0);
        QVERIFY2(s.sortie.contains(QStringLiteral("\"total_ttc\":120")), qPrintable(s.sortie));
        QVERIFY(!s.sortie.contains(QStringLiteral("F9")));
        QVERIFY2(s.erreurs.contains(QStringLiteral("FAUX###")), qPrintable(s.erreurs));
    }

    // Two documents with one ID: each keeps its own content under its own name, and the file
    // says so once.
    void memeIdentifiant()
    {
        const QString chemin = dossiers() + QStringLiteral("DOUBLE###01-02-2024 12-00-00.xml");
        QVERIFY(ecritFichier(chemin, dossier("Dossier", document("1", "F1", "Premier", "100") + document("1", "F2", "Second", "200"))));
        const QString sortie = m_home->path() + QStringLiteral("/pdf");
        const SortieCli s = lance({QStringLiteral("pdf"), chemin, QStringLiteral("--all"), QStringLiteral("-o"), sortie});
        QVERIFY2(s.statut == 0, qPrintable(s.erreurs));
        QVERIFY2(s.erreurs.contains(QStringLiteral("identifiant")), qPrintable(s.erreurs));
        const QStringList pdfs = QDir(sortie).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
        QCOMPARE(pdfs.size(), 2);
        QStringList textes;
        for (const QString &pdf : pdfs) {
            QProcess p;
            p.start(QStringLiteral("pdftotext"), {QDir(sortie).filePath(pdf), QStringLiteral("-")});
            QVERIFY(p.waitForFinished(30000));
            textes << QString::fromUtf8(p.readAllStandardOutput());
        }
        // Each PDF shows one document's own title, under that document's own number.
        const int premier = textes[0].contains(QStringLiteral("Premier")) ? 0 : 1;
        QVERIFY(textes[premier].contains(QStringLiteral("Premier")) && !textes[premier].contains(QStringLiteral("Second")));
        QVERIFY(textes[1 - premier].contains(QStringLiteral("Second")) && !textes[1 - premier].contains(QStringLiteral("Premier")));
        QVERIFY(pdfs[premier].contains(QStringLiteral("F1")) && pdfs[1 - premier].contains(QStringLiteral("F2")));
        // The search counts both, once each.
        const SortieCli r = lance({QStringLiteral("search"), QStringLiteral("--format"), QStringLiteral("json")});
        QVERIFY2(r.sortie.contains(QStringLiteral("\"total_ttc\":480")), qPrintable(r.sortie));
    }

    // Files of the data folder that are links to a file of the system: never read (a French
    // refusal), never written through (the link is replaced, the system file untouched).
    void liensVersLeSysteme_data()
    {
        QTest::addColumn<QString>("lien");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("statut");
        QTest::addColumn<bool>("lu"); // the command reads the file (a rebuild only replaces it)
        QTest::newRow("index") << "Grille.dtx" << QStringList{QStringLiteral("list")} << 1 << true;
        QTest::newRow("index reconstruit") << "Grille.dtx" << QStringList{QStringLiteral("reindex")} << 0 << false;
        QTest::newRow("table des recherches") << "StatsORV.dtx" << QStringList{QStringLiteral("search")} << 0 << true;
        QTest::newRow("dossier montré") << "LIEN###01-02-2024 13-00-00.xml" << QStringList{QStringLiteral("show"), QStringLiteral("@")} << 1 << true;
        QTest::newRow("dossier cherché") << "LIEN###01-02-2024 13-00-00.xml" << QStringList{QStringLiteral("search")} << 0 << true;
    }
    void liensVersLeSysteme()
    {
        QFETCH(QString, lien);
        QFETCH(QStringList, arguments);
        QFETCH(int, statut);
        QFETCH(bool, lu);
        const QString systeme = m_home->path() + QStringLiteral("/hostname");
        const QByteArray contenu = dossier("Dossier", document("7", "SECRET", "Secret", "5000"));
        QVERIFY(ecritFichier(systeme, contenu));
        QVERIFY(QFile::link(systeme, dossiers() + lien));
        arguments.replaceInStrings(QStringLiteral("@"), dossiers() + lien);
        const SortieCli s = lance(arguments);
        QCOMPARE(s.statut, statut);
        if (lu)
            QVERIFY2(s.erreurs.contains(QStringLiteral("hors du dossier des données")), qPrintable(s.erreurs));
        QVERIFY(!s.sortie.contains(QStringLiteral("SECRET")));
        QCOMPARE(contenuFichier(systeme), contenu);
    }

private:
    QString dossiers() const { return m_home->path() + QStringLiteral("/racine/Ordival/Dossiers/"); }
    SortieCli lance(const QStringList &arguments) const
    {
        return lanceCli(QStringList{QStringLiteral("--data-root"), m_home->path() + QStringLiteral("/racine")} + arguments);
    }

    std::unique_ptr<TestHome> m_home;
};

QTEST_GUILESS_MAIN(TestFichiersHostiles)
#include "tst_fichiersHostiles.moc"
