// The dossier index: its operations on a private dossier folder, older and damaged files,
// and two processes changing it at the same moment.
#include "browse/OutilsDossiers.h"

#include "browse/IndexDossiers.h"
#include "browse/ResumeDossier.h"
#include "core/VerrouFichier.h"
#include "editing/DocumentsDossier.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>

namespace {
// Workstation identifiers, used two ways: as the value of the lock column while a row is held
// ("Dispo" when it is free), and inside the name of the unnamed working file, "SANSNOM" +
// identifier + ".xml".
const QString poste = QStringLiteral("00-1A-2B-3C-4D-5E");
const QString autrePoste = QStringLiteral("AA-BB-CC-DD-EE-FF");

// Builds a row of nine cells in column order. The creation text also fills the modification cell,
// so a test that expects an untouched row can compare it whole with a second call. The lock is the
// eighth cell and the document numbers the ninth.
QStringList ligne(const QString &client, const QString &creation, const QString &verrou = QStringLiteral("Dispo"))
{
    return {client, creation, creation, QStringLiteral("En cours"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"), verrou,
            QStringLiteral("D-1; ")};
}

// An index file holding these rows, written as the program writes it.
void ecrisIndex(const QString &dossiers, const QList<QStringList> &lignes)
{
    // Starting from the empty table gives the file its headers and column widths, so a test only
    // has to supply rows.
    TableSnapshot t = IndexDossiers::tableVide();
    t.lignes = lignes;
    // The folder path is expected to end with a slash, since file names are appended directly. A
    // QVERIFY that fails here records the failure but returns from this helper only; the calling
    // test goes on.
    QVERIFY(t.ecrire(dossiers + QStringLiteral("Grille.dtx")));
}

ResumeDossier resume(const QString &etat, int devis, int factures, int situations, const QString &numeros)
{
    return {etat, devis, factures, situations, numeros};
}

// The worker run by the concurrency test in a process of its own: adds dossiers to the index
// one by one, each a full load-change-save, and locks and updates every other one.
int ouvrier(const QString &dossiers, const QString &poste, int nombre)
{
    // Each worker owns its index object, so two workers share nothing but the files in the folder.
    // The clock is left alone here: the rows are told apart by client names made of the
    // workstation and the counter.
    IndexDossiers index(dossiers, poste);
    for (int i = 0; i < nombre; ++i) {
        // The working file has to be made again on each round, because a successful add renames it
        // to the client's file.
        QFile f(dossiers + index.fichierSansNom());
        // Each step has its own exit code (3 working file, 4 add, 5 lock or update), so the
        // parent's comparison with 0 shows which one failed.
        if (!f.open(QIODevice::WriteOnly))
            return 3;
        f.write(octetsDossier(QStringLiteral("neuf"), {{QStringLiteral("DE"), QString::number(i)}}));
        f.close();
        const std::optional<QString> fichier = index.ajoute(poste + QStringLiteral(" client ") + QString::number(i), ResumeDossier{}, nullptr);
        if (!fichier)
            return 4;
        // The lock is taken before the update, and the update frees it again, so no row should
        // stay held at the end. With 40 rounds, i = 0, 2, ... 38 gives 20 rows in the state "vu"
        // for each worker.
        if (i % 2 == 0 && (!index.verrouille(*fichier) || !index.metAJour(resume(QStringLiteral("vu"), 1, 0, 0, QString()), *fichier)))
            return 5;
    }
    return 0;
}
} // namespace

// Tests share no files: each run of a test function, data rows included, gets its own root folder
// through init() and cleanup(). Within a test, several index objects on the same folder play the
// part of several workstations.
class TestIndex : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each data row but not before the _data functions, where m_racine
    // is therefore still null: those must not use it.
    void init() { m_racine = std::make_unique<RacineTest>(); }
    // Releasing the root here, even after a failed check, keeps one row's files from reaching the
    // next.
    void cleanup() { m_racine.reset(); }

