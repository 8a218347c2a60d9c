/*
 * Compiles a typed formula into the postfix list that evaluation runs later. Analyse resets the
 * shared state, then passes m_liste through three steps: decoupe appends infix tokens, verifie
 * checks them, and convertitPostfixe replaces them with postfix order. Each step relies on the one
 * before, and the first failure stops the chain with its code in m_codeErreur. Checking also edits
 * the list: it adds implicit products, marks unary minuses as "neg" and gives "somme" its argument
 * count. A name missing from the function table passes as an identifier, and is looked up only at
 * evaluation.
 */
#include "UExpressions.h"

#include "core/Formats.h"

#include <charconv>

namespace {

// Operator and function table (TOperateur): each name with its operation code.
struct TOperateur
{
    QStringView nom;
    std::uint8_t code;
};

using namespace CodeOperation;

// Names must be lower case, since decoupe lowers the text before codeDe compares it exactly.
// Synonyms such as "asin" and "arcsin" share one code.
constexpr TOperateur operateurs[] = {
    {u"neg", Neg}, {u"^", Puissance}, {u"*", Produit}, {u"/", Quotient}, {u"%", Modulo},
    {u"+", Plus}, {u"-", Moins}, {u"cos", Cos}, {u"sin", Sin}, {u"tan", Tan}, {u"log", Log},
    {u"ln", Ln}, {u"arcsin", ArcSin}, {u"asin", ArcSin}, {u"arccos", ArcCos}, {u"acos", ArcCos},
    {u"arctan", ArcTan}, {u"atan", ArcTan}, {u"exp", Exp}, {u"racine", Racine}, {u"carre", Carre},
    {u"logn", LogN}, {u"int", Int}, {u"frac", Frac}, {u"abs", Abs}, {u"arrondih", ArrondiH},
    {u"arrondib", ArrondiB}, {u"ldexp", LdExp}, {u"lnxp1", LnXP1}, {u"max", Max}, {u"min", Min},
    {u"arrondi", Arrondi}, {u"sign", Sign}, {u"somme", Somme}, {u"developpe", Developpe},
};

std::optional<std::uint8_t> codeDe(QStringView nom)
{
    for (const TOperateur &o : operateurs)
        if (o.nom == nom)
            return o.code;
    return std::nullopt;
}

// A higher number binds tighter. Neg stands above Puissance, so -2^2 reads (-2)^2 and gives 4.
// Functions fall to 0, but convertitPostfixe compares only tokens of kind Operateur.
int priorite(std::uint8_t code)
{
    switch (code) {
    case Neg: return 4;
    case Puissance: return 3;
    case Produit: case Quotient: case Modulo: return 2;
    case Plus: case Moins: return 1;
    default: return 0;
    }
}

TNiveau jeton(GenreNiveau genre, QChar c = {})
{
    TNiveau n;
    n.genre = genre;
    if (!c.isNull())
        n.nom = c;
    return n;
}

// The character must be a one-character name of the table, because the optional is read without a
// test.
TNiveau operateur(QChar c)
{
    TNiveau n = jeton(GenreNiveau::Operateur, c);
    n.code = *codeDe(n.nom);
    return n;
}

bool estChiffre(QChar c) { return c >= u'0' && c <= u'9'; }
bool estLettre(QChar c) { return c >= u'a' && c <= u'z'; }
bool estSigne(QChar c) { return c == u'+' || c == u'-'; }
bool estOuvrante(QChar c) { return c == u'(' || c == u'[' || c == u'{'; }
bool estFermante(QChar c) { return c == u')' || c == u']' || c == u'}'; }

// A number typed with the user's decimal separator; the other separator is refused.
std::optional<long double> litNombre(QStringView texte)
{
    const QChar separateur = Formats::courant().separateurDecimal();
    // from_chars ignores the locale and expects a point, hence this copy: with a comma as the
    // user's separator, "1,5" becomes "1.5", while "1.5" and "1,5,2" are refused.
    QByteArray ascii;
    int separateurs = 0;
    bool chiffre = false;
    for (QChar c : texte) {
        if (estChiffre(c)) {
            chiffre = true;
            ascii += char(c.unicode());
        } else if (c == separateur && ++separateurs == 1) {
            ascii += '.';
        } else {
            return std::nullopt;
        }
    }
    // A separator alone, with no digit around it, is not a number.
    if (!chiffre)
        return std::nullopt;
    long double v = 0;
    const auto r = std::from_chars(ascii.constData(), ascii.constData() + ascii.size(), v);
    // The copy holds only digits and at most one point, so this catches values that long double
    // cannot represent.
    if (r.ec != std::errc() || r.ptr != ascii.constData() + ascii.size())
        return std::nullopt;
    return v;
}

bool est(const TNiveau &n, std::initializer_list<GenreNiveau> genres)
{
    for (GenreNiveau g : genres)
        if (n.genre == g)
            return true;
    return false;
}

// Tokens that end an operand: what follows them without an operator is an implicit product.
bool finitOperande(const TNiveau &n)
{
    return est(n, {GenreNiveau::Nombre, GenreNiveau::Identificateur, GenreNiveau::Fermante});
}

// Tokens after which an operand is expected.
bool attendOperande(const TNiveau &n)
{
    return est(n, {GenreNiveau::Operateur, GenreNiveau::Ouvrante, GenreNiveau::Separateur});
}

} // namespace

