#include "DocumentsDossier.h"

#include "catalogue/TextesConditions.h"
#include "dossier/UnitDossierXML.h"

#include <QDateTime>
#include <algorithm>

namespace documents {

QString nomType(const QString &code)
{
    // The same names as the families of the sales-condition texts.
    return TextesConditions::familleDuCode(code);
}

int NouvelIdDocument(const NoeudDossier &dossier)
{
    int plusGrand = 0;
    for (const NoeudDocument &d : dossier.DocumentS())
        plusGrand = std::max(plusGrand, d.ID());
    return plusGrand + 1;
}

int DerniereSituation(const NoeudDossier &dossier)
{
    int plusGrand = 0;
    for (const NoeudDocument &d : dossier.DocumentS())
        if (d.TypeDoc() == QStringLiteral("SI"))
            plusGrand = std::max(plusGrand, d.ID());
    return plusGrand;
}

NoeudDocument trouve(const NoeudDossier &dossier, int id)
{
    for (const NoeudDocument &d : dossier.DocumentS())
        if (d.ID() == id)
            return d;
    return {};
}

int CreeSituationSuivante(const NoeudDossier &dossier, int source)
{
    const NoeudDocument origine = trouve(dossier, source);
    if (origine.estNul())
        return 0;
    const int id = NouvelIdDocument(dossier);
    const NoeudDocument nouveau = dossier.DocumentS().append();
    nouveau.setID(id);
    nouveau.setDate(QDateTime::currentDateTime());
    nouveau.setTitre(QStringLiteral("Situation"));
    nouveau.setTypeDoc(QStringLiteral("SI"));
    nouveau.setTypeCompte(QStringLiteral("P"));
    nouveau.setConditions(origine.Conditions());
    nouveau.setTauxTVATexte(origine.TauxTVATexte());
    nouveau.setRetenueTauxTexte(origine.RetenueTauxTexte());
    nouveau.setProrataTauxTexte(origine.ProrataTauxTexte());
    for (const NoeudLigneDoc &l : origine.LignesDoc()) {
        const NoeudLigneDoc copie = nouveau.LignesDoc().append();
        copie.setLibelle(l.Libelle());
        copie.setQuantiteTexte(l.QuantiteTexte());
        copie.setUnite(l.Unite());
        copie.setPUTexte(l.PUTexte());
        // The new invoice starts where the previous one stopped.
        copie.setAvanceMois(l.AvanceMois());
        copie.setAvanceDebut(l.AvanceMois());
    }
    return id;
}

QString resumeNumeros(const NoeudDossier &dossier)
{
    QString resume;
    for (const NoeudDocument &d : dossier.DocumentS()) {
        if (resume.size() >= 500)
            break;
        resume += d.TypeDoc().left(1) + QLatin1Char('-') + d.Numero().trimmed() + QStringLiteral("; ");
    }
    return resume;
}

} // namespace documents
