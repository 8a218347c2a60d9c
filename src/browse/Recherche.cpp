#include "Recherche.h"

#include "editing/DocumentsDossier.h"

#include "TableDocuments.h"
#include "core/Montants.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

using Col = TableDocuments::Colonne;

double valeur(const QString &texte)
{
    return TableDocuments::nombre(texte);
}

int jour(const QDate &d)
{
    return numeroJour(d);
}

QString filtre(const QString &texte)
{
    return texte.trimmed().toLower();
}

bool contient(const QString &cellule, const QString &filtreMinuscule)
{
    return filtreMinuscule.isEmpty() || cellule.toLower().contains(filtreMinuscule);
}

} // namespace

CriteresRecherche CriteresRecherche::parDefaut()
{
    CriteresRecherche c;
    if (TDMFonction::existe())
        c.colonnes = TDMFonction::instance().titresResultat();
    return c;
}

QStringList CriteresRecherche::libellesDates()
{
    return {QStringLiteral("Toutes les dates"), QStringLiteral("Depuis le"),   QStringLiteral("Avant le"),
            QStringLiteral("Entre le et le"),   QStringLiteral("Ce mois ci"),  QStringLiteral("Le mois dernier"),
            QStringLiteral("Cette année"),      QStringLiteral("L'année dernière")};
}

QStringList CriteresRecherche::libellesMontants()
{
    return {QStringLiteral("Tous les montants"), QStringLiteral("Egale à"), QStringLiteral("Supérieur ou égale à"),
            QStringLiteral("Inférieur ou égale à"), QStringLiteral("Entre deux montants")};
}

Recherche::Recherche(const CriteresRecherche &criteres, const QDate &aujourdhui)
    : m_criteres(criteres)
    , m_client(filtre(criteres.client))
    , m_titre(filtre(criteres.titre))
    , m_position(filtre(criteres.position))
    , m_premierJour(INT_MIN)
    , m_dernierJour(INT_MAX)
{
    // The document's day is compared, whatever its time: a document of the last day of a
    // period belongs to it even when it carries a time of day.
    const QDate mois(aujourdhui.year(), aujourdhui.month(), 1);
    const QDate an(aujourdhui.year(), 1, 1);
    const auto valide = [](const QDate &d, int defaut) { return d.isValid() ? jour(d) : defaut; };
    switch (criteres.dates) {
    case ChoixDates::Toutes: break;
    case ChoixDates::Depuis: m_premierJour = valide(criteres.date1, INT_MIN); break;
    case ChoixDates::Avant: m_dernierJour = valide(criteres.date1, INT_MAX) - (criteres.date1.isValid() ? 1 : 0); break;
    case ChoixDates::Entre:
        m_premierJour = valide(criteres.date1, INT_MIN);
        m_dernierJour = valide(criteres.date2, INT_MAX);
        break;
    case ChoixDates::CeMois:
        m_premierJour = jour(mois);
        m_dernierJour = jour(mois.addMonths(1)) - 1;
        break;
    case ChoixDates::MoisDernier:
        m_premierJour = jour(mois.addMonths(-1));
        m_dernierJour = jour(mois) - 1;
        break;
    case ChoixDates::CetteAnnee: m_premierJour = jour(an); break;
    case ChoixDates::AnneeDerniere:
        m_premierJour = jour(an.addYears(-1));
        m_dernierJour = jour(an) - 1;
        break;
    }
}

bool Recherche::dansLesDates(const QString &cellule) const
{
    if (m_criteres.dates == ChoixDates::Toutes)
        return true;
    const double j = std::floor(valeur(cellule));
    return j >= m_premierJour && j <= m_dernierJour;
}

