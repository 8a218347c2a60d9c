#pragma once
#include "Recherche.h"
#include "core/TableSnapshot.h"

#include <optional>

// The saved searches, "ListeRecherche.dtx" in the data folder: one row of 18 cells per
// search, under the header "Liste de vos précedentes recherches". Files of an older
// release, with 17 columns (no choice between before tax and with tax), are brought to 18
// when loaded, their searches comparing amounts with tax.
class RecherchesSauvees
{
public:
    enum Colonne {
        Nom, Client, Titre, Position, Devis, Factures, Situations, Libre7, Libre8, ChoixDate, Date1, Date2,
        ChoixMontant, Montant1, Montant2, Colonnes, ColonnesMasquees, BaseHT, NombreColonnes
    };

    static QString nomFichier() { return QStringLiteral("ListeRecherche.dtx"); }
    static QString titreListe() { return QStringLiteral("Liste de vos précedentes recherches"); }

    RecherchesSauvees();

    // A missing file gives an empty list. False with the French message when it cannot be read.
    bool charge(const QString &chemin, QString *erreur = nullptr);
    bool sauve(const QString &chemin, QString *erreur = nullptr) const;

    int count() const { return int(m_table.lignes.size()); }
    CriteresRecherche item(int index) const;
    // Index of the search of that name, -1 when none.
    int trouve(const QString &nom) const;

    // "Valider" of an addition or an edition. A search without a name is refused with
    // "Donnez un nom à votre recherche" and nothing changes.
    std::optional<QString> ajoute(const CriteresRecherche &criteres);
    std::optional<QString> remplace(int index, const CriteresRecherche &criteres);
    void supprime(int index);

    const TableSnapshot &table() const { return m_table; }

    static QStringList versLigne(const CriteresRecherche &criteres);
    static CriteresRecherche depuisLigne(const QStringList &ligne);

    // The lists of columns are kept as comma text (core/TexteVirgules.h).
    static QString texteVirgules(const QStringList &items);
    static QStringList listeVirgules(const QString &texte);

private:
    static TableSnapshot tableVide();

    TableSnapshot m_table;
};
