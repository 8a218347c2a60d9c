/*
 * Converts catalogue prestations between their fixed-offset binary records and memory, and guards
 * changes to the list that holds them. Records pass through lit on loading and ecrit on saving,
 * using the same offsets. Changes go through m_liste and are refused while illisible() is true.
 * The last two functions only turn a prestation into window text.
 */
#include "ClassPrestation.h"

#include "core/Formats.h"
#include "core/Montants.h"
#include "core/Utilitaires.h"

#include <QSet>
#include <cmath>

namespace {
// Byte offsets shared by lit and ecrit, so both must agree with them. A text field takes its
// capacity plus a length byte: the designation fills 8 to 258, and the price starts at 264, a
// multiple of 8.
enum Position {
    PosId = 0,
    PosRubrique = 4,
    PosTexte = 8,
    PosPrix = 264,
    PosCodeT = 272,
    PosOctet = 293,
    PosUnite = 294,
    PosQuantite = 304,
};
constexpr int CapaciteCodeT = 20;
} // namespace

qint64 Prestation::prixStocke(double valeur)
{
    // 12.5 is stored as 125000. Rounding rather than truncating matters because a product such as
    // 0.29 × 10000 may fall just under the integer.
    return std::llround(valeur * 10000.0);
}

Prestation Prestation::lit(const EnregistrementBinaire &e)
{
    Prestation p;
    p.id = e.entier32(PosId);
    p.rubrique = e.entier32(PosRubrique);
    p.texte = e.texte(PosTexte, CapaciteTexte);
    p.prix = e.entier64(PosPrix);
    p.codeT = e.texte(PosCodeT, CapaciteCodeT);
    p.octetPrestation = e.octet(PosOctet);
    p.unite = e.texte(PosUnite, CapaciteUnite);
    p.quantite = e.reel(PosQuantite);
    return p;
}

void Prestation::ecrit(EnregistrementBinaire &e) const
{
    e.setEntier32(PosId, id);
    e.setEntier32(PosRubrique, rubrique);
    e.setTexte(PosTexte, CapaciteTexte, texte);
    e.setEntier64(PosPrix, prix);
    // The CodeT and the byte that lit read are not carried over: both are written as constants,
    // whatever p holds.
    e.setTexte(PosCodeT, CapaciteCodeT, QString());
    e.setOctet(PosOctet, 1);
    e.setTexte(PosUnite, CapaciteUnite, unite);
    e.setReel(PosQuantite, quantite);
}

QList<Prestation> TPrestation::deLaRubrique(qint32 rubrique) const
{
    QList<Prestation> liste;
    for (const Prestation &p : prestations())
        if (p.rubrique == rubrique)
            liste.append(p);
    return liste;
}

bool TPrestation::rubriqueOccupee(qint32 rubrique) const
{
    return std::any_of(prestations().begin(), prestations().end(), [rubrique](const Prestation &p) { return p.rubrique == rubrique; });
}

qint32 TPrestation::idSuivant() const
{
    qint32 plusGrand = 0;
    // IDs 3, 7 and 12000 give 8: 12000 is skipped here. Starting from 0 makes the first ID 1.
    for (const Prestation &p : prestations())
        if (p.id < Prestation::IdReserve)
            plusGrand = std::max(plusGrand, p.id);
    if (plusGrand + 1 < Prestation::IdReserve)
        return plusGrand + 1;
    // Reached once 9999 is taken. Gaps left by deletions are then reused from 1 upwards, and the
    // search runs past 9999 if there are none.
    QSet<qint32> pris;
    for (const Prestation &p : prestations())
        pris.insert(p.id);
    qint32 id = 1;
    while (pris.contains(id))
        ++id;
    return id;
}

qint32 TPrestation::ajoute(Prestation p)
{
    if (illisible())
        return 0;
    p.id = idSuivant();
    m_liste.ajouteTel(p);
    return p.id;
}

bool TPrestation::metAJour(const Prestation &p)
{
    return !illisible() && m_liste.metAJour(p);
}

bool TPrestation::supprime(qint32 id)
{
    return !illisible() && m_liste.supprime(id);
}

bool TPrestation::reordonneRubrique(qint32 rubrique, const QList<qint32> &ids)
{
    if (illisible())
        return false;
    for (const qint32 id : ids) {
        const Prestation *p = cherche(id);
        if (!p || p->rubrique != rubrique)
            return false;
    }
    // The loop proved that each ID belongs to the rubric; equal sizes also refuse a list that
    // leaves some out.
    return qsizetype(ids.size()) == deLaRubrique(rubrique).size() && m_liste.reordonne(ids);
}

QStringList TPrestation::colonnesListe(const Prestation &p)
{
    return {p.texte,
            util::texteMontant(p.prixHT()) + QLatin1Char(' ') + Formats::courant().monnaie(),
            p.unite,
            QString::number(p.rubrique),
            QString::number(p.id),
            QString::number(p.octetPrestation),
            p.codeT,
            util::texteGeneral(p.quantite)};
}

QStringList TPrestation::colonnesSelection(const Prestation &p)
{
    const QString monnaie = Formats::courant().monnaie();
    return {p.texte,
            util::texteGeneral(p.quantite),
            p.unite,
            util::texteMontant(p.prixHT()),
            monnaie,
            util::texteMontant(montants::arrondi(p.prixHT() * p.quantite, 4)),
            monnaie};
}
