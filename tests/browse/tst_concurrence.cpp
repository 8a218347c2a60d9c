// Several workstations on one data root, played by processes of this test program: unarchives
// racing each other, a rebuild of the index while dossiers come back from the archives, trace
// lines written together. Nothing is lost, nothing is doubled.
#include "browse/OutilsDossiers.h"

#include "browse/ArchivesDossiers.h"
#include "browse/IndexDossiers.h"
#include "browse/ReindexationDossiers.h"
#include "reminders/ClassCourrier.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>
#include <zip.h>

namespace {
QString entree(int i)
{
    return QStringLiteral("CLIENT%1###05-06-2010 09-08-%2.xml").arg(i).arg(i % 60, 2, 10, QLatin1Char('0'));
}

// A worker: one workstation doing its part, then the count of what it did on stdout.
int ouvrier(const QString &mode, const QString &archives, const QString &dossiers, int nombre)
{
    int faits = 0;
    if (mode == QLatin1String("desarchive")) {
        // Every entry, in an order of its own: most are taken by another workstation first.
        QList<int> ordre;
        for (int i = 0; i < nombre; ++i)
            ordre << i;
        std::shuffle(ordre.begin(), ordre.end(), *QRandomGenerator::global());
        ArchivesDossiers a(archives, dossiers);
        IndexDossiers index(dossiers, QString());
        for (int i : ordre) {
            const auto d = ArchivesDossiers::depuisNom(entree(i), QLatin1Char(i % 2 ? 'Z' : 'N'));
            faits += a.desarchive(*d, index);
        }
    } else if (mode == QLatin1String("reindexe")) {
        for (int i = 0; i < nombre; ++i) {
            IndexDossiers index(dossiers, QString());
            faits += ReindexationDossiers(index).execute().has_value();
        }
    } else if (mode == QLatin1String("desarchiveUn")) {
        // One package entry, again and again until killed: each pass finds it back in place.
        ArchivesDossiers a(archives, dossiers);
        IndexDossiers index(dossiers, QString());
        const auto d = ArchivesDossiers::depuisNom(entree(1), QLatin1Char('Z'));
        std::printf("pret\n");
        std::fflush(stdout);
        for (;;)
            a.desarchive(*d, index);
    } else if (mode == QLatin1String("traces")) {
        for (int i = 0; i < nombre; ++i)
            faits += TCourrier::ajouteLigne(dossiers + TCourrier::nomFichier(), QStringLiteral("ligne %1").arg(i), QDateTime::currentDateTime());
    }
    std::printf("%d\n", faits);
    return 0;
}
} // namespace

