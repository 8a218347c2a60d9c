/*
 * Turns amounts into rounded values and display text. The text functions build on each other:
 * texteMonnaie adds the currency to what texteGroupe gives, and both take the separator and symbol
 * from Formats::courant() at each call.
 */
#include "Montants.h"

#include "Formats.h"
#include "Utilitaires.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace montants {

double arrondi(double valeur, int decimales)
{
    return util::arrondiDecimal(valeur, decimales, false);
}

QString texteGroupe(double valeur, int decimales)
{
    // The sign is set aside here and put back at the end, so grouping sees digits alone: -1234.5
    // gives "1234.50", then "1 234".
    const double r = util::arrondiPair(valeur, -decimales);
    const QString fixe = QString::number(std::fabs(r), 'f', decimales);
    const qsizetype point = fixe.indexOf(QLatin1Char('.'));
    const QString entiers = point < 0 ? fixe : fixe.left(point);
    QString groupes;
    for (qsizetype i = 0; i < entiers.size(); ++i) {
        if (i > 0 && (entiers.size() - i) % 3 == 0)
            groupes += QLatin1Char(' ');
        groupes += entiers.at(i);
    }
    QString out;
    // A minus needs a non-zero digit in the rounded text, so -0.001 at two decimals shows as zero
    // without a sign.
    const bool nonNul = std::any_of(fixe.begin(), fixe.end(), [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); });
    if (r < 0 && nonNul)
        out += QLatin1Char('-');
    out += groupes;
    if (point >= 0)
        out += Formats::courant().separateurDecimal() + fixe.mid(point + 1);
    return out;
}

QString texteMonnaie(double valeur)
{
    return texteGroupe(valeur, 2) + QLatin1Char(' ') + Formats::courant().monnaie();
}

} // namespace montants
