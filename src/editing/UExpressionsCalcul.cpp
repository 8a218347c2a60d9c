// Evaluation of a compiled formula: the postfix list run on the value stack.
#include "UExpressions.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace CodeOperation;

int operandes(std::uint8_t code)
{
    switch (code) {
    case Puissance: case Produit: case Quotient: case Plus: case Moins: case Modulo:
    case LogN: case LdExp: case Max: case Min: case Arrondi: case Developpe:
        return 2;
    default:
        return 1; // "somme" needs at least its count
    }
}

// Round-half-even integer of a real, clamped so that it always fits an int exponent.
int entierProche(long double x)
{
    return int(std::clamp(std::nearbyint(x), -100000.0L, 100000.0L));
}

long double puissanceDix(int n)
{
    return std::pow(10.0L, n);
}

// x rounded at the decimal position n (-2: hundredths, 2: hundreds), ties to even.
// For negative n the exact power 10^-n multiplies, rather than an inexact 10^n dividing,
// so that a decimal tie such as 0,125 at -2 really is a tie.
long double arrondiA(long double x, int n)
{
    if (n < 0) {
        const long double echelle = puissanceDix(-n);
        const long double agrandi = x * echelle;
        if (!std::isfinite(echelle) || !std::isfinite(agrandi))
            return x; // finer than the type can hold: already as precise as it gets
        return std::nearbyint(agrandi) / echelle;
    }
    const long double echelle = puissanceDix(n);
    if (!std::isfinite(echelle))
        return 0;
    return std::nearbyint(x / echelle) * echelle;
}

// x modulo y in [0, y), y > 0. Exact, and quick whatever the size of x.
long double modulo(long double x, long double y)
{
    long double r = std::fmod(x, y);
    if (r < 0)
        r += y;
    if (r >= y)
        r -= y;
    return r;
}

struct Resultat
{
    long double valeur = 0;
    int erreur = ErreurExpression::Aucune;
};

Resultat domaine(int code) { return {0, code}; }

Resultat binaire(std::uint8_t code, long double x, long double y)
{
    using namespace ErreurExpression;
    switch (code) {
    case Puissance:
        if (x < 0 && y != std::trunc(y))
            return domaine(PuissanceInvalide);
        return {std::pow(x, y)};
    case Produit: return {x * y};
    case Quotient:
        if (y == 0)
            return domaine(Division);
        return {x / y};
    case Modulo:
        if (y <= 0)
            return domaine(Division);
        return {modulo(x, y)};
    case Plus: return {x + y};
    case Moins: return {x - y};
    case LogN:
        if (x <= 0 || x == 1 || y <= 0)
            return domaine(LogarithmeInvalide);
        return {std::log(y) / std::log(x)};
    case LdExp: return {std::ldexp(x, entierProche(y))};
    case Max: return {std::max(x, y)};
    case Min: return {std::min(x, y)};
    case Arrondi: return {arrondiA(x, entierProche(y))};
    case Developpe: {
        if (x <= 0)
            return domaine(Domaine);
        const long double pente = x * y / 100;
        return {arrondiA(std::sqrt(pente * pente + x * x), -3)};
    }
    default: return domaine(Calcul);
    }
}

Resultat unaire(std::uint8_t code, long double x)
{
    using namespace ErreurExpression;
    switch (code) {
    case Neg: return {-x};
    case Cos: return {std::cos(x)};
    case Sin: return {std::sin(x)};
    case Tan: return {std::tan(x)};
    case Log: return x <= 0 ? domaine(Domaine) : Resultat{std::log10(x)};
    case Ln: return x <= 0 ? domaine(Domaine) : Resultat{std::log(x)};
    case ArcSin: return std::fabs(x) > 1 ? domaine(Domaine) : Resultat{std::asin(x)};
    case ArcCos: return std::fabs(x) > 1 ? domaine(Domaine) : Resultat{std::acos(x)};
    case ArcTan: return {std::atan(x)};
    case Exp: return {std::exp(x)};
    // The square root of 0 is 0: only negative numbers are outside the domain.
    case Racine: return x <= 0 ? domaine(Domaine) : Resultat{std::sqrt(x)};
    case Carre: return {x * x};
    case Int: return {std::trunc(x)};
    case Frac: return {x - std::trunc(x)};
    case Abs: return {std::fabs(x)};
    case ArrondiH: return {std::ceil(x)};
    case ArrondiB: return {std::floor(x)};
    case LnXP1: return x <= -1 ? domaine(Domaine) : Resultat{std::log1p(x)};
    case Sign: return {x > 0 ? 1.0L : x < 0 ? -1.0L : 0.0L};
    default: return domaine(Calcul);
    }
}

} // namespace

