// Loading the edited document from the dossier tree and storing it back.
#include "DocumentEdite.h"

#include "DocumentsDossier.h"

#include "core/Montants.h"
#include "core/Reglages.h"
#include "core/UDmFonction.h"
#include "core/Utilitaires.h"
#include "dossier/UnitDossierXML.h"

namespace {
// SauveDocument stores an empty cell as 0, so a 0 read back becomes an empty cell again; a typed 0
// also returns empty.
std::optional<double> nonNul(double v)
{
    return v != 0 ? std::optional<double>(v) : std::nullopt;
}
} // namespace

bool TDocumentEdite::ChargeDocument(const NoeudDossier &dossier, int id, QString *erreur)
{
    videEntete();
    InitGrille();
    // The ID is kept only once the document has read whole: a document that did not load is
    // never stored over the one in the dossier.
    idDocument = 0;
    // An ID below 1 fails with a message, whereas a valid ID absent from the dossier returns true
    // with a cleared editor and idDocument at 0.
    if (id < 1) {
        if (erreur)
            *erreur = QStringLiteral("Ce document n'a pas d'identifiant lisible (attribut ID) : il ne peut pas être ouvert.");
        CalculTotaux();
        emit enteteModifie();
        return false;
    }
    try {
        const NoeudDocument doc = documents::trouve(dossier, id);
        if (doc.estNul()) {
            CalculTotaux();
            return true;
        }
        numero = doc.Numero();
        titre = doc.Titre();
        date = doc.Date();
        typeCompte = doc.TypeCompte();
        // The type must be set before the lines are read, because it decides below whether their
        // progress is read at all.
        setTypeDocument(doc.TypeDoc());
        conditions = doc.Conditions();
        m_totaux.initialise(m_reglages);

        // Set even when it is 0, so that an untaxed document does not keep the default rate put in
        // by initialise.
        m_totaux.setTaux(GrilleTotaux::TVA, doc.TauxTVA());
        if (doc.Acomptes() != 0)
            m_totaux.setMontant(GrilleTotaux::Acomptes, doc.Acomptes());
        if (doc.AcomptesTaux() != 0)
            m_totaux.setTaux(GrilleTotaux::Acomptes, doc.AcomptesTaux());
        // The rate wins over the amount: a row stored with rate 5 and amount 60 takes only the
        // rate. The amount is used where the rate is 0, which is how a row typed through
        // CalculMontant is stored.
        const auto retenue = [&](GrilleTotaux::Ligne ligne, double taux, double montant) {
            if (taux != 0)
                m_totaux.setTaux(ligne, taux);
            else if (montant != 0)
                m_totaux.setMontant(ligne, montant);
        };
        retenue(GrilleTotaux::Retenue, doc.RetenueTaux(), doc.RetenueMontant());
        retenue(GrilleTotaux::Prorata, doc.ProrataTaux(), doc.ProrataMontant());

        // Lines are gathered aside and handed over together, so a value that throws midway never
        // leaves a partly filled table.
        std::vector<LigneDocument> lignes;
        for (const NoeudLigneDoc &n : doc.LignesDoc()) {
            LigneDocument l;
            l.libelle = n.Libelle();
            l.quantite = nonNul(n.Quantite());
            l.unite = n.Unite();
            l.prix = nonNul(montants::arrondi(n.PU()));
            // The total uses the rounded price, and a missing quantity or price counts as 0, which
            // leaves the total empty.
            l.total = nonNul(montants::arrondi(l.quantite.value_or(0) * l.prix.value_or(0)));
            if (m_lignes.situation()) {
                // These reads throw on a missing or unreadable number, so they are made only for a
                // progress invoice; other types load without them.
                const int avance = n.AvanceMois();
                const int debut = n.AvanceDebut();
                l.avance = avance;
                l.avanceDebut = debut;
                if (l.total) {
                    // Going from 40 to 60 on a line of 1000 gives (60 - 40) * 1000 / 100 = 200. A
                    // progress of 0 gives 0, not -400, and the bar then stays at the starting 40.
                    l.montantSituation = avance != 0 ? montants::arrondi((avance - debut) * *l.total / 100.0) : 0.0;
                    l.barre = avance >= 1 ? avance : debut;
                }
            }
            lignes.push_back(l);
        }
        m_lignes.remplace(std::move(lignes));
    } catch (const ErreurDossier &e) {
        if (erreur)
            *erreur = e.message();
        // The header and totals may already hold values from the failed document, so both are
        // cleared again.
        videEntete();
        InitGrille();
        CalculTotaux();
        return false;
    }
    idDocument = id;
    CalculTotaux();
    emit enteteModifie();
    return true;
}

