#pragma once
#include <QString>
#include <QStringList>

// Comma text, the one-line list form of several of the program's files: items separated by
// commas, an item holding commas or blanks enclosed in double quotes.
namespace virgules {

// Each item in double quotes, a quote inside doubled, joined by commas.
QString texte(const QStringList &items);

// Reads what texte() writes and what older releases wrote: unquoted items end at a comma or a
// blank; inside quotes, a doubled quote is one quote, and a lone quote that is not followed by
// a comma (or the end of the line) is taken as part of the item, since older files kept such
// quotes as they were typed. A trailing comma, or a quote opened and never closed at the end,
// gives one last empty item.
QStringList liste(const QString &texte);

} // namespace virgules
