// The company header page reader ("PageDeGarde.xml"), the positions of its elements, and a
// page composed with it.
#include "Commun.h"
#include "Composition.h"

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
    static Reglages reglages;
    TDocumentEdite document(reglages);
    document.prepareNouveau(QStringLiteral("FA"), QStringLiteral("F-1"), QStringLiteral("Payable à réception"));
    fuzz::compose(document, FicheClient{}, page);
    return 0;
}
