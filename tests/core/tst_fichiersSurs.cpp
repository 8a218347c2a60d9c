// Whole-file writes on a failing disk, through links, and the French texts of system errors.
// The disk is played by replacing the write and flush calls of the atomic writer, as a full
// disk or a failing share would answer them.
#include "TestEnv.h"

#include "core/AtomicFile.h"
#include "core/ErreursSysteme.h"
#include "core/Fichiers.h"
#include "core/FichierEnregistrements.h"
#include "core/IniFile.h"
#include "core/RacineDonnees.h"
#include "core/TableSnapshot.h"
#include "dossier/DocumentXml.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QByteArray lis(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

// The disk takes `place` more bytes, then answers every write with `erreur`.
void disqueDe(qint64 place, int erreur)
{
    auto reste = std::make_shared<qint64>(place);
    atomicfile::systeme().write = [reste, erreur](int fd, const void *p, size_t n) -> ssize_t {
        if (*reste <= 0) {
            errno = erreur;
            return -1;
        }
        const size_t pris = size_t(std::min<qint64>(*reste, qint64(n)));
        *reste -= qint64(pris);
        return ::write(fd, p, pris);
    };
}
} // namespace

class TestFichiersSurs : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_dossier = std::make_unique<QTemporaryDir>();
        m_ancien = QByteArray("ancien contenu, qui doit survivre\n").repeated(20);
    }
    void cleanup()
    {
        atomicfile::retablit();
        racinedonnees::definit(QString());
    }

    // Every writer of the program, on every way a disk refuses: the failure is reported in
    // French with the file's name, and the old file is left exactly as it was.
    void echecGardeAncien_data()
    {
        QTest::addColumn<QString>("ecrivain");
        QTest::addColumn<QString>("panne");
        QTest::addColumn<QString>("cause");
        const QStringList ecrivains = {QStringLiteral("fichier"), QStringLiteral("table"), QStringLiteral("enregistrements"),
                                       QStringLiteral("ini"), QStringLiteral("xml")};
        for (const QString &e : ecrivains) {
            QTest::addRow("%s, disque plein d'emblée", qPrintable(e)) << e << "plein" << "il n'y a plus de place sur le disque";
            QTest::addRow("%s, disque plein en cours", qPrintable(e)) << e << "partiel" << "il n'y a plus de place sur le disque";
            QTest::addRow("%s, écriture sans effet", qPrintable(e)) << e << "zero" << "il n'y a plus de place sur le disque";
            QTest::addRow("%s, échec au vidage", qPrintable(e)) << e << "fsync" << "erreur matérielle de lecture ou d'écriture";
            QTest::addRow("%s, quota", qPrintable(e)) << e << "quota" << "le quota d'espace disque est atteint";
        }
    }
    void echecGardeAncien()
    {
        QFETCH(QString, ecrivain);
        QFETCH(QString, panne);
        QFETCH(QString, cause);
        const QString chemin = m_dossier->filePath(QStringLiteral("Cible.dtx"));
        QVERIFY(ecritFichier(chemin, m_ancien));
        if (panne == QLatin1String("plein"))
            disqueDe(0, ENOSPC);
        else if (panne == QLatin1String("partiel"))
            disqueDe(7, ENOSPC);
        else if (panne == QLatin1String("quota"))
            disqueDe(0, EDQUOT);
        else if (panne == QLatin1String("zero"))
            atomicfile::systeme().write = [](int, const void *, size_t) -> ssize_t { return 0; };
        else
            atomicfile::systeme().fsync = [](int) {
                errno = EIO;
                return -1;
            };

        QString erreur;
        QVERIFY(!ecrit(ecrivain, chemin, &erreur));
        QVERIFY2(erreur.contains(QDir::toNativeSeparators(chemin)), qPrintable(erreur));
        QVERIFY2(erreur.contains(cause), qPrintable(erreur));
        QCOMPARE(lis(chemin), m_ancien);
        // No temporary file is left behind.
        QCOMPARE(QDir(m_dossier->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Cible.dtx")});
    }

    // The same writers on a working disk: the file is replaced whole and keeps its rights.
    void reussite()
    {
        const QString chemin = m_dossier->filePath(QStringLiteral("Cible.dtx"));
        QVERIFY(ecritFichier(chemin, m_ancien));
        QVERIFY(QFile::setPermissions(chemin, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
        QString erreur;
        QVERIFY2(writeFileAtomically(chemin, "nouveau", &erreur), qPrintable(erreur));
        QCOMPARE(lis(chemin), QByteArray("nouveau"));
        QCOMPARE(QFile::permissions(chemin) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
        QCOMPARE(QDir(m_dossier->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Cible.dtx")});
    }

    // A file of the data folder that is a link to somewhere else: a write replaces the link,
    // never the file it leads to; a read is refused when the link leads out of the folder.
    void liens_data()
    {
        QTest::addColumn<bool>("dehors");
        QTest::newRow("lien vers l'extérieur") << true;
        QTest::newRow("lien dans le dossier des données") << false;
    }
    void liens()
    {
        QFETCH(bool, dehors);
        const QString donnees = m_dossier->filePath(QStringLiteral("Ordival/"));
        QVERIFY(QDir().mkpath(donnees + QStringLiteral("Dossiers")));
        racinedonnees::definit(donnees);
        const QString cible = dehors ? m_dossier->filePath(QStringLiteral("hostname")) : donnees + QStringLiteral("Autre.dtx");
        QVERIFY(ecritFichier(cible, "secret\n"));
        const QString lien = donnees + QStringLiteral("Dossiers/Grille.dtx");
        QVERIFY(QFile::link(cible, lien));

        QByteArray lu;
        QString erreur;
        QCOMPARE(readWholeFile(lien, lu, &erreur), !dehors);
        if (dehors) {
            QVERIFY2(erreur.contains(QStringLiteral("hors du dossier des données")) && erreur.contains(QStringLiteral("Grille.dtx")),
                     qPrintable(erreur));
            QVERIFY(lu.isEmpty());
        } else {
            QCOMPARE(lu, QByteArray("secret\n"));
        }

        QVERIFY2(TableSnapshot().ecrire(lien, &erreur), qPrintable(erreur));
        QCOMPARE(lis(cible), QByteArray("secret\n"));
        QVERIFY(!QFileInfo(lien).isSymLink());
        QVERIFY(TableSnapshot::lire(lien));
    }

    // The listing of the dossiers (and of the backups) gives what QDir gives with its filter:
    // any case of the extension, hidden files, links to files; never folders, links to
    // folders, broken links, pipes or names that are not UTF-8; in the same order.
    void listeParExtension()
    {
        QDir d(m_dossier->path());
        for (const char *nom : {"b.xml", "A.XML", ".cache.xml", "\xc3\xa9t\xc3\xa9.xml", "Zz.Xml", "z.txt", "xml", "\xff\xfe.xml"}) {
            const int fd = ::open((QFile::encodeName(d.path()) + '/' + nom).constData(), O_WRONLY | O_CREAT, 0644);
            QVERIFY(fd >= 0);
            ::close(fd);
        }
        QVERIFY(d.mkdir(QStringLiteral("d.xml")));
        QVERIFY(QFile::link(d.filePath(QStringLiteral("b.xml")), d.filePath(QStringLiteral("lien.xml"))));
        QVERIFY(QFile::link(d.filePath(QStringLiteral("absent")), d.filePath(QStringLiteral("cassé.xml"))));
        QVERIFY(QFile::link(d.filePath(QStringLiteral("d.xml")), d.filePath(QStringLiteral("ld.xml"))));
        QCOMPARE(::mkfifo(QFile::encodeName(d.filePath(QStringLiteral("tube.xml"))).constData(), 0644), 0);

        const QStringList noms = fichiers::avecExtension(d.path(), QStringLiteral(".xml"));
        QCOMPARE(noms, d.entryList({QStringLiteral("*.xml")}, QDir::Files | QDir::Hidden, QDir::Name));
        QCOMPARE(noms.size(), 6);
        QCOMPARE(noms.mid(0, 5), QStringList({QStringLiteral(".cache.xml"), QStringLiteral("A.XML"), QStringLiteral("Zz.Xml"),
                                              QStringLiteral("b.xml"), QStringLiteral("lien.xml")}));
        QVERIFY(noms.contains(QStringLiteral("été.xml")));
        QVERIFY(fichiers::avecExtension(d.filePath(QStringLiteral("absent")), QStringLiteral(".xml")).isEmpty());
    }

    // Settings.ini and the other sections-and-keys files are only rewritten when a value
    // changes: reading them, or setting a key to the value it has, leaves the file alone.
    void iniReecritSeulementSiChange()
    {
        const QString chemin = m_dossier->filePath(QStringLiteral("Settings.ini"));
        QVERIFY(ecritFichier(chemin, "; notes\r\n[A]\r\nCle = valeur\r\n"));
        const auto inode = [&] {
            struct stat st;
            ::stat(QFile::encodeName(chemin).constData(), &st);
            return st.st_ino;
        };
        const ino_t avant = inode();
        IniFile ini(chemin);
        ini.setValue(QStringLiteral("a"), QStringLiteral("Cle"), QStringLiteral(" valeur"));
        disqueDe(0, ENOSPC); // any write would fail
        QVERIFY(ini.save());
        QCOMPARE(inode(), avant);
        QCOMPARE(lis(chemin), QByteArray("; notes\r\n[A]\r\nCle = valeur\r\n"));

        ini.setValue(QStringLiteral("A"), QStringLiteral("Cle"), QStringLiteral("autre"));
        QString erreur;
        QVERIFY(!ini.save(&erreur));
        QVERIFY2(erreur.contains(QStringLiteral("Settings.ini")), qPrintable(erreur));
        atomicfile::retablit();
        QVERIFY(ini.save());
        QCOMPARE(IniFile(chemin).value(QStringLiteral("A"), QStringLiteral("Cle")), QStringLiteral("autre"));
    }

    // System and ZIP errors in French, never the library's English, never "No error".
    void textesFrancais_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("ENOSPC") << erreurs::systeme(ENOSPC) << "il n'y a plus de place sur le disque";
        QTest::newRow("EROFS") << erreurs::systeme(EROFS) << "le disque est en lecture seule";
        QTest::newRow("EACCES") << erreurs::systeme(EACCES) << "accès refusé";
        QTest::newRow("sans errno") << erreurs::systeme(0) << "le système n'a pas donné la raison de l'échec";
        QTest::newRow("errno inconnu") << erreurs::systeme(9999) << "erreur système n° 9999";
        QTest::newRow("ZIP CRC") << erreurs::zip(7) << "sa somme de contrôle (CRC) est fausse : le contenu est endommagé";
        QTest::newRow("ZIP écriture, disque plein") << erreurs::zip(6, ENOSPC) << "erreur d'écriture (il n'y a plus de place sur le disque)";
        QTest::newRow("ZIP sans erreur") << erreurs::zip(0) << "la bibliothèque ZIP n'a pas donné la raison de l'échec";
    }
    void textesFrancais()
    {
        QFETCH(QString, texte);
        QFETCH(QString, attendu);
        QCOMPARE(texte, attendu);
    }

private:
    bool ecrit(const QString &ecrivain, const QString &chemin, QString *erreur)
    {
        if (ecrivain == QLatin1String("table")) {
            TableSnapshot t;
            t.entetes = {QStringLiteral("A")};
            t.lignes = {{QStringLiteral("1")}};
            return t.ecrire(chemin, erreur);
        }
        if (ecrivain == QLatin1String("enregistrements")) {
            EnregistrementBinaire e(8);
            e.setEntier32(0, 42);
            return FichierEnregistrements(chemin, 8).ecrit({e, e}, erreur);
        }
        if (ecrivain == QLatin1String("ini")) {
            IniFile ini(chemin);
            ini.setValue(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"));
            return ini.save(erreur);
        }
        if (ecrivain == QLatin1String("xml")) {
            DocumentXml xml;
            xml.initialise("Dossier");
            return xml.enregistre(chemin, erreur);
        }
        return writeFileAtomically(chemin, QByteArray("nouveau contenu\n").repeated(50), erreur);
    }

    std::unique_ptr<QTemporaryDir> m_dossier;
    QByteArray m_ancien;
};

QTEST_GUILESS_MAIN(TestFichiersSurs)
#include "tst_fichiersSurs.moc"
