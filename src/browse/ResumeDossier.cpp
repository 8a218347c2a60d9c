#include "ResumeDossier.h"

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
    r.numeros = texteNumeros(dossier);
    return r;
}

std::optional<ResumeDossier> ResumeDossier::lis(const QString &chemin, QString *erreur)
{
    DocumentXml document;
    if (!document.charge(chemin, erreur))
        return std::nullopt;
    const NoeudDossier racine(document);
    if (racine.estNul()) {
        if (erreur)
            *erreur = QStringLiteral("Le fichier %1 ne contient aucun dossier.").arg(chemin);
        return std::nullopt;
    }
    return du(racine);
}

QString ResumeDossier::texteNumeros(const NoeudDossier &dossier)
{
    QString texte;
    for (const NoeudDocument d : dossier.DocumentS()) {
        if (texte.size() >= longueurNumeros)
            break;
        texte += d.TypeDoc().left(1) + QLatin1Char('-') + d.Numero().trimmed() + QStringLiteral("; ");
    }
    return texte;
}
