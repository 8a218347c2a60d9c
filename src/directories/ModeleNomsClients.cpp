/*
 * Offers the client cards as a flat list for completion. setRepertoire() copies the cards and
 * prepares the name of each one for the header; data() then answers from these two lists, which
 * run row for row and must be changed together. Later changes to the directory show only after
 * another call of setRepertoire().
 */
#include "ModeleNomsClients.h"

#include "RepertoireClients.h"

ModeleNomsClients::ModeleNomsClients(QObject *parent)
    : QAbstractListModel(parent)
{
}

void ModeleNomsClients::setRepertoire(const RepertoireClients &repertoire)
{
    // Both lists are refilled between the two reset calls, so that attached views drop their old
    // rows and indexes.
    beginResetModel();
    m_fiches = repertoire.table().lignes;
    m_noms.clear();
    m_noms.reserve(m_fiches.size());
    for (const QStringList &f : std::as_const(m_fiches))
        m_noms << RepertoireClients::nomPourEntete(f.value(RepertoireClients::Nom)).trimmed();
    endResetModel();
}

int ModeleNomsClients::rowCount(const QModelIndex &parent) const
{
    // The rows have no children; only the invisible root counts them.
    return parent.isValid() ? 0 : int(m_fiches.size());
}

QVariant ModeleNomsClients::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_fiches.size())
        return {};
    const QStringList &f = m_fiches[index.row()];
    switch (role) {
    case Qt::EditRole:
        return m_noms[index.row()];
    case Qt::DisplayRole: {
        // The trim covers a missing postcode or town; with both, the row reads "Durand — 75001
        // Paris", and with neither it is the bare name, without a dash.
        const QString lieu = QStringList{f.value(RepertoireClients::CodePostal), f.value(RepertoireClients::Commune)}
                                 .join(QLatin1Char(' '))
                                 .trimmed();
        return lieu.isEmpty() ? f.value(RepertoireClients::Nom) : f.value(RepertoireClients::Nom) + QStringLiteral(" — ") + lieu;
    }
    default:
        return {};
    }
}
