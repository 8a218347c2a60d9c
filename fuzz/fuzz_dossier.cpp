// The dossier reader, and everything that reads a dossier's values: summary, balance,
// contents, document table, the document model and its totals, and the printed page.
#include "Commun.h"
#include "Composition.h"

#include "browse/Balance.h"
#include "browse/ContenuDossier.h"
#include "browse/LignesDossier.h"
#include "browse/ResumeDossier.h"
#include "core/Reglages.h"
#include "dossier/UnitDossierXML.h"
#include "editing/DocumentEdite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille)
{
    const QString chemin = fuzz::fichier(QStringLiteral("FUZZ###01-01-2020 10-00-00.xml"), donnees, taille);
    DocumentXml xml;
    QString erreur, avertissement;
    if (!chargeDossier(xml, chemin, &erreur, &avertissement))
        return 0;
    const NoeudDossier dossier(xml);
    operationDossier([&] { ResumeDossier::du(dossier); });
    operationDossier([&] { Balance(dossier, QStringLiteral("Ret. Gar."), QStringLiteral("Cpt Prorata")); });
    Reglages reglages;
    const PageDeGarde sansEntete;
    operationDossier([&] {
        const FicheClient client = FicheClient::depuis(dossier.Client());
        int composes = 0;
        for (const NoeudDocument d : dossier.DocumentS()) {
            TDocumentEdite document(reglages);
            document.setTypeDocument(d.TypeDoc());
            if (document.ChargeDocument(dossier, d.ID())) {
                document.NormalisePrix();
                document.CalculTotaux();
                // The first documents only: a run stays short.
                if (composes++ < 2)
                    fuzz::compose(document, client, sansEntete);
            }
        }
    });
    // The document table's own reading, by the headers first and through the tree otherwise.
    TableDocuments lignes;
    lignesDuDossier(QByteArray(reinterpret_cast<const char *>(donnees), qsizetype(taille)), "FUZZ", Empreinte{}, false, lignes);
    contenudossier::lis(chemin);
    return 0;
}
