#pragma once
// Typed access to the dossier tree: the root Dossier, its Client, its documents (DocumentS,
// each with its lines LignesDoc) and its imported projects (ImportationS, with Rubriques and
// their Lignes). Each element and attribute has a read and a write operation of its own
// name on the node of its parent (Nom() and setNom() on the client node ...).
//
// Forms of the values:
// - text: read and written as is;
// - amount, rate: X() reads the number with the lenient reading (1 234,50, 1234.50 and
//   "12,5 %" read as numbers, a text holding a letter reads 0), XTexte() gives the stored
//   text, setX(double) writes the amount text ("### ### ##0.00" rounded to cents),
//   setXTexte() writes a text as given;
// - quantity: as an amount, but written only as text (the writer chooses the amount text or
//   the shortest general form);
// - integer, date: read and written as int and QDateTime; reading one that is empty, missing
//   or unreadable throws ErreurDossier.
// An element read while missing is created empty at the end of its parent, as the first write
// would, so that the next save writes it. Nodes are light handles into the tree of their
// DocumentXml and are valid until that document is loaded again.
#include "DocumentXml.h"

#include <QDateTime>
#include <QString>

class NoeudXml
{
public:
    NoeudXml() = default;
    NoeudXml(pugi::xml_node noeud, bool *modifie)
        : m_noeud(noeud)
        , m_modifie(modifie)
    {
    }
    pugi::xml_node noeud() const { return m_noeud; }
    bool estNul() const { return !m_noeud; }
    bool *drapeauModifie() const { return m_modifie; }

protected:
    // The child element of that name, created (and the tree marked modified) when missing.
    pugi::xml_node enfant(const char *nom) const;
    QString texte(const char *nom) const;
    void ecritTexte(const char *nom, const QString &valeur) const;
    double nombre(const char *nom) const;
    void ecritMontant(const char *nom, double valeur) const;
    int entier(const char *nom) const;
    void ecritEntier(const char *nom, int valeur) const;
    QDateTime date(const char *nom) const;
    void ecritDate(const char *nom, const QDateTime &valeur) const;
    int attributEntier(const char *nom) const;
    void ecritAttributEntier(const char *nom, int valeur) const;
    void marque() const;

    pugi::xml_node m_noeud;
    bool *m_modifie = nullptr;
};

// A repeated child element (DocumentS, LignesDoc ...): items counted and indexed from 0 among
// the children of that name, whatever else sits between them.
template <class T>
class ListeXml
{
public:
    ListeXml(pugi::xml_node parent, const char *nom, bool *modifie)
        : m_parent(parent)
        , m_nom(nom)
        , m_modifie(modifie)
    {
    }

    int count() const;
    // Throws ErreurDossier when the index is out of range.
    T item(int index) const;
    // A new empty item after the last one (at the end of the parent when there is none).
    T append() const;
    // A new empty item before the item at index; index == count() appends.
    T insert(int index) const;
    void clear() const;
    void remove(int index) const;

    class iterator
    {
    public:
        iterator(pugi::xml_node n, const char *nom, bool *modifie) : m_n(n), m_nom(nom), m_modifie(modifie) {}
        T operator*() const { return T(m_n, m_modifie); }
        iterator &operator++() { m_n = m_n.next_sibling(m_nom); return *this; }
        bool operator!=(const iterator &o) const { return m_n != o.m_n; }
        bool operator==(const iterator &o) const { return m_n == o.m_n; }

    private:
        pugi::xml_node m_n;
        const char *m_nom;
        bool *m_modifie;
    };
    iterator begin() const { return iterator(m_parent.child(m_nom), m_nom, m_modifie); }
    iterator end() const { return iterator(pugi::xml_node(), m_nom, m_modifie); }

private:
    pugi::xml_node noeudA(int index) const;
    pugi::xml_node nouveau(pugi::xml_node avant) const;

    pugi::xml_node m_parent;
    const char *m_nom;
    bool *m_modifie;
};

