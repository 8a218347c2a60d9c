// Start-up of the functions module: working folders, data root and installation.
#include "TestEnv.h"

#include "core/IniFile.h"
#include "core/UDmFonction.h"
#include "dossier/Numerotation.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

// Exercises start-up in two ways: by building TDMFonction in the test and reading its paths and
// flags, and by running the command line through lanceCli() and reading its status and texts. Both
// work in the home held by m_home, so a test can prepare Settings.ini or folders there first, or
// let one way install and the other find the result.
class TestDemarrage : public QObject
{
    Q_OBJECT

    // The desktop program's start, with the template of the build's program folder.
    static TDMFonction::Options installation()
    {
        // Without these options TDMFonction prepares its working folders but not the data folders,
        // as dossiersDeTravail() checks; tests of a real first start must therefore pass them.
        TDMFonction::Options o;
        o.installation = true;
        o.cheminProgramme = QStringLiteral(ORDIVAL_PROGRAM_DIR);
        return o;
    }

private slots:
    // QtTest calls this before each test function and again for each data row, so no row sees the
    // files of another. The _data functions run earlier, while m_home is still null: their rows
    // can hold flags or arguments but not paths of the home.
    void init() { m_home = std::make_unique<TestHome>(); }
    // Destroys the old home before the next one is built. Left to the assignment in init(), the
    // new home would be constructed while the old one still existed.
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
        // Unlike the other paths checked here, this one has no final slash: code that appends a
        // file name to it must add the separator.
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
        // The value depends on the machine, so both forms are accepted: "NotFound", or six pairs
        // of uppercase hexadecimal digits joined by hyphens, such as "0A-1B-2C-3D-4E-5F".
        // Lowercase digits or colons would fail.
        QVERIFY(f.IdentifiantPoste == QStringLiteral("NotFound")
                || QRegularExpression(QStringLiteral("^([0-9A-F]{2}-){5}[0-9A-F]{2}$")).match(f.IdentifiantPoste).hasMatch());
    }

    void racineReseau_data()
    {
        // The first three columns describe the settings and the share, the last two the expected
        // outcome. A message is expected only when mode 1 was asked for and the share could not be
        // used; modes 0 and 2 stay local silently even though the share is complete.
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
        // An incomplete share lacks Catalogue alone: one missing folder out of the three is enough
        // to fall back to local mode.
        for (const char *d : {"Datas", "Catalogue", "Dossiers"})
            if (complet || QByteArray(d) != "Catalogue")
                QDir().mkpath(partage + QStringLiteral("Ordival/") + QLatin1String(d));
        IniFile ini(m_home->settingsIni());
        // The home is new, so the settings folder is created before the file is saved into it.
        QDir().mkpath(QFileInfo(m_home->settingsIni()).path());
        ini.setInt(QStringLiteral("Reseau"), QStringLiteral("Mode"), mode);
        // chopped(1) removes just the final slash: ".../partage/" becomes ".../partage". The
        // folder still exists, yet the network is expected to be refused.
        ini.setValue(QStringLiteral("Reseau"), QStringLiteral("CheminReseau"), separateurFinal ? partage : partage.chopped(1));
        QVERIFY(ini.save());

        // CheminRacine is a plain field compared right after construction, so the settings must
        // already be on disk at this point.
        TDMFonction f;
        QCOMPARE(f.modeReseau(), reseau);
        QCOMPARE(f.CheminRacine, reseau ? partage : m_home->documents());
        QCOMPARE(f.messageDemarrage(), message ? QStringLiteral("Réseau non détecté. Mode local activé par défaut !!!") : QString());
    }

    void racineForcee()
    {
        TDMFonction::Options o;
        // No final slash here, unlike the network path, which is refused without one: a forced
        // root gets its separator added, and ".../ailleurs" leads to
        // ".../ailleurs/Ordival/Dossiers/".
        o.racine = m_home->path() + QStringLiteral("/ailleurs");
        TDMFonction f(o);
        QCOMPARE(f.CheminDossiers, m_home->path() + QStringLiteral("/ailleurs/Ordival/Dossiers/"));
    }

    void installationPremierDemarrage()
    {
        const TDMFonction::Options o = installation();
        {
            // The inner block destroys the first instance before the second start, as closing the
            // program would.
            TDMFonction f(o);
            QVERIFY(f.premierDemarrage());
            QVERIFY(f.reglages.Tva < 0);
            QVERIFY(QFileInfo(f.CheminDossiers).isDir());
            QVERIFY(QFileInfo(f.CheminDatas).isDir());
            // Reads the file afresh with 0 as the default: a key that was not written would give 0
            // and fail, so this proves that the negative rate reached the disk and not only the
            // memory.
            QVERIFY(IniFile(m_home->settingsIni()).intValue(QStringLiteral("DiversORV"), QStringLiteral("Tva"), 0) < 0);
        }
        // The second start finds everything in place and installs nothing again.
        TDMFonction f(o);
        QVERIFY(!f.premierDemarrage());
    }

    // A command run before the first start: when it needs the data folder it says so, names
    // it and points to "init"; whatever it is, it creates nothing, not even Settings.ini.
    void cliAvantLePremierDemarrage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // 1 means that the command needed the data folder and did not find it. The arguments given
        // are complete, so that a usage error, which returns 2 in cliUsage(), cannot be mistaken
        // for it.
        QTest::addColumn<int>("code");
        QTest::newRow("list") << QStringList{"list"} << 1;
        QTest::newRow("reindex") << QStringList{"reindex"} << 1;
        QTest::newRow("search") << QStringList{"search", "--client", "x"} << 1;
        QTest::newRow("archives") << QStringList{"archives"} << 1;
        QTest::newRow("balance") << QStringList{"balance", "DUPONT"} << 1;
        QTest::newRow("pdf") << QStringList{"pdf", "d.xml", "--doc", "1", "-o", "d.pdf"} << 1;
        QTest::newRow("eval, sans le dossier de données") << QStringList{"eval", "1+1"} << 0;
        QTest::newRow("info, sans le dossier de données") << QStringList{"info"} << 0;
    }
    void cliAvantLePremierDemarrage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        const SortieCli s = lanceCli(arguments);
        QCOMPARE(s.statut, code);
        if (code == 1) {
            QVERIFY2(s.erreurs.contains(QStringLiteral("« ordival-cli init »")), qPrintable(s.erreurs));
            QVERIFY2(s.erreurs.contains(m_home->documents() + QStringLiteral("Ordival/")), qPrintable(s.erreurs));
        }
        // Checked for the commands that succeed as well as for those that fail.
        QVERIFY(!QFileInfo::exists(m_home->path() + QStringLiteral("/.config/Ordival")));
        QVERIFY(!QFileInfo::exists(m_home->documents() + QStringLiteral("Ordival")));
        QVERIFY(!QFileInfo::exists(m_home->documents() + QStringLiteral("Exports")));
    }

    // "init" installs what the first start installs; the desktop program then finds its data
    // in place and still welcomes the user and asks the VAT rate.
    void initPuisPremierDemarrage()
    {
        SortieCli s = lanceCli({QStringLiteral("init")});
        QCOMPARE(s.statut, 0);
        QVERIFY2(s.sortie.contains(m_home->documents() + QStringLiteral("Ordival/")), qPrintable(s.sortie));
        QVERIFY(s.sortie.contains(m_home->settingsIni()));
        // A repeated "init" is not an error: it returns 0 again and says that nothing was created.
        s = lanceCli({QStringLiteral("init")});
        QCOMPARE(s.statut, 0);
        QVERIFY2(s.sortie.contains(QStringLiteral("rien n'a été créé")), qPrintable(s.sortie));
        // The same command returns 1 before "init", in cliAvantLePremierDemarrage().
        QCOMPARE(lanceCli({QStringLiteral("list")}).statut, 0);

        const TDMFonction::Options o = installation();
        TDMFonction f(o);
        // Two separate states: premierDemarrage() is false because the data was already installed,
        // while the negative rate still marks the question as unanswered. Neither can be deduced
        // from the other.
        QVERIFY(!f.premierDemarrage());
        QVERIFY(f.reglages.Tva < 0);   // the welcome and the VAT question come
        QVERIFY(f.donneesInstallees());
        QVERIFY(QFileInfo::exists(f.CheminDatas + QStringLiteral("MessageORV.dtx")));
        // Goes beyond the presence of files: recording a number in the installed Datas folder has
        // to succeed.
        QVERIFY(numerotation::enregistre(f.CheminDatas, QStringLiteral("DE"), QStringLiteral("1")));
    }

    // What earlier command lines left behind: Settings.ini without the first-run marker and a
    // data folder holding only Backup and Images. The desktop program's start is a first start.
    void premierDemarrageSurDossierIncomplet()
    {
        QVERIFY(QDir().mkpath(QFileInfo(m_home->settingsIni()).path()));
        IniFile ini(m_home->settingsIni());
        // A rate already present must not pass for a finished first run: the start below has to
        // turn 2000 into a negative value.
        ini.setInt(QStringLiteral("DiversORV"), QStringLiteral("Tva"), 2000);
        QVERIFY(ini.save());
        // A start without installation creates these two folders as well, so finding them says
        // nothing about whether the data was installed.
        for (const char *d : {"Backup", "Images"})
            QVERIFY(QDir().mkpath(m_home->documents() + QStringLiteral("Ordival/") + QLatin1String(d)));
        const TDMFonction::Options o = installation();
        TDMFonction f(o);
        QVERIFY(f.premierDemarrage());
        QVERIFY(f.reglages.Tva < 0);
        QVERIFY(f.donneesInstallees());
        QVERIFY(QFileInfo::exists(f.CheminDossiers + QStringLiteral("Grille.dtx")));
        QVERIFY(numerotation::enregistre(f.CheminDatas, QStringLiteral("DE"), QStringLiteral("1")));
    }

    void colonnesResultat()
    {
        TDMFonction f;
        QCOMPARE(f.titresResultat().size(), 11);
        // The two spaces after "Titre" are part of the expected text.
        QCOMPARE(f.ColonnesResultat[5].titreLong, QStringLiteral("Titre  du document"));
        QCOMPARE(f.ColonnesResultat[4].titreCourt, QStringLiteral("N°"));
        // The column is found by its title, and the position lands in the entry at index 9.
        // Clearing the positions then brings it back to 0.
        f.fixePositionResultat(QStringLiteral("Montant TTC"), 3);
        QCOMPARE(f.ColonnesResultat[9].position, 3);
        f.effacePositionsResultat();
        QCOMPARE(f.ColonnesResultat[9].position, 0);
    }

    void cliInfo()
    {
        // The option comes before the command, and its root has no final slash; the path printed
        // below has one added.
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
        // An empty text here means that nothing may appear on the output, not that the output is
        // left unchecked. QtTest stores the plain literals of the rows as QString, which matches
        // this column.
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
        // The empty case needs its own test, since startsWith() with an empty text is true for any
        // output.
        QVERIFY2(sortie.isEmpty() ? s.sortie.isEmpty() : s.sortie.startsWith(sortie), qPrintable(s.sortie));
        // Leaves out the "no command" row, which also returns 2 but prints the usage on the output
        // instead of an error line.
        if (code == 2 && sortie.isEmpty())
            QVERIFY(s.erreurs.startsWith(QStringLiteral("ordival-cli: ")));
    }

private:
    std::unique_ptr<TestHome> m_home;
};

QTEST_GUILESS_MAIN(TestDemarrage)
#include "tst_demarrage.moc"
