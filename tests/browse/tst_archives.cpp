// Archives: the list of archived dossiers, unarchiving a file or a package entry, the detail.
#include "browse/OutilsDossiers.h"

#include "TestEnv.h"
#include "browse/ArchivesDossiers.h"
#include "browse/ContenuDossier.h"
#include "browse/IndexDossiers.h"

#include <QFileInfo>
#include <zip.h>

namespace {
const QString poste = QStringLiteral("00-1A-2B-3C-4D-5E");

// An old archive package holding these entries (name, content), compressed or stored.
void ecrisPaquet(const QString &chemin, const QList<QPair<QByteArray, QByteArray>> &entrees, bool stocke = false)
{
    // ZIP_TRUNCATE drops whatever the file held, so a test can call this again to replace the
    // package made by init().
    int code = 0;
    zip_t *z = zip_open(QFile::encodeName(chemin).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    QVERIFY(z);
    for (const auto &[nom, contenu] : entrees) {
        // With a last argument of 0 libzip neither copies nor frees the buffer. The bytes are read
        // at zip_close, so entrees has to stay alive and unchanged until then, which the const
        // reference ensures.
        zip_source_t *src = zip_source_buffer(z, contenu.constData(), zip_uint64_t(contenu.size()), 0);
        QVERIFY(src);
        const zip_int64_t i = zip_file_add(z, nom.constData(), src, ZIP_FL_ENC_UTF_8);
        QVERIFY(i >= 0);
        // A stored entry keeps its content byte for byte in the package file, which lets
        // entreeRefusee() find a word of it and change one letter. A deflated entry would not show
        // that word.
        if (stocke)
            QCOMPARE(zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_STORE, 0), 0);
    }
    // libzip writes the package here and not while entries are added, so write errors surface in
    // this result.
    QCOMPARE(zip_close(z), 0);
}

// The package's entries, name and content, as it now is.
QMap<QByteArray, QByteArray> lisPaquet(const QString &chemin)
{
    // The map sorts by entry name, so two packages compare equal whatever the order of their
    // entries.
    QMap<QByteArray, QByteArray> entrees;
    int code = 0;
    zip_t *z = zip_open(QFile::encodeName(chemin).constData(), ZIP_RDONLY, &code);
    // A package that does not open gives an empty map, the same result as a package without
    // entries.
    if (!z)
        return entrees;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, zip_uint64_t(i), 0, &st);
        // st.size is the uncompressed size, so one read fills the whole buffer.
        QByteArray contenu(qsizetype(st.size), '\0');
        zip_file_t *f = zip_fopen_index(z, zip_uint64_t(i), 0);
        zip_fread(f, contenu.data(), st.size);
        zip_fclose(f);
        entrees.insert(QByteArray(st.name), contenu);
    }
    // Closes without writing, so reading the package cannot alter it.
    zip_discard(z);
    return entrees;
}

// The archived dossier of that client as the list shows it (an empty one when absent).
DossierArchive duClient(const ArchivesDossiers &archives, const QString &client)
{
    // Each call lists the archives afresh. Callers compare the source of the result with 'N' or
    // 'Z' before using it, which catches a client that was not found.
    const QList<DossierArchive> l = archives.liste();
    const auto d = std::find_if(l.begin(), l.end(), [&](const DossierArchive &a) { return a.client == client; });
    return d != l.end() ? *d : DossierArchive();
}

// The source is 'N' for a file of the archive folder and 'Z' for an entry of the package. In both
// cases entree is the full name, client and date joined by ###.
DossierArchive archive(const char *client, const char *date, char source, const QString &entree)
{
    return {QString::fromUtf8(client), QString::fromUtf8(date), QLatin1Char(source), entree};
}
} // namespace

