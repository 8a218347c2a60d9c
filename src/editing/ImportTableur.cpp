/*
 * Turns pasted spreadsheet text into document lines. ajouteTexte collects rows and proposes a
 * target for each column, setCible changes a target, and importe builds the lines and inserts them
 * into the grid in one go. Totals are taken as read, not computed.
 */
#include "ImportTableur.h"

#include "GrilleDocument.h"
#include "TexteTableur.h"
#include "core/Utilitaires.h"

#include <algorithm>

// The first five headings sit at the same positions as their grid columns, which lets ligne turn a
// target back into a Colonne value. The grid is used again by ligne, so it must outlive this
// object.
ImportTableur::ImportTableur(const GrilleDocument &grille)
    : m_grille(grille)
    , m_cibles(grille.entetes().mid(0, GrilleDocument::ColTotal + 1))
{
    m_cibles << Aucune;
}

void ImportTableur::ajouteTexte(const QString &texte)
{
    const QList<QStringList> nouvelles = tableur::lit(texte);
    // The widest row sets the number of columns. Targets already chosen are kept when more text is
    // added, and columns beyond the fifth start with Aucune.
    for (const QStringList &r : nouvelles)
        while (m_colonnes.size() < r.size())
            m_colonnes << (m_colonnes.size() < m_cibles.size() - 1 ? m_cibles[m_colonnes.size()] : Aucune);
    m_rangees << nouvelles;
}

bool ImportTableur::aDesDonnees() const
{
    return std::any_of(m_rangees.cbegin(), m_rangees.cend(), [](const QStringList &r) {
        return std::any_of(r.cbegin(), r.cend(), [](const QString &champ) { return !champ.trimmed().isEmpty(); });
    });
}

void ImportTableur::setCible(int colonne, const QString &cible)
{
    if (colonne >= 0 && colonne < m_colonnes.size() && m_cibles.contains(cible))
        m_colonnes[colonne] = cible;
}

LigneDocument ImportTableur::ligne(int rangee) const
{
    LigneDocument l = m_grille.ligneVide();
    const QStringList &champs = m_rangees.at(rangee);
    for (int c = 0; c < champs.size(); ++c) {
        // Aucune comes after the five headings, so its position falls into the default case and
        // the cell is skipped. If two columns share a target, the one further right wins.
        const int colonne = int(m_cibles.indexOf(m_colonnes.value(c)));
        switch (colonne) {
        case GrilleDocument::ColLibelle: l.libelle = champs[c]; break;
        case GrilleDocument::ColUnite: l.unite = champs[c]; break;
        case GrilleDocument::ColQuantite: l.quantite = util::lectureSouple(champs[c]); break;
        case GrilleDocument::ColPrix: l.prix = util::lectureSouple(champs[c]); break;
        case GrilleDocument::ColTotal: l.total = util::lectureSouple(champs[c]); break;
        default: break;
        }
    }
    return l;
}

int ImportTableur::importe(GrilleDocument &grille, int ligneCourante, const std::function<void(int)> &progression) const
{
    if (!aDesDonnees())
        return 0;
    std::vector<LigneDocument> lignes;
    lignes.reserve(size_t(m_rangees.size()));
    for (int r = 0; r < m_rangees.size(); ++r) {
        lignes.push_back(ligne(r));
        // For 1200 rows, progress is reported at 500, 1000 and finally 1200.
        if (progression && (r + 1) % 500 == 0)
            progression(r + 1);
    }
    const int n = int(lignes.size());
    grille.insereLignes(std::clamp(ligneCourante, 0, grille.rowCount()), std::move(lignes));
    if (progression)
        progression(n);
    return n;
}
