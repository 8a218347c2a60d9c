/*
 * Copies table rows into records of four texts and turns such records back into table lines.
 * lignes reads the rows out of the grid, texteTableur renders the records as spreadsheet text, and
 * insere rebuilds full lines at the row rangInsertion picks. Numbers travel as text, so insere has
 * to parse them again.
 */
#include "LignesMemorisees.h"

#include "GrilleDocument.h"
#include "TexteTableur.h"
#include "core/Utilitaires.h"

#include <algorithm>

namespace memorisees {

QList<LigneMemorisee> lignes(const GrilleDocument &grille, QList<int> rangs)
{
    // std::unique drops adjacent duplicates only, so the sort has to come first: {5, 2, 5} gives
    // {2, 5}.
    std::sort(rangs.begin(), rangs.end());
    rangs.erase(std::unique(rangs.begin(), rangs.end()), rangs.end());
    QList<LigneMemorisee> sortie;
    for (int r : std::as_const(rangs)) {
        if (r < 0 || r >= grille.rowCount())
            continue;
        const LigneDocument &l = grille.ligne(r);
        // A missing quantity or price becomes an empty text, which insere skips instead of reading
        // as 0.
        sortie << LigneMemorisee{l.libelle, l.quantite ? util::texteGeneral(*l.quantite) : QString(), l.unite,
                                 l.prix ? util::texteGeneral(*l.prix) : QString()};
    }
    return sortie;
}

QString texteTableur(const QList<LigneMemorisee> &lignes)
{
    QList<QStringList> rangees;
    for (const LigneMemorisee &l : lignes)
        rangees << QStringList{l.libelle, l.quantite, l.unite, l.prix};
    return tableur::ecrit(rangees);
}

int rangInsertion(const GrilleDocument &grille, int ligneCourante)
{
    // The table must hold at least one row, since the clamp needs an upper bound of 0 or more.
    const int courante = std::clamp(ligneCourante, 0, grille.rowCount() - 1);
    return grille.ligne(courante).libelle.trimmed().isEmpty() ? courante : courante + 1;
}

int insere(GrilleDocument &grille, int ligneCourante, const QList<LigneMemorisee> &lignes)
{
    const int rang = rangInsertion(grille, ligneCourante);
    std::vector<LigneDocument> nouvelles;
    nouvelles.reserve(size_t(lignes.size()));
    for (const LigneMemorisee &m : lignes) {
        LigneDocument l = grille.ligneVide();
        l.libelle = m.libelle;
        l.unite = m.unite;
        if (!m.prix.trimmed().isEmpty())
            l.prix = util::lectureSouple(m.prix);
        if (!m.quantite.trimmed().isEmpty()) {
            l.quantite = util::lectureSouple(m.quantite);
            // The total is computed from the price, which is why the price is read before the
            // quantity.
            grille.recalculeLigne(l);
        }
        nouvelles.push_back(std::move(l));
    }
    grille.insereLignes(rang, std::move(nouvelles));
    return rang;
}

} // namespace memorisees
