#pragma once
#include <QAbstractTableModel>
#include <QDateTime>
#include <QStringList>
#include <vector>

class NoeudDossier;

// The documents of the open dossier as the document list shows them: one row per document
// in the dossier's order. Columns: date, type name, number, title, total before tax, VAT
// rate, total with tax (recomputed from the two stored values), and the hidden type code and ID.
class ListeDocuments : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Colonne { ColDate, ColType, ColNumero, ColTitre, ColHT, ColTVA, ColTTC, ColCode, ColID, NbColonnes };

    struct Ligne
    {
        QDateTime date;
        QString code;
        QString numero;
        QString titre;
        double ht = 0;
        double tva = 0;
        int id = 0;
    };

    explicit ListeDocuments(QObject *parent = nullptr);

    // Fills the list from the dossier; unreadable dates show blank.
    void remplit(const NoeudDossier &dossier);
    void vide();

    const Ligne &ligne(int row) const { return m_lignes[size_t(row)]; }
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The ten statuses proposed for a dossier.
    static const QStringList &etats();

private:
    std::vector<Ligne> m_lignes;
};
