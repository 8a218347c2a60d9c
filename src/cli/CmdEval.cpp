/*
 * Computes one formula given on the command line and prints its value. TExpression parses it and
 * then evaluates it, one error code covers both steps, and texteValeur turns a good result into
 * text with the program's decimal separator. A static object registers the command, its help and
 * its handler at start-up.
 */
#include "Commande.h"

#include "core/Formats.h"
#include "core/Utilitaires.h"
#include "editing/UExpressions.h"

#include <QTextStream>
#include <charconv>
#include <cmath>

namespace {
// The value in the program's general number form; a value beyond the range of the
// program's reals (a double) is still written, in scientific form.
QString texteValeur(long double valeur)
{
    // Where long double is wider than double, 1e400 becomes infinity here and so falls through to
    // the long form, written as 1e+400.
    const double d = double(valeur);
    if (std::isfinite(d))
        return util::texteGeneral(d);
    char tampon[64];
    const auto r = std::to_chars(tampon, tampon + sizeof tampon, valeur);
    // to_chars writes a point whatever the locale and adds no final zero, hence the replacement
    // and the explicit length.
    return QString::fromLatin1(tampon, r.ptr - tampon).replace(QLatin1Char('.'), Formats::courant().separateurDecimal());
}

int eval(const QStringList &arguments)
{
    if (arguments.size() != 1)
        return echec(QStringLiteral("eval attend une seule formule (entre guillemets si elle contient des espaces)"), 2);
    TExpression expression;
    // Evalue runs only on a formula that parsed; CodeErreur below is read in both cases.
    if (expression.Analyse(arguments.first()))
        expression.Evalue();
    const int code = expression.CodeErreur();
    if (code != 0) {
        sortie() << "Erreur " << code << Qt::endl;
        return echec(TExpression::texteErreur(code));
    }
    sortie() << texteValeur(expression.Valeur()) << Qt::endl;
    return 0;
}

const Commande::Enregistrement enregistrement({
    QStringLiteral("eval"),
    QStringLiteral("calcule une formule, comme les conditions de vente et la calculatrice"),
    QStringLiteral("Usage : ordival-cli eval FORMULE\n\n"
                   "Calcule la formule et affiche sa valeur, avec le séparateur décimal du programme\n"
                   "(virgule en format français : 1,5*2).\n"
                   "Opérateurs : + - * / % (modulo) ^ (puissance), parenthèses ( [ {, « ; » entre arguments.\n"
                   "Fonctions : cos sin tan log ln arcsin arccos arctan (asin acos atan) exp racine carre\n"
                   "  logn int frac abs arrondih arrondib ldexp lnxp1 max min arrondi sign somme developpe.\n"
                   "Constantes : pi, t30, t27. Majuscules et minuscules sont équivalentes.\n\n"
                   "Une formule fausse affiche « Erreur » et son code, et sort avec le code 1."),
    eval,
    true,
});
} // namespace
