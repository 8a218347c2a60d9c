#pragma once
#include "browse/Recherche.h"
#include "core/TableSnapshot.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QSet>
#include <vector>

// The rows of a search as the result window shows them: amounts with two decimals and the
// currency, dates dd/mm/yyyy, the money and rate columns right-aligned. It sorts itself by
// what the cells hold (amounts as numbers, dates as dates, texts in the user's alphabetical
// order with numbers inside them compared as numbers), empty cells first; a sort keeps the
// order of equal rows.
class ModeleResultat : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ModeleResultat(QObject *parent = nullptr);

    // Shows a new result in its own order, unsorted.
    void setResultat(const ResultatRecherche &resultat);
    const ResultatRecherche &resultat() const { return m_resultat; }

    // Row bands as in every grid: every `longueur` rows the background changes colour.
    void setBandes(const QColor &c1, const QColor &c2, int longueur);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int colonne, Qt::SortOrder ordre = Qt::AscendingOrder) override;

    // The row of the result shown at that place.
    int ligneSource(int ligneVue) const;
    // The dossier file of the row shown at that place, empty when out of range.
    QString fichier(int ligneVue) const;
    bool aDroite(int colonne) const;
    // The text of a cell as shown.
    QString texte(int ligneVue, int colonne) const;

    // The rows in the order shown, with the given columns in that order (the header's
    // order after the user moved columns): typed cells for the spreadsheet and the clipboard,
    // or the texts shown for the print.
    TableTypee tableAffichee(const QList<int> &colonnes) const;
    TableSnapshot textesAffiches(const QList<int> &colonnes) const;

private:
    bool estMonnaie(int colonne) const;

    ResultatRecherche m_resultat;
    std::vector<int> m_ordre;  // rows of the result in the order shown
    QColor m_c1, m_c2;
    int m_longueur = 0;
};
