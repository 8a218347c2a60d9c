// The dossier selection window with its archive, contents and reindexing windows, and the
// main window's "Selection" command that opens or duplicates the dossier chosen there.
#include "DossiersTest.h"
#include "FenetresTest.h"

#include "browse/ui/ModeleTableTexte.h"
#include "browse/ui/UContenuDossier.h"
#include "browse/ui/USelectDossier.h"
#include "browse/ui/UUnArchives.h"
#include "core/ui/Ruban.h"
#include "shell/UMain.h"
#include "session/SessionDossier.h"
#include "dossier/UDmGestion.h"
#include "dossier/UnitDossierXML.h"
#include "maintenance/ui/UReindexer.h"

#include <QHeaderView>
#include <zip.h>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>

namespace {

// File name of the example dossier most tests work on: the client, then ###, then the creation
// time. The archive window is expected to split it into MARTIN and 12-03-2025 09-14-27. The name
// has no folder, so tests prefix it with env.dossiers() or env.archives().
const QString martin = QStringLiteral("MARTIN###12-03-2025 09-14-27.xml");

// The row shown for a client, -1 when the list has none.
int ligneDe(TFormSelectiondossier &s, const QString &client)
{
    // Rows are counted as the view shows them, so the result holds only until the next sort,
    // deletion or archiving; look the client up again after such a step. With two rows of the same
    // client the first one shown wins.
    for (int r = 0; r < s.vue()->rowCount(); ++r)
        if (s.vue()->index(r, IndexDossiers::ColClient).data().toString() == client)
            return r;
    // Some tests compare this -1 to prove that a row has gone; the clicks elsewhere expect a real
    // row.
    return -1;
}

// Reads one column from top to bottom through the view, so it gives the order on screen and not
// the order stored in the index.
QStringList colonneVue(TFormSelectiondossier &s, int colonne)
{
    QStringList c;
    for (int r = 0; r < s.vue()->rowCount(); ++r)
        c << s.vue()->index(r, colonne).data().toString();
    return c;
}

// Looks a button up by its object name, as the windows name them. An unknown name gives a null
// pointer that the callers dereference at once, so a renamed button stops the test there.
QPushButton *bouton(QWidget *w, const char *nom)
{
    return w->findChild<QPushButton *>(QLatin1String(nom));
}

// Sorts as a user would, by clicking the middle of a column header. The header is a scroll area,
// so the event goes to its viewport and the position is taken in viewport coordinates: a section
// starting at 120 and 80 wide is clicked at x = 160.
void clicEntete(QTableView *grille, int colonne)
{
    QHeaderView *h = grille->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(colonne) + h->sectionSize(colonne) / 2, 10));
}

// The example dossiers indexed, MARTIN held by another workstation; the user says yes.
IndexDossiers martinTenuAilleurs(EnvFenetres &env)
{
    // The index has to exist before the second instance is made on the same folder. That instance
    // has a different workstation identifier, so the lock it takes is foreign to the windows under
    // test.
    env.indexe();
    IndexDossiers autrePoste(env.dossiers(), QStringLiteral("AA-BB-CC-DD-EE-FF"));
    // QVERIFY cannot be used here: it leaves the function with a plain return, which a function
    // returning a value does not allow. A failed lock is therefore only a warning, and the
    // assertions of the calling test fail later.
    if (!autrePoste.verrouille(martin))
        qWarning("MARTIN could not be locked");
    // With yes as the answer, a dossier left untouched cannot be explained by a declined question.
    env.messagerie.reponse = true;
    return autrePoste;
}

// The old archive package holding one dossier file.
void ecrisPaquetAncien(const QString &chemin, const QByteArray &nom, const QByteArray &contenu)
{
    // Builds the package in one go, replacing any file of that name. A failed QVERIFY here leaves
    // only this helper; the calling test goes on, though it is marked as failed.
    int code = 0;
    zip_t *z = zip_open(QFile::encodeName(chemin).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    QVERIFY(z);
    // The last argument 0 tells libzip not to free the buffer, which it does not copy either. The
    // bytes are read when zip_close writes the package, so contenu must stay alive until then.
    zip_source_t *source = zip_source_buffer(z, contenu.constData(), zip_uint64_t(contenu.size()), 0);
    QVERIFY(zip_file_add(z, nom.constData(), source, ZIP_FL_ENC_UTF_8) >= 0);
    QCOMPARE(zip_close(z), 0);
}

// Shows the window without running it modally, so the test goes on driving it from its own code.
// Waiting until it is exposed matters because the simulated clicks rely on a laid out window.
void montre(TFormSelectiondossier &s)
{
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
}

} // namespace

