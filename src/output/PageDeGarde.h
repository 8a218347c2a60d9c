#pragma once
#include "PageSink.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The company header page ("PageDeGarde.xml"): the fixed part of every printed document.
// Positions and sizes are whole layout units (34 to the centimetre) from the page's
// top-left corner; colours are 0x00BBGGRR numbers.

enum class GenreElement { Shape, Ligne, Image, Texte, Champ, Memo, Inconnu };

struct ElementPageDeGarde
{
    static constexpr double UnitesParCm = 34.0;

    QString balise = QStringLiteral("Objet"); // the element's own name in the file
    int codeId = 0;
    GenreElement genre = GenreElement::Texte;
    QString codeElement = QStringLiteral("Texte"); // as in the file: "Shape", ..., "Memo_"
    int gauche = 0;   // P1G
    int haut = 0;     // P1H
    int largeur = 0;  // P2G
    int hauteur = 0;  // P2H

    // "Shape"
    int couleurBord = 0;
    int epaisseurBord = 1;
    bool bordsArrondis = false;
    // "Ligne" (Couleur as well for the texts)
    int couleur = 0;
    int epaisseur = 1;      // as set in the designer; printed twice as wide
    int sens = 1;           // 1 horizontal, 2 vertical, through the middle of the box
    // "Image", "Memo_"
    QString chemin;
    // "Texte", "Champ", "Memo_"
    QString texte;
    QString police = QStringLiteral("Arial");
    int taille = 10;
    QString codeAttribut = QStringLiteral("FFFF"); // bold, italic, underline, strike-out: "T" on
    int alignement = 0;     // 0 left, 1 right, 2 centred in the box
    // "Champ"
    int codeChamp = 0;
    QString nomChamp;

    // Children this program does not know, kept as read (name, text) and written back.
    QList<QPair<QString, QString>> autres;

    static double enCm(double unites) { return unites / UnitesParCm; }
    double gaucheCm() const { return enCm(gauche); }
    double hautCm() const { return enCm(haut); }
    double largeurCm() const { return enCm(largeur); }
    double hauteurCm() const { return enCm(hauteur); }

    bool attribut(int rang) const { return codeAttribut.size() > rang && codeAttribut.at(rang) == QLatin1Char('T'); }
    // The font of a "Texte", "Champ" or "Memo_".
    FontSpec fontSpec() const;
    // The height that decides whether the element is printed on every page (below 28 cm)
    // or only with the header: the top; the middle of a horizontal line; the baseline of a text.
    double yReferenceCm() const;
    // A text's baseline: 0.1 cm above the bottom of its box.
    double ligneDeBaseCm() const { return hautCm() + hauteurCm() - 0.1; }

    bool operator==(const ElementPageDeGarde &) const = default;
};

class PageDeGarde
{
public:
    static QString nomFichier() { return QStringLiteral("PageDeGarde.xml"); }
    static QString nomFichierAlternatif() { return QStringLiteral("PageDeGarde2.xml"); }
    // The designer's page, in layout units.
    static constexpr int LargeurPage = 714;
    static constexpr int HauteurPage = 1000;
    static constexpr double LimiteToutesPagesCm = 28.0;

    // Reads the file (UTF-8, or the 8-bit code page its declaration names). False with a
    // French message naming the file when it is missing or not readable XML.
    bool charge(const QString &chemin, QString *erreur = nullptr);
    // Writes the whole file atomically, in UTF-8.
    bool sauve(const QString &chemin, QString *erreur = nullptr) const;

    QList<ElementPageDeGarde> &elements() { return m_elements; }
    const QList<ElementPageDeGarde> &elements() const { return m_elements; }
    const QString &nomRacine() const { return m_racine; }
    // The numbers the last load found out of range (damage) and read as 0, in French.
    const QStringList &avertissements() const { return m_avertissements; }

    // Largest identifier + 1.
    int prochainCodeId() const;
    // Appends the element with a new identifier, which is returned.
    int ajoute(ElementPageDeGarde element);
    // A usable header page has the client-name field (1) and the document-date field (12).
    bool estValide() const;

    // Names of the document fields offered to "Champ" elements, codes 1 to 13 (empty otherwise).
    static QString nomChamp(int code);
    // The label a "Champ" shows in the designer: "<Champ : " + name + " >".
    static QString libelleChamp(int code);

private:
    QString m_racine = QStringLiteral("PageDeGarde");
    QList<ElementPageDeGarde> m_elements;
    QStringList m_avertissements;
};