std::optional<long double> TConstante::valeur(const QString &nom) const
{
    const QString n = nom.toLower();
    if (n == u"pi")
        return 3.14159265358979323846264338327950288L;
    if (n == u"t30")
        return 1.044L;
    if (n == u"t27")
        return 1.037L;
    return std::nullopt;
}

// Returns false every time, so a step can record its code and stop in a single return statement.
bool TExpression::erreur(int code)
{
    m_codeErreur = code;
    return false;
}

bool TExpression::Analyse(const QString &texte)
{
    m_codeErreur = ErreurExpression::Aucune;
    m_liste.vide();
    m_valeurs.vide();
    // The && chain keeps each step from seeing a list the previous one refused. An empty text
    // skips them all and leaves an empty list, which evaluates to 0.
    m_analyseReussie = texte.isEmpty() || (decoupe(texte) && verifie() && convertitPostfixe());
    if (!m_analyseReussie)
        m_liste.vide(); // never evaluate a half-compiled formula
    return m_analyseReussie;
}

bool TExpression::decoupe(const QString &source)
{
    const QString t = source.toLower();
    const qsizetype n = t.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = t.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == u'%' || c == u'*' || c == u'/' || c == u'^') {
            m_liste.ajoute(operateur(c));
            ++i;
        } else if (estOuvrante(c) || estFermante(c)) {
            m_liste.ajoute(jeton(estOuvrante(c) ? GenreNiveau::Ouvrante : GenreNiveau::Fermante, c));
            ++i;
        } else if (estSigne(c)) {
            // A run of signs collapses into one: 3--2 reads 3+2, 3+-2 reads 3-2.
            QChar signe = c;
            // A blank ends the run, so "3 - -2" keeps two signs and verifieSuite turns the second
            // into "neg".
            for (++i; i < n && estSigne(t.at(i)); ++i)
                signe = signe == u'-' ? (t.at(i) == u'-' ? QChar(u'+') : QChar(u'-')) : t.at(i);
            m_liste.ajoute(operateur(signe));
        } else if (estChiffre(c) || c == u',' || c == u'.') {
            const qsizetype debut = i;
            // Takes the whole run of digits and separators before judging it. Otherwise "1,2,3"
            // could split into two numbers, which verifieSuite would join with an implicit
            // product.
            while (i < n && (estChiffre(t.at(i)) || t.at(i) == u',' || t.at(i) == u'.'))
                ++i;
            const auto v = litNombre(QStringView(t).mid(debut, i - debut));
            if (!v)
                return erreur(ErreurExpression::NombreInvalide);
            m_liste.ajoute(TNiveau::nombre(*v));
        } else if (c == u';') {
            m_liste.ajoute(jeton(GenreNiveau::Separateur, c));
            ++i;
        } else if (estLettre(c) || c == u'_') {
            const bool suiteNom = i + 1 < n && (estLettre(t.at(i + 1)) || t.at(i + 1) == u'_');
            // An "e" followed by a letter or "_" begins a name such as "exp". Any other "e" is an
            // exponent: 2e-3 gives the tokens 2 * 10 ^ - 3, and verifieSuite later makes that
            // minus a "neg".
            if (c == u'e' && !suiteNom) {
                // Scientific notation: 2e3 is 2 * 10 ^ 3.
                m_liste.ajoute(operateur(u'*'));
                m_liste.ajoute(TNiveau::nombre(10));
                m_liste.ajoute(operateur(u'^'));
                ++i;
                continue;
            }
            const qsizetype debut = i;
            // Digits are accepted after the first character, so "t30" stays one name instead of
            // becoming t times 30.
            while (i < n && (estLettre(t.at(i)) || estChiffre(t.at(i)) || t.at(i) == u'_'))
                ++i;
            TNiveau nom = jeton(GenreNiveau::Identificateur);
            nom.nom = t.mid(debut, i - debut);
            if (const auto code = codeDe(nom.nom)) {
                nom.genre = GenreNiveau::Fonction;
                nom.code = *code;
            }
            m_liste.ajoute(nom);
        } else {
            return erreur(ErreurExpression::Caractere);
        }
    }
    return true;
}

