// ordival-cli on a nearly full disk: a 2 MB tmpfs of its own holding the data root and the
// settings, left with 0 to 64 KB free. Every command either succeeds with whole files, or
// fails with exit status 1 and a French message naming the file; no file is emptied or
// damaged, whatever the free room. Mounting needs root: elsewhere the test is skipped (the
// failing writes themselves are covered by core_tst_fichiersSurs, with a failing writer).
#include "TestEnv.h"

#include "core/TableSnapshot.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <unistd.h>
#include <zip.h>

namespace {
bool lance(const QString &programme, const QStringList &arguments)
{
    QProcess p;
    p.start(programme, arguments);
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Every file under the folder and a digest of its content.
QMap<QString, QByteArray> empreintes(const QString &dossier)
{
    QMap<QString, QByteArray> e;
    QDirIterator it(dossier, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            e.insert(QDir(dossier).relativeFilePath(f.fileName()), QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1));
    }
    return e;
}

// A file the command wrote is whole: a table that reads, a workbook and a PDF that end as
// their formats end, a settings file that is not empty.
bool entier(const QString &chemin)
{
    const QByteArray octets = contenuFichier(chemin);
    if (chemin.endsWith(QLatin1String(".dtx")) && octets.startsWith("OrdivalTable"))
        return TableSnapshot::deserialise(octets, chemin).has_value();
    if (chemin.endsWith(QLatin1String(".pdf")))
        return octets.startsWith("%PDF") && octets.trimmed().endsWith("%%EOF");
    if (chemin.endsWith(QLatin1String(".xlsx"))) {
        int code = 0;
        zip_t *z = zip_open(QFile::encodeName(chemin).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
        if (z)
            zip_discard(z);
        return z != nullptr;
    }
    return !octets.isEmpty();
}
} // namespace

class TestDisquePlein : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (::geteuid() != 0)
            QSKIP("Disque plein : il faut être root pour monter le petit tmpfs de ce test ; test sauté.");
        QVERIFY(m_montage.isValid());
        if (!lance(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), QStringLiteral("size=2m"),
                                           QStringLiteral("tmpfs"), m_montage.path()}))
            QSKIP("Disque plein : cette machine refuse le montage d'un tmpfs (privilège CAP_SYS_ADMIN absent) ; test sauté.");
        m_monte = true;
    }
    void cleanupTestCase()
    {
        if (m_monte)
            lance(QStringLiteral("umount"), {m_montage.path()});
    }

    void commandes_data()
    {
        QTest::addColumn<int>("libreKo");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("produit"); // the file the command writes besides its own, or empty
        const QString dossier = QStringLiteral("MARTIN###12-03-2025 09-14-27.xml");
        const QList<QPair<QString, QStringList>> commandes = {
            {QStringLiteral("search"), {QStringLiteral("search")}},
            {QStringLiteral("search -o"), {QStringLiteral("search"), QStringLiteral("--types"), QStringLiteral("DE,FA,SI"), QStringLiteral("-o"), QStringLiteral("@/sortie.xlsx")}},
            {QStringLiteral("info"), {QStringLiteral("info")}},
            {QStringLiteral("balance -o"), {QStringLiteral("balance"), dossier, QStringLiteral("-o"), QStringLiteral("@/sortie.xlsx")}},
            {QStringLiteral("reindex"), {QStringLiteral("reindex")}},
            {QStringLiteral("pdf"), {QStringLiteral("pdf"), QStringLiteral("@/Ordival/Dossiers/") + dossier, QStringLiteral("--doc"), QStringLiteral("1"), QStringLiteral("-o"), QStringLiteral("@/sortie.pdf")}},
            {QStringLiteral("unarchive"), {QStringLiteral("unarchive"), QStringLiteral("ANCIEN"), QStringLiteral("05-06-2010 09-08-07")}},
        };
        for (const int libre : {0, 8, 64})
            for (const auto &[nom, arguments] : commandes)
                QTest::addRow("%s, %d Ko libres", qPrintable(nom), libre)
                    << libre << arguments << (arguments.last().startsWith(QLatin1Char('@')) ? arguments.last().mid(1) : QString());
    }
    void commandes()
    {
        QFETCH(int, libreKo);
        QFETCH(QStringList, arguments);
        QFETCH(QString, produit);
        const QString racine = m_montage.path();
        prepare(racine);
        remplit(racine, libreKo);
        const QMap<QString, QByteArray> avant = empreintes(racine);

        for (QString &a : arguments)
            a.replace(QLatin1Char('@'), racine);
        const SortieCli s = lanceCli(QStringList{QStringLiteral("--data-root"), racine} + arguments);
        QVERIFY2(s.statut == 0 || s.statut == 1, qPrintable(s.erreurs));

        // No file emptied or damaged: each one is as it was, or written whole.
        const QMap<QString, QByteArray> apres = empreintes(racine);
        for (auto it = avant.cbegin(); it != avant.cend(); ++it) {
            if (!apres.contains(it.key())) // only an unarchived entry's package may shrink away
                continue;
            if (apres.value(it.key()) != it.value())
                QVERIFY2(entier(racine + QLatin1Char('/') + it.key()), qPrintable(it.key() + QStringLiteral(" : ") + s.erreurs));
        }
        // No temporary file, no lock left behind.
        for (const QString &f : apres.keys())
            QVERIFY2(!f.contains(QStringLiteral(".lock")) && !f.contains(QRegularExpression(QStringLiteral("\\.[A-Za-z0-9]{6}$"))), qPrintable(f));
        if (s.statut == 0) {
            // No false success: what the command said it wrote is there, whole.
            if (!produit.isEmpty())
                QVERIFY2(entier(racine + produit), qPrintable(s.erreurs));
        } else {
            // The failure in French, naming the file, in the system's words translated.
            QVERIFY2(s.erreurs.contains(QStringLiteral("plus de place sur le disque")), qPrintable(s.erreurs));
            QVERIFY2(s.erreurs.contains(racine), qPrintable(s.erreurs));
            for (const char *anglais : {"No space", "No error", "Unknown error"})
                QVERIFY2(!s.erreurs.contains(QLatin1String(anglais)), qPrintable(s.erreurs));
        }
        // The settings are left alone by a command that changes none.
        QCOMPARE(apres.value(QStringLiteral("config/Ordival/Settings.ini")), avant.value(QStringLiteral("config/Ordival/Settings.ini")));
    }

    // A root mounted read-only: the search still answers, from the dossiers, and says the
    // table could not be kept (exit status 1); nothing else is touched.
    void racineEnLectureSeule()
    {
        const QString racine = m_montage.path();
        prepare(racine);
        const QMap<QString, QByteArray> avant = empreintes(racine);
        QVERIFY(lance(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,ro"), racine}));
        const SortieCli s = lanceCli({QStringLiteral("--data-root"), racine, QStringLiteral("search"), QStringLiteral("--types"), QStringLiteral("DE,FA,SI")});
        QVERIFY(lance(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,rw"), racine}));
        QCOMPARE(s.statut, 1);
        QVERIFY2(s.sortie.contains(QStringLiteral("Total TTC")), qPrintable(s.sortie));
        QVERIFY2(s.erreurs.contains(QStringLiteral("le résultat ci-dessus est juste")) && s.erreurs.contains(QStringLiteral("lecture seule")),
                 qPrintable(s.erreurs));
        QCOMPARE(empreintes(racine), avant);
    }

private:
    // A fresh data root (the installed examples and an archive package) and settings, on the
    // small disk; the table of the searches is made while there is room.
    void prepare(const QString &racine)
    {
        QDir(racine).removeRecursively();
        QVERIFY(QDir().mkpath(racine + QStringLiteral("/Ordival/Archives")));
        QVERIFY(QDir().mkpath(racine + QStringLiteral("/config/Ordival")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(racine + QStringLiteral("/config")));
        QVERIFY(lance(QStringLiteral("cp"), {QStringLiteral("-r"), QStringLiteral(ORDIVAL_PROGRAM_DIR "/template/."), racine + QStringLiteral("/Ordival")}));
        int code = 0;
        zip_t *z = zip_open(QFile::encodeName(racine + QStringLiteral("/Ordival/Archives/ArchivesORV.zip")).constData(), ZIP_CREATE, &code);
        QVERIFY(z);
        const QByteArray ancien = contenuFichier(racine + QStringLiteral("/Ordival/Dossiers/MARTIN###12-03-2025 09-14-27.xml"));
        zip_source_t *src = zip_source_buffer(z, ancien.constData(), zip_uint64_t(ancien.size()), 0);
        QVERIFY(zip_file_add(z, "ANCIEN###05-06-2010 09-08-07.xml", src, 0) >= 0);
        QCOMPARE(zip_close(z), 0);
        // The command line creates no settings of its own: the installation does.
        QCOMPARE(lanceCli({QStringLiteral("--data-root"), racine, QStringLiteral("init")}).statut, 0);
        QCOMPARE(lanceCli({QStringLiteral("--data-root"), racine, QStringLiteral("search")}).statut, 0);
        QVERIFY(QFileInfo::exists(racine + QStringLiteral("/config/Ordival/Settings.ini")));
        // A dossier changed since: the next search has its table to write again.
        QFile f(racine + QStringLiteral("/Ordival/Dossiers/MARTIN###12-03-2025 09-14-27.xml"));
        QVERIFY(f.open(QIODevice::Append));
        f.write("\n");
    }

    // Fills the disk, then gives back `libreKo` kilobytes.
    void remplit(const QString &racine, int libreKo)
    {
        const QString plein = racine + QStringLiteral("/remplissage");
        QFile f(plein);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray bloc(4096, 'x');
        while (f.write(bloc) == bloc.size()) {
        }
        f.close();
        QVERIFY(f.resize(std::max<qint64>(0, f.size() - qint64(libreKo) * 1024)));
    }

    QTemporaryDir m_montage;
    bool m_monte = false;
    TestHome m_home;
};

QTEST_GUILESS_MAIN(TestDisquePlein)
#include "tst_disquePlein.moc"