    // Follows one dossier through add, lock, update, rename and unlock. The steps build on each
    // other: each relies on the file name and the row left by the one before.
    void vieDUnDossier()
    {
        const QString dossiers = m_racine->dossiers();
        // An older row that none of the operations on DUPONT may alter; it is also the row the
        // other workstation locks at the end.
        ecrisIndex(dossiers, {ligne(QStringLiteral("ANCIEN"), QStringLiteral("01/01/2020 08:00:00"))});
        // The add needs this file to exist already, under the name that fichierSansNom() gives for
        // this workstation.
        ecrisDossier(dossiers + QStringLiteral("SANSNOM") + poste + QStringLiteral(".xml"), QStringLiteral("Devis"), {{QStringLiteral("DE"), QStringLiteral("125")}});
        IndexDossiers index(dossiers, poste);
        // A fixed clock makes the creation stamp, and so the file name, predictable: 19/02/2022
        // 10:05:33.
        index.horloge = [] { return momentTest(); };

        // 2. First save under a client name: the working file takes its name, the row goes on top.
        QString erreur;
        // The spaces around the name are deliberate: row and file must both carry the trimmed
        // "DUPONT".
        const std::optional<QString> fichier = index.ajoute(QStringLiteral("  DUPONT "), resume(QStringLiteral("Devis"), 1, 0, 0, QStringLiteral("D-125; ")), &erreur);
        QVERIFY2(fichier, qPrintable(erreur));
        // The name is client, "###", then the creation time with "/" and ":" turned into "-":
        // 19/02/2022 10:05:33 becomes 19-02-2022 10-05-33.
        QCOMPARE(*fichier, QStringLiteral("DUPONT###19-02-2022 10-05-33.xml"));
        QVERIFY(QFileInfo::exists(dossiers + *fichier));
        QVERIFY(!QFileInfo::exists(dossiers + index.fichierSansNom()));
        QCOMPARE(index.nombreLignes(), 2);
        QCOMPARE(index.table().lignes[0],
                 (QStringList{QStringLiteral("DUPONT"), QStringLiteral("19/02/2022 10:05:33"), QStringLiteral("19/02/2022 10:05:33"), QStringLiteral("Devis"),
                              QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("Dispo"), QStringLiteral("D-125; ")}));

        // Opening it: the selection finds the file, and the row is held by this workstation.
        const IndexDossiers::Selection s = index.selectionne(0, 1);
        // The selection reports the state before any lock is taken: selecting does not hold the
        // row, verrouille() does. The second argument of selectionne() comes back as the mode.
        QCOMPARE(s.client, QStringLiteral("DUPONT"));
        QCOMPARE(s.fichier, *fichier);
        QCOMPARE(s.verrou, QStringLiteral("Dispo"));
        QCOMPARE(s.mode, 1);
        QVERIFY(s.message.isEmpty());
        QVERIFY(index.verrouille(*fichier, &erreur));
        // A second object has to load the index from disk, which proves that the lock was saved
        // and not merely kept in the first object's memory.
        IndexDossiers ailleurs(dossiers, autrePoste);
        QVERIFY(ailleurs.charge());
        QCOMPARE(ailleurs.cellule(0, IndexDossiers::ColVerrou), poste);
        QCOMPARE(ailleurs.selectionne(0, 0).verrou, poste);

        // 3. Saving it: new state, counts, numbers and time; free again; the lock column hidden.
        index.horloge = [] { return momentTest(3600); };
        // One hour later (3600 seconds) only the modification time moves, to 11:05:33. The
        // creation time must stay, because the file name is derived from it and the row would
        // otherwise lose its file.
        QVERIFY(index.metAJour(resume(QStringLiteral("Facturé"), 1, 2, 3, QStringLiteral("D-125; F-88; ")), *fichier, &erreur));
        QCOMPARE(index.table().lignes[0],
                 (QStringList{QStringLiteral("DUPONT"), QStringLiteral("19/02/2022 10:05:33"), QStringLiteral("19/02/2022 11:05:33"), QStringLiteral("Facturé"),
                              QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("Dispo"), QStringLiteral("D-125; F-88; ")}));
        QCOMPARE(index.table().largeurs[IndexDossiers::ColVerrou], 0);
        // The update rewrites the whole index, so the neighbouring row is compared cell by cell to
        // show that it came through unchanged.
        QCOMPARE(index.table().lignes[1], ligne(QStringLiteral("ANCIEN"), QStringLiteral("01/01/2020 08:00:00")));

        // 4. The client becomes DURAND: the file keeps its stamp.
        const std::optional<QString> renomme = index.renomme(*fichier, QStringLiteral("DURAND"), &erreur);
        QVERIFY2(renomme, qPrintable(erreur));
        // Only the client part changes. A new stamp would no longer match the creation cell from
        // which the row finds its file.
        QCOMPARE(*renomme, QStringLiteral("DURAND###19-02-2022 10-05-33.xml"));
        QVERIFY(QFileInfo::exists(dossiers + *renomme));
        QVERIFY(!QFileInfo::exists(dossiers + *fichier));
        QCOMPARE(index.cellule(0, IndexDossiers::ColClient), QStringLiteral("DURAND"));
        QCOMPARE(index.selectionne(0, 0).fichier, *renomme);

        // 5. and unlock all: only this workstation's rows, then everybody's.
        QVERIFY(index.verrouille(*renomme));
        // ANCIEN has a row but no dossier file here: a lock is found through the name computed
        // from the row and does not need the file on disk.
        QVERIFY(ailleurs.verrouille(IndexDossiers::nomFichier(QStringLiteral("ANCIEN"), QStringLiteral("01/01/2020 08:00:00"))));
        QVERIFY(index.libere(&erreur));
        QCOMPARE(index.cellule(0, IndexDossiers::ColVerrou), QStringLiteral("Dispo"));
        // The first object had not seen the other workstation's lock when libere() was called.
        // Finding it here shows that the operation reloads the index before changing it, so a lock
        // taken elsewhere is not overwritten.
        QCOMPARE(index.cellule(1, IndexDossiers::ColVerrou), autrePoste);
        QVERIFY(index.deverrouilleTout(&erreur));
        QCOMPARE(index.cellule(1, IndexDossiers::ColVerrou), QStringLiteral("Dispo"));
    }

