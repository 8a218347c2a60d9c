// The mail password and the system keyring: on a private session bus, a stand-in for KWallet
// keeps what the program stores; without any keyring service the password lives for the
// session only. A password an older version wrote into Settings.ini leaves the file.
#include "TestEnv.h"
#include "core/BusSessionTest.h"

#include "core/IniFile.h"
#include "core/MotDePasseMail.h"

#include <QDBusConnection>
#include <QLibrary>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {
// The wallet service, as far as QtKeychain uses it.
class PorteFeuille : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.KWallet")
public:
    QMap<QString, QString> mots;   // folder + "/" + key → password

public slots:
    QString networkWallet() { return QStringLiteral("kdewallet"); }
    int open(const QString &, qlonglong, const QString &) { return 7; }
    int entryType(int, const QString &dossier, const QString &cle, const QString &) { return mots.contains(dossier + QLatin1Char('/') + cle) ? 1 : 0; }
    QString readPassword(int, const QString &dossier, const QString &cle, const QString &) { return mots.value(dossier + QLatin1Char('/') + cle); }
    int writePassword(int, const QString &dossier, const QString &cle, const QString &valeur, const QString &)
    {
        mots.insert(dossier + QLatin1Char('/') + cle, valeur);
        return 0;
    }
    int removeEntry(int, const QString &dossier, const QString &cle, const QString &)
    {
        return mots.remove(dossier + QLatin1Char('/') + cle) ? 0 : -1;
    }
};

QByteArray settingsAvecAncienMotDePasse(const QString &mot)
{
    return "[GeneralSettingsORV]\r\nConfirm=1\r\n[Connect]\r\nSmtp=smtp.exemple.fr\r\nMdp=" + mot.toUtf8() + "\r\nCompte=artisan\r\n";
}
} // namespace

class TestMotDePasseMail : public QObject
{
    Q_OBJECT

    TestHome m_home;
    BusSessionTest m_bus;
    QString m_adresse;

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            QSKIP("dbus-daemon is not installed");
        QVERIFY(m_bus.demarre());
        m_adresse = m_bus.adresse;
        // A Plasma desktop: QtKeychain then talks to the wallet service of the bus.
        for (const char *v : {"DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"})
            qunsetenv(v);
        qputenv("XDG_CURRENT_DESKTOP", "KDE");
        qputenv("KDE_SESSION_VERSION", "5");
    }

    // With a keyring: stored there, read back, removed; the old Settings.ini password moves in.
    // First: QtKeychain picks its backend once, at its first use.
    void avecTrousseau()
    {
        QLibrary libsecret(QStringLiteral("secret-1"), 0);
        if (libsecret.load())
            QSKIP("libsecret is installed: QtKeychain talks to the Secret Service, not to the wallet stand-in");
        QDBusConnection connexion = QDBusConnection::connectToBus(m_adresse, QStringLiteral("trousseau"));
        PorteFeuille porteFeuille;
        for (const QString &nom : {QStringLiteral("kwalletd"), QStringLiteral("kwalletd5")}) {
            QVERIFY(connexion.registerObject(QStringLiteral("/modules/") + nom, &porteFeuille, QDBusConnection::ExportAllSlots));
            QVERIFY(connexion.registerService(QStringLiteral("org.kde.") + nom));
        }

        QString raison;
        QVERIFY2(MotDePasseMail::ecrit(QStringLiteral("sécret 2"), &raison), qPrintable(raison));
        QCOMPARE(porteFeuille.mots.value(MotDePasseMail::Service + QLatin1Char('/') + MotDePasseMail::Cle), QStringLiteral("sécret 2"));
        MotDePasseMail::Lecture l = MotDePasseMail::lit();
        QCOMPARE(l.etat, MotDePasseMail::Etat::Trouve);
        QCOMPARE(l.motDePasse, QStringLiteral("sécret 2"));

        const QString ini = m_home.path() + QStringLiteral("/avec/Settings.ini");
        QVERIFY(ecritFichier(ini, settingsAvecAncienMotDePasse(QStringLiteral("ancien-mdp"))));
        QVERIFY(MotDePasseMail::migre(ini));
        QVERIFY(!contenuFichier(ini).contains("ancien-mdp"));
        QCOMPARE(porteFeuille.mots.value(MotDePasseMail::Service + QLatin1Char('/') + MotDePasseMail::Cle), QStringLiteral("ancien-mdp"));

        QVERIFY(MotDePasseMail::ecrit(QString()));
        QVERIFY(porteFeuille.mots.isEmpty());
        QCOMPARE(MotDePasseMail::lit().etat, MotDePasseMail::Etat::Absent);

        for (const QString &nom : {QStringLiteral("kwalletd"), QStringLiteral("kwalletd5")})
            connexion.unregisterService(QStringLiteral("org.kde.") + nom);
        QDBusConnection::disconnectFromBus(QStringLiteral("trousseau"));
    }

    // No keyring answers: the password serves the session, nothing is written anywhere, and an
    // old one in Settings.ini leaves the file all the same.
    void sansTrousseau()
    {
        QString raison;
        QVERIFY(!MotDePasseMail::ecrit(QStringLiteral("sécret 1"), &raison));
        QVERIFY(!raison.isEmpty());
        MotDePasseMail::Lecture l = MotDePasseMail::lit();
        QCOMPARE(l.etat, MotDePasseMail::Etat::Trouve);
        QCOMPARE(l.motDePasse, QStringLiteral("sécret 1"));

        const QString ini = m_home.path() + QStringLiteral("/sans/Settings.ini");
        QVERIFY(ecritFichier(ini, settingsAvecAncienMotDePasse(QStringLiteral("ancien-mdp"))));
        QVERIFY(MotDePasseMail::migre(ini));
        const QByteArray apres = contenuFichier(ini);
        QVERIFY(!apres.contains("ancien-mdp"));
        QVERIFY(!apres.contains("Mdp"));
        QVERIFY(apres.contains("Compte=artisan"));
        QCOMPARE(MotDePasseMail::lit().motDePasse, QStringLiteral("ancien-mdp"));
        // Nothing to move the second time.
        QVERIFY(!MotDePasseMail::migre(ini));
        MotDePasseMail::retiens({});
    }
};

QTEST_GUILESS_MAIN(TestMotDePasseMail)
#include "tst_motDePasseMail.moc"
