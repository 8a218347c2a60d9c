#include "Montants.h"

#include "Formats.h"
#include "Utilitaires.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace montants {

double arrondi(double valeur, int decimales)
{
    if (!std::isfinite(valeur))
        return valeur;
    // Far from a half, the binary value rounds as its decimal text would: no text needed.
    const double echelle = std::pow(10.0, decimales);
    const double mis = std::fabs(valeur) * echelle;
    if (mis < 1e12) {
        const double partie = mis - std::floor(mis);
        if (std::fabs(partie - 0.5) > 1e-6) {
            const double r = (std::floor(mis) + (partie > 0.5 ? 1 : 0)) / echelle;
            return valeur < 0 ? -r : r;
        }
    }
    const QString t = QString::number(std::fabs(valeur), 'f', QLocale::FloatingPointShortest);
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    if (point < 0 || t.size() - point - 1 <= decimales)
        return valeur;
    double entier = (t.left(point) + t.mid(point + 1, decimales)).toDouble();
    if (t.at(point + 1 + decimales) >= QLatin1Char('5'))
        entier += 1;
    const double r = entier / std::pow(10.0, decimales);
    return valeur < 0 ? -r : r;
}

QString texteGroupe(double valeur, int decimales)
{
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
