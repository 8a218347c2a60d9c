// The company header page reader ("PageDeGarde.xml") and the positions of its elements.
#include "Commun.h"

#include "output/PageDeGarde.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille)
{
    PageDeGarde page;
    if (!page.charge(fuzz::fichier(PageDeGarde::nomFichier(), donnees, taille)))
        return 0;
    page.estValide();
    page.prochainCodeId();
    for (const ElementPageDeGarde &e : page.elements()) {
        e.yReferenceCm();
        e.ligneDeBaseCm();
    }
    return 0;
}