bool Recherche::dansLesMontants(const QString &cellule) const
{
    if (m_criteres.montants == ChoixMontants::Tous)
        return true;
    const double m = montants::arrondi(valeur(cellule));
    const double m1 = montants::arrondi(m_criteres.montant1);
    const double m2 = montants::arrondi(m_criteres.montant2);
    switch (m_criteres.montants) {
    case ChoixMontants::Tous: return true;
    case ChoixMontants::Egal: return m == m1;
    case ChoixMontants::SuperieurOuEgal: return m >= m1;
    case ChoixMontants::InferieurOuEgal: return m <= m1;
    case ChoixMontants::Entre: return m >= m1 && m <= m2;
    }
    return true;
}

bool Recherche::retient(const QStringList &ligne) const
{
    if (ligne.size() < Col::NombreColonnes || ligne[Col::Etat] == QLatin1String("V"))
        return false;
    const QString &type = ligne[Col::Type];
    if ((type == QLatin1String("DE") && !m_criteres.devis) || (type == QLatin1String("FA") && !m_criteres.factures)
        || (type == QLatin1String("SI") && !m_criteres.situations))
        return false;
    return contient(ligne[Col::Client], m_client) && contient(ligne[Col::Position], m_position)
        && contient(ligne[Col::Titre], m_titre) && dansLesDates(ligne[Col::Date])
        && dansLesMontants(ligne[m_criteres.baseHT ? Col::TotalHT : Col::TotalTTC]);
}

int Recherche::applique(TableSnapshot &table) const
{
    int n = 0;
    const QString oui = QStringLiteral("O");
    const QString non = QStringLiteral("N");
    for (QStringList &ligne : table.lignes) {
        const bool garde = retient(ligne);
        if (ligne.size() > Col::Retenu)
            ligne[Col::Retenu] = garde ? oui : non;
        n += garde;
    }
    return n;
}

ResultatRecherche Recherche::resultat(const TableSnapshot &table, std::array<ColonneResultat, 11> &definitions,
                                      const QStringList &colonnes)
{
    for (ColonneResultat &d : definitions)
        d.position = 0;
    int place = 0;
    for (const QString &titre : colonnes) {
        for (ColonneResultat &d : definitions) {
            if (d.titreLong == titre && d.position == 0) {
                d.position = ++place;
                break;
            }
        }
    }
    ResultatRecherche r;
    for (int p = 1; p <= place; ++p) {
        for (int i = 0; i < int(definitions.size()); ++i) {
            if (definitions[i].position == p) {
                r.definitions << i;
                r.table.entetes << definitions[i].titreCourt;
                r.table.largeurs << definitions[i].largeur;
            }
        }
    }
    for (const QStringList &ligne : table.lignes) {
        if (ligne.size() < Col::NombreColonnes || ligne[Col::Retenu] != QLatin1String("O"))
            continue;
        QList<QVariant> cellules;
        cellules.reserve(r.definitions.size());
        for (int d : std::as_const(r.definitions)) {
            switch (d) {
            case 0: cellules << ligne[Col::Civilite]; break;
            case 1: cellules << ligne[Col::Client]; break;
            case 2: cellules << documents::nomType(ligne[Col::Type]); break;
            case 3: cellules << dateDuNumero(int(std::floor(valeur(ligne[Col::Date])))); break;
            case 4: cellules << ligne[Col::Numero]; break;
            case 5: cellules << ligne[Col::Titre]; break;
            case 6: cellules << valeur(ligne[Col::TotalHT]); break;
            case 7: cellules << TableTypee::texteCellule(valeur(ligne[Col::TauxTVA])) + QStringLiteral(" %"); break;
            case 8: cellules << valeur(ligne[Col::MontantTVA]); break;
            case 9: cellules << valeur(ligne[Col::TotalTTC]); break;
            default: cellules << ligne[Col::Position]; break;
            }
        }
        r.table.lignes.append(cellules);
        r.fichiers.append(ligne[Col::Fichier]);
        // Summed whether or not the column is shown: the total is the total of the rows.
        r.totalTTC += valeur(ligne[Col::TotalTTC]);
    }
    return r;
}
