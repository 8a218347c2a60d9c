#pragma once
#include "core/TableTypee.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>

class NoeudDossier;

// The balance of one dossier: its imported quotes, quotes, invoices and progress invoices,
// each kind a section made of a heading row, one row per document and a total row, in the
// eleven columns of the balance grid (column 0 carries only the section marks).
class Balance
{
public:
    static constexpr int nombreColonnes = 11;
    static constexpr std::array<int, nombreColonnes> largeurs{20, 200, 70, 70, 75, 75, 75, 75, 75, 75, 75};

    struct Section
    {
        QString nom;           // heading text, column 1
        QString libelleTotal;  // text of the total row
        QColor couleurEntete;  // heading and total rows
        QColor couleurLigne;   // document rows
        bool facturation = false;  // invoices and progress invoices: deposits, retention, prorata
        int premiereLigne = 0;     // the heading row
        int derniereLigne = 0;     // the total row
    };

    struct Ligne
    {
        enum class Genre { Entete, Document, Total };
        Genre genre = Genre::Document;
        int section = 0;
        // Heading rows hold texts; document rows the title, number and date as texts and the
        // figures of columns 4 to 10 as doubles; total rows their text and sums. A cell the
        // row does not fill is an invalid QVariant.
        std::array<QVariant, nombreColonnes> cellules;
    };

    // libelleRetenue and libelleProrata head columns 9 and 10 (settings RetGar, cptProrata).
    Balance(const NoeudDossier &dossier, const QString &libelleRetenue, const QString &libelleProrata);

    // The balance of a dossier file; nullopt with the French message when it cannot be read.
    static std::optional<Balance> depuisFichier(const QString &chemin, const QString &libelleRetenue,
                                                const QString &libelleProrata, QString *erreur = nullptr);

    const QList<Section> &sections() const { return m_sections; }
    const QList<Ligne> &lignes() const { return m_lignes; }

    // Columns 1 to 10 of every row, without header, as the command line prints them.
    TableTypee table() const;

private:
    struct Valeurs;
    void ajouteSection(const Section &modele, const QList<Valeurs> &documents, bool avecNumero);

    QString m_libelleRetenue;
    QString m_libelleProrata;
    QList<Section> m_sections;
    QList<Ligne> m_lignes;
};
