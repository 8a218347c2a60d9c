#pragma once
#include <QObject>
#include <QString>

class QLocalServer;

// Keeps one running instance per user settings folder. The first instance listens; a
// second start tells it to come to the front and ends.
class InstanceUnique : public QObject
{
    Q_OBJECT
public:
    explicit InstanceUnique(const QString &cle, QObject *parent = nullptr);
    ~InstanceUnique() override;

    // True when another instance answered: it has been asked to come to the front.
    bool autreInstance() const { return m_autre; }

signals:
    // Another start asked this instance to come to the front.
    void activationDemandee();

private:
    QLocalServer *m_serveur = nullptr;
    bool m_autre = false;
};