    void memeClientMemeSeconde()
    {
        // Two workstations naming a dossier for the same client in the same second.
        const QString dossiers = m_racine->dossiers();
        QStringList fichiers;
        // Both turns use the same clock and client, so the second add meets a name already taken.
        for (const QString &p : {poste, autrePoste}) {
            ecrisDossier(dossiers + QStringLiteral("SANSNOM") + p + QStringLiteral(".xml"), QString(), {});
            IndexDossiers index(dossiers, p);
            index.horloge = [] { return momentTest(); };
            const std::optional<QString> f = index.ajoute(QStringLiteral("DUPONT"), ResumeDossier{});
            QVERIFY(f);
            fichiers << *f;
        }
        // The second dossier moves forward by one second, from 10-05-33 to 10-05-34, rather than
        // replacing the first one's file.
        QCOMPARE(fichiers, (QStringList{QStringLiteral("DUPONT###19-02-2022 10-05-33.xml"), QStringLiteral("DUPONT###19-02-2022 10-05-34.xml")}));
        IndexDossiers index(dossiers, poste);
        QVERIFY(index.charge());
        // The latest addition is on top, so row 0 is the second file. Each row must lead to its
        // own file, which means the shifted second went into the creation cell as well as into the
        // file name.
        QCOMPARE(index.selectionne(0, 0).fichier, fichiers[1]);
        QCOMPARE(index.selectionne(1, 0).fichier, fichiers[0]);
    }

    void ajoutSansFichierDeTravail()
    {
        // No working file: nothing is added, and this workstation's locks are released.
        const QString dossiers = m_racine->dossiers();
        ecrisIndex(dossiers, {ligne(QStringLiteral("X"), QStringLiteral("01/01/2020 08:00:00"), poste)});
        IndexDossiers index(dossiers, poste);
        QString erreur;
        QVERIFY(!index.ajoute(QStringLiteral("DUPONT"), ResumeDossier{}, &erreur));
        // The message names the missing working file, so the user can tell what was looked for.
        QVERIFY(erreur.contains(index.fichierSansNom()));
        // Loading again checks the index on disk: the release must have been saved although the
        // add itself failed.
        QVERIFY(index.charge());
        QCOMPARE(index.nombreLignes(), 1);
        QCOMPARE(index.cellule(0, IndexDossiers::ColVerrou), QStringLiteral("Dispo"));
    }

    void miseAJourDuSeulDossierOuvert()
    {
        // A crash left X held by this workstation; Y is opened and saved: X must not take Y's
        // state, counts and numbers, it is only released.
        const QString dossiers = m_racine->dossiers();
        // Both rows are held by the same workstation, so the lock alone cannot tell which dossier
        // is being saved; the file name given to metAJour() has to decide.
        const QStringList x = ligne(QStringLiteral("X"), QStringLiteral("01/01/2020 08:00:00"), poste);
        ecrisIndex(dossiers, {x, ligne(QStringLiteral("Y"), QStringLiteral("02/01/2020 08:00:00"), poste)});
        IndexDossiers index(dossiers, poste);
        QVERIFY(index.metAJour(resume(QStringLiteral("Terminé"), 0, 1, 0, QStringLiteral("F-9; ")),
                               IndexDossiers::nomFichier(QStringLiteral("Y"), QStringLiteral("02/01/2020 08:00:00"))));
        QStringList libre = x;
        libre[IndexDossiers::ColVerrou] = QStringLiteral("Dispo");
        // The whole row is compared, so X must keep its modification time too; nothing but its
        // lock cell may differ.
        QCOMPARE(index.table().lignes[0], libre);
        QCOMPARE(index.cellule(1, IndexDossiers::ColEtat), QStringLiteral("Terminé"));
        QCOMPARE(index.cellule(1, IndexDossiers::ColNumeros), QStringLiteral("F-9; "));
    }

