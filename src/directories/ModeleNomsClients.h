#pragma once
#include <QAbstractListModel>
#include <QList>
#include <QStringList>

class RepertoireClients;

// The client cards that the client header proposes while a name is typed: each row shows the
// name with the postcode and town that tell namesakes apart (display role), and completes to
// the name as the header takes it (edit role: without the characters a dossier file name
// cannot hold).
class ModeleNomsClients : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit ModeleNomsClients(QObject *parent = nullptr);

    void setRepertoire(const RepertoireClients &repertoire);
    // The card of a row, as the directory holds it.
    QStringList fiche(int ligne) const { return m_fiches.value(ligne); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<QStringList> m_fiches;
    QStringList m_noms;
};
