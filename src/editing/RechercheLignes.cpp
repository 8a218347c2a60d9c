#include "RechercheLignes.h"

#include <QAbstractItemModel>

namespace rechercheLignes {

namespace {
bool trouve(const QModelIndex &i, const Recherche &r)
{
    return i.data().toString().contains(r.texte, r.casse);
}
} // namespace

std::optional<QModelIndex> cellule(const QAbstractItemModel &modele, const Recherche &r, const QModelIndex &depart, bool suivant)
{
    const int nbColonnes = int(r.colonnes.size());
    const int nbCellules = modele.rowCount() * nbColonnes;
    if (r.texte.isEmpty() || nbCellules == 0)
        return std::nullopt;
    // Position of the start in reading order; from no cell, just before the first (or just
    // after the last) so that the first step lands on it.
    int position = suivant ? -1 : nbCellules;
    if (depart.isValid() && r.colonnes.contains(depart.column()))
        position = depart.row() * nbColonnes + int(r.colonnes.indexOf(depart.column()));
    for (int pas = 1; pas <= nbCellules; ++pas) {
        const int p = ((position + (suivant ? pas : -pas)) % nbCellules + nbCellules) % nbCellules;
        const QModelIndex c = modele.index(p / nbColonnes, r.colonnes[p % nbColonnes]);
        if (trouve(c, r))
            return c;
    }
    return std::nullopt;
}

QList<QModelIndex> toutes(const QAbstractItemModel &modele, const Recherche &r)
{
    QList<QModelIndex> cellules;
    if (r.texte.isEmpty())
        return cellules;
    for (int ligne = 0; ligne < modele.rowCount(); ++ligne)
        for (int c : r.colonnes) {
            const QModelIndex i = modele.index(ligne, c);
            if (trouve(i, r))
                cellules << i;
        }
    return cellules;
}

} // namespace rechercheLignes