// Qt Test runs init() and cleanup() around each test function and around each row of its data, so
// every case starts from the same archives. The list then holds MARTIN, DUPONT, VIEUX and ANCIEN
// at ranks 0 to 3, and several tests pick a dossier by that rank or with last().
class TestArchives : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Two dossier files and two package entries carry a client###date name. notes.xml and
        // lisezmoi.txt do not, and have to stay out of the list. The dates mix years of two and
        // four digits, since both forms must be recognised.
        m_racine = std::make_unique<RacineTest>();
        const QString a = m_racine->archives();
        ecrisDossier(a + QStringLiteral("DUPONT###12-03-2014 10-22-33.xml"), QStringLiteral("Archivé"), {{QStringLiteral("DE"), QStringLiteral("1")}});
        ecrisDossier(a + QStringLiteral("MARTIN###01-03-22 08-00-00.xml"), QString(), {});
        ecrisDossier(a + QStringLiteral("notes.xml"), QString(), {});
        ecrisPaquet(a + QStringLiteral("ArchivesORV.zip"), {{"ANCIEN###05-06-2010 09-08-07.xml", octetsDossier(QStringLiteral("ancien"), {})},
                                                             {"lisezmoi.txt", "texte"},
                                                             {"VIEUX###06-06-10 09-08-07.xml", octetsDossier(QStringLiteral("vieux"), {})}});
    }
    // Runs after a failed test too, so the next one never sees leftover files.
    void cleanup() { m_racine.reset(); }

    void liste()
    {
        ArchivesDossiers archives(m_racine->archives(), m_racine->dossiers());
        QString erreur;
        // DUPONT comes before MARTIN by name, so the reverse order puts MARTIN first. In the
        // package ANCIEN was added before VIEUX, so VIEUX comes out above it.
        const QList<DossierArchive> l = archives.liste(&erreur);
        QVERIFY2(erreur.isEmpty(), qPrintable(erreur));
        // Files above package entries, each group in reverse listing order.
        QCOMPARE(l, (QList<DossierArchive>{archive("MARTIN", "01-03-22 08-00-00", 'N', QStringLiteral("MARTIN###01-03-22 08-00-00.xml")),
                                           archive("DUPONT", "12-03-2014 10-22-33", 'N', QStringLiteral("DUPONT###12-03-2014 10-22-33.xml")),
                                           archive("VIEUX", "06-06-10 09-08-07", 'Z', QStringLiteral("VIEUX###06-06-10 09-08-07.xml")),
                                           archive("ANCIEN", "05-06-2010 09-08-07", 'Z', QStringLiteral("ANCIEN###05-06-2010 09-08-07.xml"))}));
        // The third column has no heading and a width of 0: the source letter travels with the row
        // without taking room on screen.
        const TableSnapshot t = ArchivesDossiers::table(l);
        QCOMPARE(t.entetes, (QStringList{QStringLiteral("Nom"), QStringLiteral("Date"), QString()}));
        QCOMPARE(t.largeurs, (QList<int>{200, 150, 0}));
        QCOMPARE(t.lignes.last(), (QStringList{QStringLiteral("ANCIEN"), QStringLiteral("05-06-2010 09-08-07"), QStringLiteral("Z")}));
    }

    void sansPaquet()
    {
        // A folder without a package is an ordinary case: the two dossier files are still listed.
        QVERIFY(QFile::remove(m_racine->archives() + QStringLiteral("ArchivesORV.zip")));
        QCOMPARE(ArchivesDossiers(m_racine->archives(), m_racine->dossiers()).liste().size(), 2);
    }

    void archiverPuisDesarchiver()
    {
        // A dossier created on 12 March 2014 at 10:22:33 goes to the archives and comes back
        // under the file name it had.
        const QString d = m_racine->dossiers();
        // init() already archived a dossier under this very name. It has to go first, or the
        // archiving below would meet a file of the same name.
        QVERIFY(QFile::remove(m_racine->archives() + QStringLiteral("DUPONT###12-03-2014 10-22-33.xml")));
        const QString fichier = QStringLiteral("DUPONT###12-03-2014 10-22-33.xml");
        ecrisDossier(d + fichier, QStringLiteral("Payé"), {{QStringLiteral("FA"), QStringLiteral("7")}});
        const QByteArray contenu = contenuFichier(d + fichier);
        // The index table is written by hand so that its row holds the date as 12/03/2014
        // 10:22:33, while the file name holds 12-03-2014 10-22-33. Archiving row 0 has to get from
        // the first form to the second to find the file.
        TableSnapshot t = IndexDossiers::tableVide();
        t.lignes.append({QStringLiteral("DUPONT"), QStringLiteral("12/03/2014 10:22:33"), QStringLiteral("13/03/2014 09:00:00"), QStringLiteral("Payé"),
                         QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("Dispo"), QStringLiteral("F-7; ")});
        QVERIFY(t.ecrire(d + QStringLiteral("Grille.dtx")));
        IndexDossiers index(d, poste);
        QVERIFY(index.charge());
        // Archiving moves the file: it must be gone from the dossier folder, and the listing below
        // must find it in the archives.
        QCOMPARE(index.archive(0, m_racine->archives()).issue, IndexDossiers::Issue::Fait);
        QVERIFY(!QFileInfo::exists(d + fichier));

        ArchivesDossiers archives(m_racine->archives(), d);
        const QList<DossierArchive> l = archives.liste();
        const auto dupont = std::find_if(l.begin(), l.end(), [](const DossierArchive &a) { return a.client == QStringLiteral("DUPONT"); });
        QVERIFY(dupont != l.end());
        QCOMPARE(dupont->date, QStringLiteral("12-03-2014 10-22-33"));
        QString erreur;
        // The index is handed over because unarchiving does two things, bringing the file back and
        // adding its row.
        QVERIFY2(archives.desarchive(*dupont, index, &erreur), qPrintable(erreur));
        QVERIFY(!QFileInfo::exists(m_racine->archives() + fichier));
        // The comparison is on bytes, so a round trip that rewrote the XML, even with the same
        // meaning, would fail here.
        QCOMPARE(contenuFichier(d + fichier), contenu);
        // The returned row is built from the file name alone: client, date with its dashes, and
        // Dispo. State, counts and document numbers are empty, although the dossier holds invoice
        // 7.
        QCOMPARE(index.table().lignes.value(0), (QStringList{QStringLiteral("DUPONT"), QStringLiteral("12-03-2014 10-22-33"), QString(), QString(), QString(),
                                                             QString(), QString(), QStringLiteral("Dispo"), QString()}));
        // The date in the row now has dashes where it had slashes and colons before archiving, and
        // the row must still lead to the same file.
        const IndexDossiers::Selection s = index.selectionne(0, 0);
        QCOMPARE(s.fichier, fichier);
        QCOMPARE(s.client, QStringLiteral("DUPONT"));
    }

    void desarchivePaquet()
    {
        const QString paquet = m_racine->archives() + QStringLiteral("ArchivesORV.zip");
        // Taken before the entry is removed, this copy serves twice: for the content expected in
        // the dossier folder and for the entries expected to remain.
        const QMap<QByteArray, QByteArray> avant = lisPaquet(paquet);
        ArchivesDossiers archives(m_racine->archives(), m_racine->dossiers());
        IndexDossiers index(m_racine->dossiers(), poste);
        QString erreur;
        // last() is ANCIEN, the first entry of the package. The index was not loaded beforehand,
        // and its row 0 must still be the new dossier afterwards.
        QVERIFY2(archives.desarchive(archives.liste().last(), index, &erreur), qPrintable(erreur));
        QVERIFY2(erreur.isEmpty(), qPrintable(erreur));
        const QString fichier = QStringLiteral("ANCIEN###05-06-2010 09-08-07.xml");
        QCOMPARE(contenuFichier(m_racine->dossiers() + fichier), avant.value(fichier.toUtf8()));
        QCOMPARE(index.selectionne(0, 0).fichier, fichier);
        // The entry left the package; the others are intact.
        QMap<QByteArray, QByteArray> attendu = avant;
        // lisezmoi.txt is among the entries that must survive, though the list never shows it:
        // rewriting the package may not drop what it does not recognise.
        attendu.remove(fichier.toUtf8());
        QCOMPARE(lisPaquet(paquet), attendu);
        for (const DossierArchive &a : archives.liste())
            QVERIFY(a.client != QStringLiteral("ANCIEN"));
    }

    // Each name ends in a well-formed client###date.xml, so the entry is listed and the refusal
    // has to come from its path. The cases are a parent step, a parent step hidden behind a
    // subfolder, an absolute path, and a backslash as separator.
    void entreeHorsDuDossier_data()
    {
        QTest::addColumn<QByteArray>("entree");
        QTest::newRow("remontée") << QByteArray("../EVASION###05-06-2010 09-08-07.xml");
        QTest::newRow("sous-dossier") << QByteArray("sous/../../EVASION###05-06-2010 09-08-07.xml");
        QTest::newRow("chemin absolu") << QByteArray("/tmp/EVASION###05-06-2010 09-08-07.xml");
        QTest::newRow("barre inverse") << QByteArray("..\\EVASION###05-06-2010 09-08-07.xml");
    }
    void entreeHorsDuDossier()
    {
        QFETCH(QByteArray, entree);
        const QString paquet = m_racine->archives() + QStringLiteral("ArchivesORV.zip");
        // Replaces the package of init(), so this entry is the only one with source 'Z'.
        ecrisPaquet(paquet, {{entree, "<Dossier/>"}});
        ArchivesDossiers archives(m_racine->archives(), m_racine->dossiers());
        const QList<DossierArchive> l = archives.liste();
        // Looked up by source and not by client, because the client shown for such a name may
        // include part of the path.
        const auto evasion = std::find_if(l.begin(), l.end(), [](const DossierArchive &a) { return a.source == QLatin1Char('Z'); });
        QVERIFY(evasion != l.end());
        IndexDossiers index(m_racine->dossiers(), poste);
        QString erreur;
        // A refusal has to give a message and leave the entry in the package, so the dossier is
        // not lost.
        QVERIFY(!archives.desarchive(*evasion, index, &erreur));
        QVERIFY(!erreur.isEmpty());
        QCOMPARE(lisPaquet(paquet).size(), 1);
        QVERIFY(QDir(m_racine->dossiers()).entryList(QDir::Files).isEmpty());
        // One parent step from the dossier folder leads to Ordival, a second one to the data root.
        // Both are searched, with a pattern that also catches a file whose name kept the
        // backslash.
        QVERIFY(QDir(m_racine->racine()).entryList({QStringLiteral("*EVASION*")}, QDir::Files).isEmpty());
        QVERIFY(QDir(m_racine->racine() + QStringLiteral("/Ordival")).entryList({QStringLiteral("*EVASION*")}, QDir::Files).isEmpty());
        QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/EVASION###05-06-2010 09-08-07.xml")));
    }

    // An entry whose content does not match its CRC, or larger than a dossier can be (a
    // small package that inflates to a huge file), is refused before anything changes.
    void entreeRefusee_data()
    {
        // contenu is what the entry holds, endommage asks for a changed byte afterwards, and cause
        // is the part of the message that tells one refusal from the other.
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<bool>("endommage");
        QTest::addColumn<QString>("cause");
        QTest::newRow("CRC faux") << octetsDossier(QStringLiteral("endommage"), {}) << true << "somme de contrôle (CRC) est fausse";
        // 3 MiB of zeros deflate to a few kilobytes, so the size of the package gives no hint. The
        // limit of 1024 * 1024 bytes set in the test is the 1,0 Mo of the message.
        QTest::newRow("plus grand que la limite") << QByteArray(3 * 1024 * 1024, '\0') << false << "plus que les 1,0 Mo";
    }
    void entreeRefusee()
    {
        QFETCH(QByteArray, contenu);
        QFETCH(bool, endommage);
        QFETCH(QString, cause);
        const QString paquet = m_racine->archives() + QStringLiteral("ArchivesORV.zip");
        // The last argument stores the entry uncompressed exactly when it is to be damaged, so
        // that its text can be found in the file.
        ecrisPaquet(paquet, {{"ABIME###05-06-2010 09-08-07.xml", contenu}}, endommage);
        if (endommage) {
            // One byte of the stored content changed, as a damaged disk would.
            QFile f(paquet);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QByteArray octets = f.readAll();
            // The entry name holds no such word, so the first match lies in the content. Changing
            // its letter e to A keeps the length, and the CRC recorded in the package no longer
            // matches.
            const qsizetype i = octets.indexOf("endommage");
            QVERIFY(i > 0);
            octets[i] = 'A';
            // readAll() left the position at the end, and writing from there would append a second
            // copy. The file is flushed and closed when f leaves this block, before the package is
            // read again below.
            f.seek(0);
            f.write(octets);
        }
        // Taken after the damage: the refusal must leave even a damaged package as it was, byte
        // for byte.
        const QByteArray avant = contenuFichier(paquet);
        ArchivesDossiers archives(m_racine->archives(), m_racine->dossiers());
        // Set to 1 MiB so that a 3 MiB entry is enough to exceed it. The damaged dossier is far
        // below, so only its CRC can refuse it.
        archives.tailleMax = 1024 * 1024;
        IndexDossiers index(m_racine->dossiers(), poste);
        const DossierArchive abime = duClient(archives, QStringLiteral("ABIME"));
        // The entry is listed normally: the fault shows only when its content is read, not when
        // the package is listed.
        QCOMPARE(abime.source, QLatin1Char('Z'));
        QString erreur;
        QVERIFY(!archives.desarchive(abime, index, &erreur));
        QVERIFY2(erreur.contains(cause) && erreur.contains(QStringLiteral("ABIME###05-06-2010 09-08-07.xml")), qPrintable(erreur));
        QCOMPARE(contenuFichier(paquet), avant);
        // Hidden files are included so that a temporary file with a leading dot would be noticed.
        // The empty list also means that no index table was written.
        QCOMPARE(QDir(m_racine->dossiers()).entryList(QDir::Files | QDir::Hidden), QStringList());
        // Loading succeeds in a folder without a table and gives no rows.
        QVERIFY(index.charge());
        QCOMPARE(index.nombreLignes(), 0);
    }

    // A dossier whose file name is taken in the dossier folder (a live dossier, or one
    // unarchived already) is not unarchived again: the live file and its one row stay.
    void nomDejaPris_data()
    {
        // rang is the position in the list built from init(): 1 is the DUPONT file and 3 the
        // ANCIEN entry, one case for each source.
        QTest::addColumn<int>("rang");
        QTest::addColumn<QString>("fichier");
        QTest::newRow("fichier archivé") << 1 << "DUPONT###12-03-2014 10-22-33.xml";
        QTest::newRow("entrée du paquet") << 3 << "ANCIEN###05-06-2010 09-08-07.xml";
    }
    void nomDejaPris()
    {
        QFETCH(int, rang);
        QFETCH(QString, fichier);
        const QString d = m_racine->dossiers();
        // The live dossier holds invoice 99, which neither archived one has, so an overwrite would
        // show in the bytes.
        ecrisDossier(d + fichier, QStringLiteral("En cours"), {{QStringLiteral("FA"), QStringLiteral("99")}});
        const QByteArray vivant = contenuFichier(d + fichier);
        // Splits the file name into client and date, the two values the index row needs: DUPONT
        // and 12-03-2014 10-22-33 for the first case.
        const auto parties = IndexDossiers::decoupe(fichier);
        IndexDossiers index(d, poste);
        // Gives the live file its row before the attempt, so a second row added by mistake would
        // make the count 2.
        QVERIFY(index.ajouteDesarchive(parties->first, parties->second));
        const QByteArray paquet = contenuFichier(m_racine->archives() + QStringLiteral("ArchivesORV.zip"));
        ArchivesDossiers archives(m_racine->archives(), d);
        const DossierArchive choisi = archives.liste().at(rang);
        // Guards the rank: if the list order changed, the test would stop here and not try another
        // dossier.
        QCOMPARE(choisi.entree, fichier);
        QString erreur;
        QVERIFY(!archives.desarchive(choisi, index, &erreur));
        QVERIFY2(erreur.contains(parties->first) && erreur.contains(QStringLiteral("déjà")), qPrintable(erreur));
        QCOMPARE(contenuFichier(d + fichier), vivant);
        // Reloads from disk, so that the count is that of the saved table and not of the object in
        // memory.
        QVERIFY(index.charge());
        QCOMPARE(index.nombreLignes(), 1);
        QCOMPARE(contenuFichier(m_racine->archives() + QStringLiteral("ArchivesORV.zip")), paquet);
        // All four dossiers are still archived, so the refusal removed neither the file nor the
        // entry.
        QCOMPARE(archives.liste().size(), 4);
    }

    // What an unarchive killed on the way left is put right by the next listing: the
    // dossier is in the folder with one row, or in the package alone, never both, never lost.
    void reprise_data()
    {
        // The columns say whether the entry has left the package, whether the file already has its
        // final name, and whether the dossier must end up in the dossier folder. The package
        // decides: as long as it holds the entry the unarchive is undone, and once the entry is
        // gone it is completed.
        QTest::addColumn<bool>("retireDuPaquet");
        QTest::addColumn<bool>("dejaNomme");
        QTest::addColumn<bool>("revenu");
        QTest::newRow("tué avant que le paquet change") << false << false << false;
        QTest::newRow("tué après le paquet, avant le nom") << true << false << true;
        QTest::newRow("tué après le nom, avant la ligne") << true << true << true;
    }
    void reprise()
    {
        QFETCH(bool, retireDuPaquet);
        QFETCH(bool, dejaNomme);
        QFETCH(bool, revenu);
        const QString d = m_racine->dossiers();
        const QString a = m_racine->archives();
        const QString entree = QStringLiteral("ANCIEN###05-06-2010 09-08-07.xml");
        const QByteArray contenu = lisPaquet(a + QStringLiteral("ArchivesORV.zip")).value(entree.toUtf8());
        // Lays out what a stopped run leaves: a complete copy under a waiting name, a half-written
        // copy of it, and a partial copy of the package. Only the first is ever worth keeping, and
        // none of the three names may remain after the listing.
        QVERIFY(ecritFichier(d + entree + QStringLiteral(".desarchive"), contenu));
        QVERIFY(ecritFichier(d + entree + QStringLiteral(".desarchive.x1Y2z3"), "moitié"));
        QVERIFY(ecritFichier(a + QStringLiteral("ArchivesORV.zip.Ab3dE6"), "copie interrompue"));
        // Rewriting the package without ANCIEN makes the waiting copy the only one left, so
        // deleting it here would lose the dossier.
        if (retireDuPaquet)
            ecrisPaquet(a + QStringLiteral("ArchivesORV.zip"), {{"VIEUX###06-06-10 09-08-07.xml", octetsDossier(QStringLiteral("vieux"), {})}});
        // In the last case the final file and the waiting copy exist together: the first is kept,
        // the second removed, and the missing row added.
        if (dejaNomme)
            QVERIFY(ecritFichier(d + entree, contenu));

        ArchivesDossiers archives(a, d);
        // The repair happens inside liste(), so the folder and the index have to be examined after
        // this call.
        const QList<DossierArchive> l = archives.liste();
        const bool listee = std::any_of(l.begin(), l.end(), [](const DossierArchive &x) { return x.client == QStringLiteral("ANCIEN"); });
        QCOMPARE(listee, !revenu);
        QCOMPARE(QFileInfo::exists(d + entree), revenu);
        if (revenu)
            QCOMPARE(contenuFichier(d + entree), contenu);
        // Opened only after the listing, so it reads the row that the repair saved to disk.
        IndexDossiers index(d, poste);
        QVERIFY(index.charge());
        QCOMPARE(index.nombreLignes(), revenu ? 1 : 0);
        // The table file exists only if a row was added. ANCIEN sorts before Grille.dtx, which
        // matches the name order of entryList().
        const QStringList attendus = revenu ? QStringList{entree, QStringLiteral("Grille.dtx")} : QStringList();
        QCOMPARE(QDir(d).entryList(QDir::Files | QDir::Hidden), attendus);
        QVERIFY(!QFileInfo::exists(a + QStringLiteral("ArchivesORV.zip.Ab3dE6")));
        // A second listing changes nothing more.
        QCOMPARE(archives.liste(), l);
        // A repair that did not notice its work was done would add a second row, so the count is
        // read from disk again.
        QVERIFY(index.charge());
        QCOMPARE(index.nombreLignes(), revenu ? 1 : 0);
    }

    // An archived file that is a link to a file of the system is never copied in.
    void lienVersLeSysteme()
    {
        // The parent step puts this file beside the data root, in the test's own home: outside the
        // data, yet removed with the rest.
        const QString dehors = m_racine->racine() + QStringLiteral("/../hostname");
        QVERIFY(ecritFichier(dehors, "<Dossier/>"));
        const QString lien = m_racine->archives() + QStringLiteral("PIRATE###01-01-2020 10-00-00.xml");
        // The link needs an absolute target, since a relative one would be resolved from the
        // archive folder.
        QVERIFY(QFile::link(QFileInfo(dehors).absoluteFilePath(), lien));
        ArchivesDossiers archives(m_racine->archives(), m_racine->dossiers());
        const DossierArchive pirate = duClient(archives, QStringLiteral("PIRATE"));
        // The link is listed like any other file: the refusal comes at unarchiving, once its real
        // location is known.
        QCOMPARE(pirate.source, QLatin1Char('N'));
        IndexDossiers index(m_racine->dossiers(), poste);
        QString erreur;
        QVERIFY(!archives.desarchive(pirate, index, &erreur));
        QVERIFY2(erreur.contains(QStringLiteral("hors du dossier des données")), qPrintable(erreur));
        QVERIFY(QDir(m_racine->dossiers()).entryList(QDir::Files).isEmpty());
        // The link stays in the archives, since a refusal must not remove its source.
        QVERIFY(QFileInfo(lien).isSymLink());
    }

    void detail()
    {
        ArchivesDossiers archives(m_racine->archives(), m_racine->dossiers());
        QString erreur;
        // last() is a package entry, for which no detail exists: the result is empty and the
        // message says why.
        QVERIFY(!archives.detail(archives.liste().last(), &erreur));
        QCOMPARE(erreur, QStringLiteral("Ancien format d'archive. Le détail n'est pas disponible"));

        // A dossier file: the contents table, amounts in the amount text.
        QVERIFY(QFile::copy(QStringLiteral(ORDIVAL_FIXTURES "/browse/fixtures/dossiers/DUPONT Frères###19-02-2022 10-05-33.xml"),
                            m_racine->archives() + QStringLiteral("DUPONT Frères###19-02-2022 10-05-33.xml")));
        // Listed again because the file was copied after the previous call.
        const QList<DossierArchive> l = archives.liste();
        const auto freres = std::find_if(l.begin(), l.end(), [](const DossierArchive &a) { return a.client == QStringLiteral("DUPONT Frères"); });
        QVERIFY(freres != l.end());
        const std::optional<TableSnapshot> t = archives.detail(*freres, &erreur);
        QVERIFY2(t, qPrintable(erreur));
        QCOMPARE(t->entetes, (QStringList{QStringLiteral("Date"), QStringLiteral("Type"), QStringLiteral("N°"), QStringLiteral("Titre"), QStringLiteral("Total HT"),
                                          QStringLiteral("Taux TVA"), QStringLiteral("TVA"), QStringLiteral("Total TTC")}));
        QCOMPARE(t->largeurs, (QList<int>{70, 60, 60, 250, 80, 50, 80, 80}));
        // For the quote, 20 % of 1 234,50 is 246,90, which makes 1 481,40 with tax. The invoice
        // has the same net amount but a rate counted as 0, so its total equals the net. Numbers
        // keep their spaces, as in " 88 ".
        QCOMPARE(t->lignes, (QList<QStringList>{
                                {QStringLiteral("19/02/2022"), QStringLiteral("Devis"), QStringLiteral("125"), QStringLiteral("Réfection de la façade"),
                                 QStringLiteral(" 1 234,50€"), QStringLiteral("  20,00%"), QStringLiteral("  246,90€"), QStringLiteral(" 1 481,40€")},
                                // A rate holding a letter reads 0.
                                {QStringLiteral("20/03/2022"), QStringLiteral("Facture"), QStringLiteral(" 88 "), QStringLiteral("Façade : solde"),
                                 QStringLiteral(" 1 234,50€"), QStringLiteral("  0,00%"), QStringLiteral("  0,00€"), QStringLiteral(" 1 234,50€")}}));
        QCOMPARE(contenudossier::titre(freres->client), QStringLiteral("Contenu du dossier : DUPONT Frères"));
    }

    void cli()
    {
        const auto lance = [&](const QStringList &arguments, QString *out) {
            // The data root comes before the command, so each run works on the folders of this
            // test.
            const SortieCli s = lanceCli(QStringList{QStringLiteral("--data-root"), m_racine->racine()} + arguments);
            *out = s.sortie;
            return s.statut;
        };
        QString out;
        QCOMPARE(lance({QStringLiteral("archives"), QStringLiteral("--format"), QStringLiteral("csv")}, &out), 0);
        // For a package entry the source column gives the package name, not the entry name, while
        // a file gives its own name. Lines end in CR LF.
        QCOMPARE(out, QStringLiteral("client,date,source\r\n"
                                 "MARTIN,01-03-22 08-00-00,MARTIN###01-03-22 08-00-00.xml\r\n"
                                 "DUPONT,12-03-2014 10-22-33,DUPONT###12-03-2014 10-22-33.xml\r\n"
                                 "VIEUX,06-06-10 09-08-07,ArchivesORV.zip\r\n"
                                 "ANCIEN,05-06-2010 09-08-07,ArchivesORV.zip\r\n"));
        // The date is given with slashes and colons, while the archive name has dashes: both forms
        // must designate the same dossier.
        QCOMPARE(lance({QStringLiteral("unarchive"), QStringLiteral("VIEUX"), QStringLiteral("06/06/10 09:08:07")}, &out), 0);
        QVERIFY(QFileInfo::exists(m_racine->dossiers() + QStringLiteral("VIEUX###06-06-10 09-08-07.xml")));
        // The same dossier a second time gives status 1, since it has left the archives. Leaving
        // out the date gives 2, a wrong command line and not a failed operation.
        QCOMPARE(lance({QStringLiteral("unarchive"), QStringLiteral("VIEUX"), QStringLiteral("06-06-10 09-08-07")}, &out), 1);
        QCOMPARE(lance({QStringLiteral("unarchive"), QStringLiteral("VIEUX")}, &out), 2);
        QCOMPARE(lance({QStringLiteral("list"), QStringLiteral("--format"), QStringLiteral("csv")}, &out), 0);
        // The new row is found through the index by another run, so it was saved. The leading
        // newline ties the match to the start of a line, and the five empty fields are those a
        // file name cannot supply.
        QVERIFY(out.contains("\nVIEUX,06-06-10 09-08-07,,,,,,Dispo,\r\n"));
    }

private:
    std::unique_ptr<RacineTest> m_racine;
};

// Runs without a GUI application: nothing here may create a widget.
QTEST_GUILESS_MAIN(TestArchives)
#include "tst_archives.moc"
