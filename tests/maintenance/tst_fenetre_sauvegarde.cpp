// The backup wizard on the real window: the place step and its refusal, the name step and
// its refusal, a run to the final step, a failed run back to the name step, the reminder
// reset however the wizard ends, and the main window's command with an open dossier.
#include "TestEnv.h"
#include "core/MessagerieTest.h"

#include "core/UDmFonction.h"
#include "maintenance/ui/UBackup.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

// Each test gets its own home, application data and recorded messages, built in init. The wizard
// reads and writes the same settings as m_fonction, which is how the tests prepare a place and
// then check the reminder date.
class TestFenetreSauvegarde : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<TDMFonction> m_fonction;
    std::unique_ptr<MessagerieTest> m_messages;

    QString cible() const { return m_home->path() + QStringLiteral("/cle"); }
    // Describes what to back up from the current m_fonction, so it can be called only between init
    // and cleanup.
    SauvegardeDonnees::Source source() const
    {
        return {m_fonction->CheminDonnees, m_fonction->cheminSettingsIni(), QStringLiteral("ORV"), QStringLiteral("4.2")};
    }
    // Finds a control by its object name. A missing one stops the whole run with qFatal, so
    // callers never get a null pointer.
    template<typename T> static T *controle(QWidget *w, const char *nom)
    {
        T *c = w->findChild<T *>(QString::fromLatin1(nom));
        if (!c)
            qFatal("pas de contrôle %s", nom);
        return c;
    }
    // With ORDIVAL_CAPTURES set, each step is saved as a picture there, to look at.
    static void capture(QWidget *w, const QString &etape)
    {
        const QString dossier = qEnvironmentVariable("ORDIVAL_CAPTURES");
        if (!dossier.isEmpty())
            w->grab().save(dossier + QStringLiteral("/sauvegarde-") + etape + QStringLiteral(".png"));
    }
    // Read through the settings at each call; a missing or non-numeric value gives 0.
    int dateBackup() const { return m_fonction->litReglage(QStringLiteral("Backup"), QStringLiteral("Date")).toInt(); }