// Accessor pairs; each expands to the operations named in the comment at the top.
#define ORDIVAL_TEXTE(N) \
    QString N() const { return texte(#N); } \
    void set##N(const QString &v) const { ecritTexte(#N, v); }
#define ORDIVAL_QUANTITE(N) \
    double N() const { return nombre(#N); } \
    QString N##Texte() const { return texte(#N); } \
    void set##N##Texte(const QString &v) const { ecritTexte(#N, v); }
#define ORDIVAL_MONTANT(N) \
    ORDIVAL_QUANTITE(N) \
    void set##N(double v) const { ecritMontant(#N, v); }
#define ORDIVAL_ENTIER(N) \
    int N() const { return entier(#N); } \
    void set##N(int v) const { ecritEntier(#N, v); }
#define ORDIVAL_DATE(N) \
    QDateTime N() const { return date(#N); } \
    void set##N(const QDateTime &v) const { ecritDate(#N, v); }
// Address lines, postcode and town, of the client and of an imported project's site.
#define ORDIVAL_ADRESSE \
    ORDIVAL_TEXTE(Adresse1) \
    ORDIVAL_TEXTE(Adresse2) \
    ORDIVAL_TEXTE(Adresse3) \
    ORDIVAL_TEXTE(CodePostal) \
    ORDIVAL_TEXTE(Commune)
#define ORDIVAL_ID \
    int ID() const { return attributEntier("ID"); } \
    void setID(int v) const { ecritAttributEntier("ID", v); }

class NoeudClient : public NoeudXml
{
public:
    using NoeudXml::NoeudXml;
    ORDIVAL_TEXTE(Nom)
    ORDIVAL_TEXTE(Titre)
    ORDIVAL_ADRESSE
    ORDIVAL_TEXTE(Telephone)
    ORDIVAL_TEXTE(Portable)
    ORDIVAL_TEXTE(Fax)
    ORDIVAL_TEXTE(Mail)
    ORDIVAL_TEXTE(TVA)
    ORDIVAL_TEXTE(Etat)
};

// One line of a document (element LignesDoc).
class NoeudLigneDoc : public NoeudXml
{
public:
    using NoeudXml::NoeudXml;
    ORDIVAL_TEXTE(Libelle)
    ORDIVAL_QUANTITE(Quantite)
    ORDIVAL_TEXTE(Unite)
    ORDIVAL_MONTANT(PU)
    ORDIVAL_ENTIER(AvanceDebut)
    ORDIVAL_ENTIER(AvanceMois)
};

// One document (element DocumentS): a quote, an invoice or a progress invoice.
class NoeudDocument : public NoeudXml
{
public:
    using NoeudXml::NoeudXml;
    ORDIVAL_ID
    ORDIVAL_TEXTE(Numero)
    ORDIVAL_TEXTE(Titre)
    ORDIVAL_DATE(Date)
    ORDIVAL_TEXTE(TypeDoc)
    ORDIVAL_TEXTE(TypeCompte)
    ORDIVAL_MONTANT(TotalHT)
    ORDIVAL_MONTANT(TauxTVA)
    ORDIVAL_MONTANT(Acomptes)
    ORDIVAL_MONTANT(AcomptesTaux)
    ORDIVAL_MONTANT(RetenueMontant)
    ORDIVAL_MONTANT(RetenueTaux)
    ORDIVAL_MONTANT(ProrataMontant)
    ORDIVAL_MONTANT(ProrataTaux)
    ORDIVAL_TEXTE(Conditions)
    ListeXml<NoeudLigneDoc> LignesDoc() const { return {m_noeud, "LignesDoc", m_modifie}; }
};

// A priced line of an imported project's section (element Lignes).
class NoeudLigneImport : public NoeudXml
{
public:
    using NoeudXml::NoeudXml;
    ORDIVAL_ID
    ORDIVAL_TEXTE(Libelle)
    ORDIVAL_QUANTITE(Quantite)
    ORDIVAL_TEXTE(Unite)
    ORDIVAL_MONTANT(PU)
};

// A section of an imported project (element Rubriques).
class NoeudRubrique : public NoeudXml
{
public:
    using NoeudXml::NoeudXml;
    ORDIVAL_ID
    ORDIVAL_TEXTE(Libelle)
    ListeXml<NoeudLigneImport> Lignes() const { return {m_noeud, "Lignes", m_modifie}; }
};

// An imported priced project (element ImportationS).
class NoeudImportation : public NoeudXml
{
public:
    using NoeudXml::NoeudXml;
    ORDIVAL_ID
    ORDIVAL_DATE(Date)
    ORDIVAL_TEXTE(Titre)
    ORDIVAL_ADRESSE
    ORDIVAL_MONTANT(TauxTVAProjet)
    ORDIVAL_MONTANT(HTProjet)
    ListeXml<NoeudRubrique> Rubriques() const { return {m_noeud, "Rubriques", m_modifie}; }
};

// The root element Dossier.
class NoeudDossier : public NoeudXml
{
public:
    using NoeudXml::NoeudXml;
    // The root of a loaded document (null when it has none).
    explicit NoeudDossier(DocumentXml &document)
        : NoeudXml(document.racine(), document.drapeauModifie())
    {
    }
    NoeudClient Client() const { return {enfant("Client"), m_modifie}; }
    ListeXml<NoeudDocument> DocumentS() const { return {m_noeud, "DocumentS", m_modifie}; }
    ListeXml<NoeudImportation> ImportationS() const { return {m_noeud, "ImportationS", m_modifie}; }
};

// The one way a dossier file is read, by every reader: a well-formed XML file whose root
// element is Dossier (any other file is refused, erreur naming it). Each document must carry
// an ID that is a whole number from 1 to plafondIdDocument, unique in the dossier: a document
// that does not gets a fresh one in the tree (written with the dossier at its next save) and
// avertissement says so, so that no reader mixes two documents up.
bool chargeDossier(DocumentXml &xml, const QString &chemin, QString *erreur = nullptr, QString *avertissement = nullptr);
// The same checks on a tree already read; nomFichier only serves the messages.
bool verifieDossier(DocumentXml &xml, const QString &nomFichier, QString *erreur = nullptr, QString *avertissement = nullptr);
// Far below the integer limit, so that "highest + 1" never overflows.
constexpr int plafondIdDocument = 999999999;

#undef ORDIVAL_TEXTE
#undef ORDIVAL_QUANTITE
#undef ORDIVAL_MONTANT
#undef ORDIVAL_ENTIER
#undef ORDIVAL_DATE
#undef ORDIVAL_ID
#undef ORDIVAL_ADRESSE

// Template operations, for the five collections above.
extern template class ListeXml<NoeudDocument>;
extern template class ListeXml<NoeudLigneDoc>;
extern template class ListeXml<NoeudImportation>;
extern template class ListeXml<NoeudRubrique>;
extern template class ListeXml<NoeudLigneImport>;
