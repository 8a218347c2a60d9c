#pragma once
#include "TableDocuments.h"
#include "core/TableTypee.h"
#include "core/UDmFonction.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>

// Choices of the date list, in the order of the list.
enum class ChoixDates { Toutes, Depuis, Avant, Entre, CeMois, MoisDernier, CetteAnnee, AnneeDerniere };
// Choices of the amount list, in the order of the list.
enum class ChoixMontants { Tous, Egal, SuperieurOuEgal, InferieurOuEgal, Entre };

// Everything the user sets on the search window, and what a saved search keeps.
struct CriteresRecherche
{
    QString nom;       // name of the saved search
    QString client;    // part of the client name
    QString titre;     // part of the document title
    QString position;  // part of the dossier state
    bool devis = false;
    bool factures = true;
    bool situations = false;
    ChoixDates dates = ChoixDates::Toutes;
    QDate date1;
    QDate date2;
    ChoixMontants montants = ChoixMontants::Tous;
    double montant1 = 0;
    double montant2 = 0;
    bool baseHT = false;  // amounts compared before tax ("HT") or with tax ("TTC")
    QStringList colonnes;          // long titles shown, in order
    QStringList colonnesMasquees;  // long titles not shown

    bool operator==(const CriteresRecherche &) const = default;

    // The window's criteria when it opens: invoices only, every date and amount, all eleven
    // columns in their order.
    static CriteresRecherche parDefaut();
    static QStringList libellesDates();
    static QStringList libellesMontants();
};

// The rows of a search as the result window shows them.
struct ResultatRecherche
{
    // Header = short titles; cells: texts, amounts (double), dates (QDate); the rate is the
    // text "20,00 %".
    TableTypee table;
    QList<int> definitions;  // for each shown column, its entry (0 to 10) in the definitions
    QStringList fichiers;    // for each row, the file name of its dossier (double click opens it)
    double totalTTC = 0;     // sum of the totals with tax of the rows shown
};

// One search: the criteria and the day that counts as today.
class Recherche
{
public:
    explicit Recherche(const CriteresRecherche &criteres, const QDate &aujourdhui = QDate::currentDate());

    // Whether one row of the document table passes every rule.
    bool retient(const TableDocuments::Ligne &ligne) const;

    // The rows kept, in table order. Rows of dossiers without documents are never kept.
    QList<qsizetype> retenues(const TableDocuments &table) const;

    // The result: the columns of the chosen long titles in that order (their positions are
    // set in the definitions, every other one reset to 0), one row per row kept.
    static ResultatRecherche resultat(const TableDocuments &table, const QList<qsizetype> &retenues,
                                      std::array<ColonneResultat, 11> &definitions, const QStringList &colonnes);

private:
    // Every rule but the three text filters.
    bool autresRegles(const TableDocuments::Ligne &ligne) const;
    bool dansLesDates(QUtf8StringView cellule) const;
    bool dansLesMontants(QUtf8StringView cellule) const;

    CriteresRecherche m_criteres;
    QString m_client;
    QString m_titre;
    QString m_position;
    // Days (since 30/12/1899) the document's day must lie between, both included.
    int m_premierJour;
    int m_dernierJour;
};
