#pragma once
#include "core/TableSnapshot.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <future>
#include <optional>

// The document table "StatsORV.dtx" of the dossier folder: one row per document of every
// dossier, on which the searches and statistics run. It is kept between runs and brought up
// to date from the dossier files: the rows of a file that has not changed since it was read
// are kept, a changed or new file is read again, the rows of a vanished file go.
//
// Besides the document cells each row carries the modification time and size of its file,
// so that a file is recognised as unchanged without reading it. A dossier holding no
// document keeps one row of state "V" for the same reason; searches skip it.
//
// In the file, the cells that describe the dossier rather than the document (file name,
// client, dossier state, file time and size) are written on the first row of each dossier
// only; the rows that follow leave them empty and get them back when the table is read.
// Reading the table is most of a search, and this spares a third of its cells.
class TableDocuments
{
public:
    enum Colonne {
        Etat,        // "C" current, "S" stale while building, "V" dossier without document
        Fichier,     // dossier file name, without folder
        Civilite,
        Client,
        Position,    // dossier state
        Titre,       // trimmed
        Numero,
        Date,        // days since 30/12/1899, the fraction being the time of day
        Type,        // "DE", "FA", "SI"
        TotalHT,
        TauxTVA,
        MontantTVA,  // TotalHT / 100 x TauxTVA rounded to cents
        TotalTTC,    // MontantTVA + TotalHT, not rounded again
        Retenu,      // "O" kept by the last search, "N" excluded
        FichierModifie,  // milliseconds since 1970 (UTC); empty when the file was not read whole
        FichierTaille,
        NombreColonnes
    };

    struct Rapport
    {
        int fichiers = 0;    // dossier files listed
        int relus = 0;       // files read (new or changed)
        int reutilises = 0;  // files whose rows were kept
        int retires = 0;     // files gone since the last build
        // "Le fichier X semble corrompu, il ne sera pas pris en compte dans les recherches",
        // one per file that could not be read whole.
        QStringList erreurs;
        bool modifie = false;  // the table differs from the one it was built from
    };
    // Files read so far and files to read: called as the reading goes, with rising counts
    // (some may be skipped when several threads read), the last call being (total, total).
    using Avancement = std::function<void(qint64 fait, qint64 total)>;

    static QString nomFichier() { return QStringLiteral("StatsORV.dtx"); }

    // An empty table: header and widths, no row.
    static TableSnapshot vide();

    // The table brought up to date from the dossier files of the folder, starting from
    // `ancienne` (a table of this kind, or empty). Rows are grouped per file, files in name
    // order, documents in dossier order.
    static TableSnapshot actualise(const TableSnapshot &ancienne, const QString &dossiers, Rapport &rapport,
                                   const Avancement &avancement = {});

    // The same on the table file of the folder: reads it (missing or damaged: a full
    // rebuild), brings it up to date and writes it back when it changed. The table is
    // returned even when it cannot be written; erreurEcriture then holds the French message.
    static TableSnapshot actualiseFichier(const QString &dossiers, Rapport &rapport, const Avancement &avancement = {},
                                          QString *erreurEcriture = nullptr);
    // The same, the table file being written on a thread of its own while the caller goes on
    // with the table. `ecriture` gives the French message of a failed write, or an empty text;
    // the file is whole once it is given (or once `ecriture` is destroyed).
    static TableSnapshot actualiseFichier(const QString &dossiers, Rapport &rapport, const Avancement &avancement,
                                          std::future<QString> &ecriture);

    // The table file of the folder with every row whole; nullopt when it is missing or
    // damaged.
    static std::optional<TableSnapshot> lisTable(const QString &dossiers);

    // The rows of one dossier file. False when the file could not be read whole: lignes then
    // holds the rows of the documents read before the fault.
    static bool lisDossier(const QString &chemin, QList<QStringList> &lignes);

    // A number cell of the table ("1234.5", "45397.4375"); 0 when it holds none. Quicker than
    // QString::toDouble, which matters on every row of every search.
    static double nombre(QStringView cellule);

    // Dossier files taken into the table: "*.xml" holding "###" and not "SANSNOM".
    static bool estFichierDossier(const QString &nom);
};
