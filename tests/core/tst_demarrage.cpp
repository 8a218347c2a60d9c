// Start-up of the functions module: working folders, data root and installation.
#include "TestEnv.h"

#include "core/IniFile.h"
#include "core/UDmFonction.h"

#include <QFileInfo>
#include <QTest>

class TestDemarrage : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_home = std::make_unique<TestHome>(); }
    void cleanup() { m_home.reset(); }

    void dossiersDeTravail()
    {
        TDMFonction f;
        const QString docs = m_home->documents();
        QCOMPARE(f.CheminSettings, m_home->path() + QStringLiteral("/.config/Ordival/"));
        QCOMPARE(f.CheminExports, docs + QStringLiteral("Exports/"));
        QCOMPARE(f.CheminRacine, docs);
        QCOMPARE(f.CheminDonnees, docs + QStringLiteral("Ordival/"));
        QCOMPARE(f.CheminDossiers, docs + QStringLiteral("Ordival/Dossiers/"));
        QCOMPARE(f.CheminDatas, docs + QStringLiteral("Ordival/Datas/"));
        QCOMPARE(f.CheminCatalogue, docs + QStringLiteral("Ordival/Catalogue/"));
        QCOMPARE(f.CheminArchives, docs + QStringLiteral("Ordival/Archives/"));
        QCOMPARE(f.CheminBackup, docs + QStringLiteral("Ordival/Backup"));
        QCOMPARE(f.CheminImages, docs + QStringLiteral("Ordival/Images/"));
        QCOMPARE(f.VersionProgramme, QStringLiteral("3.9"));
        QVERIFY(QFileInfo(f.CheminSettings).isDir());
        QVERIFY(QFileInfo(f.CheminExports).isDir());
        QVERIFY(QFileInfo(f.CheminBackup).isDir());
        QVERIFY(QFileInfo(f.CheminImages).isDir());
        // The data folders come with the installation, not from the program.
        QVERIFY(!QFileInfo::exists(f.CheminDossiers));
        QVERIFY(QFileInfo::exists(m_home->settingsIni()));
        QVERIFY(f.IdentifiantPoste == QStringLiteral("NotFound")
                || QRegularExpression(QStringLiteral("^([0-9A-F]{2}-){5}[0-9A-F]{2}$")).match(f.IdentifiantPoste).hasMatch());
    }

    void racineReseau_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("separateurFinal");
        QTest::addColumn<bool>("complet");
        QTest::addColumn<bool>("reseau");
        QTest::addColumn<bool>("message");
        QTest::newRow("reseau complet") << 1 << true << true << true << false;
        QTest::newRow("sans separateur final") << 1 << false << true << false << true;
        QTest::newRow("dossier manquant") << 1 << true << false << false << true;
        QTest::newRow("mode 2 = local sans message") << 2 << true << true << false << false;
        QTest::newRow("mode 0") << 0 << true << true << false << false;
    }
    void racineReseau()
    {
        QFETCH(int, mode);
        QFETCH(bool, separateurFinal);
        QFETCH(bool, complet);
        QFETCH(bool, reseau);
        QFETCH(bool, message);
        const QString partage = m_home->path() + QStringLiteral("/partage/");
        for (const char *d : {"Datas", "Catalogue", "Dossiers"})
            if (complet || QByteArray(d) != "Catalogue")
                QDir().mkpath(partage + QStringLiteral("Ordival/") + QLatin1String(d));
        IniFile ini(m_home->settingsIni());
        QDir().mkpath(QFileInfo(m_home->settingsIni()).path());
        ini.setInt(QStringLiteral("Reseau"), QStringLiteral("Mode"), mode);
        ini.setValue(QStringLiteral("Reseau"), QStringLiteral("CheminReseau"), separateurFinal ? partage : partage.chopped(1));
        QVERIFY(ini.save());

        TDMFonction f;
        QCOMPARE(f.modeReseau(), reseau);
        QCOMPARE(f.CheminRacine, reseau ? partage : m_home->documents());
        QCOMPARE(f.messageDemarrage(), message ? QStringLiteral("Réseau non détecté. Mode local activé par défaut !!!") : QString());
    }

    void racineForcee()
    {
        TDMFonction::Options o;
        o.racine = m_home->path() + QStringLiteral("/ailleurs");
        TDMFonction f(o);
        QCOMPARE(f.CheminDossiers, m_home->path() + QStringLiteral("/ailleurs/Ordival/Dossiers/"));
    }

    void installationPremierDemarrage()
    {
        TDMFonction::Options o;
        o.installation = true;
        o.cheminProgramme = QStringLiteral(ORDIVAL_PROGRAM_DIR);
        {
            TDMFonction f(o);
            QVERIFY(f.premierDemarrage());
            QVERIFY(f.reglages.Tva < 0);
            QVERIFY(QFileInfo(f.CheminDossiers).isDir());
            QVERIFY(QFileInfo(f.CheminDatas).isDir());
            QVERIFY(IniFile(m_home->settingsIni()).intValue(QStringLiteral("DiversORV"), QStringLiteral("Tva"), 0) < 0);
        }
        // The second start finds everything in place and installs nothing again.
        TDMFonction f(o);
        QVERIFY(!f.premierDemarrage());
    }

    void colonnesResultat()
    {
        TDMFonction f;
        QCOMPARE(f.titresResultat().size(), 11);
        QCOMPARE(f.ColonnesResultat[5].titreLong, QStringLiteral("Titre  du document"));
        QCOMPARE(f.ColonnesResultat[4].titreCourt, QStringLiteral("N°"));
        f.fixePositionResultat(QStringLiteral("Montant TTC"), 3);
        QCOMPARE(f.ColonnesResultat[9].position, 3);
        f.effacePositionsResultat();
        QCOMPARE(f.ColonnesResultat[9].position, 0);
    }

    void cliInfo()
    {
        const SortieCli s = lanceCli({QStringLiteral("--data-root"), m_home->path() + QStringLiteral("/racine"), QStringLiteral("info")});
        QCOMPARE(s.statut, 0);
        const QString &out = s.sortie;
        QVERIFY2(out.contains(QStringLiteral("Version : 3.9")), qPrintable(out));
        QVERIFY(out.contains(QStringLiteral("Mode : local")));
        QVERIFY(out.contains(QStringLiteral("CheminDossiers : ") + m_home->path() + QStringLiteral("/racine/Ordival/Dossiers/")));
    }

    void cliUsage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("sortie");
        QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << 0 << "ordival-cli 3.9";
        QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << 0 << "Usage : ordival-cli";
        QTest::newRow("info --help") << QStringList{QStringLiteral("info"), QStringLiteral("--help")} << 0 << "Usage : ordival-cli info";
        QTest::newRow("no command") << QStringList() << 2 << "Usage : ordival-cli";
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--nope")} << 2 << "";
        QTest::newRow("unknown command") << QStringList{QStringLiteral("nope")} << 2 << "";
        QTest::newRow("info with an argument") << QStringList{QStringLiteral("info"), QStringLiteral("x")} << 2 << "";
    }
    void cliUsage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, sortie);
        const SortieCli s = lanceCli(arguments);
        QCOMPARE(s.statut, code);
        QVERIFY2(sortie.isEmpty() ? s.sortie.isEmpty() : s.sortie.startsWith(sortie), qPrintable(s.sortie));
        if (code == 2 && sortie.isEmpty())
            QVERIFY(s.erreurs.startsWith(QStringLiteral("ordival-cli: ")));
    }

private:
    std::unique_ptr<TestHome> m_home;
};

QTEST_GUILESS_MAIN(TestDemarrage)
#include "tst_demarrage.moc"
