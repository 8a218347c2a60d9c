#pragma once
#include <QString>
#include <cstdint>

// Shared number and text utilities. Every formatting reads the program's formats (Formats.h).
namespace util {

// Lenient number reading: a text holding an ASCII letter reads 0; otherwise only
// "-0123456789.," are kept, either separator being the decimal one; anything that then
// does not convert (empty, two separators, a misplaced "-") reads 0.
double lectureSouple(const QString &texte);
// The same without the letter rule: letters are dropped like any other character.
double lectureSoupleSansLettres(const QString &texte);

// Shortest general decimal text of a value, with the current decimal separator (1,5; 7).
QString texteGeneral(double valeur);
// Number text: the lenient reading written back in the shortest general form.
QString texteNombre(const QString &texte);

// Rounds to 10^chiffre (chiffre = -2 for cents) with ties to even, on the value as written
// in its shortest decimal form (so 2.135 is a tie and gives 2.14, like 0.015 gives 0.02).
double arrondiPair(double valeur, int chiffre = -2);

// Amount text: the value rounded to cents (ties to even) in the pattern "### ### ##0.00",
// followed by the suffix.
QString texteMontant(double valeur, int chiffre = -2, const QString &suffixe = {});

} // namespace util
