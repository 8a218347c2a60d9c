#include "ResumeDossier.h"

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
    r.numeros = texteNumeros(dossier);
    return r;
}

bool lisFichierDossier(DocumentXml &document, const QString &chemin, QString *erreur)
{
    if (!document.charge(chemin, erreur))
        return false;
    if (qstrcmp(document.racine().name(), "Dossier") != 0) {
        if (erreur)
            *erreur = QStringLiteral("Le fichier %1 n'est pas un dossier.").arg(QDir::toNativeSeparators(chemin));
        return false;
    }
    return true;
}

std::optional<ResumeDossier> ResumeDossier::lis(const QString &chemin, QString *erreur)
{
    DocumentXml document;
    if (!lisFichierDossier(document, chemin, erreur))
        return std::nullopt;
    return du(NoeudDossier(document));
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
