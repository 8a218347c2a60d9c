// The troubleshooting assistant and the maintenance screen on the real windows, opened from
// the main window as a user opens them: every button, answered Yes and No; the restore of a
// backup that brings a deleted dossier back; the lines of a safety copy brought back into the
// document being edited.
#include "maintenance/ArchivesTest.h"
#include "shell/FenetrePrincipaleTest.h"

#include "core/IniFile.h"
#include "core/TableSnapshot.h"
#include "editing/DocumentEdite.h"
#include "maintenance/SauvegardeDonnees.h"
#include "maintenance/ui/UInfosSysteme.h"
#include "maintenance/ui/UMaintenance.h"
#include "maintenance/ui/UReindexer.h"
#include "session/SessionDossier.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

// One main window serves all the tests: it is opened in initTestCase and closed in
// cleanupTestCase, while init resets just the recorded messages and the counters. Files and
// settings therefore carry over from one test to the next, and a test that damages the page or a
// dossier has to put it back.
class TestFenetresDepannage : public QObject, public BaseFenetrePrincipale
{
    Q_OBJECT

    int m_terminaisons = 0;
    // Counts the calls to configureEntreprise, which the assistant makes after a blank page is
    // installed; the hook replaces the company form.
    int m_configurations = 0;

    QString page() const { return m_fonction->CheminDatas + QStringLiteral("PageDeGarde.xml"); }
    QString cle() const { return m_home->path() + QStringLiteral("/cle"); }

    // Looks up a control by object name and aborts the run when it is missing, so a renamed
    // control shows up at once and not as a null pointer.
    template<typename T> static T *controle(QWidget *w, const char *nom)
    {
        T *c = w->findChild<T *>(QString::fromLatin1(nom));
        if (!c)
            qFatal("pas de contrôle %s", nom);
        return c;
    }
    // With ORDIVAL_CAPTURES set, each window is saved as a picture there, to look at.
    static void capture(QWidget *w, const QString &nom)
    {
        const QString dossier = qEnvironmentVariable("ORDIVAL_CAPTURES");
        if (!dossier.isEmpty())
            w->grab().save(dossier + QLatin1Char('/') + nom + QStringLiteral(".png"));
    }
    // Runs `dans` on the assistant opened by the help menu's "Dépannages courants", then closes it.
    void depannage(const std::function<void(TFormInfosSysteme *)> &dans)
    {
        // Set once the timer has found the assistant. Without the check at the end, a window that
        // never opened would let the test pass with none of the checks in `dans` having run.
        bool vu = false;
        // The timer is armed before the action is triggered, because trigger returns only when the
        // modal window closes; the steps run from that window's event loop.
        QTimer::singleShot(0, [&] {
            auto *w = qobject_cast<TFormInfosSysteme *>(QApplication::activeModalWidget());
            if (!w)
                return;
            vu = true;
            w->configureEntreprise = [this](QWidget *) { ++m_configurations; };
            dans(w);
            // A QVERIFY that fails inside `dans` returns from that function alone, so this click
            // still closes the window and trigger can return.
            QTest::mouseClick(controle<QPushButton>(w, "BtAnnuler"), Qt::LeftButton);
        });
        m_fenetre->findChild<QAction *>(QStringLiteral("ActionDepannages"))->trigger();
        QVERIFY(vu);
    }
    // Runs `dans` on the maintenance screen opened by Ctrl + "Aide", then closes it.
    void maintenance(const std::function<void(TFormMaintenance *)> &dans)
    {
        // Same scheme as depannage: a queued step works inside the modal screen, closes it, and
        // the flag proves that it ran.
        bool vu = false;
        QTimer::singleShot(0, [&] {
            auto *w = qobject_cast<TFormMaintenance *>(QApplication::activeModalWidget());
            if (!w)
                return;
            vu = true;
            dans(w);
            QTest::mouseClick(controle<QPushButton>(w, "BtFermer"), Qt::LeftButton);
        });
        // The Ctrl modifier matters: it is what makes the help button open the maintenance screen.
        QTest::mouseClick(m_fenetre->ruban()->bouton(QStringLiteral("BtMenuAide")), Qt::LeftButton, Qt::ControlModifier);
        QVERIFY(vu);
    }
    void sauvegarde(const QString &nom)
    {
        QDir().mkpath(cle());
        // The backup is made directly by its class, without the wizard, from the live data of the
        // window. The archive is cle()/nom.KMR.
        SauvegardeDonnees s({m_fonction->CheminDonnees, m_fonction->cheminSettingsIni(), QStringLiteral("ORV"), QStringLiteral("4.2")});
        QString erreur;
        QVERIFY2(s.execute(cle(), nom, &erreur), qPrintable(erreur));
    }
    // A safety copy of two lines, as the dossier store writes one.
    QString copieSecurite()
    {
        TableSnapshot t;
        // The headings come from the grid of the running window, so that the copy has the columns
        // the document expects.
        t.entetes = m_fenetre->document().GridDoc().entetes();
        // Each line has nine cells, the last four empty. The amounts agree with the figures: 24 x
        // 45,50 = 1 092,00 and 18,5 x 8,00 = 148,00, for a total of 1 240 that the last test
        // checks.
        t.lignes = {{QStringLiteral("Pose de parquet chêne"), QStringLiteral("24"), QStringLiteral("m²"), QStringLiteral("45,50"),
                     QStringLiteral("1 092,00"), {}, {}, {}, {}},
                    {QStringLiteral("Plinthes"), QStringLiteral("18,5"), QStringLiteral("ml"), QStringLiteral("8,00"),
                     QStringLiteral("148,00"), {}, {}, {}, {}}};
        QDir().mkpath(m_fonction->CheminBackup);
        const QString chemin = m_fonction->CheminBackup + QStringLiteral("/DUPONT-10-31-02.zzz");
        // QVERIFY cannot be used in a function that returns a value, so a failed write is reported
        // as an empty path.
        if (!t.ecrire(chemin))
            return {};
        return chemin;
    }

private slots:
    void initTestCase()
    {
        ouvreFenetre();
        // Answers the choice of document type without a dialog; the last test needs it when it
        // creates a dossier.
        m_fenetre->choisitTypeDocument = [] { return TFormMainORV::ChoixDocument{QStringLiteral("FA"), QStringLiteral("1")}; };
        // The real hook would end the program, and the test with it; here an end is only counted.
        TFormInfosSysteme::termine = [this] { ++m_terminaisons; };
    }
    void cleanupTestCase() { fermeFenetre(); }
    void init()
    {
        m_messages->messages.clear();
        m_messages->bips = 0;
        // By default questions are answered Yes, and a test that wants No changes this itself.
        // choixTache goes back to -1 because restauration sets it to the position of a button.
        m_messages->reponse = true;
        m_messages->choixTache = -1;
        m_terminaisons = 0;
        m_configurations = 0;
    }

