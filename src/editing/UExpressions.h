#pragma once
#include "UPile.h"

#include <QString>
#include <optional>

// The named constants a formula may use ("pi", "t30", "t27"), whatever their case.
class TConstante
{
public:
    std::optional<long double> valeur(const QString &nom) const;
};

// Operation codes of the operator and function table.
namespace CodeOperation {
enum : std::uint8_t {
    Puissance = 1, Produit = 2, Quotient = 3, Plus = 4, Moins = 5, Modulo = 6, Neg = 7,
    Cos = 8, Sin = 9, Tan = 10, Log = 11, Ln = 12, ArcSin = 13, ArcCos = 14, ArcTan = 15,
    Exp = 16, Racine = 17, Carre = 18, LogN = 19, Int = 20, Frac = 21, Abs = 22,
    ArrondiH = 23, ArrondiB = 24, LdExp = 25, LnXP1 = 26, Max = 27, Min = 28, Arrondi = 29,
    Sign = 30, Somme = 31, Developpe = 32,
};
}

// Error codes of an evaluator; 0 means no error.
namespace ErreurExpression {
enum : int {
    Aucune = 0,
    Caractere = 1,         // a character no formula may hold
    NomInconnu = 4,        // neither a function nor a named constant (at evaluation)
    NombreInvalide = 5,            // not a number in the user's format
    Parentheses = 6,       // unbalanced brackets, or ";" outside any bracket
    OperandeAttendu = 8,   // an operator where an operand is expected
    FonctionSansParenthese = 9,          // a function not followed by "(", or never closed
    PileInsuffisante = 10, // not enough values for an operation
    FermanteMalPlacee = 11,
    SeparateurMalPlace = 12,
    DebutInvalide = 13,    // the formula starts with ")" or ";"
    Division = 100,        // division by zero, modulo by a divisor <= 0
    PuissanceInvalide = 101,       // negative number to a non-integer power
    LogarithmeInvalide = 102,
    Domaine = 103,
    Calcul = 104,          // any other impossible floating-point operation
};
}

// Compiles a formula typed by the user (French function names) into a postfix list, then
// evaluates it on a value stack. Each evaluator keeps its own error code, so several of them
// may be used side by side.
class TExpression
{
public:
    // Compiles the text. An empty text is accepted and evaluates to 0.
    bool Analyse(const QString &texte);
    // Evaluates the last formula compiled. After a failed Analyse nothing is evaluated and
    // Analyse's error code stays, so a caller that only looks after Evalue still sees it.
    void Evalue();
    // The first value at the bottom of the value stack, 0 when there is none.
    long double Valeur() const;
    int CodeErreur() const { return m_codeErreur; }

    // A short French explanation of an error code, for messages.
    static QString texteErreur(int code);

private:
    bool decoupe(const QString &texte);
    bool verifie();
    bool verifieDebut();
    bool verifieSuite();
    bool verifieFin();
    bool compteArguments();
    bool convertitPostfixe();
    bool erreur(int code);

    bool execute(const TNiveau &niveau);
    bool applique(std::uint8_t code);
    bool appliqueSomme();

    TPile m_liste;   // infix tokens, then the postfix list
    TPile m_valeurs; // value stack
    TConstante m_constantes;
    int m_codeErreur = 0;
    bool m_analyseReussie = true;
};
