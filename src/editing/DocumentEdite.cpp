/*
 * Holds the working state of one document and keeps its two tables in step. A change signalled by
 * the line table leads to CalculTotaux, which hands the sum of the lines to the totals table.
 * Entries in the totals table are written there first, then go through the same recalculation. Row
 * operations take a copy of a line, alter it and put it back with changeLigne, so an altered copy
 * counts for nothing until that call. The type code matters on both sides: it switches the
 * progress mode of the lines and tells the totals whether they belong to a quote.
 */
#include "DocumentEdite.h"

#include "core/Formats.h"
#include "core/Montants.h"
#include "core/Reglages.h"
#include "core/Utilitaires.h"
#include "DocumentsDossier.h"
#include "TypesLigne.h"

#include <algorithm>

TDocumentEdite::TDocumentEdite(Reglages &reglages, QObject *parent)
    : QObject(parent)
    , m_reglages(reglages)
{
    connect(&m_lignes, &GrilleDocument::lignesModifiees, this, &TDocumentEdite::CalculTotaux);
    InitGrille();
}

void TDocumentEdite::setTypeDocument(const QString &type)
{
    m_type = type;
    m_lignes.setSituation(type == QStringLiteral("SI"));
}

QString TDocumentEdite::nomType() const
{
    // Any code but a quote's or a progress invoice's shows as an invoice.
    return documents::nomType(m_type == QStringLiteral("DE") || m_type == QStringLiteral("SI") ? m_type : QStringLiteral("FA"));
}

void TDocumentEdite::InitGrille()
{
    // The fallback title is written into the shared settings object, so other users of those
    // settings see it too.
    if (m_reglages.Libelle.trimmed().isEmpty())
        m_reglages.Libelle = QStringLiteral("Libellé");
    m_lignes.setTitreLibelle(m_reglages.Libelle);
    m_lignes.vide();
    m_totaux.initialise(m_reglages);
}

void TDocumentEdite::CalculTotaux()
{
    // The rounding setting is read at each call, so the switch made by debutAssistantHT takes
    // effect at the next recalculation.
    m_totaux.calcule(m_lignes.sommeHT(), m_type == QStringLiteral("DE"), m_reglages.ArrondiComptable);
}

void TDocumentEdite::NormalisePrix()
{
    for (int r = 0; r < m_lignes.rowCount(); ++r) {
        LigneDocument l = m_lignes.ligne(r);
        if (!l.prix)
            continue;
        l.prix = montants::arrondi(*l.prix);
        m_lignes.changeLigne(r, l);
    }
}

void TDocumentEdite::videEntete()
{
    numero.clear();
    titre.clear();
    date = QDateTime::currentDateTime();
    conditions.clear();
    emit enteteModifie();
}

void TDocumentEdite::ActiveEdition(bool active, bool stockerAvant)
{
    if (!active) {
        // The request goes out before anything is cleared: a directly connected slot still finds
        // the whole document and its ID.
        if (stockerAvant && m_edition)
            emit stockageDemande();
        // With the ID back at 0, a later SauveDocument appends a document and cannot overwrite the
        // one just closed.
        idDocument = 0;
        setTypeDocument(QStringLiteral("FA"));
        typeCompte = QStringLiteral("P");
        videEntete();
        InitGrille();
    }
    m_edition = active;
    m_lignes.setEditable(active);
    emit editionChangee(active);
}

void TDocumentEdite::CalculPourcentage(GrilleTotaux::Ligne ligne, double valeur)
{
    m_totaux.setTaux(ligne, valeur);
    // VAT at 20 on 1000 before tax gives 200; a 5 % retention on 1200 with tax gives 60.
    const double base = ligne == GrilleTotaux::TVA ? m_totaux.montant(GrilleTotaux::HT) : m_totaux.montant(GrilleTotaux::TTC);
    m_totaux.setMontant(ligne, valeur / 100.0 * base);
    CalculTotaux();
}

void TDocumentEdite::CalculMontant(GrilleTotaux::Ligne ligne, double valeur)
{
    m_totaux.setTaux(ligne, std::nullopt);
    m_totaux.setMontant(ligne, valeur);
    CalculTotaux();
}

