#include "ResumeDossier.h"

#include "editing/DocumentsDossier.h"

#include "dossier/UnitDossierXML.h"

#include <QDir>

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

std::optional<ResumeDossier> ResumeDossier::lis(const QString &chemin, QString *erreur)
{
    DocumentXml document;
    if (!chargeDossier(document, chemin, erreur))
        return std::nullopt;
    return du(NoeudDossier(document));
}

