// The table snapshot reader, and the tables kept in that form: the dossier index and the
// document table of the searches. A table read back after its own writing is the same.
#include "Commun.h"

#include "browse/IndexDossiers.h"
#include "browse/Recherche.h"
#include "browse/TableDocuments.h"
#include "core/TableSnapshot.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille)
{
    const QByteArray octets(reinterpret_cast<const char *>(donnees), qsizetype(taille));
    if (const std::optional<TableSnapshot> t = TableSnapshot::deserialise(octets, QStringLiteral("fuzz"))) {
        if (TableSnapshot::deserialise(t->serialise(), QStringLiteral("relu")) != t)
            std::abort();
    }
    const QString dossiers = fuzz::dossier().path() + QLatin1Char('/');
    fuzz::fichier(IndexDossiers::nomFichierIndex(), donnees, taille);
    IndexDossiers index(dossiers, QStringLiteral("00-1A-2B-3C-4D-5E"));
    if (index.charge()) {
        for (int i = 0; i < index.nombreLignes() && i < 64; ++i)
            index.selectionne(i, 0);
    }
    fuzz::fichier(TableDocuments::nomFichier(), donnees, taille);
    if (const std::optional<TableDocuments> documents = TableDocuments::lisTable(dossiers)) {
        CriteresRecherche criteres = CriteresRecherche::parDefaut();
        criteres.devis = criteres.factures = criteres.situations = true;
        const QList<qsizetype> retenues = Recherche(criteres).retenues(*documents);
        std::array<ColonneResultat, 11> colonnes{};
        Recherche::resultat(*documents, retenues, colonnes, {});
    }
    return 0;
}