QString TDocumentEdite::refusAssistantHT() const
{
    if (m_totaux.montant(GrilleTotaux::HT) != 0)
        return QStringLiteral("L'assitant \"Retrouver le HT\" ne fontionne que si vous n'avez pas encore saisi de prix");
    // A blank VAT rate is refused like a rate of 0.
    if (m_totaux.taux(GrilleTotaux::TVA).value_or(0) == 0)
        return QStringLiteral("L'assitant \"Retrouver le HT\" ne fontionne que si vous avez déjà spécifié un taux de TVA");
    return {};
}

QString TDocumentEdite::debutAssistantHT()
{
    const QString refus = refusAssistantHT();
    if (refus.isEmpty())
        m_reglages.ArrondiComptable = true;
    return refus;
}

void TDocumentEdite::assistantHT(double ttc, int ligneCourante)
{
    // The result goes into the line inserted for it, never over a line the user typed.
    const int rang = std::clamp(ligneCourante + 1, 0, m_lignes.rowCount());
    // A current row of -1 inserts at row 0; the last row appends.
    m_lignes.insertRows(rang, 1);
    LigneDocument l = m_lignes.ligne(rang);
    l.libelle = QStringLiteral("Voici le HT permettant d'obtenir un TTC de %1 %2").arg(util::texteGeneral(ttc), Formats::courant().monnaie());
    l.quantite = 1;
    l.unite = QStringLiteral("U");
    const double taux = m_totaux.taux(GrilleTotaux::TVA).value_or(0);
    // 1200 with tax at 20 % gives 1200 / 1.2 = 1000.
    l.prix = montants::arrondi(ttc / (taux / 100.0 + 1));
    m_lignes.recalculeLigne(l);
    m_lignes.changeLigne(rang, l);
    CalculTotaux();
}

void TDocumentEdite::appliquePourcentage(const QList<int> &rangs, double valeur)
{
    for (int r : rangs) {
        if (r < 0 || r >= m_lignes.rowCount())
            continue;
        LigneDocument l = m_lignes.ligne(r);
        if (l.prix.value_or(0) == 0)
            continue;
        // A price of 50 becomes 55 with 10 and 45 with -10. Each pass rounds its result, so
        // opposite passes do not restore the first price.
        l.prix = montants::arrondi(*l.prix * (valeur + 100) / 100.0);
        m_lignes.recalculeLigne(l);
        m_lignes.changeLigne(r, l);
    }
    CalculTotaux();
}

void TDocumentEdite::supprimeLignes(QList<int> rangs)
{
    // Duplicates must go before the size test below: rows 2, 2, 0 in a table of three would
    // otherwise pass for the whole table.
    std::sort(rangs.begin(), rangs.end());
    rangs.erase(std::unique(rangs.begin(), rangs.end()), rangs.end());
    rangs.removeIf([&](int r) { return r < 0 || r >= m_lignes.rowCount(); });
    if (rangs.isEmpty())
        return;
    if (rangs.size() == m_lignes.rowCount()) {
        InitGrille();
    } else {
        // Removal runs from the bottom up, since taking out row 1 first would turn row 3 into row
        // 2.
        for (auto it = rangs.crbegin(); it != rangs.crend(); ++it)
            m_lignes.removeRows(*it, 1);
    }
    CalculTotaux();
}

bool TDocumentEdite::deplaceLigne(int rang, int sens)
{
    const int cible = rang + sens;
    if (rang < 0 || cible < 0 || cible >= m_lignes.rowCount())
        return false;
    // A Qt move names the row to insert before, so moving row 2 before row 3 would change nothing.
    // Going down therefore lifts the neighbour over the row: row 3 is moved before row 2.
    return sens < 0 ? m_lignes.moveRows({}, rang, 1, {}, cible) : m_lignes.moveRows({}, cible, 1, {}, rang);
}

QString TDocumentEdite::appliqueStyle(int rang, const QString &nomStyle)
{
    if (rang < 0 || rang >= m_lignes.rowCount())
        return {};
    LigneDocument l = m_lignes.ligne(rang);
    if (nomStyle == QStringLiteral("STOT")) {
        // The subtotal marker replaces the whole label, so typed text would be lost.
        if (!l.libelle.trimmed().isEmpty())
            return QStringLiteral("Le sous total n'est possible qu'avec un libellé vierge.");
        l.libelle = lignes::SousTotal;
    } else {
        l.libelle = QLatin1Char('[') + nomStyle + QLatin1Char(']') + lignes::retirePrefixe(l.libelle);
    }
    m_lignes.changeLigne(rang, l);
    return {};
}
