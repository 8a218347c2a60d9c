#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// Rows as spreadsheets put them on the clipboard: one row a line, fields separated by tabs.
// A cell holding a tab, a line break or a double quote travels between double quotes, its
// own quotes doubled ("Dalle ""R9""" reads Dalle "R9"). Fields without quotes arrive exactly
// as they stand, blanks kept.
namespace tableur {

// The rows of a clipboard text. A final line break ends the last row, it makes no empty row
// after it. A field that opens a quote but does not close it before a tab or a line break
// is not a quoted cell: it is read as it stands (a label such as "12" de large).
QList<QStringList> lit(const QString &texte);

// The clipboard text of the rows, each line ended by CR LF as spreadsheets expect, the
// cells that need it quoted.
QString ecrit(const QList<QStringList> &lignes);

} // namespace tableur
