#pragma once
#include <QString>

// The value entry dialog's text: a percentage shows "1 234,50 %", an amount always shows
// its sign, "+1 234,50 €" or "-12,00 €", both in the program's formats.
QString texteValeurUnite(double valeur, const QString &unite);
// Reads such a text back (or whatever the user typed): the unit and its letters are ignored.
double lectureValeurUnite(const QString &texte);