    void aspect()
    {
        depannage([](TFormInfosSysteme *w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Assistant de dépannages"));
            QCOMPARE(controle<QPushButton>(w, "Bt_restoreDefaultParam")->text(), QStringLiteral("1/ Rétablir le paramètrage par  défaut"));
            // Each child that can take the focus needs an accessible name for screen readers; the
            // object name is printed to tell which one lacks it.
            for (QWidget *c : w->findChildren<QWidget *>())
                if (c->focusPolicy() != Qt::NoFocus)
                    QVERIFY2(!c->accessibleName().isEmpty(), qPrintable(c->objectName()));
            capture(w, QStringLiteral("depannage-assistant"));
        });
    }

    // Answered No, no option changes anything.
    void nonNeChangeRien_data()
    {
        QTest::addColumn<QByteArray>("bouton");
        QTest::addColumn<QString>("question");
        QTest::newRow("paramètrage") << QByteArray("Bt_restoreDefaultParam") << "Confirmez la restauration du parametrage par défaut (devis et factures non impactées)";
        QTest::newRow("page vierge") << QByteArray("Bt_RestoreEntete") << "Confirmez la restauration d'une page d'entête vierge ?";
        QTest::newRow("page d'une sauvegarde") << QByteArray("BT_EnteteDepuisSauvegarde") << "Confirmez la restauration d'une page d'entête depuis une de vos sauvegardes ?";
        QTest::newRow("réindexation") << QByteArray("Bt_Reindexer") << "Confirmez la reinxation du fichier des clients (devis et factures non impactées)";
    }
    void nonNeChangeRien()
    {
        QFETCH(QByteArray, bouton);
        QFETCH(QString, question);
        m_messages->reponse = false;
        // The page and the settings are read before the click and compared byte for byte
        // afterwards, so even a rewrite with the same meaning would be noticed.
        const QByteArray avantPage = contenuFichier(page());
        const QByteArray avantReglages = contenuFichier(m_fonction->cheminSettingsIni());
        // After a No the file dialog must not open at all. The hook is static and outlives this
        // test, so later tests that reach the dialog set their own.
        TFormInfosSysteme::choisisSauvegarde = [](QWidget *, const QString &) -> QString { qFatal("dialogue ouvert"); };
        depannage([&](TFormInfosSysteme *w) { QTest::mouseClick(controle<QPushButton>(w, bouton.constData()), Qt::LeftButton); });
        // The whole list is compared: the question must be the sole message, with no report after
        // it.
        QCOMPARE(m_messages->messages, QStringList{QStringLiteral("confirmation: ") + question});
        QCOMPARE(contenuFichier(page()), avantPage);
        QCOMPARE(contenuFichier(m_fonction->cheminSettingsIni()), avantReglages);
        QCOMPARE(m_terminaisons, 0);
    }