    void nomsDeFichier_data()
    {
        // "premiere" is the spelling with dashes and "seconde" the one with dots in the date. Both
        // are left empty where the exact result is not checked here.
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("creation");
        QTest::addColumn<QString>("premiere");
        QTest::addColumn<QString>("seconde");
        // In the second spelling dots replace the slashes of the date alone; the colons of the
        // time become dashes in both.
        QTest::newRow("ordinaire") << "DUPONT" << "19/02/2022 10:05:33" << "DUPONT###19-02-2022 10-05-33.xml" << "DUPONT###19.02.2022 10-05-33.xml";
        QTest::newRow("année sur deux chiffres") << "MARTIN" << "01/03/22 08:00:00" << "MARTIN###01-03-22 08-00-00.xml" << "MARTIN###01.03.22 08-00-00.xml";
        // A creation text that already has dashes contains no slash to replace, so both spellings
        // give the same name.
        QTest::newRow("désarchivé") << "Léa" << "12-03-2014 10-22-33" << "Léa###12-03-2014 10-22-33.xml" << "Léa###12-03-2014 10-22-33.xml";
        // Names typed by the user never leave the dossier folder (the exact cleaning belongs
        // to the dossier store).
        QTest::newRow("séparateurs dans le nom") << "SCI A/B: C\\D" << "19/02/2022 10:05:33" << QString() << QString();
        QTest::newRow("remontée de dossiers") << "../../etc/passwd" << "19/02/2022 10:05:33" << QString() << QString();
        QTest::newRow("caractères refusés des partages") << "A*B?\"<>|\t" << "" << QString() << QString();
    }
    void nomsDeFichier()
    {
        QFETCH(QString, client);
        QFETCH(QString, creation);
        QFETCH(QString, premiere);
        QFETCH(QString, seconde);
        // Rows without an expected spelling skip the exact comparison and go straight to the rules
        // that hold for all names.
        if (!premiere.isEmpty()) {
            QCOMPARE(IndexDossiers::nomFichier(client, creation), premiere);
            QCOMPARE(IndexDossiers::nomFichierPoints(client, creation), seconde);
        }
        for (const QString &nom : IndexDossiers::nomsPossibles(client, creation)) {
            // Without either separator the whole name is a single path component, so
            // "../../etc/passwd" cannot lead to another folder. The backslash counts because it
            // separates folders on Windows.
            QVERIFY2(!nom.contains(QLatin1Char('/')) && !nom.contains(QLatin1Char('\\')), qPrintable(nom));
            QVERIFY(nom.endsWith(QStringLiteral(".xml")));
        }
    }

    void nomDuFichierVersLigne_data()
    {
        QTest::addColumn<QString>("fichier");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("creation");
        QTest::newRow("quatre chiffres") << "DUPONT###19-02-2022 10-05-33.xml" << "DUPONT" << "19/02/2022 10:05:33";
        QTest::newRow("deux chiffres") << "MARTIN###01-03-22 08-00-00.xml" << "MARTIN" << "01/03/22 08:00:00";
        // Dashes and dots in the date both come back as slashes, the form the index cells use.
        QTest::newRow("points") << "MARTIN###01.03.2022 08-00-00.xml" << "MARTIN" << "01/03/2022 08:00:00";
        // The cut must fall on the last "###": taking the first would give the client "LOT" and
        // leave "#3###01-03-2022 08-00-00" as the time.
        QTest::newRow("dièses dans le nom") << "LOT####3###01-03-2022 08-00-00.xml" << "LOT####3" << "01/03/2022 08:00:00";
    }
    void nomDuFichierVersLigne()
    {
        QFETCH(QString, fichier);
        QFETCH(QString, client);
        QFETCH(QString, creation);
        const auto parties = IndexDossiers::decoupe(fichier);
        QVERIFY(parties);
        QCOMPARE(parties->first, client);
        // The separators are passed in, so the same function can write the form of the index cells
        // ("/" and ":") whatever the file name used.
        QCOMPARE(IndexDossiers::texteCreation(parties->second, QLatin1Char('/'), QLatin1Char(':')), creation);
    }

