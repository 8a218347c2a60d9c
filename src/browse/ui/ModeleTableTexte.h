#pragma once
#include "core/TableSnapshot.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QSet>
#include <QSortFilterProxyModel>
#include <optional>
#include <vector>

class QTableView;

// A table of texts shown read-only: the dossier index, the archive list, a dossier's contents.
// Every column sorts by what its cells hold, found out from the cells themselves: counts and
// amounts as numbers, dates with or without their time (dd/mm/yyyy hh:mm:ss, two-digit years,
// "-" or "." separators) as moments, anything else as text regardless of case and accents.
// Empty cells come first. The keys of a column are worked out once, at its first sort.
class ModeleTableTexte : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum class Genre { Texte, Nombre, Date };

    explicit ModeleTableTexte(QObject *parent = nullptr);

    void setTable(const TableSnapshot &table);
    const TableSnapshot &table() const { return m_table; }
    // Columns whose cells are right-aligned.
    void setColonnesADroite(const QSet<int> &colonnes);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // How a column sorts, and whether row a comes before row b in it.
    Genre genre(int colonne) const;
    bool avant(int colonne, int a, int b) const;

    // The sort key of one cell text for a column of that kind (a number, or a moment as
    // yyyymmddhhmmss; nullopt when the text is not of that kind).
    static std::optional<double> cleNombre(const QString &texte);
    static std::optional<double> cleDate(const QString &texte);
    static QString cleTexte(const QString &texte);

private:
    struct Cles
    {
        Genre genre = Genre::Texte;
        std::vector<double> nombres;
        QStringList textes;
    };
    const Cles &cles(int colonne) const;

    TableSnapshot m_table;
    QSet<int> m_aDroite;
    mutable std::vector<std::optional<Cles>> m_cles;
};

// The sorted view of a ModeleTableTexte, with the row bands of the grids: every `longueur`
// rows the background goes from one colour to the other, whatever the order shown.
class ProxyTriTexte : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit ProxyTriTexte(ModeleTableTexte *source, QObject *parent = nullptr);

    void setBandes(const QColor &c1, const QColor &c2, int longueur);
    // The bands of the "Grille" settings (colours as 0x00BBGGRR numbers).
    void setBandesReglages(int color1, int color2, int interligne);
    static QColor couleurReglage(int bgr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Row of the table held by the source for a row shown, and back; -1 when out of range.
    int ligneSource(int ligneVue) const;
    int ligneVue(int ligneSource) const;
    // The table's rows in the order shown.
    QList<QStringList> lignesDansLOrdre() const;
    const ModeleTableTexte &source() const { return *m_source; }

protected:
    bool lessThan(const QModelIndex &gauche, const QModelIndex &droite) const override;

private:
    ModeleTableTexte *m_source;
    QColor m_c1, m_c2;
    int m_longueur = 0;
};

// The common look of a grid: whole-row selection, no editing, column widths in pixels (a
// width of 0 hides the column), sortable headers, compact fixed-height rows.
void prepareGrille(QTableView *grille, const QList<int> &largeurs, bool triable);
// Widens the columns whose header or first cells, as the grid's model shows them, need more
// room than their width gives them (the widths were set for a smaller font); never narrows
// one, never shows a hidden one.
void ajusteLargeurs(QTableView *grille, const QList<int> &largeurs);
// The same with the widths of a table of texts.
inline void prepareGrille(QTableView *grille, const TableSnapshot &table, bool triable)
{
    prepareGrille(grille, table.largeurs, triable);
}
inline void ajusteLargeurs(QTableView *grille, const TableSnapshot &table)
{
    ajusteLargeurs(grille, table.largeurs);
}
// A grid of that name over the model, prepared so; a sortable one starts in the model's
// order. Mouse presses on its cells reach the filter given (right clicks of the windows).
QTableView *creeGrille(QWidget *parent, const QString &nom, const QString &nomAccessible, QAbstractItemModel *modele,
                       const QList<int> &largeurs, bool triable, QObject *filtre);