void TDocumentEdite::SauveDocument(const NoeudDossier &dossier)
{
    if (TDMFonction::existe() && TDMFonction::instance().Abandon)
        return;
    if (titre.trimmed().isEmpty())
        titre = QStringLiteral("Document sans nom");

    // An ID that the dossier does not hold is treated like a new document and replaced by the next
    // free one.
    NoeudDocument doc = idDocument >= 1 ? documents::trouve(dossier, idDocument) : NoeudDocument();
    if (doc.estNul()) {
        const int id = documents::NouvelIdDocument(dossier);
        doc = dossier.DocumentS().append();
        doc.setID(id);
        doc.setTypeCompte(typeCompte);
        idDocument = id;
    } else {
        // Updating keeps the node, so its place among the documents and any element not written
        // below survive; only the lines are rebuilt.
        doc.LignesDoc().clear();
    }
    doc.setTitre(titre);
    doc.setNumero(numero);
    doc.setDate(date);
    doc.setTypeDoc(m_type);
    // The amounts stored are those of the last CalculTotaux; nothing is recomputed here.
    doc.setTotalHT(m_totaux.montant(GrilleTotaux::HT));
    doc.setTauxTVA(m_totaux.taux(GrilleTotaux::TVA).value_or(0));
    doc.setAcomptes(m_totaux.montant(GrilleTotaux::Acomptes));
    doc.setAcomptesTaux(m_totaux.taux(GrilleTotaux::Acomptes).value_or(0));
    doc.setRetenueTaux(m_totaux.taux(GrilleTotaux::Retenue).value_or(0));
    doc.setRetenueMontant(m_totaux.montant(GrilleTotaux::Retenue));
    doc.setProrataTaux(m_totaux.taux(GrilleTotaux::Prorata).value_or(0));
    doc.setProrataMontant(m_totaux.montant(GrilleTotaux::Prorata));
    doc.setConditions(conditions);

    for (const LigneDocument &l : m_lignes.lignes()) {
        // Only lines that carry nothing are dropped: an unlabelled discount (a negative
        // price) counts in the total before tax and must come back with it.
        if (l.libelle.trimmed().isEmpty() && l.prix.value_or(0) == 0)
            continue;
        const NoeudLigneDoc n = doc.LignesDoc().append();
        n.setLibelle(l.libelle);
        // Always the quantity as typed: an amount text here would cut 1,234 to 1,23.
        n.setQuantiteTexte(util::texteGeneral(l.quantite.value_or(0)));
        n.setUnite(l.unite);
        n.setPU(l.prix.value_or(0));
        // Outside a progress invoice 0 is still written: CreeSituationSuivante reads AvanceMois
        // from whatever document it starts from, and a missing element would make it throw.
        n.setAvanceMois(m_lignes.situation() ? l.avance.value_or(0) : 0);
        n.setAvanceDebut(m_lignes.situation() ? l.avanceDebut.value_or(0) : 0);
    }
    // Done last, so that the summary includes the number and type just written.
    if (TDMFonction::existe())
        TDMFonction::instance().ResumeNumeros = documents::resumeNumeros(dossier);
}

void TDocumentEdite::prepareNouveau(const QString &type, const QString &numeroDonne, const QString &conditionsType)
{
    videEntete();
    setTypeDocument(type);
    typeCompte = type == QStringLiteral("DE") ? QStringLiteral("Z") : QStringLiteral("P");
    InitGrille();
    // An ID of 0 makes the first SauveDocument append this document.
    idDocument = 0;
    conditions = conditionsType;
    numero = numeroDonne;
    titre.clear();
    CalculTotaux();
    // Switching editing on skips the clearing branch of ActiveEdition, so the header prepared
    // above stays.
    ActiveEdition(true);
    emit enteteModifie();
}
