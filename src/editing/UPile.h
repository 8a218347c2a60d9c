#pragma once
#include <QList>
#include <QString>
#include <cstdint>

// What a token of a formula is.
enum class GenreNiveau : std::uint8_t {
    Aucun = 0,
    Nombre = 1,
    Operateur = 2,      // binary, or the unary minus "neg"
    Fonction = 3,
    Ouvrante = 5,       // "(", "[" or "{"
    Fermante = 6,       // ")", "]" or "}"
    Separateur = 7,     // ";" between arguments
    Identificateur = 8, // a named constant, looked up at evaluation
};

// One token of a formula, and also one value of the evaluation stack.
struct TNiveau
{
    long double valeur = 0;
    std::uint8_t code = 0; // operation code of operators and functions
    GenreNiveau genre = GenreNiveau::Aucun;
    QString nom;

    bool est(GenreNiveau g) const { return genre == g; }
    static TNiveau nombre(long double v)
    {
        TNiveau n;
        n.valeur = v;
        n.genre = GenreNiveau::Nombre;
        return n;
    }
};

// A growable array of tokens, used both as a list (infix then postfix) and as a stack.
class TPile
{
public:
    qsizetype taille() const { return m_niveaux.size(); }
    bool estVide() const { return m_niveaux.isEmpty(); }
    void vide() { m_niveaux.clear(); }

    void ajoute(const TNiveau &niveau) { m_niveaux.append(niveau); }
    void insere(qsizetype position, const TNiveau &niveau) { m_niveaux.insert(position, niveau); }
    void supprime(qsizetype position) { m_niveaux.removeAt(position); }
    const TNiveau &element(qsizetype position) const { return m_niveaux.at(position); }
    void remplace(qsizetype position, const TNiveau &niveau) { m_niveaux[position] = niveau; }

    // The top of the stack; the pile must not be empty.
    const TNiveau &sommet() const { return m_niveaux.last(); }
    TNiveau depile() { return m_niveaux.takeLast(); }

    QList<TNiveau>::const_iterator begin() const { return m_niveaux.cbegin(); }
    QList<TNiveau>::const_iterator end() const { return m_niveaux.cend(); }

private:
    QList<TNiveau> m_niveaux;
};
