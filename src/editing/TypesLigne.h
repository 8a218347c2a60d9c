#pragma once
#include <QString>
#include <optional>

// The kinds of document line, told apart by the unit price and the label's markers.
// The editor writes labels in these forms unchanged; the print reads them back.
enum class GenreLigne {
    Prix,         // a priced line: unit price not 0
    Texte,        // unit price blank or 0
    Style,        // "[" + style name + "]" + text ("[*..." is a numbered title)
    Etoile,       // "*" + text, printed with the style "*"
    SousTotal,    // exactly "[STOT]"
    Image,        // "[IMG%" + scale + "]" + path of a picture
    SommeUnite,   // text ending (after any style prefix) with "]": sum of quantities of that unit
    LigneBlanche, // "§"
};

namespace lignes {

inline const QString SousTotal = QStringLiteral("[STOT]");

GenreLigne genre(const QString &libelle, double prixUnitaire);

// Removes a kind prefix: a leading "*", or everything up to and including the first "]"
// of a label that starts with "["; other labels come back unchanged.
QString retirePrefixe(const QString &libelle);

// The style named by a "[name]text" label ("*" for a starred line), or empty.
QString nomStyle(const QString &libelle);
// A title the print numbers: the label begins with "[*".
bool estTitre(const QString &libelle);

// "[IMG%" (any case) + scale + "]" + path (at most 500 characters); a scale that is not a
// whole number counts as 100.
struct Image
{
    int echelle = 100;   // percent
    QString chemin;
};
std::optional<Image> image(const QString &libelle);
// The label of a new picture line: "[IMG%100]" + the full path.
QString libelleImage(const QString &chemin);

// The unit code of a unit-sum line ("M2" for "Surface totale [M2]"): what follows the
// first "[" of the text, without any "]"; empty when the text does not end with "]".
QString uniteSommee(const QString &libelle);

} // namespace lignes