    void parametrageParDefaut()
    {
        // A value other than the default is stored first, so that finding 210 afterwards proves
        // that the key was written.
        m_fonction->ecritReglage(QStringLiteral("WindowPositions"), QStringLiteral("FormMainORVLeft"), QStringLiteral("3"));
        depannage([](TFormInfosSysteme *w) { QTest::mouseClick(controle<QPushButton>(w, "Bt_restoreDefaultParam"), Qt::LeftButton); });
        QCOMPARE(m_messages->messages.last(), QStringLiteral("information: Opération effectuée. Le programme va se terminer. Vous devrez le relancer"));
        // The program has to end once, so that it starts again with the restored settings.
        QCOMPARE(m_terminaisons, 1);
        const IniFile ini(m_fonction->cheminSettingsIni());
        QCOMPARE(ini.value(QStringLiteral("WindowPositions"), QStringLiteral("FormMainORVLeft")), QStringLiteral("210"));
        QCOMPARE(ini.value(QStringLiteral("WindowPositions"), QStringLiteral("FormMainORVWidth")), QStringLiteral("986"));
    }

    void pageVierge_data()
    {
        QTest::addColumn<bool>("connecte");
        QTest::addColumn<bool>("surLeSite");
        // The page is available on the site in this row, so the lack of a connection is the one
        // thing that can stop the download.
        QTest::newRow("hors ligne") << false << true;
        QTest::newRow("site injoignable") << true << false;
        QTest::newRow("téléchargée") << true << true;
    }
    void pageVierge()
    {
        QFETCH(bool, connecte);
        QFETCH(bool, surLeSite);
        const QString site = m_home->path() + QStringLiteral("/site/ORV/PageDeGarde.xml");
        // The home is shared by all the rows, so a page left by an earlier row would make the
        // unreachable site answer.
        QFile::remove(site);
        if (surLeSite)
            ecris(site, "<Page>vierge</Page>");
        const QByteArray avant = contenuFichier(page());
        TFormInfosSysteme::connecte = [connecte] { return connecte; };
        depannage([&](TFormInfosSysteme *w) {
            // The address is set on the open window and points to a local file, so no network is
            // used.
            w->adressePageVierge = QUrl::fromLocalFile(site);
            QTest::mouseClick(controle<QPushButton>(w, "Bt_RestoreEntete"), Qt::LeftButton);
        });
        // The connection hook is static: it is set back to connected for the tests that follow.
        TFormInfosSysteme::connecte = [] { return true; };
        const bool recue = connecte && surLeSite;
        QCOMPARE(contenuFichier(page()), recue ? QByteArray("<Page>vierge</Page>") : avant);
        // The company form is opened only after a page has been received, since a blank page has
        // to be filled in; a failure gives a beep and an error message.
        QCOMPARE(m_configurations, recue ? 1 : 0);
        QCOMPARE(m_messages->bips, recue ? 0 : 1);
        QVERIFY2(m_messages->messages.last().startsWith(
                     recue ? QStringLiteral("information: Restauration du fichier terminé. Vous allez maintenant saisir vos informations d'entreprise")
                           : QStringLiteral("erreur: ") + TFormInfosSysteme::messageHorsLigne()),
                 qPrintable(m_messages->messages.last()));
        // Puts the page back for the following tests, whichever way this row ended.
        ecris(page(), avant);
    }