// Each test builds its own EnvFenetres, which gives the answer to questions through
// messagerie.reponse and collects the messages in messagerie.messages, each prefixed by its kind.
// Windows that a command opens are handled by a function passed to quandOuvert, which has to be
// registered before the click that opens them; the assertions after that click see the final
// state. What must survive a window is checked through an IndexDossiers loaded again.
class TestFenetresSelection : public QObject
{
    Q_OBJECT
private slots:
    // "Selection" shows the list; a row chosen by a click and "Ouvrir", or by a double click,
    // opens that dossier in the main window, held by this workstation.
    void ouvreDepuisLaListe_data()
    {
        // The first label is the case where the flag is true, the second where it is false; the
        // other calls of deuxCas follow the same order.
        deuxCas("doubleClic", "double clic", "Ouvrir");
    }
    void ouvreDepuisLaListe()
    {
        QFETCH(bool, doubleClic);
        EnvFenetres env;
        env.indexe();
        TFormMainORV principale;
        const auto attenteSelectiondossier = quandOuvert<TFormSelectiondossier>([&](TFormSelectiondossier *s) {
            QCOMPARE(s->windowTitle(), QStringLiteral("Selection du dossier"));
            QCOMPARE(s->vue()->rowCount(), 3);
            // The lock column is hidden in the grid but still part of the index, where the end of
            // this test reads it.
            QVERIFY(s->grille()->isColumnHidden(IndexDossiers::ColVerrou));
            // These five commands act on the selected row, so they must be disabled until one is
            // chosen. The name is passed as the message to tell which button failed.
            for (const char *nom : {"BT_Selectionner", "btn_dupliquer", "Bt_Detail", "Btn_supprimer", "btn_Archive"})
                QVERIFY2(!bouton(s, nom)->isEnabled(), nom);
            const int ligne = ligneDe(*s, QStringLiteral("MARTIN"));
            // The double click has to open the dossier by itself, while a single click only
            // selects the row and enables the commands. The clicks land on different columns
            // because the whole row counts.
            if (doubleClic) {
                doubleClicCellule(s->grille(), ligne, 2);
            } else {
                clicCellule(s->grille(), ligne, 3);
                QVERIFY(bouton(s, "BT_Selectionner")->isEnabled());
                QVERIFY(bouton(s, "btn_Archive")->isEnabled());
                QTest::mouseClick(bouton(s, "BT_Selectionner"), Qt::LeftButton);
            }
        });
        principale.ruban()->bouton(QStringLiteral("BT_Dossier_Ouvrir"))->click();
        QVERIFY(principale.session().ouvert());
        QCOMPARE(principale.session().nom(), QStringLiteral("MARTIN"));
        QVERIFY(principale.ruban()->bouton(QStringLiteral("BT_Balance"))->isEnabled());
        // A separate instance loaded after the opening shows what was really saved, not what the
        // main window holds in memory.
        IndexDossiers index;
        QVERIFY(index.charge());
        // Exactly one lock is expected: the MARTIN row carries the identifier of this workstation
        // and the other rows stay free.
        for (int l = 0; l < index.nombreLignes(); ++l)
            QCOMPARE(index.cellule(l, IndexDossiers::ColVerrou),
                     index.cellule(l, 0) == QLatin1String("MARTIN") ? env.fonction().IdentifiantPoste : IndexDossiers::libre());
        QVERIFY(env.messagerie.messages.isEmpty());
    }

