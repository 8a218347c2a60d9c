#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

// A table of typed cells, as the lists hand it to the command line and the spreadsheet
// writer: each cell is a text (QString), a number (double, money or rate, shown with two
// decimals), a whole number (int, a count), a date (QDate), a yes/no (bool: "oui"/"non" when
// shown, true/false in CSV and JSON) or empty (an invalid QVariant).
struct TableTypee
{
    QStringList entetes;  // header row; empty when the table has none
    // Names for scripts: when set, the CSV header and the keys of one JSON object per row
    // (otherwise the CSV header is entetes and each JSON row an array).
    QStringList cles;
    QList<int> largeurs;  // pixels, one per column (may be empty)
    QList<QList<QVariant>> lignes;

    int nombreColonnes() const;

    // The cell as shown: numbers grouped with two decimals, dates dd/mm/yyyy.
    static QString texteCellule(const QVariant &cellule);

    // Columns padded to their widest cell, numbers and dates right-aligned; one line per row.
    QString texteAligne() const;
    // The same, handed out line by line (each ending with "\n") as the lines are made: a long
    // list is then never held whole a second time.
    void texteAligne(const std::function<void(QStringView)> &ecrisLigne) const;
    // Comma-separated values, header first, CR LF after each line: numbers with "." and two
    // decimals, dates dd/mm/yyyy, a cell quoted when it holds a comma, a quote or a line break.
    QString csv() const;
    // JSON text: the rows as an array of arrays (of objects when cles is set), numbers
    // rounded to cents, dates as dd/mm/yyyy texts, empty cells null.
    QString jsonLignes() const;
    static QString jsonLigne(const QList<QVariant> &cellules);
    static QString jsonTexte(const QString &texte);
    static QString jsonNombre(double valeur);
};
