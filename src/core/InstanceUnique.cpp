#include "InstanceUnique.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

namespace {
QString nomServeur(const QString &cle)
{
    const QByteArray h = QCryptographicHash::hash(cle.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("ordival-") + QString::fromLatin1(h);
}


// Asks the running instance, when one answers, to come to the front.
bool reveille(const QString &nom)
{
    QLocalSocket socket;
    socket.connectToServer(nom);
    if (!socket.waitForConnected(500))
        return false;
    socket.write("activate\n");
    socket.waitForBytesWritten(500);
    socket.disconnectFromServer();
    return true;
}
} // namespace

InstanceUnique::InstanceUnique(const QString &cle, QObject *parent)
    : QObject(parent)
{
    const QString nom = nomServeur(cle);
    if (reveille(nom)) {
        m_autre = true;
        return;
    }
    m_serveur = new QLocalServer(this);
    m_serveur->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_serveur->listen(nom)) {
        // Either another instance started at the same moment, or a crashed one left its
        // socket behind: only when nobody answers does this one take the name.
        if (reveille(nom)) {
            m_autre = true;
            return;
        }
        QLocalServer::removeServer(nom);
        m_serveur->listen(nom);
    }
    connect(m_serveur, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *s = m_serveur->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            connect(s, &QLocalSocket::readyRead, this, [this, s] {
                if (s->readAll().startsWith("activate"))
                    emit activationDemandee();
            });
        }
    });
}

InstanceUnique::~InstanceUnique() = default;
