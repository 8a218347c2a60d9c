#pragma once
#include <QString>

// Money arithmetic and display shared by the editor, the print and the lists.
namespace montants {

// Rounds to `decimales` places, halves away from zero, deciding on the value's shortest
// decimal text (so 2.675 and 10.005 are halves, whatever their binary neighbours).
double arrondi(double valeur, int decimales = 2);

// "1 234,56 €": two decimals, a blank between thousands, the program's decimal separator,
// a blank and the currency symbol. Rounded half to even first, like every amount text.
QString texteMonnaie(double valeur);
// "1 234,56" without the currency.
QString texteGroupe(double valeur, int decimales = 2);

} // namespace montants
