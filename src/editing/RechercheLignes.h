#pragma once
#include <QList>
#include <QModelIndex>
#include <QString>
#include <optional>

class QAbstractItemModel;

// The line table's search: cell texts read row by row, left to right, over the columns shown.
namespace rechercheLignes {

struct Recherche
{
    QString texte;
    Qt::CaseSensitivity casse = Qt::CaseInsensitive;
    QList<int> colonnes;   // the columns searched, in order
};

// The first matching cell after `depart` (before it when `suivant` is false), going round
// the end of the table; from no cell, the first (or last) matching cell. `depart` itself
// comes last. Nothing when no cell matches or the text is empty.
std::optional<QModelIndex> cellule(const QAbstractItemModel &modele, const Recherche &r, const QModelIndex &depart, bool suivant);

// Every matching cell, in reading order.
QList<QModelIndex> toutes(const QAbstractItemModel &modele, const Recherche &r);

} // namespace rechercheLignes
