#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUtf8StringView>
#include "core/GrandesPages.h"
#include <array>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <vector>

// The document table "StatsORV.dtx" of the dossier folder: one row per document of every
// dossier, on which the searches and statistics run. It is kept between runs and brought up
// to date from the dossier files: the rows of a file that has not changed since it was read
// are kept, a changed or new file is read again, the rows of a vanished file go.
//
// Besides the document cells each row carries what identifies the state of its file: its
// modification and change times, size and inode, so that a file is recognised as unchanged
// without reading it. The change time and the inode catch a dossier saved again with the
// same size within one tick of a coarse clock (FAT, some network shares), since every write
// and every atomic save moves them; and a file read within a few seconds of its last change
// is read again at the next update, in case it changes again within that same tick. A dossier
// holding no document keeps one row of state "V" for the same reason; searches skip it.
//
// The table is held as bytes: each cell is a UTF-8 view into the table file read or into the
// texts of the dossiers read since, never a string of its own, so that reading a table of
// fifty thousand rows costs little more than reading its file. In the file, the cells that
// describe the dossier rather than the document (file name, client, dossier state, file
// identity) are written on the first row of each dossier only; the rows that follow leave
// them empty and get them back when the table is read.
class TableDocuments
{
public:
    enum Colonne {
        Etat,        // "C" current, "V" dossier without document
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
        Retenu,      // the search flag of the file format, always written empty: a search keeps its own list
        FichierModifie,  // nanoseconds since 1970 (UTC); empty when the file was not read whole
        FichierTaille,
        FichierChange,   // change time, nanoseconds; empty when the file is to be read again
        FichierNoeud,    // inode
        NombreColonnes
    };
    // Cells of the dossier rather than the document: written on its first row only.
    static constexpr std::array<Colonne, 8> colonnesDuDossier{Fichier, Civilite, Client, Position,
                                                              FichierModifie, FichierTaille, FichierChange, FichierNoeud};

    // One row: its cells, views into the bytes of the table.
    class Ligne
    {
    public:
        QUtf8StringView operator[](int colonne) const
        {
            const Cellule &c = m_cellules[size_t(colonne)];
            return QUtf8StringView(m_base + c.debut, c.taille);
        }
        // The same cells.
        bool operator==(const Ligne &autre) const;

    private:
        friend class TableDocuments;
        friend class ConstructionLignes;
        // Where a cell sits in the bytes of its row: offsets of 32 bits halve the size of the
        // rows, and so the memory a search touches.
        struct Cellule
        {
            quint32 debut = 0;
            quint32 taille = 0;
        };
        explicit Ligne(const char *base = nullptr) : m_base(base) {}
        void fixe(int colonne, QUtf8StringView texte)
        {
            m_cellules[size_t(colonne)] = texte.isEmpty() ? Cellule{} : Cellule{quint32(texte.data() - m_base), quint32(texte.size())};
        }

        const char *m_base;
        std::array<Cellule, NombreColonnes> m_cellules{};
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
    // Files read so far and files to read: called on the calling thread as the reading goes,
    // once per file with counts rising by one, the last call being (total, total).
    using Avancement = std::function<void(qint64 fait, qint64 total)>;

    static QString nomFichier() { return QStringLiteral("StatsORV.dtx"); }
    static QStringList entetes();

    // A few megabytes for a large table, filled once: on huge pages.
    using Lignes = std::vector<Ligne, grandespages::Allocateur<Ligne>>;
    const Lignes &lignes() const { return d->lignes; }
    qsizetype size() const { return qsizetype(d->lignes.size()); }
    // One cell as a text, for tests and messages.
    QString texte(qsizetype ligne, Colonne colonne) const { return d->lignes[size_t(ligne)][colonne].toString(); }
    // The same cells in the same order.
    bool operator==(const TableDocuments &autre) const;

    // The table brought up to date from the dossier files of the folder, starting from
    // `ancienne` (a table of this kind, or empty). Rows are grouped per file, files in name
    // order, documents in dossier order. `maintenant` is the time the files are compared
    // with (milliseconds since 1970, UTC; -1: the clock).
    static TableDocuments actualise(TableDocuments ancienne, const QString &dossiers, Rapport &rapport,
                                    const Avancement &avancement = {}, qint64 maintenant = -1);

    // The same on the table file of the folder: reads it (missing, damaged or of other
    // columns: a full rebuild), brings it up to date and writes it back when it changed. The
    // table is returned even when it cannot be written; erreurEcriture then holds the French
    // message.
    static TableDocuments actualiseFichier(const QString &dossiers, Rapport &rapport, const Avancement &avancement = {},
                                           QString *erreurEcriture = nullptr, qint64 maintenant = -1);
    // The same, the table file being written on a thread of its own while the caller goes on
    // with the table. `ecriture` gives the French message of a failed write, or an empty text;
    // the file is whole once it is given (or once `ecriture` is destroyed).
    static TableDocuments actualiseFichier(const QString &dossiers, Rapport &rapport, const Avancement &avancement,
                                           std::future<QString> &ecriture, qint64 maintenant = -1);

    // The table file of the folder with every row whole; nullopt when it is missing, damaged
    // or of other columns.
    static std::optional<TableDocuments> lisTable(const QString &dossiers);
    // The bytes of the table file.
    QByteArray serialise() const;

    // A number cell of the table ("1234.5", "45397.4375"); 0 when it holds none. Quicker than
    // QString::toDouble, which matters on every row of every search.
    static double nombre(QUtf8StringView cellule);

private:
    friend class ConstructionLignes;
    friend class MiseAJourTable;
    // The rows and the bytes their cells are views into. A table never changes once made, so
    // its copies share them: the copy handed to the thread that writes the file costs nothing.
    struct Donnees
    {
        Lignes lignes;
        QList<QByteArray> octets;
    };
    std::shared_ptr<Donnees> d = std::make_shared<Donnees>();
};
