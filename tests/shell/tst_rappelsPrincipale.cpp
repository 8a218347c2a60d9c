// Post-it reminders and traces from the main window, as a new user meets them: three
// reminders typed in the "Post-It" window fall due together and show last-first (one
// snoozed, one deleted); documents written as PDF leave their trace lines, three of which
// are deleted at once in the "Traces" window.
#include "TestEnv.h"
#include "browse/FenetresTest.h"
#include "core/HorlogeTest.h"
#include "core/MessagerieTest.h"
#include "core/NavigateurTest.h"
#include "reminders/RappelsTest.h"

#include "core/UDmFonction.h"
#include "core/ui/Ruban.h"
#include "editing/DocumentEdite.h"
#include "reminders/ClassAlerte.h"
#include "reminders/ClassCourrier.h"
#include "reminders/ui/UAlerte.h"
#include "output/ui/UPreviewDocument.h"
#include "reminders/ui/UCourrier.h"
#include "shell/UMain.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTableView>
#include <QTimeEdit>

// Drives one main window through pointer clicks and direct calls, and checks the results in memory
// and on disk. The slots share the window, the fixed clock and the recorded messages and browser
// calls; Qt Test runs them in declaration order, so later slots see what earlier ones left.
// Windows opened by a ribbon command are handled by a lambda given to quandOuvert before the click
// that opens them.
class TestRappelsPrincipale : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<TDMFonction> m_fonction;
    std::unique_ptr<MessagerieTest> m_messages;
    std::unique_ptr<NavigateurTest> m_navigateur;
    std::unique_ptr<HorlogeTest> m_horloge;
    std::unique_ptr<TFormMainORV> m_fenetre;

    // Looks the button up by name and requires it to be enabled before clicking. A failed QVERIFY2
    // returns from this helper only, so the calling slot carries on after the failure is recorded.
    void clic(const char *commande)
    {
        BoutonRuban *b = m_fenetre->ruban()->bouton(QLatin1String(commande));
        QVERIFY2(b, commande);
        QVERIFY2(b->isEnabled(), commande);
        QTest::mouseClick(b, Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        // The home comes first and the window last, so the settings, message and browser doubles
        // and the clock are in place before the window is built.
        m_home = std::make_unique<TestHome>();
        TDMFonction::Options o;
        o.installation = true;
        o.cheminProgramme = QStringLiteral(ORDIVAL_PROGRAM_DIR);
        m_fonction = std::make_unique<TDMFonction>(o);
        m_fonction->reglages.Tva = 20;
        m_fonction->reglages.VersPDF = true;
        m_messages = std::make_unique<MessagerieTest>();
        m_navigateur = std::make_unique<NavigateurTest>();
        m_horloge = std::make_unique<HorlogeTest>(QDateTime(QDate(2025, 3, 12), QTime(16, 5)));
        m_fenetre = std::make_unique<TFormMainORV>();
        m_fenetre->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_fenetre.get()));
    }
    void cleanupTestCase()
    {
        // Released in reverse order of creation: the window goes while everything it was built on
        // still exists.
        m_fenetre.reset();
        m_horloge.reset();
        m_navigateur.reset();
        m_messages.reset();
        m_fonction.reset();
        m_home.reset();
    }

    // The due check runs every 30 seconds, from start-up to the end.
    void minuterie()
    {
        auto *t = m_fenetre->findChild<QTimer *>(QStringLiteral("TimerPostIt"));
        QVERIFY(t && t->isActive());
        QCOMPARE(t->interval(), 30000);
    }

    // Reminders are typed at 16:05 for 16:15, checked once too early, then again at 16:20, with
    // one answer supplied for each reminder in the order shown.
    void troisPostItDusEnsemble()
    {
        m_fenetre->ruban()->activePage(m_fenetre->ruban()->page(2));
        const auto saisie = quandOuvert<TFormAlerte>([](TFormAlerte *f) {
            for (const char *motif : {"Appeler le plombier", "Relancer le devis DE0041", "Réunion de chantier"}) {
                QTest::mouseClick(f->boutonAjouter(), Qt::LeftButton);
                f->motif()->insert(QString::fromUtf8(motif));  // QTest types ASCII only
                // Only the time is set; the date expected below, 12/03/2025, is the fixed clock's
                // day.
                f->heure()->setTime(QTime(16, 15));
                f->rappel()->setCurrentText(QStringLiteral("Toutes 30 minutes"));
                QTest::mouseClick(f->boutonValider(), Qt::LeftButton);
            }
            QCOMPARE(f->modele()->rowCount(), 3);
            capture(f, QStringLiteral("principale-postit-gestion"));
            QTest::mouseClick(f->boutonFermer(), Qt::LeftButton);
        });
        clic("btnPostIt");
        QCOMPARE(m_fenetre->alertes().nombre(), 3);

        // Not due yet at 16:05; at 16:20 all three, the last first.
        Reponses reponses({VerificationAlertes::RappelerPlusTard, VerificationAlertes::Supprimer, 0});
        m_fenetre->verifiePostIt();
        QVERIFY(reponses.montres.isEmpty());
        m_horloge->instant = QDateTime(QDate(2025, 3, 12), QTime(16, 20));
        m_fenetre->verifiePostIt();
        QCOMPARE(reponses.montres, (QStringList{"Réunion de chantier|Le : 12/03/2025 16:15:00", "Relancer le devis DE0041|Le : 12/03/2025 16:15:00",
                                                "Appeler le plombier|Le : 12/03/2025 16:15:00"}));
        // A separate TALERTE reads the file back, so these checks cover what was saved and not
        // just the window's own list.
        TALERTE relue;
        relue.setFichier(m_fonction->CheminDatas + TALERTE::nomFichier());
        QVERIFY(relue.charge());
        QCOMPARE(relue.nombre(), 2);
        // Deleting the middle reminder moves the snoozed one, typed last, from index 2 to 1. Its
        // 30 minutes count from the check at 16:20, giving 16:50; counted from the due time of
        // 16:15 they would give 16:45.
        QCOMPARE(relue.alertes().at(1).prochainRappel, QDateTime(QDate(2025, 3, 12), QTime(16, 50)));
        QVERIFY(m_messages->messages.filter(QStringLiteral("erreur")).isEmpty());
    }

    void tracesDesDocumentsProduits()
    {
        m_fenetre->ouvreDossier(QStringLiteral("MARTIN###12-03-2025 09-14-27.xml"), false);
        QVERIFY(m_fenetre->document().edition());
        const QString pdf = m_home->path() + QStringLiteral("/devis.pdf");
        // The path is captured by value because the callback stays set on the window after this
        // slot's locals are gone.
        m_fenetre->choisitFichierPdf = [pdf](const QString &) { return pdf; };
        clic("BT_envoyer1");  // straight to PDF, as "VersPDF" asks
        clic("BT_envoyer1");
        const auto apercu = quandOuvert<TFormPreviewDossier>([](TFormPreviewDossier *f) {
            QWidget *pdf = f->findChild<QWidget *>(QStringLiteral("Bt_PDF"));
            QVERIFY(pdf && pdf->isVisible());
            QTest::mouseClick(pdf, Qt::LeftButton);
        });
        clic("BT_envoyer2");
        // Two direct sends and one through the preview give three trace lines, but only two
        // browser openings are expected.
        QCOMPARE(m_navigateur->ouvertes.size(), 2);
        clic("BT_Dossier_Fermer");

        m_fenetre->ruban()->activePage(m_fenetre->ruban()->page(2));
        const auto fenetre = quandOuvert<TFormCourrier>([](TFormCourrier *f) {
            QTableView *g = f->liste();
            QCOMPARE(g->model()->rowCount(), 3);
            for (int l = 0; l < 3; ++l)
                QVERIFY2(g->model()->index(l, 1).data().toString().startsWith(QStringLiteral("Génération d'un PDF - Devis N°: ")),
                         qPrintable(g->model()->index(l, 1).data().toString()));
            capture(f, QStringLiteral("principale-traces"));
            g->selectAll();
            QTest::mouseClick(f->boutonSupprimer(), Qt::LeftButton);
            QTest::mouseClick(f->boutonValider(), Qt::LeftButton);
            QCOMPARE(g->model()->rowCount(), 0);
            QTest::mouseClick(f->boutonFermer(), Qt::LeftButton);
        });
        clic("Bt_traces");
        // Read after the window has closed. QFileInfo also gives size 0 for a file that does not
        // exist, so an absent file passes as well as an empty one.
        QCOMPARE(QFileInfo(m_fonction->CheminDatas + TCourrier::nomFichier()).size(), 0);
        // The messages accumulate from start-up, so this also covers the reminder slot.
        QVERIFY2(m_messages->messages.filter(QStringLiteral("erreur")).isEmpty(), qPrintable(m_messages->messages.join(QLatin1Char('\n'))));
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestRappelsPrincipale)
#include "tst_rappelsPrincipale.moc"
#include "core/moc_NavigateurTest.cpp"