    void selectionSelonLeFichier()
    {
        const QString dossiers = m_racine->dossiers();
        // Three cases: a row whose file is gone, a file found under the dotted spelling, and a
        // file whose name is the client's text exactly as stored.
        ecrisIndex(dossiers, {ligne(QStringLiteral("PERDU"), QStringLiteral("01/01/2020 08:00:00"), poste),
                              ligne(QStringLiteral("POINTS"), QStringLiteral("02/01/2020 08:00:00"), autrePoste),
                              ligne(QStringLiteral("DUPONT S.A."), QStringLiteral("03/01/2020 08:00:00"))});
        ecrisDossier(dossiers + QStringLiteral("POINTS###02.01.2020 08-00-00.xml"), QString(), {});
        // A name an older release wrote, which today's cleaning would change.
        ecrisDossier(dossiers + QStringLiteral("DUPONT S.A.###03-01-2020 08-00-00.xml"), QString(), {});
        IndexDossiers index(dossiers, poste);
        QVERIFY(index.charge());
        const IndexDossiers::Selection perdu = index.selectionne(0, 0);
        QVERIFY(perdu.client.isEmpty());
        // The row is held by this workstation, yet the selection answers "Dispo" and an empty
        // client: with no file there is nothing to open.
        QCOMPARE(perdu.verrou, QStringLiteral("Dispo"));
        QCOMPARE(perdu.message, QStringLiteral("Dossier Introuvable. Contactez la maintenance pour tenter de le récuperer !"));
        const IndexDossiers::Selection points = index.selectionne(1, 0);
        QCOMPARE(points.fichier, QStringLiteral("POINTS###02.01.2020 08-00-00.xml"));
        // The spelling of the file name has no effect on the lock, which is read from the row.
        QCOMPARE(points.verrou, autrePoste);
        QCOMPARE(index.selectionne(2, 0).fichier, QStringLiteral("DUPONT S.A.###03-01-2020 08-00-00.xml"));
    }

    void supprimeEtArchive()
    {
        const QString dossiers = m_racine->dossiers();
        const QString archives = m_racine->archives();
        ecrisIndex(dossiers, {ligne(QStringLiteral("TENU"), QStringLiteral("01/01/2020 08:00:00"), autrePoste),
                              ligne(QStringLiteral("A"), QStringLiteral("02/01/2020 08:00:00")),
                              ligne(QStringLiteral("B"), QStringLiteral("03/01/2020 08:00:00")),
                              ligne(QStringLiteral("SANSFICHIER"), QStringLiteral("04/01/2020 08:00:00"))});
        // SANSFICHIER gets no file on purpose; it serves the two cases at the end of the test.
        for (const char *nom : {"TENU###01-01-2020 08-00-00.xml", "A###02-01-2020 08-00-00.xml", "B###03-01-2020 08-00-00.xml"})
            ecrisDossier(dossiers + QLatin1String(nom), QString(), {});
        IndexDossiers index(dossiers, poste);
        QVERIFY(index.charge());

        // A row held by another workstation is refused before anything is touched: file and row
        // are both checked to be still there after the two attempts.
        IndexDossiers::Bilan b = index.supprime(0);
        QCOMPARE(b.issue, IndexDossiers::Issue::Verrouille);
        QCOMPARE(b.message, QStringLiteral("Fichier locké suppression impossible!,voir la documentation sur le fonctionnement réseau"));
        b = index.archive(0, archives);
        QCOMPARE(b.message, QStringLiteral("Fichier locké archivage impossible!,voir la documentation sur le fonctionnement réseau"));
        QVERIFY(QFileInfo::exists(dossiers + QStringLiteral("TENU###01-01-2020 08-00-00.xml")));
        QCOMPARE(index.nombreLignes(), 4);

        // Deleting row 1 moves the following rows up, which is why the calls below keep using
        // index 1: it is A here, then B, then SANSFICHIER.
        b = index.supprime(1);
        QCOMPARE(b.issue, IndexDossiers::Issue::Fait);
        QVERIFY(!QFileInfo::exists(dossiers + QStringLiteral("A###02-01-2020 08-00-00.xml")));
        QCOMPARE(index.nombreLignes(), 3);

        b = index.archive(1, archives);
        QCOMPARE(b.issue, IndexDossiers::Issue::Fait);
        QVERIFY(!QFileInfo::exists(dossiers + QStringLiteral("B###03-01-2020 08-00-00.xml")));
        QVERIFY(QFileInfo::exists(archives + QStringLiteral("B###03-01-2020 08-00-00.xml")));

        // B has left the index, so row 1 is now SANSFICHIER. Archiving needs a file to move, and
        // on failure the row stays, hence still two rows.
        b = index.archive(1, archives);
        QCOMPARE(b.issue, IndexDossiers::Issue::Introuvable);
        QCOMPARE(b.message, QStringLiteral("Fichier d'archive introuvable !"));
        QCOMPARE(index.nombreLignes(), 2);
        // A row without its file can still be deleted.
        QCOMPARE(index.supprime(1).issue, IndexDossiers::Issue::Fait);

        // A fresh object reads the file again, so the deletions and the archiving are checked as
        // saved, with the locked row the only one left.
        IndexDossiers relu(dossiers, poste);
        QVERIFY(relu.charge());
        QCOMPARE(relu.nombreLignes(), 1);
        QCOMPARE(relu.cellule(0, IndexDossiers::ColClient), QStringLiteral("TENU"));
    }

