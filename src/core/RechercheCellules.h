#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// What the find bar of a grid searches: the cells of the rows in the order shown, row after
// row, through the columns given (the visible ones, in their order on screen).
class RechercheCellules
{
public:
    // The texts of one row as shown, indexed by column.
    using Ligne = std::function<QStringList(int ligne)>;

    struct Position
    {
        int ligne = -1;
        int colonne = -1;
        bool operator==(const Position &) const = default;
    };

    RechercheCellules(int lignes, QList<int> colonnes, Ligne ligne);

    // The first cell after `depart` (or before it, backwards) whose text holds `texte`, going
    // round the grid; `depart` itself comes last. A position outside the grid starts before
    // the first cell (after the last, backwards). Nothing for an empty text or no match.
    std::optional<Position> suivante(Position depart, const QString &texte, Qt::CaseSensitivity casse, bool enAvant) const;

private:
    int m_lignes;
    QList<int> m_colonnes;
    Ligne m_ligne;
};
