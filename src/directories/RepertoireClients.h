#pragma once
#include "core/TableSnapshot.h"
#include "core/TableTypee.h"
#include "editing/FicheClient.h"

#include <QList>
#include <QString>
#include <QStringList>

// The client directory: one card per row of twelve text cells, kept in "ListeClient.dtx" of
// the data folder as a table snapshot. "RepertoireClient.dtx", the comma-text file of older
// releases, fills it once while it is missing. Every card is stored trimmed, on one line;
// a row whose cells are all empty is no card.
class RepertoireClients
{
public:
    enum Colonne { Titre, Nom, Telephone, Portable, Adresse1, Adresse2, CodePostal, Commune, Libre, Mail, Adresse3, TVA, NbColonnes };

    static QString nomFichier() { return QStringLiteral("ListeClient.dtx"); }
    static QString nomFichierAncien() { return QStringLiteral("RepertoireClient.dtx"); }
    static QString nomFichierSauvegarde() { return QStringLiteral("FichierClientBackup.dtx"); }
    // The column headers, which also name the columns for scripts, and their widths.
    static const QStringList &entetes();
    static const QList<int> &largeurs();

    // How the window is opened: for plain upkeep (the main window's command), or from the client
    // header's button, in mode "Ajout" (a card may be made from the header, a double click
    // copies a card into it) or "Vide" (a clicked card may be copied into the empty header).
    enum class Ouverture { Simple, Ajout, Vide };
    // The header's button opens in mode "Ajout" when the header holds a name, "Vide" otherwise.
    static Ouverture ouverturePourEntete(const FicheClient &entete)
    {
        return entete.nom.trimmed().isEmpty() ? Ouverture::Vide : Ouverture::Ajout;
    }

    // cheminDatas: the data folder, ending with "/".
    explicit RepertoireClients(const QString &cheminDatas);

    QString chemin() const { return m_dossier + nomFichier(); }

    // What the window does each time it opens: when "ListeClient.dtx" is missing and the older
    // file exists, the older file is read and written as "ListeClient.dtx"; then the directory
    // is read. False with a French message naming the file when a file cannot be read (the
    // directory is then empty) or the new one cannot be written (the cards are kept).
    bool ouvre(QString *erreur = nullptr);
    // Reads "ListeClient.dtx"; a missing file is an empty directory.
    bool charge(QString *erreur = nullptr);
    bool sauve(QString *erreur = nullptr);
    // Writes only when the directory changed since it was read or written, so that closing
    // the window after a look does not overwrite what another workstation wrote meanwhile.
    bool sauveSiModifie(QString *erreur = nullptr);
    bool modifie() const { return m_table != m_enregistree; }

    const TableSnapshot &table() const { return m_table; }
    int nombre() const { return int(m_table.lignes.size()); }
    const QStringList &fiche(int i) const { return m_table.lignes.at(i); }
    // A card of nothing but blanks is not added.
    void ajoute(const QStringList &cellules);
    void remplace(int i, const QStringList &cellules);
    void supprime(int i);
    // By name, ascending, without regard to case or accents; equal names keep their order.
    void trieParNom();
    void setLargeur(int colonne, int largeur);

    struct BilanImport
    {
        int ajoutees = 0;
        int presentes = 0;  // cards identical to one already in the directory, left out
    };
    // Adds the cards that are not there yet, then sorts by name.
    BilanImport importe(const QList<QStringList> &fiches);

    // Twelve cells, each trimmed with its line breaks and tabs turned into blanks.
    static QStringList normalise(const QStringList &cellules);
    // The client header's fields as a card, and a card as the header receives it: the name
    // goes through nomPourEntete(), the other fields as they are.
    static QStringList cellules(const FicheClient &fiche);
    static FicheClient ficheEntete(const QStringList &cellules);
    // The name as the client header receives it: the characters that cannot be part of a
    // dossier file name each become one blank ("Durand & Fils (SARL)" gives
    // "Durand & Fils  SARL ").
    static QString nomPourEntete(const QString &nom);

    // The cards with the headers as column names, for the lists and the spreadsheet.
    TableTypee tableTypee() const;

    // "FichierClientBackup.dtx": one line per card, its twelve cells each in double quotes
    // (a quote inside doubled), joined by commas; Windows-1252, CR LF.
    static QByteArray texteSauvegarde(const QList<QStringList> &fiches);
    // Written before each backup from "ListeClient.dtx" as it is on disk; false with a French
    // message when that file cannot be read (the previous copy then stays) or the copy
    // cannot be written.
    static bool ecritCopieSauvegarde(const QString &cheminDatas, QString *erreur = nullptr);
    // The cards of "RepertoireClient.dtx": one comma-text line per card, the name first and
    // the title second, then the other ten cells in the table's order.
    static QList<QStringList> lisAncien(const QByteArray &octets);

private:
    static TableSnapshot tableVide();
    // Headers and widths as the window shows them; a first row that is not the header row
    // becomes the first card; every card twelve trimmed cells; rows of blanks dropped.
    static TableSnapshot regularise(const TableSnapshot &lue);

    QString m_dossier;
    TableSnapshot m_table;
    TableSnapshot m_enregistree;  // as last read or written
};
