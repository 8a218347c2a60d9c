/*
 * Reads the output format from a command's arguments and prints a table in that form. litFormat
 * removes what it recognises, which lets formatSeul treat anything left over as an error.
 */
#include "SortieTableau.h"

#include "Commande.h"

#include <QTextStream>

std::optional<FormatSortie> litFormat(QStringList &arguments, QString *erreur)
{
    QString valeur = QStringLiteral("table");
    // The index moves only past items that are kept, because a removal brings the next one to i.
    // When the option is repeated, the last one wins.
    for (int i = 0; i < arguments.size();) {
        const QString a = arguments[i];
        if (a == QLatin1String("--format") && i + 1 < arguments.size()) {
            valeur = arguments[i + 1];
            arguments.remove(i, 2);
        } else if (a.startsWith(QLatin1String("--format="))) {
            valeur = a.mid(9);
            arguments.remove(i);
        } else if (a == QLatin1String("--format")) {
            // With no value after it, the option clears the default, so the checks below refuse
            // it.
            valeur.clear();
            arguments.remove(i);
        } else {
            ++i;
        }
    }
    if (valeur == QLatin1String("table"))
        return FormatSortie::Table;
    if (valeur == QLatin1String("csv"))
        return FormatSortie::Csv;
    if (valeur == QLatin1String("json"))
        return FormatSortie::Json;
    if (erreur)
        *erreur = QStringLiteral("--format attend table, csv ou json");
    return std::nullopt;
}

std::optional<FormatSortie> formatSeul(const QStringList &arguments)
{
    QStringList args = arguments;
    QString erreur;
    const std::optional<FormatSortie> format = litFormat(args, &erreur);
    if (!format)
        echec(erreur, 2);
    else if (!args.isEmpty())
        echec(QStringLiteral("argument inattendu : %1").arg(args.first()), 2);
    // For "--format csv x", litFormat succeeds but "x" remains, so the result is nullopt.
    return args.isEmpty() ? format : std::nullopt;
}

void ecrisTable(QTextStream &o, const TableTypee &table, FormatSortie format)
{
    switch (format) {
    case FormatSortie::Table: table.texteAligne([&o](QStringView ligne) { o << ligne; }); break;
    case FormatSortie::Csv: o << table.csv(); break;
    case FormatSortie::Json: o << table.jsonLignes() << '\n'; break;
    }
}
