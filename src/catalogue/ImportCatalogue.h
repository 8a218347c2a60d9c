#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// A price list brought from a spreadsheet or another program, to be added to the catalogue:
// a CSV file, one line per prestation, with the columns rubric, designation, price, unit and
// default quantity (unit and quantity may be left out: no unit, quantity 1). Fields are
// separated by semicolons or commas (the first line decides), prices and quantities take a
// decimal comma or point, blanks between thousands and a final currency symbol; the file
// may be UTF-8 or Windows-1252. A first line naming the columns is skipped.
//
// Either the whole file reads or nothing is taken: a faulty line is named with its number,
// and a designation or a unit the catalogue could not keep whole is a fault, never cut.
namespace ImportCatalogue {

struct Ligne
{
    int numero = 0;  // line of the file
    QString rubrique;
    QString texte;
    qint64 prix = 0;  // × 10 000
    QString unite;
    double quantite = 1;
};

struct Lecture
{
    QList<Ligne> lignes;
    QStringList fautes;  // "ligne 4 : ...", in order
};

Lecture lisCsv(const QString &texte);

// The lines of a file. nullopt with a French message naming the file (and at most five of
// its faulty lines) when it cannot be read, holds no prestation, or has a faulty line.
std::optional<QList<Ligne>> lit(const QString &chemin, QString *erreur = nullptr);

} // namespace ImportCatalogue