void TExpression::Evalue()
{
    // A formula that did not compile keeps its compile error: there is nothing to run.
    if (!m_analyseReussie)
        return;
    m_codeErreur = ErreurExpression::Aucune;
    // Start from an empty stack so that evaluating twice gives the same answer.
    m_valeurs.vide();
    for (const TNiveau &n : m_liste)
        if (!execute(n))
            return;
}

long double TExpression::Valeur() const
{
    return m_valeurs.estVide() ? 0 : m_valeurs.element(0).valeur;
}

bool TExpression::execute(const TNiveau &niveau)
{
    switch (niveau.genre) {
    case GenreNiveau::Nombre:
        m_valeurs.ajoute(niveau);
        return true;
    case GenreNiveau::Identificateur: {
        const auto v = m_constantes.valeur(niveau.nom);
        if (!v)
            return erreur(ErreurExpression::NomInconnu);
        m_valeurs.ajoute(TNiveau::nombre(*v));
        return true;
    }
    case GenreNiveau::Operateur:
    case GenreNiveau::Fonction:
        return applique(niveau.code);
    default:
        return true;
    }
}

bool TExpression::applique(std::uint8_t code)
{
    const int n = operandes(code);
    if (m_valeurs.taille() < n)
        return erreur(ErreurExpression::PileInsuffisante);
    if (code == Somme)
        return appliqueSomme();
    Resultat r;
    if (n == 2) {
        const long double y = m_valeurs.depile().valeur;
        const long double x = m_valeurs.depile().valeur;
        r = binaire(code, x, y);
    } else {
        r = unaire(code, m_valeurs.depile().valeur);
    }
    if (r.erreur == ErreurExpression::Aucune && !std::isfinite(r.valeur))
        r.erreur = ErreurExpression::Calcul; // overflow or an invalid operation
    if (r.erreur != ErreurExpression::Aucune)
        return erreur(r.erreur);
    m_valeurs.ajoute(TNiveau::nombre(r.valeur));
    return true;
}

// Pops the count n, then adds up to n values (fewer when the stack runs out).
bool TExpression::appliqueSomme()
{
    const long double compte = m_valeurs.depile().valeur;
    long double somme = 0;
    for (long double k = 0; k < compte && !m_valeurs.estVide(); ++k)
        somme += m_valeurs.depile().valeur;
    if (!std::isfinite(somme))
        return erreur(ErreurExpression::Calcul);
    m_valeurs.ajoute(TNiveau::nombre(somme));
    return true;
}

QString TExpression::texteErreur(int code)
{
    using namespace ErreurExpression;
    switch (code) {
    case Aucune: return QStringLiteral("aucune erreur");
    case Caractere: return QStringLiteral("caractère non autorisé dans une formule");
    case NomInconnu: return QStringLiteral("nom inconnu");
    case NombreInvalide: return QStringLiteral("nombre mal écrit");
    case Parentheses: return QStringLiteral("parenthèses mal appariées ou « ; » hors parenthèses");
    case OperandeAttendu: return QStringLiteral("opérateur à la place d'une valeur");
    case FonctionSansParenthese: return QStringLiteral("fonction sans parenthèses");
    case PileInsuffisante: return QStringLiteral("valeurs manquantes pour une opération");
    case FermanteMalPlacee: return QStringLiteral("parenthèse fermante après un opérateur ou « ; »");
    case SeparateurMalPlace: return QStringLiteral("« ; » mal placé");
    case DebutInvalide: return QStringLiteral("la formule commence par « ) » ou « ; »");
    case Division: return QStringLiteral("division par zéro");
    case PuissanceInvalide: return QStringLiteral("nombre négatif élevé à une puissance non entière");
    case LogarithmeInvalide: return QStringLiteral("logarithme de base ou de valeur impossible");
    case Domaine: return QStringLiteral("valeur hors du domaine de la fonction");
    case Calcul: return QStringLiteral("calcul impossible");
    default: return QStringLiteral("erreur inconnue");
    }
}