bool TExpression::verifie()
{
    int profondeur = 0;
    // Only the totals are compared, and the three bracket shapes count alike. A wrong order such
    // as "1)(2" balances here and is refused by convertitPostfixe.
    for (const TNiveau &n : m_liste)
        profondeur += n.est(GenreNiveau::Ouvrante) ? 1 : n.est(GenreNiveau::Fermante) ? -1 : 0;
    if (profondeur != 0)
        return erreur(ErreurExpression::Parentheses);
    // Only blanks: nothing to check, evaluates to 0 like an empty text.
    if (m_liste.estVide())
        return true;
    // The order matters: verifieDebut settles the first token so that verifieSuite can start at
    // the second, and compteArguments needs each function already known to be followed by a
    // bracket.
    return verifieDebut() && verifieSuite() && verifieFin() && compteArguments();
}

bool TExpression::verifieDebut()
{
    // Removing a "+" brings a new token to the front, hence the loop: "+ -2" loses its plus, then
    // its minus becomes "neg", which ends the loop.
    while (!m_liste.estVide() && m_liste.element(0).est(GenreNiveau::Operateur) && m_liste.element(0).code != Neg) {
        const TNiveau premier = m_liste.element(0);
        if (premier.code == Moins) {
            TNiveau neg = premier;
            neg.code = Neg;
            neg.nom = QStringLiteral("neg");
            m_liste.remplace(0, neg);
        } else if (premier.code == Plus) {
            m_liste.supprime(0);
        } else {
            return erreur(ErreurExpression::OperandeAttendu);
        }
    }
    // A lone "+": an operand was expected and none came.
    if (m_liste.estVide())
        return erreur(ErreurExpression::OperandeAttendu);
    const TNiveau &premier = m_liste.element(0);
    if (premier.est(GenreNiveau::Fermante) || premier.est(GenreNiveau::Separateur))
        return erreur(ErreurExpression::DebutInvalide);
    return true;
}

bool TExpression::verifieSuite()
{
    qsizetype i = 1;
    while (i < m_liste.taille()) {
        const TNiveau &avant = m_liste.element(i - 1);
        // This token is copied because the edits below replace or remove it in the list. The
        // reference to the previous token must not be used after such an edit.
        const TNiveau courant = m_liste.element(i);
        if (avant.est(GenreNiveau::Fonction) && !courant.est(GenreNiveau::Ouvrante))
            return erreur(ErreurExpression::FonctionSansParenthese);
        const bool operande = courant.est(GenreNiveau::Nombre) || courant.est(GenreNiveau::Identificateur)
                              || courant.est(GenreNiveau::Fonction) || courant.est(GenreNiveau::Ouvrante);
        if (operande && finitOperande(avant)) {
            // Implicit product: 2pi, (1+2)3, 2sin(1), 2(3), (1)(2).
            m_liste.insere(i, operateur(u'*'));
            // Steps over the new "*" and the operand it precedes. In 2pi^2 the list becomes 2 * pi
            // ^ 2 and the next token checked is "^", against "pi".
            i += 2;
            continue;
        }
        // A sign in operand position is unary: in 2*-3 the minus becomes "neg", and in 2*+3 the
        // plus is dropped.
        if (courant.est(GenreNiveau::Operateur) && attendOperande(avant)) {
            if (courant.code == Moins) {
                TNiveau neg = courant;
                neg.code = Neg;
                neg.nom = QStringLiteral("neg");
                m_liste.remplace(i, neg);
            } else if (courant.code == Plus) {
                m_liste.supprime(i);
                continue; // the next token now follows the same one
            } else {
                return erreur(ErreurExpression::OperandeAttendu);
            }
        } else if (courant.est(GenreNiveau::Fermante) && est(avant, {GenreNiveau::Operateur, GenreNiveau::Separateur})) {
            return erreur(ErreurExpression::FermanteMalPlacee);
        } else if (courant.est(GenreNiveau::Separateur) && attendOperande(avant)) {
            return erreur(ErreurExpression::SeparateurMalPlace);
        }
        ++i;
    }
    return true;
}