    void ordreDeLaFenetre()
    {
        // The window saves the order it shows; a row added meanwhile elsewhere stays on top.
        const QString dossiers = m_racine->dossiers();
        const QStringList a = ligne(QStringLiteral("A"), QStringLiteral("01/01/2020 08:00:00"));
        const QStringList b = ligne(QStringLiteral("B"), QStringLiteral("02/01/2020 08:00:00"));
        const QStringList c = ligne(QStringLiteral("C"), QStringLiteral("03/01/2020 08:00:00"));
        ecrisIndex(dossiers, {c, a, b});
        IndexDossiers index(dossiers, poste);
        // Rows are identified by their first two cells, client and creation time. The window knows
        // B then A; C is in the index but not in its list, so it goes first: C, A, B becomes C, B,
        // A.
        QVERIFY(index.ordonne({b.mid(0, 2), a.mid(0, 2)}));
        QCOMPARE(index.table().lignes, (QList<QStringList>{c, b, a}));
        QCOMPARE(index.table().largeurs[IndexDossiers::ColVerrou], 0);
    }

    void reinitialisation()
    {
        const QString dossiers = m_racine->dossiers();
        ecrisIndex(dossiers, {ligne(QStringLiteral("A"), QStringLiteral("01/01/2020 08:00:00"))});
        IndexDossiers index(dossiers, poste);
        QVERIFY(index.reinitialise());
        // The file is read directly, without the index class, so that the check covers what was
        // written and not the object's own copy.
        const auto lue = TableSnapshot::lire(index.chemin());
        QVERIFY(lue);
        QCOMPARE(*lue, IndexDossiers::tableVide());
        QCOMPARE(lue->entetes, (QStringList{QStringLiteral("Clients"), QStringLiteral("Crée le"), QStringLiteral("Modifié le"), QStringLiteral("Etat"),
                                            QStringLiteral("D"), QStringLiteral("F"), QStringLiteral("S"), QStringLiteral("User"), QStringLiteral("Numeros")}));
        // The eighth width is 0: the "User" column holds the lock and stays in the table, but
        // hidden.
        QCOMPARE(lue->largeurs, (QList<int>{200, 120, 120, 200, 30, 30, 30, 0, 250}));
        QVERIFY(index.estVide());
    }

    void indexDeHuitColonnes()
    {
        // An index of an older release, as the fixture keeps it.
        const QString dossiers = m_racine->dossiers();
        // QFile::copy does not overwrite an existing file, so this relies on the fresh folder
        // having no index yet.
        QVERIFY(QFile::copy(QStringLiteral(ORDIVAL_FIXTURES "/browse/fixtures/grille-8-colonnes.dtx"), dossiers + QStringLiteral("Grille.dtx")));
        IndexDossiers index(dossiers, poste);
        QVERIFY(index.charge());
        QCOMPARE(index.table().entetes.size(), 9);
        QCOMPARE(index.table().entetes.last(), QStringLiteral("Numeros"));
        QCOMPARE(index.table().largeurs.last(), 250);
        QCOMPARE(index.nombreLignes(), 2);
        // Each old row is completed with an empty ninth cell. Code that reads a cell by its column
        // number can then count on nine cells whatever the age of the file.
        for (const QStringList &l : index.table().lignes) {
            QCOMPARE(l.size(), 9);
            QCOMPARE(l.last(), QString());
        }
        QCOMPARE(index.cellule(1, IndexDossiers::ColClient), QStringLiteral("MARTIN"));
        // The first change writes the nine columns.
        QVERIFY(index.deverrouilleTout());
        const auto lue = TableSnapshot::lire(index.chemin());
        QVERIFY(lue);
        QCOMPARE(lue->entetes.size(), 9);
        QCOMPARE(lue->lignes[0].size(), 9);
    }

