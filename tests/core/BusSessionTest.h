#pragma once
// A private session bus for the tests that talk to desktop services (notifications, the
// keyring): started by demarre(), which points the program's session bus at it, and stopped
// with the object.
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

class BusSessionTest
{
public:
    // False when dbus-daemon is missing or did not start.
    bool demarre()
    {
        const QString demon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (demon.isEmpty())
            return false;
        m_bus.start(demon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!m_bus.waitForStarted())
            return false;
        for (int i = 0; i < 100 && !m_bus.canReadLine(); ++i)
            m_bus.waitForReadyRead(100);
        adresse = QString::fromUtf8(m_bus.readLine()).trimmed();
        // Read by the program's session bus at its first use.
        qputenv("DBUS_SESSION_BUS_ADDRESS", adresse.toUtf8());
        return !adresse.isEmpty();
    }
    ~BusSessionTest()
    {
        m_bus.kill();
        m_bus.waitForFinished();
    }

    QString adresse;

private:
    QProcess m_bus;
};