bool TExpression::verifieFin()
{
    // The list cannot be empty here, since verifieSuite never removes the first token.
    switch (m_liste.sommet().genre) {
    case GenreNiveau::Operateur: return erreur(ErreurExpression::OperandeAttendu);
    case GenreNiveau::Fonction: return erreur(ErreurExpression::FonctionSansParenthese);
    case GenreNiveau::Ouvrante: return erreur(ErreurExpression::Parentheses);
    case GenreNiveau::Separateur: return erreur(ErreurExpression::SeparateurMalPlace);
    default: return true;
    }
}

// "somme" takes any number of arguments: their count is passed as a last one,
// so somme(1;2;3) is evaluated as somme(1;2;3;3).
bool TExpression::compteArguments()
{
    for (qsizetype i = 0; i < m_liste.taille(); ++i) {
        const TNiveau &f = m_liste.element(i);
        if (!f.est(GenreNiveau::Fonction) || f.code != Somme)
            continue;
        // Only separators at depth 1 belong to this call: somme(1;max(2;3)) counts 2 arguments,
        // not 3.
        int profondeur = 0;
        int arguments = 1;
        qsizetype fermante = -1;
        for (qsizetype j = i + 1; j < m_liste.taille() && fermante < 0; ++j) {
            const TNiveau &n = m_liste.element(j);
            if (n.est(GenreNiveau::Ouvrante))
                ++profondeur;
            else if (n.est(GenreNiveau::Fermante) && --profondeur == 0)
                fermante = j;
            else if (n.est(GenreNiveau::Separateur) && profondeur == 1)
                ++arguments;
        }
        if (fermante < 0)
            return erreur(ErreurExpression::FonctionSansParenthese);
        m_liste.insere(fermante, TNiveau::nombre(arguments));
        // Inserted at the same position, the separator pushes the count to its right, giving
        // ";3)". A nested "somme" closes before this point, so its tokens do not move and the
        // outer loop reaches it later.
        m_liste.insere(fermante, jeton(GenreNiveau::Separateur, u';'));
    }
    return true;
}

// Operands go straight to the output while operators wait on a stack for their right operand:
// 1+2*3 comes out as 1 2 3 * +.
bool TExpression::convertitPostfixe()
{
    TPile sortie;
    TPile pile;
    // Moves operators to the output down to the nearest opening bracket, which stays.
    const auto jusquOuvrante = [&]() {
        while (!pile.estVide() && !pile.sommet().est(GenreNiveau::Ouvrante))
            sortie.ajoute(pile.depile());
        return !pile.estVide();
    };
    for (const TNiveau &n : m_liste) {
        switch (n.genre) {
        case GenreNiveau::Nombre:
        case GenreNiveau::Identificateur:
            sortie.ajoute(n);
            break;
        // Popping on equal priority groups from the left: 8-3-2 becomes 8 3 - 2 -, and 2^3^2 is
        // (2^3)^2 = 64.
        case GenreNiveau::Operateur:
            // A prefix "neg" has no left operand yet, so nothing waiting can be complete:
            // popping there would turn "- -2" into a missing operand.
            if (n.code != Neg)
                while (!pile.estVide() && pile.sommet().est(GenreNiveau::Operateur)
                       && priorite(pile.sommet().code) >= priorite(n.code))
                    sortie.ajoute(pile.depile());
            pile.ajoute(n);
            break;
        case GenreNiveau::Fonction:
        case GenreNiveau::Ouvrante:
            pile.ajoute(n);
            break;
        case GenreNiveau::Fermante:
            if (!jusquOuvrante())
                return erreur(ErreurExpression::Parentheses);
            // The opening bracket is dropped. A function waiting just beneath it now has all its
            // arguments in the output and follows them: max(1;2) becomes 1 2 max.
            pile.depile();
            if (!pile.estVide() && pile.sommet().est(GenreNiveau::Fonction))
                sortie.ajoute(pile.depile());
            break;
        case GenreNiveau::Separateur:
            // Completes the current argument but leaves the bracket for the next one. The
            // separator itself is not output, and without an open bracket it is an error.
            if (!jusquOuvrante())
                return erreur(ErreurExpression::Parentheses);
            break;
        case GenreNiveau::Aucun:
            break;
        }
    }
    // Only operators can remain: the brackets are balanced and each function left with its closing
    // bracket.
    while (!pile.estVide())
        sortie.ajoute(pile.depile());
    // Assigned last, because the loop above reads m_liste while the output grows.
    m_liste = sortie;
    return true;
}
