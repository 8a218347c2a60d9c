#pragma once
// A long invoice for the benchmarks: lots of fifty lines, each a styled title, priced lines
// (one in twenty with a designation that wraps) and a sub-total.
#include "editing/DocumentEdite.h"

#include <vector>

inline void remplitFacture(TDocumentEdite &d, int nbLignes)
{
    std::vector<LigneDocument> lignes;
    lignes.reserve(nbLignes);
    for (int i = 0; i < nbLignes; ++i) {
        LigneDocument l;
        if (i % 50 == 0) {
            l.libelle = QStringLiteral("[*]Lot %1 : maçonnerie et reprises").arg(i / 50 + 1);
        } else if (i % 50 == 49) {
            l.libelle = QStringLiteral("[STOT]");
        } else {
            l.libelle = i % 20 == 10 ? QStringLiteral("Fourniture et pose de plinthes en chêne massif, collées et clouées, "
                                                    "finition vernis mat, ligne %1")
                                         .arg(i)
                                   : QStringLiteral("Enduit de rebouchage et ponçage, ligne %1").arg(i);
            l.quantite = 1 + i % 17 * 0.25;
            l.unite = QStringLiteral("ml");
            l.prix = 3.5 + i % 101 * 1.37;
            d.GridDoc().recalculeLigne(l);
        }
        lignes.push_back(l);
    }
    d.GridDoc().remplace(std::move(lignes));
    d.CalculTotaux();
}
