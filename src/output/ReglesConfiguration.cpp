/*
 * Pure functions that bring settings values into their usable range and choose table band colours.
 */
#include "ReglesConfiguration.h"

#include <algorithm>

namespace configuration {

int interligneApresCouleur(int interligne)
{
    return interligne > 0 ? interligne : 1;
}

std::optional<int> bande(int ligne, int longueur)
{
    if (longueur <= 0 || ligne < 0)
        return std::nullopt;
    // With a length of 2, rows 0 and 1 give 0, rows 2 and 3 give 1.
    return (ligne / longueur) % 2;
}

int tailleTexteCondition(const QString &texte)
{
    bool ok = false;
    const int n = texte.trimmed().toInt(&ok);
    if (!ok)
        return TailleConditionMin;
    return std::clamp(n, TailleConditionMin, TailleConditionMax);
}

} // namespace configuration
