// The backup archive and its restore: a data folder goes into one archive and comes back byte
// for byte; the archive never holds itself; a failed or stopped backup leaves the earlier
// archive of the same name whole and no temporary file; an archive whose entries would leave
// the target folder restores nothing; the safety copies older than 90 days go; the command line.
#include "TestEnv.h"
#include "maintenance/ArchivesTest.h"

#include "core/FichierEnregistrements.h"
#include "core/UDmFonction.h"
#include "maintenance/RestaurationSauvegarde.h"
#include "maintenance/SauvegardeDonnees.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTest>
#include <zip.h>

namespace {

// Relative path -> content digest ("/" for a folder), links left out.
QMap<QString, QByteArray> arbre(const QString &racine, const QStringList &exclus = {})
{
    // Keys are relative, so trees of two different roots can be compared directly, and the map
    // keeps them sorted, so the order in which the disk lists files has no effect.
    QMap<QString, QByteArray> a;
    // Hidden brings in names such as "Catalogue/.cache", which would otherwise be lost without a
    // test noticing. The iterator does not follow links, so "lien-dossier" is met as an entry and
    // not walked.
    QDirIterator it(racine, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString relatif = QDir(racine).relativeFilePath(it.filePath());
        // An excluded path is matched whole: excluding a folder drops its own entry but not those
        // of its content.
        if (it.fileInfo().isSymLink() || exclus.contains(relatif))
            continue;
        // A SHA-1 digest is 20 bytes long, so "/" cannot be mistaken for a file, and an empty
        // folder still counts in a comparison.
        a[relatif] = it.fileInfo().isDir() ? QByteArray("/") : QCryptographicHash::hash(contenuFichier(it.filePath()), QCryptographicHash::Sha1);
    }
    return a;
}

// Entry names in archive order. An archive that cannot be opened gives an empty list, so callers
// check for names they expect and not only for the absence of others.
QStringList entrees(const QString &archive, zip_flags_t drapeaux = 0)
{
    QStringList noms;
    int code = 0;
    zip_t *z = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &code);
    if (!z)
        return noms;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
        noms << QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), drapeaux));
    // Closes the archive without writing anything back to it.
    zip_discard(z);
    return noms;
}

} // namespace