    // "Dupliquer" opens a copy of a one-quote dossier: a new unnamed dossier whose quote takes
    // the next number and today's date. A dossier of two quotes is not duplicated.
    void duplique_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("accepte");
        QTest::newRow("un devis") << QStringLiteral("MARTIN") << true;
        QTest::newRow("deux devis") << QStringLiteral("DEUX") << false;
    }
    void duplique()
    {
        QFETCH(QString, client);
        QFETCH(bool, accepte);
        EnvFenetres env;
        // Written before the index is built, so that the list includes it. Its two quotes, 7 and
        // 8, are what makes the duplication refused.
        QVERIFY(ecritFichier(env.dossiers() + QStringLiteral("DEUX###01-02-2024 10-00-00.xml"),
                             texteDossier(QStringLiteral("M."), QStringLiteral("DEUX"), QString(),
                                          {piece(QStringLiteral("DE"), QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("01/02/2024"), QStringLiteral("10")),
                                           piece(QStringLiteral("DE"), QStringLiteral("8"), QStringLiteral("B"), QStringLiteral("01/02/2024"), QStringLiteral("10"))})));
        env.indexe();
        TFormMainORV principale;
        const auto attenteSelectiondossier = quandOuvert<TFormSelectiondossier>([&](TFormSelectiondossier *s) {
            clicCellule(s->grille(), ligneDe(*s, client), 0);
            QCOMPARE(bouton(s, "btn_dupliquer")->toolTip(), QStringLiteral("Ouvre une copie du dossier sélectionné"));
            QTest::mouseClick(bouton(s, "btn_dupliquer"), Qt::LeftButton);
        });
        principale.BT_Dossier_OuvrirClick();
        QCOMPARE(principale.session().ouvert(), accepte);
        if (!accepte) {
            // Only the start of the message is compared, so the rest of its text may change.
            // Nothing was opened in this case, so the test ends before reading the current
            // document.
            QVERIFY(env.messagerie.messages.last().startsWith(QStringLiteral("information: La duplication n'est possible")));
            return;
        }
        QVERIFY(principale.session().sansNom());
        // The opened dossier is read from the shared TDMGestion instance, which at this point must
        // hold the copy.
        const NoeudDocument devis = TDMGestion::instance().racine().DocumentS().item(0);
        // A quote that kept this number would show that the copy was not renumbered. The new
        // number itself is not fixed here, only that it is different and not empty.
        QVERIFY(devis.Numero() != QLatin1String("D2025-031"));
        QVERIFY(!devis.Numero().isEmpty());
        QCOMPARE(devis.Date().date(), QDate::currentDate());
        // The original stays as it was, free.
        QVERIFY(QFileInfo::exists(env.dossiers() + martin));
    }

    // A row whose file has gone opens nothing and says so.
    void dossierIntrouvable()
    {
        EnvFenetres env;
        env.indexe();
        // The order matters: the file is removed after indexing, so the row is still listed
        // although nothing lies behind it.
        QVERIFY(QFile::remove(env.dossiers() + martin));
        TFormMainORV principale;
        const auto attenteSelectiondossier = quandOuvert<TFormSelectiondossier>([&](TFormSelectiondossier *s) {
            doubleClicCellule(s->grille(), ligneDe(*s, QStringLiteral("MARTIN")), 0);
        });
        principale.BT_Dossier_OuvrirClick();
        QVERIFY(!principale.session().ouvert());
        // The whole list is compared, so a second message would fail the test as much as a missing
        // one.
        QCOMPARE(env.messagerie.messages,
                 QStringList{QStringLiteral("erreur: Dossier Introuvable. Contactez la maintenance pour tenter de le récuperer !")});
    }

    // "Supprimer" always asks; on Yes the row and the file go and the commands are disabled.
    void supprime_data()
    {
        deuxCas("oui", "oui", "non");
    }
    void supprime()
    {
        QFETCH(bool, oui);
        EnvFenetres env;
        env.indexe();
        env.fonction().reglages.Confirm = true; // expert mode does not skip this question
        env.messagerie.reponse = oui;
        TFormSelectiondossier s;
        montre(s);
        clicCellule(s.grille(), ligneDe(s, QStringLiteral("MARTIN")), 0);
        QTest::mouseClick(bouton(&s, "Btn_supprimer"), Qt::LeftButton);
        QCOMPARE(env.messagerie.messages, QStringList{QStringLiteral("confirmation: Confirmez la suppression du dossier selectionné ? : \r\nMARTIN")});
        // File and row must follow the answer together: on yes both go and three rows become two,
        // on no both stay.
        QCOMPARE(QFileInfo::exists(env.dossiers() + martin), !oui);
        QCOMPARE(ligneDe(s, QStringLiteral("MARTIN")) >= 0, !oui);
        QCOMPARE(s.vue()->rowCount(), oui ? 2 : 3);
        QCOMPARE(bouton(&s, "Btn_supprimer")->isEnabled(), !oui);
        // Loading the index again proves that the removal was saved and not only taken out of the
        // view.
        IndexDossiers index;
        QVERIFY(index.charge());
        QCOMPARE(index.nombreLignes(), oui ? 2 : 3);
    }

    // A dossier held by a workstation is neither deleted nor archived.
    void refusSiVerrouille_data()
    {
        // Each case gives the object name of the button to press and the one message expected from
        // it.
        QTest::addColumn<QString>("commande");
        QTest::addColumn<QString>("message");
        QTest::newRow("supprimer") << QStringLiteral("Btn_supprimer")
                                   << QStringLiteral("avertissement: Fichier locké suppression impossible!,voir la documentation sur le fonctionnement réseau");
        QTest::newRow("archiver") << QStringLiteral("btn_Archive")
                                  << QStringLiteral("avertissement: Fichier locké archivage impossible!,voir la documentation sur le fonctionnement réseau");
    }
    void refusSiVerrouille()
    {
        QFETCH(QString, commande);
        QFETCH(QString, message);
        EnvFenetres env;
        IndexDossiers autrePoste = martinTenuAilleurs(env);
        TFormSelectiondossier s;
        montre(s);
        clicCellule(s.grille(), ligneDe(s, QStringLiteral("MARTIN")), 0);
        QTest::mouseClick(s.findChild<QPushButton *>(commande), Qt::LeftButton);
        // The user would say yes, yet no confirmation is recorded: the lock has to be checked
        // before the question is asked.
        QCOMPARE(env.messagerie.messages, QStringList{message});
        QVERIFY(QFileInfo::exists(env.dossiers() + martin));
        QVERIFY(ligneDe(s, QStringLiteral("MARTIN")) >= 0);
    }

    // "Archiver" moves the dossier into the archive folder (asking unless in expert mode);
    // "Désarchiver" lists it with its creation date and puts it back on top of the list under
    // the name it had, so that it opens again.
    void archiveEtDesarchive_data()
    {
        deuxCas("expert", "mode expert", "demande");
    }
    void archiveEtDesarchive()
    {
        QFETCH(bool, expert);
        EnvFenetres env;
        env.indexe();
        // Confirm set to true is the expert mode, in which archiving asks nothing. In the other
        // case exactly one confirmation is recorded, and the answer above accepts it.
        env.fonction().reglages.Confirm = expert;
        env.messagerie.reponse = true;
        TFormSelectiondossier s;
        montre(s);
        clicCellule(s.grille(), ligneDe(s, QStringLiteral("MARTIN")), 0);
        QTest::mouseClick(bouton(&s, "btn_Archive"), Qt::LeftButton);
        QCOMPARE(env.messagerie.messages, expert ? QStringList() : QStringList{QStringLiteral("confirmation: Confirmez l'archivage")});
        QVERIFY(!QFileInfo::exists(env.dossiers() + martin));
        QVERIFY(QFileInfo::exists(env.archives() + martin));
        QCOMPARE(ligneDe(s, QStringLiteral("MARTIN")), -1);
        QVERIFY(!bouton(&s, "btn_Archive")->isEnabled());

        // Registered only now because the archive window opens with the click on Btn_Desarchiver
        // below. The folder then holds just the dossier archived above, hence the single row.
        const auto attenteArchive = quandOuvert<TFormArchive>([&](TFormArchive *a) {
            QCOMPARE(a->windowTitle(), QStringLiteral("Désarchiver un dossier"));
            QCOMPARE(a->grille()->model()->rowCount(), 1);
            QCOMPARE(a->grille()->model()->index(0, 0).data().toString(), QStringLiteral("MARTIN"));
            // This date comes back from the file name, which is how the archived dossier keeps its
            // creation time.
            QCOMPARE(a->grille()->model()->index(0, 1).data().toString(), QStringLiteral("12-03-2025 09-14-27"));
            QVERIFY(a->grille()->isColumnHidden(2));
            clicCellule(a->grille(), 0, 0);
            QTest::mouseClick(a->findChild<QPushButton *>(QStringLiteral("BT_Desarchiver")), Qt::LeftButton);
        });
        QTest::mouseClick(bouton(&s, "Btn_Desarchiver"), Qt::LeftButton);
        QVERIFY(QFileInfo::exists(env.dossiers() + martin));
        QVERIFY(!QFileInfo::exists(env.archives() + martin));
        // Row 0 and not merely present: the dossier comes back at the top of the list, whatever
        // place it had before.
        QCOMPARE(ligneDe(s, QStringLiteral("MARTIN")), 0);
        clicCellule(s.grille(), 0, 0);
        QTest::mouseClick(bouton(&s, "BT_Selectionner"), Qt::LeftButton);
        // The selection stays readable after the button was pressed, which is how a caller learns
        // which dossier to open.
        QCOMPARE(s.selection().fichier, martin);
        QCOMPARE(s.selection().client, QStringLiteral("MARTIN"));
    }

    // The detail of an archived dossier file shows its documents; an entry of the old
    // package cannot be looked into.
    void detailArchive_data()
    {
        deuxCas("paquet", "ArchivesORV.zip", "fichier archivé");
    }
    void detailArchive()
    {
        QFETCH(bool, paquet);
        EnvFenetres env;
        env.indexe();
        const QByteArray contenu = texteDossier(QStringLiteral("M."), QStringLiteral("ANCIEN"), QString(), {piece(QStringLiteral("FA"), QStringLiteral("9"))});
        // Both cases use the same name, as an entry of the package or as a file, so the archive
        // list must show the same row for either.
        const QString nom = QStringLiteral("ANCIEN###05-06-2010 09-08-07.xml");
        if (paquet)
            ecrisPaquetAncien(env.archives() + QStringLiteral("ArchivesORV.zip"), nom.toUtf8(), contenu);
        else
            QVERIFY(ecritFichier(env.archives() + nom, contenu));
        TFormSelectiondossier s;
        montre(s);
        // Counts the openings of the contents window. The assertions inside its handler would
        // simply not run if it never opened, and in the package case it must not open.
        int contenus = 0;
        // Both handlers have to be in place before the click on Btn_Desarchiver, because the
        // contents window opens from within the handler of the archive window.
        const auto attenteContenuDossier = quandOuvert<TFormContenuDossier>([&](TFormContenuDossier *c) {
            ++contenus;
            QCOMPARE(c->windowTitle(), QStringLiteral("Contenu du dossier : ANCIEN"));
            QCOMPARE(c->grille()->model()->index(0, 1).data().toString(), QStringLiteral("Facture"));
        });
        const auto attenteArchive = quandOuvert<TFormArchive>([&](TFormArchive *a) {
            QCOMPARE(a->grille()->model()->index(0, 1).data().toString(), QStringLiteral("05-06-2010 09-08-07"));
            // The right click asks for the detail of the row; the button pressed next leaves the
            // window without restoring anything.
            clicCellule(a->grille(), 0, 0, Qt::RightButton);
            QTest::mouseClick(a->findChild<QPushButton *>(QStringLiteral("BtAnnuler")), Qt::LeftButton);
        });
        QTest::mouseClick(bouton(&s, "Btn_Desarchiver"), Qt::LeftButton);
        QCOMPARE(contenus, paquet ? 0 : 1);
        QCOMPARE(env.messagerie.messages,
                 paquet ? QStringList{QStringLiteral("information: Ancien format d'archive. Le détail n'est pas disponible")} : QStringList());
        // Nothing was unarchived.
        QCOMPARE(s.vue()->rowCount(), 3);
    }

    // Each column sorts by what it holds: names regardless of case and accents, creation and
    // save times as moments (two-digit years too), counts as numbers, empty cells first. The
    // order last shown is the one the index keeps.
    void tri_data()
    {
        QTest::addColumn<int>("colonne");
        QTest::addColumn<QStringList>("ordre");
        // Names the four clients in the ascending order expected. The text goes through UTF-8
        // because of the accent in Écluse.
        const auto l = [](const char *a, const char *b, const char *c, const char *d) {
            return QStringList{QString::fromUtf8(a), QString::fromUtf8(b), QString::fromUtf8(c), QString::fromUtf8(d)};
        };
        QTest::newRow("Clients") << 0 << l("Alpha", "bravo", "delta", "Écluse");
        // Compared as text, 01/03/22 would come first. As moments the order is 31/12/2021,
        // 19/02/2022, 01/03/22, then 12-03-2024, which is also written with dashes.
        QTest::newRow("Crée le") << 1 << l("delta", "Alpha", "bravo", "Écluse");
        QTest::newRow("Modifié le") << 2 << l("Écluse", "delta", "bravo", "Alpha");
        QTest::newRow("Etat") << 3 << l("Écluse", "bravo", "Alpha", "delta");
        // The counts are empty, 1, 9 and 10; sorted as text, 10 would come before 9.
        QTest::newRow("D") << 4 << l("Écluse", "delta", "Alpha", "bravo");
        QTest::newRow("F") << 5 << l("Écluse", "bravo", "Alpha", "delta");
        QTest::newRow("S") << 6 << l("Écluse", "Alpha", "bravo", "delta");
        // Column 7, which holds the same Dispo in every row, has no case since it could not show
        // an order.
        QTest::newRow("Numeros") << 8 << l("Écluse", "delta", "bravo", "Alpha");
    }
    void tri()
    {
        QFETCH(int, colonne);
        QFETCH(QStringList, ordre);
        EnvFenetres env(false);
        TableSnapshot t = IndexDossiers::tableVide();
        // This starting order matches none of the expected orders nor their reverses, so a header
        // click without effect cannot pass. Within each tested column the four values differ,
        // which makes the reversed order exact. Keep both properties when changing a row.
        t.lignes = {
            {QStringLiteral("bravo"), QStringLiteral("01/03/22 08:00:00"), QStringLiteral("05/01/2024 09:00:00"), QStringLiteral("Accepté"),
             QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("Dispo"), QStringLiteral("D-3; ")},
            {QStringLiteral("Alpha"), QStringLiteral("19/02/2022 10:05:33"), QStringLiteral("04/01/2025 18:00:00"), QStringLiteral("En cours"),
             QStringLiteral("9"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("Dispo"), QStringLiteral("F-12; ")},
            {QStringLiteral("Écluse"), QStringLiteral("12-03-2024 10-22-33"), QString(), QString(), QString(), QString(), QString(),
             QStringLiteral("Dispo"), QString()},
            {QStringLiteral("delta"), QStringLiteral("31/12/2021 23:59:59"), QStringLiteral("05/01/2024 08:59:59"), QStringLiteral("refusé"),
             QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("2"), QStringLiteral("Dispo"), QStringLiteral("D-10; ")},
        };
        IndexDossiers index;
        QVERIFY(index.remplace(t));
        TFormSelectiondossier s;
        montre(s);
        clicEntete(s.grille(), colonne);
        QCOMPARE(colonneVue(s, 0), ordre);
        // The second click on the same header turns the order round.
        clicEntete(s.grille(), colonne);
        QStringList inverse(ordre.rbegin(), ordre.rend());
        QCOMPARE(colonneVue(s, 0), inverse);
        // The window is closed before the index is read again, and the stored rows must then be in
        // the reversed order, the last one shown.
        s.close();
        QVERIFY(index.charge());
        QStringList garde;
        for (const QStringList &ligne : index.table().lignes)
            garde << ligne[0];
        QCOMPARE(garde, inverse);
    }

    // "Détail" (or a right click on a row) shows the documents of the dossier without opening
    // it; a right click in that list closes it.
    void detail_data()
    {
        deuxCas("clicDroit", "clic droit", "Détail");
    }
    void detail()
    {
        QFETCH(bool, clicDroit);
        EnvFenetres env;
        // The first document checks the amounts: 20 % of 1234.5 is 246,90, which gives 1 481,40 in
        // total. The rate of the second is written 1O with the letter O, not a number, and must
        // give a tax of 0,00.
        QVERIFY(ecritFichier(env.dossiers() + QStringLiteral("CONTENU###04-04-2024 10-00-00.xml"),
                             texteDossier(QStringLiteral("M."), QStringLiteral("CONTENU"), QString(),
                                          {piece(QStringLiteral("DE"), QStringLiteral("12"), QStringLiteral("Cuisine"), QStringLiteral("04/04/2024"),
                                                 QStringLiteral("1234.5"), QStringLiteral("20")),
                                           piece(QStringLiteral("FA"), QStringLiteral("40"), QStringLiteral("Cuisine"), QStringLiteral("04/05/2024"),
                                                 QStringLiteral("100"), QStringLiteral("1O"))})));
        env.indexe();
        TFormSelectiondossier s;
        montre(s);
        // Set by the handler, so that the test fails if the contents window never opened and its
        // assertions never ran.
        bool vu = false;
        const auto attenteContenuDossier = quandOuvert<TFormContenuDossier>([&](TFormContenuDossier *c) {
            vu = true;
            QCOMPARE(c->windowTitle(), QStringLiteral("Contenu du dossier : CONTENU"));
            QAbstractItemModel *m = c->grille()->model();
            QCOMPARE(m->rowCount(), 2);
            QCOMPARE(m->index(0, 1).data().toString(), QStringLiteral("Devis"));
            QCOMPARE(m->index(0, 2).data().toString(), QStringLiteral("12"));
            QVERIFY(m->index(0, 6).data().toString().contains(QStringLiteral("246,90")));
            QVERIFY(m->index(0, 7).data().toString().contains(QStringLiteral("1 481,40")));
            QVERIFY(m->index(1, 6).data().toString().contains(QStringLiteral("0,00")));
            clicCellule(c->grille(), 0, 3, Qt::RightButton);
            QVERIFY(!c->isVisible());
        });
        const int ligne = ligneDe(s, QStringLiteral("CONTENU"));
        if (clicDroit) {
            clicCellule(s.grille(), ligne, 0, Qt::RightButton);
        } else {
            clicCellule(s.grille(), ligne, 0);
            QTest::mouseClick(bouton(&s, "Bt_Detail"), Qt::LeftButton);
        }
        QVERIFY(vu);
        // ligne is a row of the view while the window reports a row of the source, hence the
        // conversion. The check covers both cases, so a right click must select the row as well.
        QCOMPARE(s.ligneSelectionnee(), s.vue()->ligneSource(ligne));
        QVERIFY(env.messagerie.messages.isEmpty());
    }

    // A folder without index: the list says how to rebuild it; the rebuild leaves out a
    // damaged file with its message, renames an unnamed dossier RECUP_<position>, keeps the
    // window answering while it runs, and the list then shows every readable dossier.
    void reindexation()
    {
        EnvFenetres env;
        // The installed examples come with their index: this folder has lost it.
        QVERIFY(QFile::remove(env.dossiers() + IndexDossiers::nomFichierIndex()));
        QVERIFY(ecritFichier(env.dossiers() + QStringLiteral("CASSE###02-02-2024 10-00-00.xml"), "<?xml version=\"1.0\"?>\n<Dossier><Client>"));
        QVERIFY(ecritFichier(env.dossiers() + QStringLiteral("SANSNOM00-11-22-33-44-55.xml"),
                             texteDossier(QString(), QString(), QString(), {piece(QStringLiteral("DE"), QStringLiteral("5"))})));
        TFormSelectiondossier s;
        // The rebuild command is a function given to the window from outside, set here before the
        // window is shown.
        s.reindexation = &TFormReindexer::lance;
        montre(s);
        // The message may arrive only once the event loop runs after the window is shown, so the
        // comparison is retried for a while.
        QTRY_COMPARE(env.messagerie.messages, QStringList{QStringLiteral("information: ") + IndexDossiers::messageIndexVide()});
        QCOMPARE(s.vue()->rowCount(), 0);
        // Emptied so that the later comparison sees only the messages of the rebuild.
        env.messagerie.messages.clear();

        int tours = 0;
        const auto attenteReindexer = quandOuvert<TFormReindexer>([&](TFormReindexer *r) {
            QCOMPARE(r->windowTitle(), QStringLiteral("Réindexation"));
            QTimer temoin;
            temoin.setInterval(1);
            // The click on BT_Valider returns when the rebuild is over, so a tick can be counted
            // only if events are handled while it runs. Ticks outside the rebuild add 0, and the
            // total is checked once the window has closed.
            connect(&temoin, &QTimer::timeout, [&] { tours += r->enCours() ? 1 : 0; });
            temoin.start();
            QTest::mouseClick(r->findChild<QPushButton *>(QStringLiteral("BT_Valider")), Qt::LeftButton);
            // Three examples, the damaged file and the unnamed one make five; a file that is left
            // out still moves the bar forward.
            QCOMPARE(r->barre()->maximum(), 5);
            QCOMPARE(r->barre()->value(), 5);
            QVERIFY(!r->isVisible());
        });
        QTest::mouseClick(bouton(&s, "Btn_Reindexer"), Qt::LeftButton);
        QVERIFY2(tours > 0, "the window did not answer during the rebuild");
        QCOMPARE(env.messagerie.messages,
                 (QStringList{QStringLiteral("erreur: Le fichier CASSE###02-02-2024 10-00-00.xml semble corrompu, il ne sera pas pris en compte dans la reindexation"),
                              QStringLiteral("information: Un dossier sans nom a été recupéré. Il sera renommé :RECUP_3")}));
        // Five files less the damaged one. The unnamed dossier is counted under its new name, and
        // its old file must be gone.
        QCOMPARE(s.vue()->rowCount(), 4);
        QVERIFY(ligneDe(s, QStringLiteral("RECUP_3")) >= 0);
        QVERIFY(!QFileInfo::exists(env.dossiers() + QStringLiteral("SANSNOM00-11-22-33-44-55.xml")));
    }

    // "Tableur" writes the list, in the order shown, to the spreadsheet file chosen in the
    // exports folder, then opens it.
    void exporteLaListe()
    {
        EnvFenetres env;
        env.indexe();
        env.messagerie.reponse = true;
        TFormSelectiondossier s;
        montre(s);
        clicEntete(s.grille(), 0);
        QString propose;
        // Stands in for the file dialog and records the folder proposed. The name returned has no
        // extension, and the export is expected to add .xlsx.
        s.choisitFichierExport = [&](const QString &dossier) {
            propose = dossier;
            return dossier + QStringLiteral("liste");
        };
        QTest::mouseClick(bouton(&s, "BtExport"), Qt::LeftButton);
        QCOMPARE(propose, env.exports());
        QCOMPARE(env.messagerie.messages, QStringList{QStringLiteral("confirmation: Confirmez la copie de la liste des dossiers vers un tableur")});
        const QString fichier = env.exports() + QStringLiteral("liste.xlsx");
        QVERIFY(QFileInfo::exists(fichier));
        // One line of headings and three dossiers.
        QCOMPARE(lignesFeuille(fichier), 4);
        const QString texte = texteFeuille(fichier);
        const qsizetype commune = texte.indexOf(QStringLiteral("COMMUNE DE SAINT-ROMAIN"));
        const qsizetype martinPos = texte.indexOf(QStringLiteral("MARTIN"));
        const qsizetype sci = texte.indexOf(QStringLiteral("SCI LES TILLEULS"));
        QVERIFY(texte.contains(QStringLiteral("Clients")));
        // The positions in the text of the sheet give the order of the rows. A missing name would
        // give -1, which the first test and the strict increases rule out for all three.
        QVERIFY(commune >= 0 && commune < martinPos && martinPos < sci);
        QCOMPARE(env.navigateur.ouvertes, QList<QUrl>{QUrl::fromLocalFile(fichier)});
    }

    // Ctrl held while pressing "Fermer" frees every dossier after confirmation.
    void deverrouilleTout_data()
    {
        deuxCas("ctrl", "Ctrl", "sans Ctrl");
    }
    void deverrouilleTout()
    {
        QFETCH(bool, ctrl);
        EnvFenetres env;
        IndexDossiers autrePoste = martinTenuAilleurs(env);
        TFormSelectiondossier s;
        montre(s);
        // The key is passed with the click itself. In both cases the window closes as rejected,
        // and only with Ctrl is a question asked.
        QTest::mouseClick(bouton(&s, "BtAnnuler"), Qt::LeftButton, ctrl ? Qt::ControlModifier : Qt::NoModifier);
        QVERIFY(!s.isVisible());
        QCOMPARE(s.result(), int(QDialog::Rejected));
        QCOMPARE(env.messagerie.messages.size(), ctrl ? 1 : 0);
        // This instance still holds the state from when it took the lock, so it is loaded again
        // before its cells are read.
        QVERIFY(autrePoste.charge());
        // The right side is true for every row with Ctrl, and without it for every row but MARTIN.
        // The comparison therefore also demands that MARTIN is still held when Ctrl was not
        // pressed.
        for (int l = 0; l < autrePoste.nombreLignes(); ++l)
            QCOMPARE(autrePoste.cellule(l, IndexDossiers::ColVerrou) == IndexDossiers::libre(), ctrl || autrePoste.cellule(l, 0) != QLatin1String("MARTIN"));
    }
};

// Generates the main function, which creates the application and runs the private slots, each fed
// by the rows of its _data slot if it has one. The class is declared in a source file, so its moc
// output has to be included after it.
QTEST_MAIN(TestFenetresSelection)
#include "tst_fenetres_selection.moc"
#include "core/moc_NavigateurTest.cpp"
