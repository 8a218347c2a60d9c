#pragma once
// A whole table of text cells saved and loaded in one piece: the dossier index, the search
// tables, the client directory, the saved searches and the safety copies of edited lines.
//
// File layout, version 1 (UTF-8, lines ended by a single "\n"):
//
//   OrdivalTable<TAB>1                  magic word and version
//   W<TAB>200<TAB>120 ...               column widths in pixels, one field per column
//   H<TAB>Clients<TAB>Crée le ...       header row
//   R<TAB>cell<TAB>cell ...             one line per data row, in order
//   ...
//   E<TAB>rows<TAB>crc                  end: number of R lines, then the CRC-32 (IEEE, as
//                                       zlib computes it) of every byte before this line,
//                                       in eight lower-case hexadecimal digits
//
// Every field after the tag is one cell, so "R" alone is a row of no cell and "R<TAB>" a row
// of one empty cell. Inside a cell, backslash, tab, line feed and carriage return are written
// \\, \t, \n and \r; nothing else is escaped. A reader refuses a file whose end line is
// missing or whose count or CRC disagree (a truncated or damaged file), and a version above
// its own.
#include <QList>
#include <QString>
#include <QStringList>
#include <QUtf8StringView>
#include <functional>
#include <optional>
#include <span>

struct TableSnapshot
{
    QStringList entetes;
    QList<int> largeurs;
    QList<QStringList> lignes;

    bool operator==(const TableSnapshot &) const = default;

    static constexpr int version = 1;

    QByteArray serialise() const;
    // nomFichier names the file in the messages.
    static std::optional<TableSnapshot> deserialise(const QByteArray &octets, const QString &nomFichier, QString *erreur = nullptr);

    // Written atomically; false with a French message naming the file on failure.
    bool ecrire(const QString &chemin, QString *erreur = nullptr) const;
    static std::optional<TableSnapshot> lire(const QString &chemin, QString *erreur = nullptr);

    // For large tables kept as bytes, without one text per cell. The file's bytes checked as
    // deserialise() checks them: the widths and the header go into `table` (its rows are left
    // alone), then `ligne` is given each row in order, its cells being UTF-8 views into
    // `octets` (an escaped cell is decoded where it stands, which only shortens it). False
    // with the same messages as deserialise(); the rows given before then are to be dropped.
    using Cellules = std::span<const QUtf8StringView>;
    static bool parcourt(QByteArray &octets, const QString &nomFichier, TableSnapshot &table,
                         const std::function<void(Cellules)> &ligne, QString *erreur = nullptr);
};

// A table file written row by row from UTF-8 cells, in the layout above.
class EcritureTable
{
public:
    // tailleEstimee: bytes reserved for the whole file.
    EcritureTable(const QStringList &entetes, const QList<int> &largeurs, qsizetype tailleEstimee = 0);
    void ajouteLigne(TableSnapshot::Cellules cellules);
    // The bytes of the file: the rows added, then the end line.
    QByteArray termine();

private:
    QByteArray m_octets;
    qsizetype m_lignes = 0;
};
