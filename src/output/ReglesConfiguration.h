#pragma once
#include <QString>
#include <optional>

// The small rules of the settings windows, apart from any window so that the tests and the
// line table share them.
namespace configuration {

// Choosing a list colour while the bands are off (interline 0) turns them on, one line each.
int interligneApresCouleur(int interligne);

// Which of the two band colours a table row takes: 0 (primary) or 1 (secondary), nothing
// when the bands are off (a band length of 0 or less).
std::optional<int> bande(int ligne, int longueur);

// "SizeTxtCondition" from what the user typed: 7 when it is not a whole number, and kept
// between 7 and 12.
int tailleTexteCondition(const QString &texte);
constexpr int TailleConditionMin = 7;
constexpr int TailleConditionMax = 12;

// The interline of the printed lines ("HauteurLigne"), as the slider offers it.
constexpr int HauteurLigneMin = 9;
constexpr int HauteurLigneMax = 45;

} // namespace configuration