private slots:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        TDMFonction::Options o;
        // The application root lies inside the test home, beside the "cle" folder used as the
        // backup destination.
        o.racine = m_home->path() + QStringLiteral("/racine");
        o.cheminProgramme = QStringLiteral(ORDIVAL_PROGRAM_DIR);
        m_fonction = std::make_unique<TDMFonction>(o);
        m_messages = std::make_unique<MessagerieTest>();
        QDir().mkpath(cible());
        QDir().mkpath(m_fonction->CheminDossiers);
        QFile f(m_fonction->CheminDossiers + QStringLiteral("Dupont.xml"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // One repeated byte makes the dossier compress to almost nothing, which sauvegardeComplete
        // relies on when it checks the compression gauge.
        f.write(QByteArray(20000, 'a'));
        f.close();
        // 40000 is a marker for "not reset": tests expect either this value untouched or the day
        // number of today.
        m_fonction->ecritReglage(QStringLiteral("Backup"), QStringLiteral("Date"), QStringLiteral("40000"));
    }
    void cleanup()
    {
        // The message recorder goes first and the home last, because m_fonction works on files
        // inside that home.
        m_messages.reset();
        m_fonction.reset();
        m_home.reset();
    }

    void etapePlace_data()
    {
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<bool>("continuer");
        QTest::newRow("aucun emplacement") << QString() << false;
        QTest::newRow("emplacement disparu") << QStringLiteral("/nulle/part") << false;
        QTest::newRow("emplacement présent") << QStringLiteral("cle") << true;
    }
    void etapePlace()
    {
        QFETCH(QString, chemin);
        QFETCH(bool, continuer);
        // The _data function runs before init, when there is no home yet, so the row carries only
        // the word "cle" and the real path is put in here.
        if (chemin == QLatin1String("cle"))
            chemin = cible();
        m_fonction->ecritReglage(QStringLiteral("Backup"), QStringLiteral("Path"), chemin);
        TFormBackup w(source());
        QCOMPARE(w.etape(), TFormBackup::Place);
        QCOMPARE(controle<QPushButton>(&w, "BtnContinuer")->isEnabled(), continuer);
        // An empty place and a place that has disappeared show the same invitation; the missing
        // path itself is not displayed.
        QCOMPARE(controle<QLabel>(&w, "LbEmplacement")->text(),
                 continuer ? chemin : QStringLiteral("Aucun emplacement de defini. Selectionnez-en un ->"));
        // Choosing a folder enables "Continuer" and remembers the folder at once.
        TFormBackup::choisisDossier = [this](QWidget *, const QString &) { return cible(); };
        // The click goes through the choisisDossier hook set just above, which answers in place of
        // the folder dialog that would otherwise wait for a user.
        QTest::mouseClick(controle<QToolButton>(&w, "BtnLocaliser"), Qt::LeftButton);
        QVERIFY(controle<QPushButton>(&w, "BtnContinuer")->isEnabled());
        QCOMPARE(m_fonction->litReglage(QStringLiteral("Backup"), QStringLiteral("Path")), cible());
    }

    void sauvegardeComplete()
    {
        m_fonction->ecritReglage(QStringLiteral("Backup"), QStringLiteral("Path"), cible());
        TFormBackup w(source());
        w.show();
        capture(&w, QStringLiteral("1-place"));
        QTest::mouseClick(controle<QPushButton>(&w, "BtnContinuer"), Qt::LeftButton);
        QCOMPARE(w.etape(), TFormBackup::Nom);
        capture(&w, QStringLiteral("2-nom"));
        auto *nom = controle<QLineEdit>(&w, "EdNom");
        QVERIFY(nom->text().startsWith(QStringLiteral("Sauvegarde_ORV_") + QDate::currentDate().toString(QStringLiteral("yyyy_MM_dd_"))));
        // The proposed name is selected whole, so that typing replaces it.
        QCOMPARE(nom->selectedText(), nom->text());
        auto *executer = controle<QPushButton>(&w, "BtnExecuter");
        // Going back and forward again must leave the name step usable, with the same controls:
        // nom and executer are still used afterwards.
        QTest::mouseClick(controle<QPushButton>(&w, "BtnRetour"), Qt::LeftButton);
        QCOMPARE(w.etape(), TFormBackup::Place);
        QTest::mouseClick(controle<QPushButton>(&w, "BtnContinuer"), Qt::LeftButton);
        // A name made of spaces counts as empty and disables the run.
        nom->setText(QStringLiteral("   "));
        QVERIFY(!executer->isEnabled());
        nom->setText(QStringLiteral("Vendredi"));
        QVERIFY(executer->isEnabled());
        QTest::mouseClick(executer, Qt::LeftButton);
        // The step is already Final when the click returns: the backup runs inside the click, with
        // nothing to wait for.
        QCOMPARE(w.etape(), TFormBackup::Final);
        capture(&w, QStringLiteral("4-final"));
        QVERIFY(w.bilan());
        QVERIFY(QFileInfo::exists(cible() + QStringLiteral("/Vendredi.KMR")));
        QCOMPARE(controle<QProgressBar>(&w, "ProgressBar1")->value(), 100);
        // 20 000 identical bytes shrink to almost nothing: the gauge shows a few percent.
        const int compression = controle<QProgressBar>(&w, "TGaugeKMR")->value();
        QVERIFY2(compression >= 0 && compression < 10, qPrintable(QString::number(compression)));
        QVERIFY(controle<QLabel>(&w, "LbResume")->text().contains(QStringLiteral("relue et vérifiée")));
        QTest::mouseClick(controle<QPushButton>(&w, "BtnQuitter"), Qt::LeftButton);
        QVERIFY(!w.isVisible());
        // The reminder held 40000 after init; finishing the wizard sets it to today.
        QCOMPARE(dateBackup(), numeroJour(QDate::currentDate()));
    }

    void echecRevientAuNom()
    {
        m_fonction->ecritReglage(QStringLiteral("Backup"), QStringLiteral("Path"), cible());
        TFormBackup w(source());
        w.show();
        QTest::mouseClick(controle<QPushButton>(&w, "BtnContinuer"), Qt::LeftButton);
        // The folder is removed only after the place step has accepted it, so the failure happens
        // during the run and not at the first check.
        QDir(cible()).removeRecursively();
        QTest::mouseClick(controle<QPushButton>(&w, "BtnExecuter"), Qt::LeftButton);
        QCOMPARE(w.etape(), TFormBackup::Nom);
        QCOMPARE(m_messages->bips, 1);
        QCOMPARE(m_messages->messages.size(), 1);
        QVERIFY2(m_messages->messages.first().startsWith(QStringLiteral("erreur: Erreur lors de la sauvegarde")), qPrintable(m_messages->messages.first()));
        // A failed run must not leave its information file behind in the user's data folder.
        QVERIFY(!QFileInfo::exists(m_fonction->CheminDonnees + QStringLiteral("InfosBackup.txt")));
    }

    void fermeturePremiereEtape()
    {
        // No place is stored and nothing is backed up here, yet closing the window must still move
        // the reminder from 40000 to today.
        TFormBackup w(source());
        w.show();
        QVERIFY(w.close());
        QCOMPARE(dateBackup(), numeroJour(QDate::currentDate()));
    }

    void commandeAvecDossierOuvert()
    {
        // The second argument says that a dossier is open. The command then stops with a message
        // before any wizard, which is why the reminder keeps 40000, unlike a wizard that is
        // closed.
        TFormBackup::lance(nullptr, true);
        QCOMPARE(m_messages->messages, QStringList(QStringLiteral("information: Commencez par fermer le dossier courant pour éxecuter une sauvegarde")));
        QCOMPARE(dateBackup(), 40000);
        // The client directory's copy is written first, whatever follows.
        QVERIFY(QFileInfo::exists(m_fonction->CheminDatas + QStringLiteral("FichierClientBackup.dtx")));
    }

    void commandeComplete()
    {
        const QString vieille = m_fonction->CheminBackup + QStringLiteral("/Dupont-10-00-00.zzz");
        QFile f(vieille);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file time can be set only while the file is open. At 100 days old, this safety copy
        // is due for removal when the command runs.
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addDays(-100), QFileDevice::FileModificationTime));
        f.close();
        // lance blocks while the wizard is open, so the closing is queued first and runs from the
        // wizard's own event loop.
        QTimer::singleShot(0, this, [] {
            if (auto *w = qobject_cast<TFormBackup *>(QApplication::activeModalWidget()))
                w->reject();
        });
        TFormBackup::lance(nullptr, false);
        QVERIFY(!QFileInfo::exists(vieille));
        // The settings held in memory must follow as well, not just the stored value that
        // dateBackup reads in the other tests.
        QCOMPARE(m_fonction->reglages.DateBackup, numeroJour(QDate::currentDate()));
    }
};

QTEST_MAIN(TestFenetreSauvegarde)
#include "tst_fenetre_sauvegarde.moc"