    void indexEndommage()
    {
        // A damaged index is refused, and no operation overwrites it with what little it read.
        const QString dossiers = m_racine->dossiers();
        ecrisIndex(dossiers, {ligne(QStringLiteral("A"), QStringLiteral("01/01/2020 08:00:00"), poste)});
        QFile f(dossiers + QStringLiteral("Grille.dtx"));
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray octets = f.readAll();
        // Both replacements keep the length (5 bytes for 5, 17 for 17), so writing from the start
        // covers the old content exactly and leaves no tail behind.
        octets.replace("Dispo", "D1spo").replace(poste.toUtf8(), "00-00-00-00-00-00");
        // Reading left the position at the end of the file; without this the changed bytes would
        // be appended after the old ones.
        f.seek(0);
        f.write(octets);
        f.close();
        IndexDossiers index(dossiers, poste);
        QString erreur;
        QVERIFY(!index.charge(&erreur));
        QVERIFY(erreur.contains(QStringLiteral("Grille.dtx")));
        QVERIFY(!index.libere(&erreur));
        QVERIFY(!index.deverrouilleTout());
        QFile relu(dossiers + QStringLiteral("Grille.dtx"));
        QVERIFY(relu.open(QIODevice::ReadOnly));
        // Byte for byte equality shows that the refused operations did not rewrite the file at
        // all, not even with equivalent content.
        QCOMPARE(relu.readAll(), octets);
    }

    void verrouAbandonne_data()
    {
        QTest::addColumn<QString>("machine");
        QTest::addColumn<bool>("vivant");
        QTest::addColumn<bool>("pris");
        // The name of this computer as it stands on the first line of a lock file: the machine id,
        // or the host name where the system gives no id.
        const QString ici = QString::fromUtf8(QSysInfo::machineUniqueId().isEmpty() ? QSysInfo::machineHostName().toUtf8() : QSysInfo::machineUniqueId());
        // Taken at once: a process of this computer that no longer runs.
        QTest::newRow("processus fini ici") << ici << false << true;
        // Another computer's lock is taken over once it stayed unchanged long enough.
        QTest::newRow("autre poste, resté en place") << QStringLiteral("autre-machine") << true << true;
        // A live holder of this computer keeps it for the whole wait.
        QTest::newRow("tenu ici") << ici << true << false;
    }
    void verrouAbandonne()
    {
        QFETCH(QString, machine);
        QFETCH(bool, vivant);
        QFETCH(bool, pris);
        const QString index = m_racine->dossiers() + QStringLiteral("Grille.dtx");
        qint64 pid = QCoreApplication::applicationPid();
        // A process id that belonged to a real process but no longer does. It has to be read
        // between start and finish, since QProcess forgets it once the process has ended.
        if (!vivant) {
            QProcess fini;
            fini.start(QStringLiteral("true"));
            QVERIFY(fini.waitForStarted());
            pid = fini.processId();
            QVERIFY(fini.waitForFinished());
        }
        QFile fichier(index + QStringLiteral(".lock"));
        QVERIFY(fichier.open(QIODevice::WriteOnly));
        // Imitates a lock left by someone else: the machine on the first line and the process id
        // on the second decide which case applies.
        fichier.write(machine.toUtf8() + '\n' + QByteArray::number(pid) + "\n1234\n");
        fichier.close();
        VerrouFichier verrou(index);
        // For the live holder here, the 60000 ms before a lock counts as stale exceed the 1500 ms
        // of waiting, so age cannot explain a takeover. In the other rows 300 ms fit well within
        // the wait.
        verrou.perimeMs = vivant && machine != QStringLiteral("autre-machine") ? 60000 : 300;
        verrou.attenteMs = 1500;
        QString erreur;
        QCOMPARE(verrou.prend(&erreur), pris);
        if (pris) {
            verrou.rend();
            // Giving the lock back removes its file, including when the lock was taken over from
            // another holder.
            QVERIFY(!QFileInfo::exists(fichier.fileName()));
        } else {
            QVERIFY(erreur.contains(QStringLiteral("Grille.dtx")));
            // A failed attempt must leave the holder's lock file in place.
            QVERIFY(QFileInfo::exists(fichier.fileName()));
        }
    }

    void dossierAbsent()
    {
        // Nothing to wait for when the lock file cannot be made at all.
        IndexDossiers index(m_racine->dossiers() + QStringLiteral("absent/"), poste);
        QString erreur;
        QVERIFY(!index.deverrouilleTout(&erreur));
        QVERIFY2(erreur.contains(QStringLiteral("le dossier n'existe pas")), qPrintable(erreur));
    }

