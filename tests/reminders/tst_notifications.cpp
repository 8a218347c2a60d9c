// Reminders as desktop notifications: on a private session bus, a stand-in for the desktop's
// notification service receives what the program sends and withdraws.
#include "core/BusSessionTest.h"
#include "reminders/NotificationsBureau.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {
// The freedesktop notification service, as far as the program uses it.
class ServiceNotifications : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Recue
    {
        QString application, icone, titre, texte;
        uint remplace;
        QVariantMap indications;
        int delai;
    };
    QList<Recue> recues;
    QList<uint> fermees;

public slots:
    uint Notify(const QString &application, uint remplace, const QString &icone, const QString &titre, const QString &texte,
                const QStringList &actions, const QVariantMap &indications, int delai)
    {
        Q_UNUSED(actions)
        recues.append({application, icone, titre, texte, remplace, indications, delai});
        return 100 + uint(recues.size());
    }
    void CloseNotification(uint identifiant) { fermees.append(identifiant); }
};
} // namespace

class TestNotifications : public QObject
{
    Q_OBJECT

    BusSessionTest m_bus;
    QString m_adresse;

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            QSKIP("dbus-daemon is not installed");
        QVERIFY(m_bus.demarre());
        m_adresse = m_bus.adresse;
        QVERIFY(NotificationsBureau::busDisponible());
    }

    // Without the service the call goes unanswered and nothing else happens.
    void sansService()
    {
        NotificationsBureau n;
        n.montre(1, QStringLiteral("Post-It Ordival"), QStringLiteral("personne n'écoute"));
        n.retire(1);
        QTest::qWait(100);
    }

    // The notification of a reminder carries its motif (as plain text in the markup
    // servers read), stays until dismissed, and is withdrawn once the program dealt with it,
    // even when that comes before the service answered.
    void montreEtRetire()
    {
        QDBusConnection connexion = QDBusConnection::connectToBus(m_adresse, QStringLiteral("service"));
        ServiceNotifications service;
        QVERIFY(connexion.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service, QDBusConnection::ExportAllSlots));
        QVERIFY(connexion.registerService(QLatin1String(NotificationsBureau::Service)));

        NotificationsBureau n;
        n.montre(7, QStringLiteral("Post-It Ordival"), QStringLiteral("Réunion <chantier> & café\nLe : 12/03/2025 09:00:00"));
        QTRY_COMPARE(service.recues.size(), 1);
        const ServiceNotifications::Recue r = service.recues.first();
        QCOMPARE(r.application, QStringLiteral("Ordival"));
        QCOMPARE(r.titre, QStringLiteral("Post-It Ordival"));
        QCOMPARE(r.texte, QStringLiteral("Réunion &lt;chantier&gt; &amp; café\nLe : 12/03/2025 09:00:00"));
        QCOMPARE(r.remplace, 0u);
        QCOMPARE(r.delai, 0);
        QCOMPARE(r.icone, QStringLiteral("appointment-soon"));
        n.retire(7);
        QTRY_COMPARE(service.fermees, QList<uint>{101});

        n.montre(8, QStringLiteral("Post-It Ordival"), QStringLiteral("vite"));
        n.retire(8);
        QTRY_COMPARE(service.fermees, (QList<uint>{101, 102}));
        n.retire(8);
        QTest::qWait(50);
        QCOMPARE(service.fermees.size(), 2);

        connexion.unregisterService(QLatin1String(NotificationsBureau::Service));
        QDBusConnection::disconnectFromBus(QStringLiteral("service"));
    }
};

QTEST_GUILESS_MAIN(TestNotifications)
#include "tst_notifications.moc"