    void pageDepuisSauvegarde_data()
    {
        QTest::addColumn<bool>("choisie");
        QTest::newRow("sauvegarde choisie") << true;
        QTest::newRow("dialogue annulé") << false;
    }
    void pageDepuisSauvegarde()
    {
        QFETCH(bool, choisie);
        const QByteArray originale = contenuFichier(page());
        QVERIFY(!originale.isEmpty());
        // The backup is taken while the page is still intact, and the page is damaged afterwards;
        // getting the original bytes back proves that they came from the archive.
        sauvegarde(QStringLiteral("Entete"));
        ecris(page(), "<Page>abîmée</Page>");
        m_fonction->ecritReglage(QStringLiteral("Backup"), QStringLiteral("Path"), cle());
        QString depart;
        // The hook records the folder the dialog would start in, expected to be the stored backup
        // path, and an empty string plays the cancelled dialog.
        TFormInfosSysteme::choisisSauvegarde = [&](QWidget *, const QString &d) {
            depart = d;
            return choisie ? cle() + QStringLiteral("/Entete.KMR") : QString();
        };
        depannage([](TFormInfosSysteme *w) { QTest::mouseClick(controle<QPushButton>(w, "BT_EnteteDepuisSauvegarde"), Qt::LeftButton); });
        QCOMPARE(depart, cle());
        QCOMPARE(contenuFichier(page()), choisie ? originale : QByteArray("<Page>abîmée</Page>"));
        // When the dialog is cancelled nothing more is said: the last message is still the
        // confirmation question.
        QCOMPARE(m_messages->messages.last(), choisie ? QStringLiteral("information: Opération effectuée.")
                                                      : QStringLiteral("confirmation: Confirmez la restauration d'une page d'entête depuis une de vos sauvegardes ?"));
        ecris(page(), originale);
    }

    void reindexation_data()
    {
        QTest::addColumn<QByteArray>("bouton");
        QTest::addColumn<bool>("termine");
        QTest::newRow("Reindexer") << QByteArray("BT_Valider") << true;
        QTest::newRow("Sortir") << QByteArray("BtAnnuler") << false;
    }
    void reindexation()
    {
        QFETCH(QByteArray, bouton);
        QFETCH(bool, termine);
        // The index is deleted first, so its presence at the end can come only from the
        // reindexing.
        QFile::remove(m_fonction->CheminDossiers + QStringLiteral("Grille.dtx"));
        bool vue = false;
        depannage([&](TFormInfosSysteme *w) {
            // The reindexing window is modal above the assistant, so a second timer is armed
            // inside the first step, before the click that opens it.
            QTimer::singleShot(0, [&] {
                auto *r = qobject_cast<TFormReindexer *>(QApplication::activeModalWidget());
                if (!r)
                    return;
                vue = true;
                // Removes the pause, so that the test does not wait.
                r->pauseMs = 0;
                QTest::mouseClick(controle<QPushButton>(r, bouton.constData()), Qt::LeftButton);
            });
            QTest::mouseClick(controle<QPushButton>(w, "Bt_Reindexer"), Qt::LeftButton);
        });
        QVERIFY(vue);
        // Leaving with "Sortir" gives neither the message nor an index file.
        QCOMPARE(m_messages->messages.contains(QStringLiteral("information: Reindexation terminée.")), termine);
        // The example dossiers of the installation are in the rebuilt index.
        QCOMPARE(QFileInfo::exists(m_fonction->CheminDossiers + QStringLiteral("Grille.dtx")), termine);
    }