// Each test function, and each row of its data, starts from a new home filled by init(), so a test
// may delete or overwrite files without affecting the next one.
class TestSauvegarde : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> m_home;
    // Works on paths under m_home, so it is declared after it and released before it.
    std::unique_ptr<TDMFonction> m_fonction;

    // cleanPath drops a trailing separator: names can be added with "/", and a suffix such as
    // "-avant-restauration-" gives a sibling of the folder and not something inside it.
    QString donnees() const { return QDir::cleanPath(m_fonction->CheminDonnees); }
    QString racine() const { return m_home->path() + QStringLiteral("/racine"); }
    QString ailleurs() const { return m_home->path() + QStringLiteral("/cle-usb"); }

    // A new object at each call, so the callbacks one test sets on it do not carry over to
    // another.
    SauvegardeDonnees sauvegarde() const
    {
        return SauvegardeDonnees({m_fonction->CheminDonnees, m_fonction->cheminSettingsIni(), QStringLiteral("ORV"), QStringLiteral("4.2")});
    }

    // A small data folder: accented names, an empty folder, a file bigger than any buffer,
    // and links inside and out of the folder.
    void remplisDonnees()
    {
        ecris(donnees() + QStringLiteral("/Dossiers/Dupont.xml"), "<dossier/>");
        // The content holds the single byte 0xE9, which is not valid UTF-8 here: any passage
        // through decoded text would change it and the digests would differ.
        ecris(donnees() + QStringLiteral("/Dossiers/Éléphant été.xml"), "<dossier nom=\"\xe9\"/>");
        ecris(donnees() + QStringLiteral("/Datas/Divers.dtx"), QByteArray(1000, '\x01'));
        // 3 x 1048576 + 17 = 3145745 bytes, an odd size, so reading by even-sized blocks ends on a
        // partial one. The fixed seed gives the same bytes on each run.
        QByteArray gros(3 * 1024 * 1024 + 17, Qt::Uninitialized);
        QRandomGenerator alea(42);
        for (char &c : gros)
            c = char(alea.generate() & 0x0f);
        ecris(donnees() + QStringLiteral("/Images/logo.bin"), gros);
        ecris(donnees() + QStringLiteral("/Catalogue/.cache"), "caché");
        QDir().mkpath(donnees() + QStringLiteral("/Archives/vide"));
        ecris(m_home->path() + QStringLiteral("/secret.txt"), "hors des données");
        QVERIFY(QFile::link(m_home->path() + QStringLiteral("/secret.txt"), donnees() + QStringLiteral("/Datas/lien-fichier")));
        // This link leads to the test's whole home: a backup that followed it would take in
        // "secret.txt" and much more than the data.
        QVERIFY(QFile::link(m_home->path(), donnees() + QStringLiteral("/lien-dossier")));
        ecris(m_fonction->cheminSettingsIni(), "[Backup]\r\nPath=x\r\n");
    }

    // The two prepends run in reverse order: {"restore", archive} becomes {"--data-root",
    // racine(), "restore", archive}.
    SortieCli cli(QStringList arguments) const
    {
        arguments.prepend(racine());
        arguments.prepend(QStringLiteral("--data-root"));
        return lanceCli(arguments);
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        TDMFonction::Options o;
        o.racine = racine();
        o.cheminProgramme = QStringLiteral(ORDIVAL_PROGRAM_DIR);
        m_fonction = std::make_unique<TDMFonction>(o);
        // The target must exist beforehand, since a backup to an absent folder is refused (see the
        // "dossier absent" case).
        QDir().mkpath(ailleurs());
        // Comes last because it writes to paths that m_fonction supplies.
        remplisDonnees();
    }
    void cleanup()
    {
        m_fonction.reset();
        m_home.reset();
    }

    void allerRetour_data()
    {
        QTest::addColumn<bool>("dansLesDonnees");
        QTest::newRow("cible hors des données") << false;
        QTest::newRow("cible dans les données") << true;
    }
    void allerRetour()
    {
        QFETCH(bool, dansLesDonnees);
        const QString cible = dansLesDonnees ? m_fonction->CheminBackup : ailleurs();
        // An earlier archive of the same name inside the data folder is not stored either.
        ecris(cible + QStringLiteral("/Lundi.KMR"), "ancienne archive");
        // Taken after the old archive is written and before the backup runs: this is exactly what
        // the restore has to give back. With the target outside the data, the exclusion matches
        // nothing.
        const QMap<QString, QByteArray> avant = arbre(donnees(), {QStringLiteral("Backup/Lundi.KMR")});
        // Starts below zero so that a first report of 0 bytes counts as progress; equal reports in
        // a row are accepted too.
        qint64 dernier = -1;
        bool croissant = true;
        SauvegardeDonnees s = sauvegarde();
        s.progression = [&](qint64 fait, qint64) { croissant = croissant && fait >= dernier; dernier = fait; };
        QString erreur;
        // The spaces around the name are deliberate: the archive is expected as "Lundi.KMR".
        const std::optional<BilanSauvegarde> bilan = s.execute(cible, QStringLiteral(" Lundi "), &erreur);
        QVERIFY2(bilan, qPrintable(erreur));
        QCOMPARE(bilan->archive, cible + QStringLiteral("/Lundi.KMR"));
        QVERIFY(croissant);
        // The last report must reach the total, or a progress bar would stop short of its end.
        QCOMPARE(dernier, bilan->octets);
        // Links are left out but reported, by path relative to the data folder; the comparison
        // also fixes their order.
        QCOMPARE(bilan->liensIgnores, QStringList({QStringLiteral("Datas/lien-fichier"), QStringLiteral("lien-dossier")}));

        // The archive never holds itself, names are marked UTF-8, the extras are at the root.
        const QStringList noms = entrees(bilan->archive, ZIP_FL_ENC_STRICT);
        // With the strict flag libzip reads a name not marked UTF-8 as CP437, so an unmarked
        // accented name would come back garbled and not be found.
        QVERIFY(noms.contains(QStringLiteral("Dossiers/Éléphant été.xml")));
        QVERIFY(noms.contains(QStringLiteral("Settings.ini")));
        QVERIFY(noms.contains(QStringLiteral("InfosBackup.txt")));
        // The final slash is what marks a folder entry in a ZIP; without such an entry an empty
        // folder would vanish on restore.
        QVERIFY(noms.contains(QStringLiteral("Archives/vide/")));
        // These are plain substrings, so names added to remplisDonnees() must avoid them:
        // "Client", for one, contains "lien".
        for (const QString &n : noms)
            QVERIFY2(!n.contains(QStringLiteral("KMR")) && !n.contains(QStringLiteral("lien")) && !n.contains(QStringLiteral("secret")), qPrintable(n));
        // Five files from the data folder (two in Dossiers, Divers.dtx, logo.bin, .cache) plus
        // Settings.ini and InfosBackup.txt. Folders and links do not count.
        QCOMPARE(bilan->fichiers, 7);
        QVERIFY(!QFileInfo::exists(donnees() + QStringLiteral("/InfosBackup.txt")));
        QCOMPARE(QDir(cible).entryList({QStringLiteral("*tmp*")}, QDir::Files | QDir::Hidden), QStringList());

        // Back into a new folder: the same tree, byte for byte.
        const QString restaure = m_home->path() + QStringLiteral("/restaure");
        RestaurationSauvegarde r;
        const std::optional<BilanRestauration> retour = r.execute(bilan->archive, restaure, &erreur);
        QVERIFY2(retour, qPrintable(erreur));
        // The target did not exist, so there was no earlier data to set aside.
        QVERIFY(retour->ancien.isEmpty());
        QCOMPARE(arbre(restaure), avant);
        // Checks one file against its literal content, independently of the digests.
        QCOMPARE(contenuFichier(restaure + QStringLiteral("/Dossiers/Dupont.xml")), QByteArray("<dossier/>"));
        // ZIP's classic time field counts in steps of two seconds, so both times are halved first:
        // 1000 and 1001 both give 500.
        QCOMPARE(QFileInfo(restaure + QStringLiteral("/Images/logo.bin")).lastModified().toSecsSinceEpoch() / 2,
                 QFileInfo(donnees() + QStringLiteral("/Images/logo.bin")).lastModified().toSecsSinceEpoch() / 2);
    }

    void infosBackup()
    {
        const QByteArray texte = SauvegardeDonnees::texteInfos(QStringLiteral("ORV"), QStringLiteral("4.2"), QDate(2026, 3, 5));
        // The literal is cut after \xe9 because a hexadecimal escape takes in every hex digit that
        // follows, and the "e" of "es" is one. The text has one byte per accented letter, CRLF
        // line ends and the day before the month.
        QCOMPARE(texte, QByteArray("Sauvegarde des donn\xe9" "es de : ORV en date du : 05/03/2026\r\nORV\r\n4.2\r\n"));
        QString erreur;
        const std::optional<BilanSauvegarde> bilan = sauvegarde().execute(ailleurs(), QStringLiteral("a"), &erreur);
        QVERIFY2(bilan, qPrintable(erreur));
        const QString dehors = m_home->path() + QStringLiteral("/infos");
        QVERIFY(RestaurationSauvegarde().execute(bilan->archive, dehors, &erreur));
        // Describes the backup, is not data: it stays in the archive.
        QVERIFY(!QFileInfo::exists(dehors + QStringLiteral("/InfosBackup.txt")));
        // The settings are in the archive too, but a restore does not drop them into the data
        // folder.
        QVERIFY(!QFileInfo::exists(dehors + QStringLiteral("/Settings.ini")));
    }

    void nomParDefaut()
    {
        // Fields are padded with zeros, so names sort by date. The name stops at the minute: two
        // backups in the same minute get the same one.
        QCOMPARE(SauvegardeDonnees::nomParDefaut(QStringLiteral("ORV"), QDateTime(QDate(2026, 1, 2), QTime(3, 4))),
                 QStringLiteral("Sauvegarde_ORV_2026_01_02_03_04"));
    }

    // Whatever stops a backup, the archive of the same name stays as it was and nothing is left.
    void echecGardeLAncienne_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("cas");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("annulée") << "Lundi" << "annule" << "l'opération a été annulée";
        QTest::newRow("fichier disparu en route") << "Lundi" << "disparu" << "Dossiers/Éléphant été.xml";
        // Spaces are trimmed first, which leaves nothing, hence the message about an empty name.
        QTest::newRow("nom d'espaces") << "   " << "" << "vide";
        QTest::newRow("nom avec chemin") << "../Lundi" << "" << "« / »";
        QTest::newRow("dossier absent") << "Lundi" << "absent" << "n'existe pas";
    }
    void echecGardeLAncienne()
    {
        QFETCH(QString, nom);
        QFETCH(QString, cas);
        QFETCH(QString, attendu);
        const QString archive = ailleurs() + QStringLiteral("/Lundi.KMR");
        ecris(archive, "ancienne archive");
        SauvegardeDonnees s = sauvegarde();
        const QString disparu = donnees() + QStringLiteral("/Dossiers/Éléphant été.xml");
        // The file goes at the first report above zero, once the backup is under way. The case
        // therefore needs this file to be read after that report.
        s.progression = [&](qint64 fait, qint64) {
            if (cas == QLatin1String("disparu") && fait > 0)
                QFile::remove(disparu);
        };
        // Answers yes from the very first time it is asked.
        s.annule = [&] { return cas == QLatin1String("annule"); };
        QString erreur;
        const bool ok = s.execute(cas == QLatin1String("absent") ? ailleurs() + QStringLiteral("/non") : ailleurs(), nom, &erreur).has_value();
        QVERIFY(!ok);
        QVERIFY(erreur.startsWith(QStringLiteral("Erreur lors de la sauvegarde")));
        QVERIFY2(erreur.contains(attendu), qPrintable(erreur));
        QCOMPARE(contenuFichier(archive), QByteArray("ancienne archive"));
        // The folder held nothing but the old archive, so an exact listing, hidden files included,
        // reveals any temporary file whatever its name.
        QCOMPARE(QDir(ailleurs()).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("Lundi.KMR")}));
        QVERIFY(!QFileInfo::exists(donnees() + QStringLiteral("/InfosBackup.txt")));
    }

    void cheminsDEntrees_data()
    {
        QTest::addColumn<QString>("nom");
        // An empty expected path means that the entry is refused.
        QTest::addColumn<QString>("chemin");
        QTest::newRow("simple") << "Dossiers/a.xml" << "Dossiers/a.xml";
        QTest::newRow("points et doubles barres") << "./Dossiers//./a.xml" << "Dossiers/a.xml";
        QTest::newRow("barre inverse") << "Dossiers\\a.xml" << "Dossiers/a.xml";
        QTest::newRow("dossier") << "Archives/vide/" << "Archives/vide";
        QTest::newRow("remonte") << "../a.xml" << "";
        // Begins inside the folder but climbs one level more than it went down, so looking only at
        // the start of the name would not catch it.
        QTest::newRow("remonte au milieu") << "Dossiers/../../a.xml" << "";
        QTest::newRow("remonte en barre inverse") << "..\\a.xml" << "";
        QTest::newRow("absolu") << "/etc/passwd" << "";
        QTest::newRow("lecteur") << "C:/Windows/a" << "";
        // On Windows "C:a" is relative to the current folder of drive C, so it leaves the target
        // even without a slash.
        QTest::newRow("lecteur sans barre") << "C:a" << "";
        QTest::newRow("vide") << "" << "";
        // Once the "." is dropped no name is left, so there is nothing to restore.
        QTest::newRow("point seul") << "./" << "";
    }
    void cheminsDEntrees()
    {
        QFETCH(QString, nom);
        QFETCH(QString, chemin);
        QCOMPARE(RestaurationSauvegarde::cheminSur(nom), chemin);
    }

    // A tampered archive restores nothing at all, inside the target or out of it.
    void archiveRefusee_data()
    {
        QTest::addColumn<QByteArray>("nom");
        QTest::addColumn<bool>("lien");
        QTest::newRow("../") << QByteArray("../dehors.txt") << false;
        QTest::newRow("absolu") << QByteArray("/tmp/dehors-ordival.txt") << false;
        QTest::newRow("lien symbolique") << QByteArray("Datas/lien") << true;
    }
    void archiveRefusee()
    {
        QFETCH(QByteArray, nom);
        QFETCH(bool, lien);
        const QString archive = ailleurs() + QStringLiteral("/forgee.KMR");
        // The acceptable entry comes first: a restore that checked entries one by one while
        // writing would already have put "a.xml" on disk before meeting the bad one.
        QList<std::pair<QByteArray, QByteArray>> fichiers{{"Dossiers/a.xml", "<a/>"}};
        if (!lien)
            fichiers.append({nom, "dehors"});
        archiveForgee(archive, fichiers, lien ? nom : QByteArray());
        // Covers the whole home and is taken once the archive exists, so a file written beside the
        // target, or a leftover folder, shows up as a difference.
        const QMap<QString, QByteArray> avant = arbre(m_home->path());
        // Neither "cible" nor "Ordival" exists yet; a refused restore must not even create them.
        const QString cible = m_home->path() + QStringLiteral("/cible/Ordival");
        QString erreur;
        QVERIFY(!RestaurationSauvegarde().execute(archive, cible, &erreur));
        QVERIFY2(erreur.contains(QString::fromUtf8(nom)), qPrintable(erreur));
        QCOMPARE(arbre(m_home->path()), avant);
        // This path lies outside the home, where the tree comparison cannot see it.
        QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/dehors-ordival.txt")));
        // Listing the same archive succeeds: it gives a reason for refusal per entry, empty for
        // the acceptable one, where a restore refuses the whole.
        const std::optional<QList<EntreeSauvegarde>> liste = RestaurationSauvegarde::liste(archive, &erreur);
        QVERIFY(liste);
        QCOMPARE(liste->size(), 2);
        QVERIFY(liste->at(0).refus.isEmpty());
        QVERIFY(!liste->at(1).refus.isEmpty());
    }

    void restaurationMetDeCote()
    {
        QString erreur;
        const std::optional<BilanSauvegarde> bilan = sauvegarde().execute(ailleurs(), QStringLiteral("b"), &erreur);
        QVERIFY2(bilan, qPrintable(erreur));
        const QMap<QString, QByteArray> sauvegardees = arbre(donnees());
        QFile::remove(donnees() + QStringLiteral("/Dossiers/Dupont.xml"));
        // One file removed and one added since the backup: a restore that merely wrote over the
        // folder would bring Dupont.xml back but leave Nouveau.xml.
        ecris(donnees() + QStringLiteral("/Dossiers/Nouveau.xml"), "<nouveau/>");
        const QMap<QString, QByteArray> courantes = arbre(donnees());
        const std::optional<BilanRestauration> retour = RestaurationSauvegarde().execute(bilan->archive, donnees(), &erreur);
        QVERIFY2(retour, qPrintable(erreur));
        // The links are not in the archive and do not come back; arbre() skips them, so the trees
        // still match.
        QCOMPARE(arbre(donnees()), sauvegardees);
        QVERIFY(retour->ancien.startsWith(donnees() + QStringLiteral("-avant-restauration-")));
        // The data as it stood just before the restore is kept whole, the file added since the
        // backup included.
        QCOMPARE(arbre(retour->ancien), courantes);
    }

    void purgeCopiesSecurite_data()
    {
        QTest::addColumn<int>("age");
        QTest::addColumn<bool>("gardee");
        QTest::newRow("aujourd'hui") << 0 << true;
        QTest::newRow("90 jours") << 90 << true;
        // Counting back from 15 June 2026, 90 days is 17 March, the last day kept, and 91 days is
        // 16 March.
        QTest::newRow("91 jours") << 91 << false;
        QTest::newRow("400 jours") << 400 << false;
        // Gives 14 September 2026: a date too far ahead is purged as well, so the distance counts
        // in both directions.
        QTest::newRow("91 jours dans le futur") << -91 << false;
    }
    void purgeCopiesSecurite()
    {
        QFETCH(int, age);
        QFETCH(bool, gardee);
        // The day is passed to the purge, so the result does not depend on the clock of the
        // machine.
        const QDate aujourdhui(2026, 6, 15);
        const QString copie = m_fonction->CheminBackup + QStringLiteral("/Dupont-10-00-00.zzz");
        const QString autre = m_fonction->CheminBackup + QStringLiteral("/notes.txt");
        ecris(copie, "copie");
        ecris(autre, "autre");
        // Both files get the same age, so the only thing that can spare notes.txt is its name.
        for (const QString &f : {copie, autre}) {
            QFile fichier(f);
            QVERIFY(fichier.open(QIODevice::ReadWrite));
            // Qt sets a file time only on an open file. Noon keeps the time well away from a
            // change of day.
            QVERIFY(fichier.setFileTime(QDateTime(aujourdhui.addDays(-age), QTime(12, 0)), QFileDevice::FileModificationTime));
        }
        // The purge returns the number of files it removed.
        QCOMPARE(SauvegardeDonnees::purgeCopiesSecurite(m_fonction->CheminBackup, aujourdhui), gardee ? 0 : 1);
        QCOMPARE(QFileInfo::exists(copie), gardee);
        QVERIFY(QFileInfo::exists(autre));
    }

    // The command line, also on a French desktop: the archive, the reminder reset, the restore.
    void ligneDeCommande_data()
    {
        QTest::addColumn<QByteArray>("langue");
        QTest::newRow("C") << QByteArray("C.UTF-8");
        QTest::newRow("français") << QByteArray("fr_FR.UTF-8");
    }
    void ligneDeCommande()
    {
        QFETCH(QByteArray, langue);
        // Kept to be put back at the end, since the variable belongs to the whole test process and
        // not to this row.
        const QByteArray avant = qgetenv("LC_ALL");
        qputenv("LC_ALL", langue);
        // Taken before the command runs, because the backup adds Datas/FichierClientBackup.dtx to
        // the data folder.
        const QMap<QString, QByteArray> sauvegardees = arbre(donnees());
        SortieCli s = cli({QStringLiteral("backup"), QStringLiteral("--to"), ailleurs(), QStringLiteral("--name"), QStringLiteral("Soir")});
        QCOMPARE(s.statut, 0);
        QVERIFY2(s.sortie.contains(QStringLiteral("Sauvegarde écrite et vérifiée")), qPrintable(s.sortie));
        QVERIFY(s.sortie.contains(QStringLiteral("lien symbolique non sauvegardé : lien-dossier")));
        const QString archive = ailleurs() + QStringLiteral("/Soir.KMR");
        QVERIFY(entrees(archive).contains(QStringLiteral("Datas/FichierClientBackup.dtx")));
        // The settings in memory date from before the command, so they are loaded again to see the
        // new backup date.
        m_fonction->chargeReglages();
        QCOMPARE(m_fonction->reglages.DateBackup, numeroJour(QDate::currentDate()));

        s = cli({QStringLiteral("restore"), archive, QStringLiteral("--list")});
        QCOMPARE(s.statut, 0);
        QVERIFY(s.sortie.contains(QStringLiteral("Dossiers/Éléphant été.xml\t")));

        QFile::remove(donnees() + QStringLiteral("/Dossiers/Dupont.xml"));
        s = cli({QStringLiteral("restore"), archive});
        QCOMPARE(s.statut, 0);
        QVERIFY2(s.sortie.contains(QStringLiteral("Les données précédentes sont dans")), qPrintable(s.sortie));
        QMap<QString, QByteArray> restaurees = arbre(donnees());
        // remove() returns the number of entries taken out, so this also checks that the file came
        // back. It is absent from the earlier snapshot and must go before the comparison.
        QVERIFY(restaurees.remove(QStringLiteral("Datas/FichierClientBackup.dtx")));
        QCOMPARE(restaurees, sauvegardees);

        // Status 2 is for a badly formed command, here an option without its value or a missing
        // archive; status 1 is for a well-formed one whose work fails.
        QCOMPARE(cli({QStringLiteral("backup"), QStringLiteral("--to")}).statut, 2);
        QCOMPARE(cli({QStringLiteral("restore")}).statut, 2);
        s = cli({QStringLiteral("backup"), QStringLiteral("--to"), ailleurs() + QStringLiteral("/absent")});
        QCOMPARE(s.statut, 1);
        QVERIFY(s.erreurs.contains(QStringLiteral("Erreur lors de la sauvegarde")));
        qputenv("LC_ALL", avant);
    }
};

// Runs on QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestSauvegarde)
#include "tst_sauvegarde.moc"