class TestConcurrence : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_racine = std::make_unique<RacineTest>();
        // Half of the archived dossiers are files of the archive folder, half package entries.
        int code = 0;
        zip_t *z = zip_open(QFile::encodeName(m_racine->archives() + ArchivesDossiers::nomPaquet()).constData(), ZIP_CREATE, &code);
        QVERIFY(z);
        m_contenus.clear();
        for (int i = 0; i < nombre; ++i) {
            m_contenus << octetsDossier(QStringLiteral("archivé %1").arg(i), {{QStringLiteral("FA"), QString::number(i)}});
            if (i % 2 == 0) {
                ecrisDossier(m_racine->archives() + entree(i), QStringLiteral("archivé %1").arg(i), {{QStringLiteral("FA"), QString::number(i)}});
                continue;
            }
            zip_source_t *src = zip_source_buffer(z, m_contenus.last().constData(), zip_uint64_t(m_contenus.last().size()), 0);
            QVERIFY(zip_file_add(z, entree(i).toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) >= 0);
        }
        QCOMPARE(zip_close(z), 0);
    }
    void cleanup() { m_racine.reset(); }

    // Three workstations unarchive every dossier at once: each comes back exactly once, with
    // one row, and none stays in the package.
    void desarchivagesSimultanes()
    {
        const QList<int> faits = lance({{QStringLiteral("desarchive"), nombre}, {QStringLiteral("desarchive"), nombre}, {QStringLiteral("desarchive"), nombre}});
        QCOMPARE(faits[0] + faits[1] + faits[2], nombre);
        verifieTousRevenus();
    }

    // A rebuild of the index runs again and again while two workstations unarchive: at the
    // end each dossier file has its one row.
    void reindexationPendantLesRetours()
    {
        lance({{QStringLiteral("reindexe"), 6}, {QStringLiteral("desarchive"), nombre}, {QStringLiteral("desarchive"), nombre}});
        verifieTousRevenus();
    }

    // An unarchive killed (kill -9) at any moment: the next listing leaves the dossier in the
    // package or in the folder with its one row, never both, never lost, and no temporary
    // file or journal behind.
    void desarchivageTue()
    {
        const QString d = m_racine->dossiers();
        const QString paquet = m_racine->archives() + ArchivesDossiers::nomPaquet();
        ArchivesDossiers archives(m_racine->archives(), d);
        for (int tour = 0; tour < 20; ++tour) {
            QProcess p;
            p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--ouvrier"), QStringLiteral("desarchiveUn"), m_racine->archives(), d, QStringLiteral("1")});
            QVERIFY(p.waitForReadyRead(30000));
            QThread::usleep(QRandomGenerator::global()->bounded(20000));
            p.kill();
            QVERIFY(p.waitForFinished(30000));

            const QList<DossierArchive> l = archives.liste();
            const bool dansLePaquet = std::any_of(l.begin(), l.end(), [](const DossierArchive &a) { return a.entree == entree(1); });
            const bool revenu = QFileInfo::exists(d + entree(1));
            QVERIFY2(dansLePaquet != revenu, qPrintable(QStringLiteral("tour %1").arg(tour)));
            if (revenu)
                QCOMPARE(contenuFichier(d + entree(1)), m_contenus[1]);
            IndexDossiers index(d, QString());
            QVERIFY(index.charge());
            QCOMPARE(index.nombreLignes(), revenu ? 1 : 0);
            QStringList restes = QDir(d).entryList(QDir::Files | QDir::Hidden) + QDir(m_racine->archives()).entryList(QDir::Files | QDir::Hidden);
            // A lock file left by the killed process is taken over by the next holder; nothing else may stay.
            restes.removeIf([](const QString &f) {
                return f.endsWith(QLatin1String(".xml")) || f.endsWith(QLatin1String(".lock")) || f == QLatin1String("Grille.dtx")
                    || f == ArchivesDossiers::nomPaquet();
            });
            QVERIFY2(restes.isEmpty(), qPrintable(QStringLiteral("tour %1: %2").arg(tour).arg(restes.join(QStringLiteral(", ")))));
            // Back to the start: the entry in the package, the folder empty.
            if (revenu) {
                QVERIFY(QFile::remove(d + entree(1)));
                QVERIFY(QFile::remove(d + IndexDossiers::nomFichierIndex()));
                int code = 0;
                zip_t *z = zip_open(QFile::encodeName(paquet).constData(), ZIP_CREATE, &code);
                QVERIFY(z);
                zip_source_t *src = zip_source_buffer(z, m_contenus[1].constData(), zip_uint64_t(m_contenus[1].size()), 0);
                QVERIFY(zip_file_add(z, entree(1).toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) >= 0);
                QCOMPARE(zip_close(z), 0);
            }
        }
    }

    // Three workstations write trace lines at once: every line is kept, each with its code.
    void tracesSimultanees()
    {
        lance({{QStringLiteral("traces"), 25}, {QStringLiteral("traces"), 25}, {QStringLiteral("traces"), 25}});
        TCourrier traces;
        traces.setFichier(m_racine->dossiers() + TCourrier::nomFichier());
        QVERIFY(traces.charge());
        QCOMPARE(traces.lignes().size(), 75);
        QSet<qint32> codes;
        for (const T_TABLE_COURRIER &l : traces.lignes())
            codes.insert(l.code);
        QCOMPARE(codes.size(), 75);
    }

private:
    static constexpr int nombre = 24;

    // Runs the workers together; what each one did.
    QList<int> lance(const QList<QPair<QString, int>> &travaux)
    {
        QList<QProcess *> process;
        for (const auto &[mode, n] : travaux) {
            auto *p = new QProcess(this);
            p->setProcessChannelMode(QProcess::SeparateChannels);
            p->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--ouvrier"), mode, m_racine->archives(), m_racine->dossiers(), QString::number(n)});
            process << p;
        }
        QList<int> faits;
        for (QProcess *p : process) {
            [&] {
                QVERIFY(p->waitForFinished(240000));
                QCOMPARE(p->exitStatus(), QProcess::NormalExit);
                QCOMPARE(p->exitCode(), 0);
            }();
            faits << p->readAllStandardOutput().trimmed().toInt();
        }
        return faits;
    }

    void verifieTousRevenus()
    {
        const QString d = m_racine->dossiers();
        for (int i = 0; i < nombre; ++i)
            QCOMPARE(contenuFichier(d + entree(i)), m_contenus[i]);
        QVERIFY(!QFileInfo::exists(m_racine->archives() + ArchivesDossiers::nomPaquet()));
        QCOMPARE(QDir(m_racine->archives()).entryList(QDir::Files | QDir::Hidden), QStringList());
        IndexDossiers index(d, QString());
        QVERIFY(index.charge());
        QCOMPARE(index.nombreLignes(), nombre);
        QSet<QString> fichiers;
        for (int i = 0; i < index.nombreLignes(); ++i)
            fichiers.insert(index.fichierExistant(i));
        QCOMPARE(fichiers.size(), nombre);
        QStringList restes = QDir(d).entryList(QDir::Files | QDir::Hidden);
        restes.removeIf([](const QString &f) { return f.endsWith(QLatin1String(".xml")) || f == QLatin1String("Grille.dtx"); });
        QCOMPARE(restes, QStringList());
    }

    std::unique_ptr<RacineTest> m_racine;
    QList<QByteArray> m_contenus;
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 6 && qstrcmp(argv[1], "--ouvrier") == 0)
        return ouvrier(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]), QByteArray(argv[5]).toInt());
    TestConcurrence test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_concurrence.moc"