    void restauration_data()
    {
        QTest::addColumn<int>("choix");
        QTest::addColumn<bool>("restauree");
        QTest::newRow("Restaurer") << 0 << true;
        QTest::newRow("Annuler") << 1 << false;
    }
    void restauration()
    {
        // Back up, delete a dossier, restore: the dossier is back, the former data set aside.
        QFETCH(int, choix);
        QFETCH(bool, restauree);
        // The test needs a dossier that is already there; those of the installation have ### in
        // their names.
        const QStringList dossiers = QDir(m_fonction->CheminDossiers).entryList({QStringLiteral("*###*.xml")}, QDir::Files);
        QVERIFY(!dossiers.isEmpty());
        const QString perdu = m_fonction->CheminDossiers + dossiers.first();
        const QByteArray contenu = contenuFichier(perdu);
        sauvegarde(QStringLiteral("Complete"));
        QVERIFY(QFile::remove(perdu));
        TFormInfosSysteme::choisisSauvegarde = [this](QWidget *, const QString &) { return cle() + QStringLiteral("/Complete.KMR"); };
        // Picks the button of the task dialog by position: 0 restores, 1 cancels.
        m_messages->choixTache = choix;
        // A setting changed in this session, not yet written: the end after a restore keeps it.
        m_fonction->reglages.Tva = 20;
        QVERIFY(m_fonction->sauveReglages());
        // 20 is on disk and 7 in memory only. If the restore goes through, the program writes its
        // settings as it ends and 7 is read back; if it is cancelled, the file still says 20.
        m_fonction->reglages.Tva = 7;
        depannage([](TFormInfosSysteme *w) { QTest::mouseClick(controle<QPushButton>(w, "Bt_RestaurerSauvegarde"), Qt::LeftButton); });
        Reglages relus;
        relus.charge(IniFile(m_fonction->cheminSettingsIni()), 0);
        QCOMPARE(relus.Tva == 7, restauree);
        // Puts the setting in memory back to 20 for the tests that follow.
        m_fonction->reglages.Tva = 20;
        // Checked for both rows: the deleted dossier is listed in the details before the user
        // decides, so cancelling shows it too.
        QVERIFY(m_messages->derniereTache.details.contains(QStringLiteral("Dossiers/") + dossiers.first()));
        // After a cancel the file is still missing, and the content expected is empty.
        QCOMPARE(contenuFichier(perdu), restauree ? contenu : QByteArray());
        QCOMPARE(m_terminaisons, restauree ? 1 : 0);
        // The former data folder is kept under a new name beside the current one, and only when a
        // restore took place.
        const QStringList misDeCote = QDir(m_fonction->CheminRacine).entryList({QStringLiteral("Ordival-avant-restauration-*")}, QDir::Dirs);
        QCOMPARE(misDeCote.size(), restauree ? 1 : 0);
        if (restauree) {
            QVERIFY(m_messages->messages.last().startsWith(QStringLiteral("information: Sauvegarde restaurée : ")));
            // Removes the folder set aside, so that the next count starts from zero.
            QDir(m_fonction->CheminRacine + misDeCote.first()).removeRecursively();
        } else {
            // Nothing was restored in this row, so the dossier deleted above is written back by
            // hand.
            ecris(perdu, contenu);
        }
    }

    void restaurationDuRuban()
    {
        // The ribbon's "Restaurer" runs the same restore: here the choice of archive is cancelled.
        bool choix = false;
        TFormInfosSysteme::choisisSauvegarde = [&](QWidget *, const QString &) {
            choix = true;
            return QString();
        };
        clic("btnRestaure");
        QVERIFY(choix);
        // Cancelling the choice of archive is silent: neither a question nor a report.
        QCOMPARE(m_messages->messages, QStringList());
    }

    void restaurationRefusee()
    {
        // An archive with an entry that would leave the data folder restores nothing at all.
        const QString archive = m_home->path() + QStringLiteral("/piegee.KMR");
        // The harmless entry comes first on purpose: an extraction that checked names one by one
        // as it went would already have written Nouveau.xml before meeting the bad one.
        archiveForgee(archive, {{"Dossiers/Nouveau.xml", "<Dossier/>"}, {"../../evade.txt", "x"}});
        TFormInfosSysteme::choisisSauvegarde = [&](QWidget *, const QString &) { return archive; };
        depannage([](TFormInfosSysteme *w) { QTest::mouseClick(controle<QPushButton>(w, "Bt_RestaurerSauvegarde"), Qt::LeftButton); });
        // The message has to name the entry at fault, and the program must not end, since no data
        // changed.
        QVERIFY2(m_messages->messages.last().contains(QStringLiteral("../../evade.txt")), qPrintable(m_messages->messages.last()));
        QCOMPARE(m_terminaisons, 0);
        QVERIFY(!QFileInfo::exists(m_fonction->CheminDossiers + QStringLiteral("Nouveau.xml")));
        QVERIFY(!QFileInfo::exists(m_fonction->CheminRacine + QStringLiteral("../evade.txt")));
    }

