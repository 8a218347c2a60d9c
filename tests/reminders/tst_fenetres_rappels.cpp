// The post-it windows and the trace window, driven as a user would with a clock the test
// sets: reminders added, edited and deleted; due ones shown last-first, snoozed, deleted;
// trace lines sorted, searched, deleted several at once and exported.
#include "browse/FenetresTest.h"
#include "core/HorlogeTest.h"
#include "reminders/RappelsTest.h"

#include "browse/ui/UExport.h"
#include "core/AtomicFile.h"
#include "core/ui/BarreRecherche.h"
#include "reminders/ClassAlerte.h"
#include "reminders/ClassCourrier.h"
#include "reminders/VerificationAlertes.h"
#include "reminders/ui/UAfficheAlerte.h"
#include "reminders/ui/UAlerte.h"
#include "reminders/ui/UCourrier.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimeEdit>

namespace {
// Takes day, month, year, the order used in the windows' texts, and swaps them for QDate: le(12,
// 3, 2025, 8, 0) is 12 March 2025 at 08:00. Without a time it gives midnight.
QDateTime le(int jour, int mois, int annee, int h = 0, int m = 0, int s = 0)
{
    return QDateTime(QDate(annee, mois, jour), QTime(h, m, s));
}

// Reads one column through the view's own model, so the rows come in the order shown, after any
// sort. Hidden columns can be read too, and a view without rows gives an empty list.
QStringList colonneVue(const QTableView *vue, int colonne)
{
    QStringList c;
    for (int l = 0; l < vue->model()->rowCount(); ++l)
        c << vue->model()->index(l, colonne).data().toString();
    return c;
}

} // namespace

// Each test writes its data under the folder of its own EnvFenetres, drives a window over it, then
// reads the file back through a second object. The messages and beeps are counted by that
// environment, which is why the tests can compare them with absolute numbers.
class TestFenetresRappels : public QObject
{
    Q_OBJECT

    std::unique_ptr<EnvFenetres> m_env;

    // The file names are appended to this path as they are; no separator is added here.
    QString datas() const { return m_env->fonction().CheminDatas; }
    QString postit() const { return datas() + TALERTE::nomFichier(); }
    QString traces() const { return datas() + TCourrier::nomFichier(); }

    // Clicks the first cell of a row and checks that the window took it as its current row. A
    // failing QCOMPARE returns from this helper only: the calling test goes on, already marked as
    // failed.
    static void clicLigne(TFormTabRef &f, int ligne)
    {
        clicCellule(f.liste(), ligne, 0);
        QCOMPARE(f.ligneCourante(), ligne);
    }

    // A member because tracesChargees() returns a reference to it, which the window under test
    // goes on using. QtTest runs all the tests on one object, so it outlives each test and is
    // pointed at the new file and loaded again every time.
    TCourrier m_traces;

    // Five trace lines written to "Traces.dtx", out of date order, and loaded as the main
    // window does before it opens the trace window.
    TCourrier &tracesChargees()
    {
        // A separate object writes the lines, so what m_traces holds afterwards has really been
        // through the file.
        TCourrier t;
        t.setFichier(traces());
        // The lines get codes 1 to 5 in this order, which the tests on deleting and adding rely
        // on. Sorting the dates as text would put 02/01/2025 first, while by moment 20/11/2024
        // comes first, so the two kinds of sort can be told apart.
        const QList<std::pair<QDateTime, QString>> lignes = {
            {le(2, 1, 2025, 9, 15), QStringLiteral("Génération d'un PDF - Facture N°: FA0012 - M.  DUPONT")},
            {le(10, 12, 2024, 17, 40), QStringLiteral("Impression en 2 exemplaire(s) - Devis N°: DE0040 - Mme  MARTIN")},
            {le(15, 1, 2025, 8, 5), QStringLiteral("Génération d'un PDF - Devis N°: DE0041 -   COMMUNE DE SAINT-ROMAIN")},
            {le(3, 2, 2025, 11, 0), QStringLiteral("Impression en 1 exemplaire(s) - Facture N°: FA0013 - M.  DUPONT")},
            {le(20, 11, 2024, 14, 30), QStringLiteral("Génération d'un PDF - Situation N°: SI0002 - SCI  LES TILLEULS")},
        };
        // The record is filled in "courant", then ajoute() adds it to the list; nothing is on disk
        // before sauve().
        for (const auto &[quand, motif] : lignes) {
            t.courant.dateHeure = quand;
            t.courant.motif = motif;
            t.ajoute();
        }
        t.sauve();
        m_traces.setFichier(traces());
        m_traces.charge();
        return m_traces;
    }

private slots:
    void init()
    {
        // Runs before every test and every data row, so messages, beeps and files start afresh.
        // The data folder must exist before a test writes its first file there.
        m_env = std::make_unique<EnvFenetres>(false);
        QVERIFY(QDir().mkpath(datas()));
    }
    // Destroys the environment here and not at the next init(): there, make_unique would build the
    // new one while the old one was still alive.
    void cleanup() { m_env.reset(); }

