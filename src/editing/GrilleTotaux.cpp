/*
 * Holds the seven total rows of a document and derives them from the total before tax. Rates and
 * amounts are first put in place with initialise, setTaux and setMontant, which compute nothing;
 * calcule then works down the rows, each step using the rounded results above it. prendNets runs
 * the same calculation on a copy of another table's rows with the VAT rate at 0. Each change ends
 * by telling the views to read the cells again.
 */
#include "GrilleTotaux.h"

#include "core/Montants.h"
#include "core/Reglages.h"
#include "core/Utilitaires.h"

#include <QColor>
#include <cmath>

GrilleTotaux::GrilleTotaux(QObject *parent)
    : QAbstractTableModel(parent)
{
    setObjectName(QStringLiteral("GridTotal"));
    initialise(Reglages{});
}

void GrilleTotaux::initialise(const Reglages &r)
{
    m_lignes[HT] = {QStringLiteral("HT : "), std::nullopt, 0};
    // A negative rate in the settings falls back to 20, while 0 is kept as a real rate.
    m_lignes[TVA] = {QStringLiteral("TVA : "), montants::arrondi(r.Tva >= 0 ? r.Tva : 20.0), 0};
    m_lignes[TTC] = {QStringLiteral("TTC : "), std::nullopt, 0};
    m_lignes[Acomptes] = {QStringLiteral("Acomptes : "), std::nullopt, 0};
    m_lignes[Retenue] = {QString(), std::nullopt, 0};
    m_lignes[Prorata] = {QString(), std::nullopt, 0};
    m_lignes[Reste] = {QStringLiteral("Reste à regler  : "), std::nullopt, 0};
    setLibelles(r);
    signale();
}

void GrilleTotaux::setLibelles(const Reglages &r)
{
    m_lignes[Retenue].libelle = r.RetGar + QStringLiteral(" : ");
    m_lignes[Prorata].libelle = r.cptProrata + QStringLiteral(" : ");
    emit dataChanged(index(Retenue, ColLibelle), index(Prorata, ColLibelle));
}

int GrilleTotaux::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : NbLignes;
}

int GrilleTotaux::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : NbColonnes;
}

QVariant GrilleTotaux::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const Rang &r = m_lignes[size_t(index.row())];
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        switch (index.column()) {
        case ColLibelle: return r.libelle;
        case ColTaux: return r.taux ? util::texteGeneral(*r.taux) + QStringLiteral(" %") : QString();
        case ColMontant: return montants::texteMonnaie(r.montant);
        }
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    // Black whatever the theme; a VAT rate of 0 in red, so that a missing VAT shows.
    if (role == Qt::ForegroundRole)
        return QColor(index.row() == TVA && index.column() == ColTaux && r.taux.value_or(0) == 0 ? Qt::red : Qt::black);
    return {};
}

// The amounts stay as they were until calcule runs again.
void GrilleTotaux::setTaux(Ligne l, std::optional<double> taux)
{
    m_lignes[l].taux = taux ? std::optional<double>(montants::arrondi(*taux)) : std::nullopt;
    signale();
}

void GrilleTotaux::setMontant(Ligne l, double montant)
{
    m_lignes[l].montant = montants::arrondi(montant);
    signale();
}

// For 1000 before tax at 20 %, the total with tax is 1200; a 30 % deposit is 360 and a 5 %
// retention 60, leaving 1200 - 420 = 780, or 1140 when devis is set.
void GrilleTotaux::calcule(double totalHT, bool devis, bool arrondiComptable)
{
    const auto arr = [](double v) { return montants::arrondi(v); };
    double &ht = m_lignes[HT].montant;
    double &tva = m_lignes[TVA].montant;
    double &ttc = m_lignes[TTC].montant;
    ht = arr(totalHT);
    tva = arr(ht * m_lignes[TVA].taux.value_or(0) / 100.0);
    ttc = arr(ht + tva);
    // Both 1200.01 and 1199.99 become 1200. Negative totals are left out, since floor goes
    // downwards: -5.01 would give a fraction of 0.99.
    if (arrondiComptable && ttc > 0) {
        // Totals ending in 01 or 99 cents are brought to the round figure; the VAT keeps its value.
        const double fraction = ttc - std::floor(ttc);
        // The subtraction can leave a fraction such as 0.0099999, so it is rounded to whole cents
        // before being compared.
        const long long cents = std::llround(util::arrondiPair(fraction, -2) * 100);
        if (cents == 1)
            ttc = arr(ttc - 0.01);
        else if (cents == 99)
            ttc = arr(ttc + 0.01);
    }
    Rang &acompte = m_lignes[Acomptes];
    // Without a rate, the amount set through setMontant stands; a rate of 0 replaces it with 0.
    if (acompte.taux)
        acompte.montant = arr(ttc * *acompte.taux / 100.0);
    for (Ligne l : {Retenue, Prorata}) {
        Rang &r = m_lignes[l];
        // Unlike the deposit, a rate of 0 here counts as no rate and keeps the amount already set.
        if (r.taux.value_or(0) > 0)
            r.montant = arr(ttc * *r.taux / 100.0);
    }
    const double retenues = m_lignes[Retenue].montant + m_lignes[Prorata].montant;
    m_lignes[Reste].montant = arr(devis ? ttc - retenues : ttc - (acompte.montant + retenues));
    signale();
}

void GrilleTotaux::prendNets(const GrilleTotaux &source, bool devis)
{
    // Rows are copied whole, so labels and amounts without a rate carry over. The rounding of 01
    // and 99 cents is switched off, so the total stays equal to the amount before tax.
    m_lignes = source.m_lignes;
    m_lignes[TVA].taux = 0.0;
    calcule(source.montant(HT), devis, false);
}

void GrilleTotaux::signale()
{
    emit dataChanged(index(0, 0), index(NbLignes - 1, NbColonnes - 1));
}
