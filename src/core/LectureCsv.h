#pragma once
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Lists brought from spreadsheets and other programs: CSV text as spreadsheets write it,
// fields separated by semicolons, commas or tabs, quoted fields holding separators, doubled
// quotes or line breaks.
namespace csv {

struct Enregistrement
{
    int ligne = 0;  // where it begins in the text, from 1
    QStringList champs;
};

// The separator the first line uses most, outside quotes: semicolon, comma or tab
// (semicolon when none is used).
QChar separateur(const QString &texte);

// The records of the text. nullopt, with the line where it was opened, when a quote is
// never closed.
std::optional<QList<Enregistrement>> enregistrements(const QString &texte, QChar separateur, int *ligneFautive = nullptr);

// The text of a file written by a spreadsheet or another program: UTF-8 when its bytes are
// valid UTF-8, Windows-1252 otherwise. nullopt, with a French message, when it cannot be read.
std::optional<QString> texteFichier(const QString &chemin, QString *erreur = nullptr);

// "ligne 4 : texte", how a faulty line is named to the user.
QString faute(int ligne, const QString &texte);
// The message of a refused file: its name, then at most five of its faulty lines.
QString messageRefus(const QString &entete, const QStringList &fautes);

} // namespace csv
