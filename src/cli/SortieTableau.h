#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QTextStream;

// The three forms in which commands print a list on stdout: aligned columns for people,
// CSV and JSON for scripts.
enum class FormatSortie { Table, Csv, Json };

// Takes "--format table|csv|json" (or "--format=...") out of the arguments; table by default.
// nullopt, with the usage message, for an unknown form.
std::optional<FormatSortie> litFormat(QStringList &arguments, QString *erreur);

// For commands whose only option is the format: nullopt when the arguments are wrong, the
// reason printed on stderr (the command then ends with status 2).
std::optional<FormatSortie> formatSeul(const QStringList &arguments);

struct ListeSortie
{
    QStringList entetes;     // column titles of the table form
    QStringList cles;        // CSV header and JSON keys
    QList<bool> nombres;     // JSON: the column holds counts (empty or unreadable: null)
    QList<QStringList> lignes;
};

void ecrisListe(QTextStream &o, const ListeSortie &liste, FormatSortie format);
