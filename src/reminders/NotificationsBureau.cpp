/*
 * Sends and closes desktop notifications over the session bus without blocking on a reply.
 * m_identifiants maps a reminder's key to the identifier the server gave it, with 0 standing for a
 * call not yet answered. A withdrawal asked for during that wait goes into m_retraitsEnAttente,
 * and the reply handler set up in montre carries it out.
 */
#include "NotificationsBureau.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {
const QString kChemin = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

QDBusMessage appel(const QString &methode)
{
    return QDBusMessage::createMethodCall(QLatin1String(NotificationsBureau::Service), kChemin, kInterface, methode);
}
} // namespace

NotificationsBureau::NotificationsBureau(QObject *parent)
    : QObject(parent)
{
}

bool NotificationsBureau::busDisponible()
{
    return QDBusConnection::sessionBus().isConnected();
}

void NotificationsBureau::montre(qint32 cle, const QString &titre, const QString &texte)
{
    if (!busDisponible())
        return;
    // A withdrawal left over from an earlier showing would close the new notification as soon as
    // its answer came.
    m_retraitsEnAttente.remove(cle);
    QDBusMessage m = appel(QStringLiteral("Notify"));
    QVariantMap indications;
    // The urgency hint has to travel as a D-Bus byte, hence uchar rather than int.
    indications.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(1)));
    // Servers may read the body as simple markup.
    m << QStringLiteral("Ordival") << m_identifiants.value(cle, 0u) << QStringLiteral("appointment-soon") << titre
      << texte.toHtmlEscaped() << QStringList() << indications << qint32(0);
    // Set after the message has read the old identifier: showing key 5 again while it holds 12
    // sends 12, which makes the server replace that notification.
    m_identifiants.insert(cle, 0u);
    auto *attente = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(m), this);
    connect(attente, &QDBusPendingCallWatcher::finished, this, [this, cle](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<uint> reponse = *w;
        if (reponse.isError() || !m_identifiants.contains(cle)) {
            m_identifiants.remove(cle);
            return;
        }
        if (m_retraitsEnAttente.remove(cle)) {
            m_identifiants.remove(cle);
            ferme(reponse.value());
            return;
        }
        m_identifiants.insert(cle, reponse.value());
    });
}

void NotificationsBureau::retire(qint32 cle)
{
    if (!m_identifiants.contains(cle))
        return;
    const uint identifiant = m_identifiants.value(cle);
    if (identifiant == 0) {
        m_retraitsEnAttente.insert(cle);
        return;
    }
    m_identifiants.remove(cle);
    ferme(identifiant);
}

void NotificationsBureau::ferme(uint identifiant)
{
    QDBusMessage m = appel(QStringLiteral("CloseNotification"));
    m << identifiant;
    QDBusConnection::sessionBus().send(m);
}
