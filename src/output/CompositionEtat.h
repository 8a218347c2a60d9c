#pragma once
// The state of one composition, shared by the files that draw its parts:
// UGenerateurEtat.cpp (the lines and page breaks), EtatEntete.cpp (header page, title band,
// table frame) and EtatPied.cpp (conditions, totals, amount in words, signature lines).
#include "PageSink.h"
#include "UGenerateurEtat.h"

#include <QString>
#include <QStringList>

struct ElementPageDeGarde;
class GrilleDocument;
class GrilleTotaux;

namespace etat {

// The first file found: the path itself, else a file of the same name in each folder in
// turn (the last folder that has it wins when `dernierGagne`). Empty when none exists.
// Names written on Windows ("C:\...\logo.jpg") are understood.
QString trouveFichier(const QString &chemin, const QStringList &dossiers, bool dernierGagne = false);

class Composition
{
public:
    Composition(const EntreesEtat &entrees, PageSink &sink, const PageDeGarde *entete, int &hauteurDesignation);

    void genere();
    bool entrepriseACompleter() const { return m_entrepriseACompleter; }

private:
    enum class Alignement { Gauche, Droite, Centre };

    // The current line style.
    struct Style
    {
        FontSpec police;
        double retrait = 0.5;
        bool sautLigne = false;
        bool majuscule = false;
        bool sousTotal = false;
    };

    // The composition's own text drawing: document font and colour ("IS": the font of the
    // amount in words), the colour of the document kind at 14 points, "B", "I", "S" for bold,
    // italic, underline; anchored at x as the alignment says.
    void texte(double taille, const QString &t, double x, double y, QStringView style, Alignement a);
    FontSpec policeDocument(double taille) const;
    void police(const FontSpec &f);
    void plume(double largeur);
    double cm(int unites) const { return unites / double(TGenerateurEtat::UnitesParCm); }

    // EtatEntete.cpp
    void dessineHautDePage();
    void dessineEntete();
    void dessineElement(const ElementPageDeGarde &e);
    void dessineBandeauTitre();
    void dessineTableau();

    // UGenerateurEtat.cpp
    void dessineLigne(int rang);
    void appliqueStyle(const QString &c0);
    QString prepareDesignation(const QString &visible, bool numeroter, const QString &c0);
    int dessineDesignation(const QString &texte);
    void dessineMontants(int rang, double y);
    void dessineSommeUnite(const QString &visible);
    void dessineImage(const QString &c0);
    void sautDePage();
    bool reportVisible() const;
    void dessineReport(double y);

    // EtatPied.cpp
    void dessineConditions();
    void dessineTotaux();
    void dessineMontantEnLettres(bool tamponDessine);
    void dessineSignature();
    bool dessineTampon();

    const EntreesEtat &m_entrees;
    const Reglages &m_r;
    PageSink &m_s;
    const PageDeGarde *m_entete;
    const TDocumentEdite &m_doc;
    const GrilleDocument &m_lignes;
    const GrilleTotaux &m_totaux;
    int &m_hauteurDesignation;

    bool m_devis;
    bool m_situation;
    bool m_prixMasques;
    QString m_titreImpression;
    QString m_monnaie;
    int m_hauteurLigne;
    int m_limiteBas;

    int m_position = 0;
    int m_debutCorps = 374;
    double m_decalageEntete = 6;
    bool m_enteteVisible = true;
    bool m_reportEnHaut = false;   // the page being started opens with a carried-forward line
    double m_cumul = 0;
    double m_sousTotal = 0;
    int m_compteurTitre = 0;
    int m_compteurArticle = 1;
    Style m_style;
    bool m_entrepriseACompleter = false;
};

} // namespace etat
