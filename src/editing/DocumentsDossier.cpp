#include "DocumentsDossier.h"

#include "catalogue/TextesConditions.h"
#include "dossier/UnitDossierXML.h"

#include <QDateTime>
#include <QList>
#include <algorithm>

namespace documents {

namespace {
// The ID of a document, 0 when it does not read: such a document can be neither found nor
// derived from, and a new ID never takes its place.
int idLisible(const NoeudDocument &d)
{
    try {
        return d.ID();
    } catch (const ErreurDossier &) {
        return 0;
    }
}
} // namespace

QString nomType(const QString &code)
{
    // The same names as the families of the sales-condition texts.
    return TextesConditions::familleDuCode(code);
}

int NouvelIdDocument(const NoeudDossier &dossier)
{
    int plusGrand = 0;
    for (const NoeudDocument &d : dossier.DocumentS())
        plusGrand = std::max(plusGrand, idLisible(d));
    return plusGrand + 1;
}

int DerniereSituation(const NoeudDossier &dossier)
{
    int plusGrand = 0;
    for (const NoeudDocument &d : dossier.DocumentS())
        if (d.TypeDoc() == QStringLiteral("SI"))
            plusGrand = std::max(plusGrand, idLisible(d));
    return plusGrand;
}

NoeudDocument trouve(const NoeudDossier &dossier, int id)
{
    for (const NoeudDocument &d : dossier.DocumentS())
        if (id >= 1 && idLisible(d) == id)
            return d;
    return {};
}

int CreeSituationSuivante(const NoeudDossier &dossier, int source)
{
    const NoeudDocument origine = trouve(dossier, source);
    if (origine.estNul())
        return 0;
    // Everything is read before anything is written: a progress that does not read stops
    // the derivation with no half-made document left in the dossier.
    struct Ligne
    {
        QString libelle, quantite, unite, pu;
        int avance;
    };
    QList<Ligne> lignes;
    for (const NoeudLigneDoc &l : origine.LignesDoc())
        lignes.append({l.Libelle(), l.QuantiteTexte(), l.Unite(), l.PUTexte(), l.AvanceMois()});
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
    for (const Ligne &l : std::as_const(lignes)) {
        const NoeudLigneDoc copie = nouveau.LignesDoc().append();
        copie.setLibelle(l.libelle);
        copie.setQuantiteTexte(l.quantite);
        copie.setUnite(l.unite);
        copie.setPUTexte(l.pu);
        // The new invoice starts where the previous one stopped.
        copie.setAvanceMois(l.avance);
        copie.setAvanceDebut(l.avance);
    }
    return id;
}

QString resumeNumeros(const NoeudDossier &dossier)
{
    QString resume;
    for (const NoeudDocument &d : dossier.DocumentS())
        if (!ajouteAuResume(resume, d.TypeDoc(), d.Numero()))
            break;
    return resume;
}

bool ajouteAuResume(QString &resume, const QString &type, const QString &numero)
{
    if (resume.size() >= 500)
        return false;
    resume += type.left(1) + QLatin1Char('-') + numero.trimmed() + QStringLiteral("; ");
    return true;
}

} // namespace documents
