#pragma once
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

// Reminders also shown as desktop notifications (the freedesktop notification service on the
// session bus), so that one is seen while the program is minimised or hidden. Nothing is
// sent when there is no session bus; nothing ever waits for the service, and a bus without
// the service only costs an unanswered call.
class NotificationsBureau : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *Service = "org.freedesktop.Notifications";

    explicit NotificationsBureau(QObject *parent = nullptr);

    // Shows (or replaces) the notification of reminder `cle`; it stays until dismissed.
    void montre(qint32 cle, const QString &titre, const QString &texte);
    // Withdraws the notification of reminder `cle`, once the program has dealt with it.
    void retire(qint32 cle);

    // A session bus is there to carry the notifications.
    static bool busDisponible();

private:
    void ferme(uint identifiant);

    // The service's identifier of each reminder's notification; 0 while its answer is awaited.
    QHash<qint32, uint> m_identifiants;
    // Reminders withdrawn before the service gave their identifier.
    QSet<qint32> m_retraitsEnAttente;
};
