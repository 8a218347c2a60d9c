#include "ValeurUnite.h"

#include "core/Montants.h"
#include "core/Utilitaires.h"

QString texteValeurUnite(double valeur, const QString &unite)
{
    const QString chiffres = montants::texteGroupe(valeur, 2);
    // A percentage keeps its minus sign: the text is read back as the value, and a
    // discount of -5 % must not come back as +5 %.
    if (unite == QLatin1String("%"))
        return chiffres + QLatin1Char(' ') + unite;
    const bool negatif = chiffres.startsWith(QLatin1Char('-'));
    return (negatif ? chiffres : QLatin1Char('+') + chiffres) + QLatin1Char(' ') + unite;
}

double lectureValeurUnite(const QString &texte)
{
    return util::lectureSoupleSansLettres(texte);
}
