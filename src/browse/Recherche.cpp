/*
 * Turns search criteria into a row test over the document table, then turns the rows kept into a
 * table to display. The constructor reduces the filters to lower case and the date choice to two
 * day bounds, so testing a row needs no calendar work. `retenues` yields row indices, and
 * `resultat` uses them to build the cells, file names and total. Both views and indices refer to
 * the table passed in, which must stay unchanged between the two calls.
 */
#include "Recherche.h"

#include "editing/DocumentsDossier.h"

#include "core/Montants.h"
#include "core/Utilitaires.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string_view>

namespace {

using Col = TableDocuments::Colonne;

double valeur(QUtf8StringView texte)
{
    return TableDocuments::nombre(texte);
}

bool egal(QUtf8StringView cellule, std::string_view texte)
{
    return std::string_view(cellule.data(), size_t(cellule.size())) == texte;
}

int jour(const QDate &d)
{
    return numeroJour(d);
}

// A filter made of blanks alone becomes empty here, and an empty filter accepts every row.
QString filtre(const QString &texte)
{
    return texte.trimmed().toLower();
}

// The filter, in lower case, found in the cell; the dossier's cells repeat on each of its
// rows, so the last answer is kept for them.
class Filtre
{
public:
    explicit Filtre(const QString &minuscules)
        : m_minuscules(minuscules)
    {
    }
    bool contenu(QUtf8StringView cellule)
    {
        if (m_minuscules.isEmpty())
            return true;
        // Compares the address and size, not the text: rows of one dossier view the same bytes, so
        // a hit costs no search. A new object needs no special case, since its null view goes with
        // the answer false, which is right for an empty cell and a non-empty filter.
        if (cellule.data() != m_derniere.data() || cellule.size() != m_derniere.size()) {
            m_derniere = cellule;
            m_reponse = util::contientEnMinuscules(cellule, m_minuscules);
        }
        return m_reponse;
    }

private:
    // Held by reference, so the string must outlive the filter; the searches below pass members of
    // `Recherche`, not temporaries.
    const QString &m_minuscules;
    QUtf8StringView m_derniere;
    bool m_reponse = false;
};

struct Filtres
{
    // The three have the same type, so an initialiser list in another order would still compile
    // and search the wrong columns.
    Filtre client, position, titre;
    bool contenus(const TableDocuments::Ligne &ligne)
    {
        return client.contenu(ligne[Col::Client]) && position.contenu(ligne[Col::Position]) && titre.contenu(ligne[Col::Titre]);
    }
};

// The texts of a column's cells, each made once for the last few cells met: the cells of a
// dossier repeat on each of its rows, and titles, types and rates repeat across rows.
class Textes
{
public:
    // The reference returned points into the cache and holds until its slot is reused, so callers
    // copy it at once. The key is the cell's text alone, not the maker: one object must serve a
    // single way of making texts.
    template <class Fabrique>
    const QString &texte(QUtf8StringView cellule, Fabrique fabrique)
    {
        for (const Connu &c : m_connus)
            if (c.cellule == cellule && c.fait)
                return c.texte;
        // Slots are replaced in turn: with eight of them, the ninth different text overwrites the
        // first.
        Connu &c = m_connus[m_suivant++ % m_connus.size()];
        c = {cellule, fabrique(cellule), true};
        return c.texte;
    }
    const QString &texte(QUtf8StringView cellule)
    {
        return texte(cellule, [](QUtf8StringView c) { return c.toString(); });
    }

private:
    struct Connu
    {
        QUtf8StringView cellule;
        QString texte;
        // Tells a filled slot from an unused one, whose empty view would otherwise match an empty
        // cell and bypass the maker.
        bool fait = false;
    };
    std::array<Connu, 8> m_connus;
    size_t m_suivant = 0;
};

} // namespace

CriteresRecherche CriteresRecherche::parDefaut()
{
    CriteresRecherche c;
    if (TDMFonction::existe())
        c.colonnes = TDMFonction::instance().titresResultat();
    return c;
}

// The labels follow the order of the cases in the constructor's switch.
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
    // An invalid date leaves its side of the period open instead of rejecting rows.
    const auto valide = [](const QDate &d, int defaut) { return d.isValid() ? jour(d) : defaut; };
    switch (criteres.dates) {
    case ChoixDates::Toutes: break;
    case ChoixDates::Depuis: m_premierJour = valide(criteres.date1, INT_MIN); break;
    // The date given is itself excluded, hence one day less; without a valid date nothing is
    // subtracted from the open bound.
    case ChoixDates::Avant: m_dernierJour = valide(criteres.date1, INT_MAX) - (criteres.date1.isValid() ? 1 : 0); break;
    case ChoixDates::Entre:
        m_premierJour = valide(criteres.date1, INT_MIN);
        m_dernierJour = valide(criteres.date2, INT_MAX);
        break;
    case ChoixDates::CeMois:
        m_premierJour = jour(mois);
        // The day before the first of the next month, which suits any month length: in February
        // 2024 the bound is 29/02.
        m_dernierJour = jour(mois.addMonths(1)) - 1;
        break;
    case ChoixDates::MoisDernier:
        m_premierJour = jour(mois.addMonths(-1));
        m_dernierJour = jour(mois) - 1;
        break;
    // No upper bound is set, so documents dated after today, even in a later year, are kept.
    case ChoixDates::CetteAnnee: m_premierJour = jour(an); break;
    case ChoixDates::AnneeDerniere:
        m_premierJour = jour(an.addYears(-1));
        m_dernierJour = jour(an) - 1;
        break;
    }
}