    // The management window: its texts and controls, a reminder added with every choice,
    // edited, deleted; the file follows every confirmed change.
    void gestionDesPostIt()
    {
        // The clock has to be set before the window is built, since the window fills its date and
        // time inputs from it. The 12 seconds are there to be dropped: the time input must hold
        // exactly 08:47.
        HorlogeTest horloge(le(10, 3, 2025, 8, 47, 12));
        TALERTE alertes;
        alertes.setFichier(postit());
        TFormAlerte f(alertes);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(f.windowTitle(), QStringLiteral("Gestion des  Post  IT"));
        QCOMPARE(f.liste()->objectName(), QStringLiteral("ListViewReglage"));
        QCOMPARE(colonneVue(f.liste(), 0), QStringList());
        QStringList titres;
        for (int c = 0; c < f.modele()->columnCount(); ++c)
            titres << f.modele()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titres, (QStringList{"Motif", "Date/ Heure", "Prévenir", "Rappel", "CodeBail", "CodeUnique", "Bip"}));
        // The first four columns are for the user; from ColCodeBail on, the columns carry data of
        // the record and stay hidden, though the model still gives their values.
        for (int c = 0; c < 7; ++c)
            QCOMPARE(f.liste()->isColumnHidden(c), c >= TFormAlerte::ColCodeBail);
        QCOMPARE(f.prevenir()->currentText(), QStringLiteral("A l'heure pile"));
        QCOMPARE(f.prevenir()->count(), 7);
        QCOMPARE(f.rappel()->currentText(), QStringLiteral("Toutes 15 minutes"));
        QCOMPARE(f.rappel()->count(), 5);
        QCOMPARE(f.date()->date(), QDate(2025, 3, 10));
        QCOMPARE(f.heure()->time(), QTime(8, 47));
        QCOMPARE(f.date()->displayFormat(), QStringLiteral("dd/MM/yyyy"));
        QCOMPARE(f.heure()->displayFormat(), QStringLiteral("HH:mm"));
        QVERIFY(f.boutonMonter()->isHidden() && f.boutonDescendre()->isHidden());
        // Every button, line edit and combo box the user can see needs an accessible name. The
        // exception is the line edit that Qt creates inside a date or time input, whose parent is
        // a QAbstractSpinBox.
        for (QWidget *w : f.findChildren<QWidget *>())
            if (w->isVisibleTo(&f) && (qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)))
                QVERIFY2(!w->accessibleName().isEmpty() || w->parentWidget()->inherits("QAbstractSpinBox"), qPrintable(w->objectName()));

        // "Ajouter": the motif takes the focus, date and time are now.
        QApplication::setActiveWindow(&f);
        // The clock moves on after the window opened at 08:47. Finding 09:05 in the input shows
        // that "Ajouter" reads the clock again and does not keep the values from the opening.
        horloge.instant = le(10, 3, 2025, 9, 5);
        QTest::mouseClick(f.boutonAjouter(), Qt::LeftButton);
        // The mode is 'A' while a line is being added, 'S' while a deletion waits for its
        // confirmation, and '_' when nothing is pending.
        QCOMPARE(f.mode(), QLatin1Char('A'));
        QVERIFY(f.motif()->hasFocus());
        QCOMPARE(f.heure()->time(), QTime(9, 5));
        QTest::keyClicks(f.motif(), QStringLiteral("Rappeler M. Dupont pour le carrelage"));
        f.date()->setDate(QDate(2025, 3, 12));
        f.heure()->setTime(QTime(9, 0));
        f.prevenir()->setCurrentText(QStringLiteral("La veille"));
        f.rappel()->setCurrentText(QStringLiteral("1 fois par jour"));
        f.alarme()->setChecked(true);
        QTest::mouseClick(f.boutonValider(), Qt::LeftButton);
        QCOMPARE(f.mode(), QLatin1Char('_'));
        QCOMPARE(f.modele()->rowCount(), 1);
        QStringList ligne;
        for (int c = 0; c < 7; ++c)
            ligne << f.modele()->index(0, c).data().toString();
        // The last three values are the hidden columns: CodeBail 0, CodeUnique 1 for the first
        // reminder, and Bip 1 because the sound was checked.
        QCOMPARE(ligne, (QStringList{"Rappeler M. Dupont pour le carrelage", "12/03/2025 09:00:00", "La veille", "1 fois par jour", "0", "1", "1"}));
        // A second list reads the file, so the checks bear on what "Valider" saved and not on what
        // the window holds in memory.
        TALERTE relue;
        relue.setFichier(postit());
        QVERIFY(relue.charge());
        QCOMPARE(relue.nombre(), 1);
        // "La veille" counts in days: for 12/03 at 09:00 the next reminder is 11/03 at midnight,
        // not 11/03 at 09:00.
        QCOMPARE(relue.alertes().at(0).prochainRappel, le(11, 3, 2025));
        QVERIFY(relue.alertes().at(0).bip);

        // A click shows the line; "Editer" then "Valider" recomputes the next reminder.
        clicLigne(f, 0);
        QCOMPARE(f.motif()->text(), QStringLiteral("Rappeler M. Dupont pour le carrelage"));
        QCOMPARE(f.date()->date(), QDate(2025, 3, 12));
        QCOMPARE(f.heure()->time(), QTime(9, 0));
        QCOMPARE(f.prevenir()->currentText(), QStringLiteral("La veille"));
        QCOMPARE(f.rappel()->currentText(), QStringLiteral("1 fois par jour"));
        QVERIFY(f.alarme()->isChecked());
        QTest::mouseClick(f.boutonEditer(), Qt::LeftButton);
        QVERIFY(f.motif()->hasFocus());
        // One hour before 12/03 09:00 gives 12/03 08:00, replacing the midnight of the day before
        // that was saved with "La veille". The choice itself is saved as the number 3.
        f.prevenir()->setCurrentText(QStringLiteral("1 heure à l'avance"));
        f.alarme()->setChecked(false);
        QTest::keyClick(f.motif(), Qt::Key_Return);  // Enter in a field validates
        QCOMPARE(f.mode(), QLatin1Char('_'));
        QVERIFY(relue.charge());
        QCOMPARE(relue.alertes().at(0).prochainRappel, le(12, 3, 2025, 8, 0));
        QCOMPARE(relue.alertes().at(0).prevenir, 3);
        QVERIFY(!relue.alertes().at(0).bip);

        // "Annuler" changes nothing; "Supprimer" then "Valider" empties the file.
        QTest::mouseClick(f.boutonAjouter(), Qt::LeftButton);
        QTest::keyClicks(f.motif(), QStringLiteral("abandon"));
        QTest::mouseClick(f.boutonAnnuler(), Qt::LeftButton);
        QCOMPARE(f.modele()->rowCount(), 1);
        // The row is clicked again after "Annuler" so that "Supprimer" has a current line to work
        // on.
        clicLigne(f, 0);
        QTest::mouseClick(f.boutonSupprimer(), Qt::LeftButton);
        QCOMPARE(f.mode(), QLatin1Char('S'));
        // The fields are locked while the deletion waits: the user sees the line about to go but
        // cannot change it.
        QVERIFY(!f.motif()->isEnabled());
        QTest::mouseClick(f.boutonValider(), Qt::LeftButton);
        QCOMPARE(f.modele()->rowCount(), 0);
        // QFileInfo::size() gives 0 for an empty file and also for one that does not exist, so
        // either outcome is accepted.
        QCOMPARE(QFileInfo(postit()).size(), 0);
        QTest::mouseClick(f.boutonFermer(), Qt::LeftButton);
        QVERIFY(!f.isVisible());
    }

    // The motif input refuses a 121st character.
    void motifLimiteA120()
    {
        TALERTE alertes;
        alertes.setFichier(postit());
        TFormAlerte f(alertes);
        f.show();
        f.ajouter();
        // The keys are sent one by one because a typed character has to pass the input's limit: of
        // the 121, the last is dropped and 120 remain.
        QTest::keyClicks(f.motif(), QString(121, QLatin1Char('m')));
        QCOMPARE(f.motif()->text(), QString(120, QLatin1Char('m')));
        f.annuler();
    }

    // An edit or a delete whose reminder went away meanwhile (the due check deleted it):
    // a beep and the error, the list refreshed.
    void modificationIntrouvable_data()
    {
        // Each row gives the object name of the button that starts the operation and the error
        // expected once "Valider" finds the reminder gone.
        QTest::addColumn<QString>("bouton");
        QTest::addColumn<QString>("message");
        QTest::newRow("édition") << "BtnEditer" << "Erreur, modification annulée";
        QTest::newRow("suppression") << "BtnSupprimer" << "Erreur, suppression annulée";
    }
    void modificationIntrouvable()
    {
        QFETCH(QString, bouton);
        QFETCH(QString, message);
        TALERTE alertes;
        alertes.setFichier(postit());
        alertes.courant.motif = QStringLiteral("partie");
        alertes.ajoute();
        QVERIFY(alertes.sauve());
        TFormAlerte f(alertes);
        f.show();
        clicLigne(f, 0);
        QTest::mouseClick(f.findChild<QPushButton *>(bouton), Qt::LeftButton);
        // The window and the test share the same list. The first reminder added has code 1, and
        // supprime() removes the one whose code is in "courant", so the record disappears between
        // the click on the button and "Valider".
        alertes.courant.code = 1;
        QVERIFY(alertes.supprime());
        QTest::mouseClick(f.boutonValider(), Qt::LeftButton);
        // The whole list is compared, so exactly one message must have been shown; the "erreur: "
        // prefix gives its kind. The row count of 0 then shows that the window refreshed itself
        // after the failure.
        QCOMPARE(m_env->messagerie.messages, QStringList{QStringLiteral("erreur: ") + message});
        QCOMPARE(m_env->messagerie.bips, 1);
        QCOMPARE(f.modele()->rowCount(), 0);
    }

    // A "PostIt.dtx" that cannot be read: the error names it, the window shows the list as
    // read-only, and closing writes nothing over the file.
    void fichierIllisibleEnLectureSeule()
    {
        // Bytes that do not form valid records, kept in a variable so that the file can be
        // compared with them byte for byte after the window has closed.
        const QByteArray abime(170, 'x');
        QVERIFY(writeFileAtomically(postit(), abime));
        TALERTE alertes;
        alertes.setFichier(postit());
        TFormAlerte f(alertes);
        f.show();
        // The test does not call charge() itself: opening the window reads the file and reports
        // the failure, once.
        QCOMPARE(m_env->messagerie.messages.size(), 1);
        QVERIFY2(m_env->messagerie.messages.first().contains(QDir::toNativeSeparators(postit())), qPrintable(m_env->messagerie.messages.first()));
        QCOMPARE(f.windowTitle(), QStringLiteral("Gestion des  Post  IT (lecture seule)"));
        QVERIFY(!f.boutonAjouter()->isEnabled());
        // Calls the method directly, since the disabled button would swallow a click. The method
        // has to refuse by itself, and the mode stays '_'.
        f.ajouter();
        QCOMPARE(f.mode(), QLatin1Char('_'));
        f.close();
        QVERIFY(!f.isVisible());
        QByteArray relu;
        QVERIFY(readWholeFile(postit(), relu));
        QCOMPARE(relu, abime);
        // Still the one message from the opening: neither the refused addition nor the closing
        // adds another.
        QCOMPARE(m_env->messagerie.messages.size(), 1);
    }

    // The display window: motif and moment, its two buttons and their answers, Escape
    // answering neither; no close button, above every window.
    void fenetreDAffichage_data()
    {
        // The answers are 1 to delete, 4 to be reminded later and 0 for neither. Enter gives 4
        // because the "later" button is the default one, so a hasty Enter does not delete the
        // reminder.
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("reponse");
        QTest::newRow("Supprimer cette alerte") << "btnOk" << 1;
        QTest::newRow("Me le rappeler plus tard") << "btnRappel" << 4;
        QTest::newRow("Entrée") << "Return" << 4;
        QTest::newRow("Échap") << "Escape" << 0;
    }
    void fenetreDAffichage()
    {
        QFETCH(QString, action);
        QFETCH(int, reponse);
        TFormAfficheAlerte f;
        QVERIFY(!(f.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(f.windowFlags() & Qt::WindowStaysOnTopHint);
        // The '&' marking the keyboard shortcut is removed before comparing, so the shortcut
        // letter can change without breaking the test.
        QCOMPARE(f.boutonSupprimer()->text().remove(QLatin1Char('&')), QStringLiteral("Supprimer cette alerte"));
        QCOMPARE(f.boutonRappel()->text().remove(QLatin1Char('&')), QStringLiteral("Me le rappeler plus tard"));
        QVERIFY(f.boutonRappel()->isDefault());
        T_TABLE_ALERTE a;
        a.motif = QStringLiteral("Commander le carrelage de la salle de bain chez le fournisseur habituel avant la fin de la semaine");
        a.dateHeure = le(12, 3, 2025, 9, 0);
        // This has to be set up before presente(), which returns only once the window has its
        // answer: the checks and the click take place while that call is still running.
        const auto attente = quandOuvert<TFormAfficheAlerte>([&](TFormAfficheAlerte *d) {
            QCOMPARE(d->texte()->text(), a.motif);
            QVERIFY(d->texte()->wordWrap());
            QCOMPARE(d->dateHeure()->text(), QStringLiteral("Le : 12/03/2025 09:00:00"));
            if (action == QLatin1String("Return"))
                QTest::keyClick(d, Qt::Key_Return);
            else if (action == QLatin1String("Escape"))
                QTest::keyClick(d, Qt::Key_Escape);
            else
                QTest::mouseClick(d->findChild<QPushButton *>(action), Qt::LeftButton);
        });
        QCOMPARE(f.presente(a, nullptr), reponse);
        // "bip" was not set on this reminder, so showing it makes no sound.
        QCOMPARE(m_env->messagerie.bips, 0);
    }

    // Three reminders due at the same check, through the real display window: shown one at
    // a time, the last first; the first snoozed, the second deleted, the third left due;
    // three beeps for the one with sound; the management window open meanwhile shows the
    // list as it now is.
    void troisPostItDusEnMemeTemps()
    {
        // Five minutes after the 16:15 of the three reminders, so all are due. The gap also shows
        // from which moment a snooze is counted.
        HorlogeTest horloge(le(12, 3, 2025, 16, 20));
        TALERTE alertes;
        alertes.setFichier(postit());
        for (const char *motif : {"Appeler le plombier", "Relancer le devis DE0041", "Réunion de chantier"}) {
            // "courant" starts from a blank record each time, so nothing from the reminder just
            // added carries over to the next.
            alertes.courant = T_TABLE_ALERTE{};
            alertes.courant.motif = QString::fromUtf8(motif);
            alertes.courant.dateHeure = le(12, 3, 2025, 16, 15);
            alertes.courant.prochainRappel = le(12, 3, 2025, 16, 15);
            alertes.courant.rappel = 1;
            // Two reminders are already in the list when the third is added, so only "Réunion de
            // chantier" has sound. As the last one added, it is also the first one shown.
            alertes.courant.bip = alertes.nombre() == 2;
            alertes.ajoute();
        }
        QVERIFY(alertes.sauve());
        TFormAlerte gestion(alertes);
        gestion.show();
        QCOMPARE(gestion.modele()->rowCount(), 3);
        TFormAfficheAlerte affichage;
        VerificationAlertes verification(alertes);
        int fenetresOuvertes = 0;
        // Wraps the real window with a counter of how many are open at once. The counter goes up
        // before presente() and down only after the answer, so a check started in between would
        // show up as 2.
        verification.montre = [&](const T_TABLE_ALERTE &a) {
            ++fenetresOuvertes;
            const int r = affichage.presente(a, &gestion);
            --fenetresOuvertes;
            return r;
        };
        // The answers are used in the order the windows appear: later for "Réunion de chantier",
        // delete for "Relancer le devis DE0041", and 0 for "Appeler le plombier".
        Reponses reponses({VerificationAlertes::RappelerPlusTard, VerificationAlertes::Supprimer, 0});
        reponses.avantReponse = [&] {
            // A second check must return at once while the first one is waiting for an answer;
            // otherwise the same due reminders would be opened again on top of each other.
            verification.verifie();  // the timer fires while a reminder shows: nothing more opens
            QCOMPARE(fenetresOuvertes, 1);
        };
        verification.verifie();
        QCOMPARE(reponses.montres, (QStringList{"Réunion de chantier|Le : 12/03/2025 16:15:00", "Relancer le devis DE0041|Le : 12/03/2025 16:15:00",
                                                "Appeler le plombier|Le : 12/03/2025 16:15:00"}));
        // The three beeps need not all have sounded when verifie() returns, so the test waits for
        // the count to reach 3.
        QTRY_COMPARE(m_env->messagerie.bips, 3);

        TALERTE relue;
        relue.setFichier(postit());
        QVERIFY(relue.charge());
        QCOMPARE(relue.nombre(), 2);
        // The answer 0 leaves the reminder untouched: its next moment is still 16:15, so it
        // remains due.
        QCOMPARE(relue.alertes().at(0).prochainRappel, le(12, 3, 2025, 16, 15));
        QCOMPARE(relue.alertes().at(1).motif, QStringLiteral("Réunion de chantier"));
        // The snooze is counted from the clock and not from the moment missed: 16:20 plus 30
        // minutes is 16:50, where 16:15 would have given 16:45.
        QCOMPARE(relue.alertes().at(1).prochainRappel, le(12, 3, 2025, 16, 50));
        QApplication::setActiveWindow(&gestion);
        // The window was opened with three rows and refreshes itself; this waits until the deleted
        // reminder has left its list.
        QTRY_COMPARE(gestion.modele()->rowCount(), 2);
        capture(&gestion, QStringLiteral("postit-gestion"));
    }

    // The trace window: its columns, the list order, a header click sorting by the moment
    // itself, the find bar, and three rows deleted at once.
    void fenetreDesTraces()
    {
        TCourrier &t = tracesChargees();
        QCOMPARE(t.lignes().size(), 5);
        TFormCourrier f(t);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QApplication::setActiveWindow(&f);
        QCOMPARE(f.windowTitle(), QStringLiteral("Trace des documents produits"));
        QTableView *g = f.liste();
        QCOMPARE(g->objectName(), QStringLiteral("SG_Traces"));
        QCOMPARE(g->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Date/Heure"));
        QCOMPARE(g->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Motif/Opération"));
        QVERIFY(g->isColumnHidden(TFormCourrier::ColCode));
        QVERIFY(g->columnWidth(0) >= 129);
        QVERIFY(g->columnWidth(1) >= 542);
        // Before any click on a header the rows follow the file, codes 1 to 5, and not the dates.
        QCOMPARE(colonneVue(g, 0), (QStringList{"02/01/2025 09:15:00", "10/12/2024 17:40:00", "15/01/2025 08:05:00", "03/02/2025 11:00:00",
                                                "20/11/2024 14:30:00"}));
        QCOMPARE(f.motif()->maxLength(), 160);
        capture(&f, QStringLiteral("traces"));

        // The click goes to the header's viewport, the widget that receives the mouse in a Qt
        // scroll area. The 20 pixels keep it away from the edge of the section, where it could be
        // taken for a resize.
        QTest::mouseClick(g->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(g->horizontalHeader()->sectionViewportPosition(0) + 20, 5));
        // By moment, the two lines of 2024 come before those of 2025. Sorted as text, 02/01/2025
        // would have come first.
        QCOMPARE(colonneVue(g, 0), (QStringList{"20/11/2024 14:30:00", "10/12/2024 17:40:00", "02/01/2025 09:15:00", "15/01/2025 08:05:00",
                                                "03/02/2025 11:00:00"}));

        // The find bar: the row holding the text, then the next one, round again; a beep
        // when no row holds it.
        BarreRecherche *r = f.barreRecherche();
        // The search ignores case: "dupont" finds "DUPONT". After the sort the matching lines are
        // rows 2 (FA0012) and 4 (FA0013), so the search goes 2, 4, then round to 2, and back from
        // 2 to 4.
        QTest::keyClicks(r->champ(), QStringLiteral("dupont"));
        QTest::keyClick(r->champ(), Qt::Key_Return);
        QCOMPARE(f.ligneCourante(), 2);
        QCOMPARE(f.motif()->text(), QStringLiteral("Génération d'un PDF - Facture N°: FA0012 - M.  DUPONT"));
        QTest::keyClick(r->champ(), Qt::Key_Return);
        QCOMPARE(f.ligneCourante(), 4);
        QTest::mouseClick(r->boutonSuivant(), Qt::LeftButton);
        QCOMPARE(f.ligneCourante(), 2);
        QTest::mouseClick(r->boutonPrecedent(), Qt::LeftButton);
        QCOMPARE(f.ligneCourante(), 4);
        r->champ()->clear();
        QTest::keyClicks(r->champ(), QStringLiteral("FA9999"));
        QTest::keyClick(r->champ(), Qt::Key_Return);
        // When nothing is found, the current row stays where it was and one beep is heard.
        QCOMPARE(f.ligneCourante(), 4);
        QCOMPARE(m_env->messagerie.bips, 1);
        r->champ()->clear();

        // Three rows selected with Ctrl, one "Supprimer", one "Valider".
        f.selectionneLigne(0);
        // Select without Clear adds to the selection, as Ctrl does. After the sort, rows 0, 2 and
        // 3 are the lines with codes 5, 1 and 3, so codes 2 and 4 must remain.
        for (int l : {2, 3})
            g->selectionModel()->select(g->model()->index(l, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QTest::mouseClick(f.boutonSupprimer(), Qt::LeftButton);
        QCOMPARE(f.mode(), QLatin1Char('S'));
        QVERIFY(!g->isEnabled());
        // "MARTIN" is in row 1, which is not selected. If the search moved there, "Valider" would
        // delete a different set of lines from the one the user chose, so cherche() must refuse
        // while a deletion is pending.
        r->champ()->setText(QStringLiteral("MARTIN"));
        QVERIFY(!r->cherche(true));  // the selection to delete stays as it is
        QTest::mouseClick(f.boutonValider(), Qt::LeftButton);
        QCOMPARE(colonneVue(g, 0), (QStringList{"10/12/2024 17:40:00", "03/02/2025 11:00:00"}));
        QVERIFY(g->isEnabled());
        TCourrier relue;
        relue.setFichier(traces());
        QVERIFY(relue.charge());
        QCOMPARE(relue.lignes().size(), 2);
        // The remaining lines keep their codes 2 and 4: a deletion does not renumber them.
        QCOMPARE(relue.lignes().at(0).code, 2);
        QCOMPARE(relue.lignes().at(1).code, 4);
        QCOMPARE(m_env->messagerie.messages, QStringList());
        capture(&f, QStringLiteral("traces-apres-suppression"));
    }

    // Adding and editing a trace line by hand: the motif is required; the date and time
    // of the inputs are kept; the new line takes the next code.
    void saisieDUneTrace()
    {
        HorlogeTest horloge(le(4, 2, 2025, 10, 12, 40));
        TCourrier &t = tracesChargees();
        TFormCourrier f(t);
        f.show();
        QApplication::setActiveWindow(&f);
        QTest::mouseClick(f.boutonAjouter(), Qt::LeftButton);
        // The list is locked during the entry, so another row cannot be chosen while the inputs
        // hold an unsaved line.
        QVERIFY(!f.liste()->isEnabled());
        QCOMPARE(f.date()->date(), QDate(2025, 2, 4));
        QCOMPARE(f.heure()->time(), QTime(10, 12));
        // Spaces alone count as an empty motif. After the warning the window stays in mode 'A', so
        // the entry can be corrected and validated again.
        QTest::keyClicks(f.motif(), QStringLiteral("   "));
        QTest::mouseClick(f.boutonValider(), Qt::LeftButton);
        QCOMPARE(m_env->messagerie.messages, QStringList{QStringLiteral("avertissement: Veuillez saisir un motif")});
        QCOMPARE(f.mode(), QLatin1Char('A'));
        f.motif()->clear();
        QTest::keyClicks(f.motif(), QString(161, QLatin1Char('r')));
        QTest::mouseClick(f.boutonValider(), Qt::LeftButton);
        QCOMPARE(f.mode(), QLatin1Char('_'));
        // Loading the list again replaces its content with what is on disk, so the checks that
        // follow bear on the saved file.
        QVERIFY(t.charge());
        QCOMPARE(t.lignes().size(), 6);
        QCOMPARE(t.lignes().last().code, 6);
        QCOMPARE(t.lignes().last().motif, QString(160, QLatin1Char('r')));
        // The clock was at 10:12:40, but the time input holds no seconds, so the line is saved at
        // 10:12:00.
        QCOMPARE(t.lignes().last().dateHeure, le(4, 2, 2025, 10, 12));

        // The list has not been sorted here, so row 1 is the second line of the file: the print of
        // 10/12/2024 at 17:40. Only its time and motif are changed, and its date must stay.
        clicLigne(f, 1);
        QTest::mouseClick(f.boutonEditer(), Qt::LeftButton);
        f.motif()->setText(QStringLiteral("Impression corrigée"));
        f.heure()->setTime(QTime(18, 5));
        QTest::mouseClick(f.boutonValider(), Qt::LeftButton);
        QVERIFY(t.charge());
        QCOMPARE(t.lignes().at(1).motif, QStringLiteral("Impression corrigée"));
        QCOMPARE(t.lignes().at(1).dateHeure, le(10, 12, 2024, 18, 5));
    }

    // "Exporter" writes the rows as they are sorted to a spreadsheet through the export window.
    void exportDesTraces()
    {
        TCourrier &t = tracesChargees();
        QCOMPARE(t.lignes().size(), 5);
        TFormCourrier f(t);
        f.show();
        f.liste()->sortByColumn(TFormCourrier::ColDateHeure, Qt::DescendingOrder);
        const QString tempo = m_env->exports() + QStringLiteral("Tempo.xlsx");
        // The reaction is prepared before the click on "Exporter", because the export window has
        // to be answered while that click is still being handled.
        const auto attente = quandOuvert<TFormExport>([&](TFormExport *e) {
            QCOMPARE(e->chemin(), tempo);
            e->findChild<QCheckBox *>(QStringLiteral("CB_Choix"))->setChecked(false);
            e->findChild<QCheckBox *>(QStringLiteral("Cb_Show"))->setChecked(false);
            QTest::mouseClick(e->findChild<QPushButton *>(QStringLiteral("Bt_Executer")), Qt::LeftButton);
        });
        QTest::mouseClick(f.boutonExporter(), Qt::LeftButton);
        // One row of headings plus the five traces.
        QCOMPARE(lignesFeuille(tempo), 6);
        const QString texte = texteFeuille(tempo);
        QVERIFY(texte.contains(QStringLiteral("Motif/Opération")));
        // indexOf() gives -1 for a text not found. With "recent" at 0 or more, requiring "ancien"
        // to be greater also proves that the older date is there.
        const qsizetype recent = texte.indexOf(QStringLiteral("03/02/2025 11:00:00"));
        const qsizetype ancien = texte.indexOf(QStringLiteral("20/11/2024 14:30:00"));
        QVERIFY(recent >= 0 && ancien > recent);
        QVERIFY(texte.contains(QStringLiteral("SCI  LES TILLEULS")));
    }
};

// Creates the application and runs the private slots above as tests. The class with Q_OBJECT is
// defined in a .cpp, so its generated meta-object code has to be included after it, as the next
// lines do.
QTEST_MAIN(TestFenetresRappels)
#include "tst_fenetres_rappels.moc"
#include "core/moc_NavigateurTest.cpp"
