#pragma once
#include "core/TableTypee.h"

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

// A list in the chosen form: aligned columns, CSV, or JSON (one object per row keyed by
// table.cles, or an array per row when it has none).
void ecrisTable(QTextStream &o, const TableTypee &table, FormatSortie format);
