// The start of the desktop program: splash window, main window, one instance per user.
#include "TestEnv.h"
#include "core/NavigateurTest.h"

#include "core/SiteWeb.h"
#include "core/UDmFonction.h"
#include "shell/Demarrage.h"
#include "shell/UMain.h"
#include "shell/USplash.h"

#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

// The first three slots run a Demarrage with pauses of different lengths and follow its splash
// window through a QPointer, which turns null on deletion, and a spy that counts the destroyed
// signal. The others exercise the splash alone, the main window alone, and the real program in
// separate processes. Each slot gets its own TestHome from init, so it must exist before any
// TDMFonction is built. Deletion of the splash is deferred, so the checks let the event loop run
// before counting.
class TestLancement : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_home = std::make_unique<TestHome>(); }
    void cleanup() { m_home.reset(); }

    void splashPuisFenetrePrincipale()
    {
        // Declared before the Demarrage that receives it, so it is destroyed after it.
        TDMFonction f;
        Demarrage d(f, 300);
        QPointer<TFormSplash> splash = d.splash();
        QVERIFY(splash && splash->isVisible());
        QCOMPARE(splash->size(), QSize(600, 400));
        QCOMPARE(splash->findChild<QLabel *>(QStringLiteral("LabelVersion"))->text(), QStringLiteral("Version 3.9"));
        QVERIFY(!d.fenetrePrincipale()->isVisible());
        // Both spies are attached before the event loop runs again, so neither signal can be
        // missed.
        QSignalSpy detruit(splash, &QObject::destroyed);
        QSignalSpy pret(&d, &Demarrage::pret);

        QVERIFY(pret.wait(5000));
        // The splash may outlive the pret signal by a few events, hence a check that is retried.
        QTRY_VERIFY(splash.isNull());
        QCOMPARE(detruit.size(), 1);
        QVERIFY(d.fenetrePrincipale()->isVisible());
        QCOMPARE(d.fenetrePrincipale()->windowTitle(), QStringLiteral("Ordival"));
    }

    // The user closes the splash window before the pause ends: it goes once, and the end of
    // the pause finds it gone.
    void splashFermeParUnClic()
    {
        TDMFonction f;
        Demarrage d(f, 400);
        QPointer<TFormSplash> splash = d.splash();
        QSignalSpy detruit(splash, &QObject::destroyed);
        QSignalSpy pret(&d, &Demarrage::pret);
        // The point lies on the window itself: a click on one of the link labels would open an
        // address and leave the splash open.
        QTest::mouseClick(splash, Qt::LeftButton, {}, QPoint(300, 120));
        QTRY_VERIFY(splash.isNull());
        // Closing the splash does not cut the pause short; the main window still waits for its
        // end.
        QVERIFY(!d.fenetrePrincipale()->isVisible());
        QVERIFY(pret.wait(5000));
        // Runs any deletion still queued, so that a second one would show up in the count below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(detruit.size(), 1);
        QVERIFY(d.fenetrePrincipale()->isVisible());
    }

    // The click lands while the pause ends: both ask for the deletion, it happens once.
    void splashFermeAuDernierMoment()
    {
        TDMFonction f;
        // With no pause, its end is due as soon as the event loop turns. close() is called before
        // that, so both requests are pending together.
        Demarrage d(f, 0);
        QPointer<TFormSplash> splash = d.splash();
        QSignalSpy detruit(splash, &QObject::destroyed);
        splash->close();
        QSignalSpy pret(&d, &Demarrage::pret);
        QVERIFY(pret.wait(5000));
        QTRY_VERIFY(splash.isNull());
        QCOMPARE(detruit.size(), 1);
    }

    void liensDuSplash()
    {
        NavigateurTest navigateur;
        // On the heap because the splash deletes itself when closed; a local object would be
        // destroyed twice.
        auto *splash = new TFormSplash(QStringLiteral("3.9"));
        QPointer<TFormSplash> garde = splash;
        splash->show();
        QVERIFY(QTest::qWaitForWindowExposed(splash));
        auto *mail = splash->findChild<QLabel *>(QStringLiteral("LabelMail"));
        auto *site = splash->findChild<QLabel *>(QStringLiteral("LabelSite"));
        QVERIFY(mail && site);

        QEvent entree(QEvent::Enter);
        // sendEvent delivers the event before returning, so the font can be checked on the next
        // line without waiting.
        QCoreApplication::sendEvent(site, &entree);
        QVERIFY(site->font().underline());
        QVERIFY(!mail->font().underline());
        QEvent sortie(QEvent::Leave);
        QCoreApplication::sendEvent(site, &sortie);
        QVERIFY(!site->font().underline());

        // A link opens its address and leaves the window open.
        QTest::mouseClick(site, Qt::LeftButton, {}, site->rect().center());
        QTest::mouseClick(mail, Qt::LeftButton, {}, mail->rect().center());
        // The list is compared in order: site first, then mail, as clicked.
        QCOMPARE(navigateur.ouvertes, (QList<QUrl>{QUrl(siteweb::adresse()), QUrl(siteweb::mailContact())}));
        QVERIFY(splash->isVisible());
        QTest::mouseClick(splash, Qt::LeftButton, {}, QPoint(100, 100));
        QTRY_VERIFY(garde.isNull());
    }

    void fenetrePrincipale()
    {
        TDMFonction f;
        TFormMainORV principale;
        principale.show();
        QVERIFY(QTest::qWaitForWindowExposed(&principale));
        principale.showMaximized();
        principale.showMinimized();
        principale.viensDevant();
        // Coming back from minimised must restore the maximised state, not the normal size. The
        // mask drops other flags such as WindowActive, and the retry allows for a late state
        // change.
        QTRY_COMPARE(principale.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), Qt::WindowMaximized);

        // Every quit request writes the settings back.
        f.reglages.HauteurLigne = 31;
        principale.close();
        // 31 was set in memory only, so reading it back from the stored settings proves that
        // close() wrote it.
        QCOMPARE(f.litReglage(QStringLiteral("GeneralSettingsORV"), QStringLiteral("HauteurLigne")), QStringLiteral("31"));
    }

    void programmeDemarreUneSeuleFois()
    {
        // The real executable is started twice, since the rule of one instance holds between
        // processes.
        const QString programme = QStringLiteral(ORDIVAL_PROGRAM_DIR) + QStringLiteral("/ordival");
        QProcess premier;
        premier.setProcessEnvironment(environnement());
        premier.start(programme, {});
        QVERIFY(premier.waitForStarted());
        // The first start installs the data folder and writes the settings.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_home->settingsIni()), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(m_home->documents() + QStringLiteral("Ordival/Dossiers")).isDir(), 10000);
        // Leaves the first instance time to settle, and shows that it stays up once its files are
        // written.
        QTest::qWait(2500);
        QCOMPARE(premier.state(), QProcess::Running);

        QProcess second;
        second.setProcessEnvironment(environnement());
        second.start(programme, {});
        // The second instance has to end by itself within five seconds, with code 0 and without
        // disturbing the first.
        QVERIFY(second.waitForFinished(5000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(premier.state(), QProcess::Running);

        premier.terminate();
        // Waits for the process to end before cleanup drops the home folder it uses.
        QVERIFY(premier.waitForFinished(5000));
    }

private:
    QProcessEnvironment environnement() const
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return e;  // HOME and the XDG folders of the test home are already in the environment
    }

    // Renewed by init and released by cleanup, which Qt Test also calls after a failed slot.
    std::unique_ptr<TestHome> m_home;
};

QTEST_MAIN(TestLancement)
#include "tst_lancement.moc"
#include "core/moc_NavigateurTest.cpp"
