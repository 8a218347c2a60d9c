#pragma once
#include "core/TableTypee.h"
#include "core/TableSnapshot.h"

#include <QString>
#include <functional>

class Balance;

// Writes tables as spreadsheet files (.xlsx, which every spreadsheet program opens): texts
// as texts, numbers as numbers with two decimals, dates as dates shown dd/mm/yyyy.
class ExportTableur
{
public:
    // Rows written so far and rows to write, the end of the file included.
    using Avancement = std::function<void(qint64 fait, qint64 total)>;

    static QString nomParDefaut() { return QStringLiteral("Tempo.xlsx"); }
    static QString filtreFichiers() { return QStringLiteral("Fichier Excel (*.xlsx)"); }

    // The header row (when the table has one), then the rows. The file at chemin is replaced
    // whole, or left as it was when the writing fails (false, with a French message).
    static bool ecrit(const QString &chemin, const TableTypee &table, const Avancement &avancement = {},
                      QString *erreur = nullptr);

    // The table as text for the clipboard, which a spreadsheet pastes into cells: header and
    // rows one per line, cells separated by tabs; numbers with the program's decimal separator
    // and no grouping or currency, so that the spreadsheet reads them as numbers; dates
    // dd/mm/yyyy; tabs and line breaks inside a text become blanks.
    static QString texteTabule(const TableTypee &table);

    // A table of texts, such as the dossier index: its header and rows as they are.
    static TableTypee depuisSnapshot(const TableSnapshot &snapshot);
    // The balance in ten columns: heading or title, number, date as texts; the section
    // headings with the headings of their figures, every other row with the figures of
    // before tax to prorata as numbers (0 where the balance shows nothing), amounts rounded
    // to the cent as the balance window shows them.
    static TableTypee depuisBalance(const Balance &balance);
};