    void maintenanceSansDossier()
    {
        const QString copie = copieSecurite();
        const QString abimee = m_home->path() + QStringLiteral("/abimee.zzz");
        // A copy that cannot be read: the screen must report an error and leave the recovery
        // button disabled.
        ecris(abimee, "OrdivalTable\t1\nR\tx\n");
        maintenance([&](TFormMaintenance *w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Ecran de maintenance"));
            auto *recuperer = controle<QPushButton>(w, "BitBtn2");
            QVERIFY(!recuperer->isEnabled());
            TFormMaintenance::choisisCopie = [&](QWidget *, const QString &) { return abimee; };
            QTest::mouseClick(controle<QPushButton>(w, "BitBtn1"), Qt::LeftButton);
            QVERIFY(m_messages->messages.last().startsWith(QStringLiteral("erreur: ")));
            QVERIFY(!recuperer->isEnabled());
            QString depart;
            // The second choice is a readable copy. The hook also notes the starting folder, which
            // must be the one where the safety copies are kept.
            TFormMaintenance::choisisCopie = [&](QWidget *, const QString &d) {
                depart = d;
                return copie;
            };
            QTest::mouseClick(controle<QPushButton>(w, "BitBtn1"), Qt::LeftButton);
            QCOMPARE(depart, m_fonction->CheminBackup);
            QCOMPARE(controle<QTableView>(w, "GridBackup")->model()->rowCount(), 2);
            capture(w, QStringLiteral("depannage-maintenance"));
            // The button is enabled once a copy is loaded, even with no dossier open; it is the
            // click that explains why nothing can be recovered.
            QTest::mouseClick(recuperer, Qt::LeftButton);
            QCOMPARE(m_messages->messages.last(), QStringLiteral("information: Pas de dossier ouvert pour recevoir la récupération ! "));
            // The mode is switched on and then off, each time read back from the file through a
            // new IniFile, so the test ends with VersPDF at 0.
            for (const auto &[bouton, valeur] : {std::pair{"btnVersPDF", "1"}, std::pair{"btnHorsPDF", "0"}}) {
                QTest::mouseClick(controle<QPushButton>(w, bouton), Qt::LeftButton);
                QCOMPARE(m_messages->messages.last(), QStringLiteral("information: Mode PDF basculé"));
                QCOMPARE(IniFile(m_fonction->cheminSettingsIni()).value(QStringLiteral("GeneralSettingsORV"), QStringLiteral("VersPDF")),
                         QString::fromLatin1(valeur));
            }
        });
    }

    // Last: it leaves a dossier open.
    void maintenanceRecupereDansLeDocument()
    {
        // Creates a dossier through the ribbon, with the document type answered by the hook set in
        // initTestCase.
        clic("BT_Dossier_Nouveau");
        QVERIFY(m_fenetre->session().ouvert());
        // The troubleshooting assistant waits for the dossier to be closed.
        m_fenetre->findChild<QAction *>(QStringLiteral("ActionDepannages"))->trigger();
        QCOMPARE(m_messages->messages.last(),
                 QStringLiteral("information: Commencez par fermer le dossier courant pour éxecuter une opération de dépannage"));
        clic("btnRestaure");
        QCOMPARE(m_messages->messages.last(), QStringLiteral("information: Commencez par fermer le dossier courant pour éxecuter une restauration"));
        // A reference to the live grid of the window, so the checks made below, during and after
        // the maintenance screen, see its current state.
        GrilleDocument &grille = m_fenetre->document().GridDoc();
        grille.saisit(0, GrilleDocument::ColLibelle, QStringLiteral("Ligne tapée avant"));
        const QString copie = copieSecurite();
        TFormMaintenance::choisisCopie = [&](QWidget *, const QString &) { return copie; };
        maintenance([&](TFormMaintenance *w) {
            QTest::mouseClick(controle<QPushButton>(w, "BitBtn1"), Qt::LeftButton);
            // The same button is tried twice on one loaded copy: answered No, the typed line
            // stays; answered Yes, the copy takes its place.
            m_messages->reponse = false;
            QTest::mouseClick(controle<QPushButton>(w, "BitBtn2"), Qt::LeftButton);
            QCOMPARE(grille.ligne(0).libelle, QStringLiteral("Ligne tapée avant"));
            m_messages->reponse = true;
            QTest::mouseClick(controle<QPushButton>(w, "BitBtn2"), Qt::LeftButton);
            QCOMPARE(m_messages->messages.last(), QStringLiteral("information: Récupération effectuée"));
        });
        // Two rows, not three: the typed line was replaced by the copy and not kept above it.
        QCOMPARE(grille.rowCount(), 2);
        QCOMPARE(grille.ligne(0).libelle, QStringLiteral("Pose de parquet chêne"));
        // The text "18,5" of the copy has become the number 18.5, so the decimal comma was
        // understood.
        QCOMPARE(grille.ligne(1).quantite, std::optional<double>(18.5));
        // 1 092 + 148 = 1 240, the sum of the two recovered lines.
        QCOMPARE(grille.sommeHT(), 1240.0);
    }
};

// The tests drive real widgets, so a full QApplication is created.
QTEST_MAIN(TestFenetresDepannage)
#include "tst_fenetres_depannage.moc"
