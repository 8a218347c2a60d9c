/*
 * Sums up a dossier as its state, its document counts by type and its numbers. Bytes go through
 * the quick header reading first; when that gives nothing, the full tree is loaded, checked and
 * handed to du.
 */
#include "ResumeDossier.h"

#include "editing/DocumentsDossier.h"

#include "dossier/EntetesDossier.h"
#include "dossier/UnitDossierXML.h"

ResumeDossier ResumeDossier::du(const NoeudDossier &dossier)
{
    ResumeDossier r;
    r.etat = dossier.Client().Etat();
    for (const NoeudDocument d : dossier.DocumentS()) {
        const QString type = d.TypeDoc();
        if (type == QLatin1String("DE"))
            ++r.devis;
        else if (type == QLatin1String("FA"))
            ++r.factures;
        else if (type == QLatin1String("SI"))
            ++r.situations;
    }
    r.numeros = documents::resumeNumeros(dossier);
    return r;
}

std::optional<ResumeDossier> ResumeDossier::depuisOctets(QByteArray octets)
{
    // The bytes are not moved here, because the fallback below still needs them.
    if (const std::optional<EntetesDossier> e = EntetesDossier::lis(octets)) {
        ResumeDossier r;
        r.etat = e->client(EntetesDossier::Etat).toString();
        for (int i = 0; i < e->nombreDocuments(); ++i) {
            const QUtf8StringView type = e->document(i, EntetesDossier::TypeDoc);
            if (type == "DE")
                ++r.devis;
            else if (type == "FA")
                ++r.factures;
            else if (type == "SI")
                ++r.situations;
            // The length is tested before adding, so at 499 characters one more number is still
            // passed on. Past the limit the documents keep being counted.
            if (r.numeros.size() < 500)
                documents::ajouteAuResume(r.numeros, type.toString(), e->document(i, EntetesDossier::Numero).toString());
        }
        return r;
    }
    DocumentXml document;
    // The check runs only on a tree that loaded, and du only on one that passed both.
    if (!document.chargeOctets(std::move(octets), QString()) || !verifieDossier(document, QString()))
        return std::nullopt;
    return du(NoeudDossier(document));
}
