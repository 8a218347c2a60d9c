#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Client cards brought from a phone or another program: a CSV file or a vCard file, read into
// the twelve cells of the client directory. Either the whole file reads or nothing is taken:
// a faulty line is named and no card of the file is kept.
//
// CSV: fields separated by semicolons or commas (the first line decides), quoted as
// spreadsheets quote them, UTF-8 or Windows-1252. A first line naming the columns ("Nom",
// "Téléphone", "Code postal", "Ville", "E-mail" ... case and accents aside) says where each
// field is; columns it does not name are left out, and a "Prénom" column follows the name.
// Without such a line, the columns are the directory's own, in its order.
namespace ImportClients {

struct Lecture
{
    QList<QStringList> fiches;
    // "ligne 4 : ...", one per faulty line, in order.
    QStringList fautes;
};

Lecture lisCsv(const QString &texte);

// The cards of a file, by its contents: a vCard file begins with "BEGIN:VCARD", anything else
// is read as CSV. nullopt with a French message naming the file (and at most five of its
// faulty lines) when it cannot be read, holds no card, or has a faulty line.
std::optional<QList<QStringList>> lit(const QString &chemin, QString *erreur = nullptr);

} // namespace ImportClients