    void deuxPostesEnMemeTemps()
    {
        // Two workstations adding and updating dossiers at the same moment: every row of
        // both is in the index at the end.
        const QString dossiers = m_racine->dossiers();
        const int nombre = 40;
        QList<QProcess *> ouvriers;
        for (const QString &p : {poste, autrePoste}) {
            auto *process = new QProcess(this);
            process->setProcessChannelMode(QProcess::ForwardedChannels);
            // The test program starts itself again: its own path plus these four arguments makes
            // argc 5, which main() recognises as the worker mode.
            process->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--ouvrier"), dossiers, p, QString::number(nombre)});
            ouvriers << process;
        }
        // Both processes are started before the first wait; waiting inside the loop above would
        // run them one after the other and test no concurrency.
        for (QProcess *process : ouvriers) {
            QVERIFY(process->waitForFinished(120000));
            // Checked before the exit code, which has no meaning if the process crashed.
            QCOMPARE(process->exitStatus(), QProcess::NormalExit);
            QCOMPARE(process->exitCode(), 0);
        }
        IndexDossiers index(dossiers, poste);
        QVERIFY(index.charge());
        // Two workers with 40 dossiers each must give 80 rows. A change saved over the other's
        // without reloading would lose some.
        QCOMPARE(index.nombreLignes(), 2 * nombre);
        int vus = 0;
        for (int i = 0; i < index.nombreLignes(); ++i) {
            QVERIFY2(!index.fichierExistant(i).isEmpty(), qPrintable(index.cellule(i, 0)));
            QCOMPARE(index.cellule(i, IndexDossiers::ColVerrou), QStringLiteral("Dispo"));
            vus += index.cellule(i, IndexDossiers::ColEtat) == QStringLiteral("vu");
        }
        // Each worker updates half of its 40 rows, so both together make 20 + 20 = 40, the same as
        // nombre.
        QCOMPARE(vus, nombre);
        // The last worker to finish must not leave the lock file behind.
        QVERIFY(!QFileInfo::exists(dossiers + QStringLiteral("Grille.dtx.lock")));
    }

    void numeros_data()
    {
        QTest::addColumn<int>("documents");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<int>("entrees");
        QTest::newRow("aucun") << 0 << "1" << 0;
        QTest::newRow("sous 500") << 3 << "12345" << 3;
        // "D-12345; " is 9 characters: 55 entries make 495, the 56th is added at 495 and
        // carries the text to 504; the 57th finds it at 504 and stops.
        QTest::newRow("200 documents") << 200 << "12345" << 56;
        // 50 entries of 10 characters reach exactly 500: the 51st is not added.
        QTest::newRow("juste 500") << 60 << "123456" << 50;
    }
    void numeros()
    {
        QFETCH(int, documents);
        QFETCH(QString, numero);
        QFETCH(int, entrees);
        QList<Document> docs;
        // Quotes and invoices alternate, starting with a quote, and the spaces around the number
        // must not reach the summary.
        for (int i = 0; i < documents; ++i)
            docs.append({i % 2 ? QStringLiteral("FA") : QStringLiteral("DE"), QLatin1Char(' ') + numero + QLatin1Char(' ')});
        DocumentXml xml;
        QVERIFY(xml.chargeOctets(octetsDossier(QString(), docs), QStringLiteral("test")));
        const QString texte = documents::resumeNumeros(NoeudDossier(xml));
        // Each entry ends with "; ", so counting that mark counts the entries and also shows that
        // the text is not cut in the middle of one.
        QCOMPARE(texte.count(QStringLiteral("; ")), entrees);
        // The first two entries show the order of the documents and the one-letter prefixes, DE as
        // "D-" and FA as "F-". This needs at least two documents, as the rows that are not empty
        // have.
        if (entrees > 0)
            QVERIFY(texte.startsWith(QStringLiteral("D-") + numero + QStringLiteral("; F-") + numero + QStringLiteral("; ")));
    }

private:
    std::unique_ptr<RacineTest> m_racine;
};

// A main() of its own instead of QTEST_MAIN: the worker arguments must be caught before Qt Test
// reads the command line and rejects an option it does not know.
int main(int argc, char *argv[])
{
    // Created before either branch, since the application's path and process id, and the processes
    // started by the tests, are used through it.
    QCoreApplication app(argc, argv);
    if (argc == 5 && qstrcmp(argv[1], "--ouvrier") == 0)
        return ouvrier(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), QByteArray(argv[4]).toInt());
    TestIndex test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_index.moc"