bool Recherche::dansLesDates(QUtf8StringView cellule) const
{
    if (m_criteres.dates == ChoixDates::Toutes)
        return true;
    // The time is the fraction of the serial: 45397.4375 counts as day 45397.
    const double j = std::floor(valeur(cellule));
    return j >= m_premierJour && j <= m_dernierJour;
}

bool Recherche::dansLesMontants(QUtf8StringView cellule) const
{
    if (m_criteres.montants == ChoixMontants::Tous)
        return true;
    // Both sides are rounded before comparing, because a total is stored as a floating sum: 0.1 +
    // 0.2 is written 0.30000000000000004 and would not equal a typed 0.3.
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

bool Recherche::autresRegles(const TableDocuments::Ligne &ligne) const
{
    // A "V" row stands for a dossier without documents, so it has nothing to find.
    if (egal(ligne[Col::Etat], "V"))
        return false;
    const QUtf8StringView type = ligne[Col::Type];
    // Only these three types can be switched off; a row of another type goes on to the date and
    // amount tests.
    if ((egal(type, "DE") && !m_criteres.devis) || (egal(type, "FA") && !m_criteres.factures)
        || (egal(type, "SI") && !m_criteres.situations))
        return false;
    return dansLesDates(ligne[Col::Date]) && dansLesMontants(ligne[m_criteres.baseHT ? Col::TotalHT : Col::TotalTTC]);
}

bool Recherche::retient(const TableDocuments::Ligne &ligne) const
{
    Filtres filtres{Filtre(m_client), Filtre(m_position), Filtre(m_titre)};
    return autresRegles(ligne) && filtres.contenus(ligne);
}

// One set of filters serves the whole loop, so the answer for a dossier's client carries over to
// its following rows. The cheaper tests run first and spare the text search.
QList<qsizetype> Recherche::retenues(const TableDocuments &table) const
{
    Filtres filtres{Filtre(m_client), Filtre(m_position), Filtre(m_titre)};
    QList<qsizetype> r;
    for (qsizetype i = 0; i < table.size(); ++i) {
        const TableDocuments::Ligne &ligne = table.lignes()[size_t(i)];
        if (autresRegles(ligne) && filtres.contenus(ligne))
            r.append(i);
    }
    return r;
}

// `definitions` is also an output: each `position` is rewritten, 0 meaning not shown.
ResultatRecherche Recherche::resultat(const TableDocuments &table, const QList<qsizetype> &retenues,
                                      std::array<ColonneResultat, 11> &definitions, const QStringList &colonnes)
{
    for (ColonneResultat &d : definitions)
        d.position = 0;
    int place = 0;
    for (const QString &titre : colonnes) {
        for (ColonneResultat &d : definitions) {
            // An unknown title takes no place: for A, unknown, B, the positions are 1 and 2. A
            // repeated title can only take another definition with the same long title, if one is
            // still unplaced.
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
    // The texts of a dossier, of a type and of a rate are made once and shared by their rows.
    Textes civilite, client, position, titre, type, taux;
    r.table.lignes.reserve(retenues.size());
    for (const qsizetype i : retenues) {
        const TableDocuments::Ligne &ligne = table.lignes()[size_t(i)];
        const double ttc = valeur(ligne[Col::TotalTTC]);
        QList<QVariant> cellules;
        cellules.reserve(r.definitions.size());
        for (int d : std::as_const(r.definitions)) {
            // The case numbers are indices into `definitions`, so reordering that array would put
            // values under the wrong headers.
            switch (d) {
            case 0: cellules.emplaceBack(civilite.texte(ligne[Col::Civilite])); break;
            case 1: cellules.emplaceBack(client.texte(ligne[Col::Client])); break;
            case 2: cellules.emplaceBack(type.texte(ligne[Col::Type], [](QUtf8StringView c) { return documents::nomType(c.toString()); })); break;
            case 3: cellules.emplaceBack(dateDuNumero(int(std::floor(valeur(ligne[Col::Date]))))); break;
            case 4: cellules.emplaceBack(ligne[Col::Numero].toString()); break;
            case 5: cellules.emplaceBack(titre.texte(ligne[Col::Titre])); break;
            case 6: cellules.emplaceBack(valeur(ligne[Col::TotalHT])); break;
            case 7:
                cellules.emplaceBack(taux.texte(ligne[Col::TauxTVA], [](QUtf8StringView c) { return TableTypee::texteCellule(valeur(c)) + QStringLiteral(" %"); }));
                break;
            case 8: cellules.emplaceBack(valeur(ligne[Col::MontantTVA])); break;
            case 9: cellules.emplaceBack(ttc); break;
            default: cellules.emplaceBack(position.texte(ligne[Col::Position])); break;
            }
        }
        r.table.lignes.append(std::move(cellules));
        // Added once per row, in step with the table's lines, so the same index gives a line and
        // its file.
        r.fichiers.append(ligne[Col::Fichier].toString());
        // Summed whether or not the column is shown: the total is the total of the rows.
        r.totalTTC += ttc;
    }
    return r;
}
