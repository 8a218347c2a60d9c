/*
 * Searches a grid's cells in a circle by numbering them row after row, so that moving on is plain
 * arithmetic modulo the cell count. Row texts come from the callback given to the constructor and
 * are fetched as the search reaches them.
 */
#include "RechercheCellules.h"

RechercheCellules::RechercheCellules(int lignes, QList<int> colonnes, Ligne ligne)
    : m_lignes(lignes)
    , m_colonnes(std::move(colonnes))
    , m_ligne(std::move(ligne))
{
}

std::optional<RechercheCellules::Position> RechercheCellules::suivante(Position depart, const QString &texte,
                                                                       Qt::CaseSensitivity casse, bool enAvant) const
{
    const int largeur = int(m_colonnes.size());
    if (texte.isEmpty() || largeur == 0 || m_lignes <= 0)
        return std::nullopt;
    // Cells numbered row after row through the searched columns.
    const qint64 total = qint64(m_lignes) * largeur;
    const int rang = int(m_colonnes.indexOf(depart.colonne));
    // With columns {0, 2, 5}, row 2 and column 5 give 2 * 3 + 2 = 8. Outside the grid, -1 steps to
    // 0 and total steps back to total - 1.
    qint64 n = depart.ligne >= 0 && depart.ligne < m_lignes && rang >= 0 ? qint64(depart.ligne) * largeur + rang
                                                                        : (enAvant ? -1 : total);
    int ligneLue = -1;
    QStringList cellules;
    for (qint64 pas = 0; pas < total; ++pas) {
        n = enAvant ? (n + 1) % total : (n - 1 + total) % total;
        const int ligne = int(n / largeur);
        // A row is fetched once for all its neighbouring cells.
        if (ligne != ligneLue) {
            cellules = m_ligne(ligne);
            ligneLue = ligne;
        }
        const int colonne = m_colonnes[int(n % largeur)];
        // value() gives an empty text for a column the row lacks, which cannot match.
        if (cellules.value(colonne).contains(texte, casse))
            return Position{ligne, colonne};
    }
    return std::nullopt;
}
