#pragma once
#include "core/FichierEnregistrements.h"

#include <QList>
#include <QString>

// One rubric of the price catalogue: a record of "TitrePrestation.dtx".
//   0   4  signed 32-bit   rubric ID
//   4 251  short string    name (1 length byte + up to 250 Windows-1252 characters)
// 255   1  padding         zero
struct Rubrique
{
    static constexpr int TailleEnregistrement = 256;
    static constexpr int CapaciteNom = 250;

    qint32 id = 0;
    QString nom;

    static Rubrique lit(const EnregistrementBinaire &e);
    void ecrit(EnregistrementBinaire &e) const;
};

// The rubrics of the price catalogue, in the order they are shown everywhere (catalogue tree,
// drop-downs, selection window). New ID = 1 + the highest ID, 1 when the list is empty.
// After a failed load the list is read-only: nothing is added, changed or written over the file.
class TTitre
{
public:
    static QString nomFichier() { return QStringLiteral("TitrePrestation.dtx"); }

    void setFichier(const QString &chemin) { m_liste.setFichier(chemin); }
    const QString &fichier() const { return m_liste.fichier(); }
    // A missing file is an empty list. False with a French message naming the file.
    bool charge(QString *erreur = nullptr) { return m_liste.charge(erreur); }
    bool sauve(QString *erreur = nullptr) const { return m_liste.sauve(erreur); }
    bool illisible() const { return m_liste.illisible(); }

    const QList<Rubrique> &rubriques() const { return m_liste.enregistrements(); }
    const Rubrique *cherche(qint32 id) const { return m_liste.cherche(id); }
    // The first rubric of that name, case and accents aside.
    const Rubrique *chercheNom(const QString &nom) const;
    qint32 idSuivant() const { return m_liste.codeSuivant(); }

    // Each answers whether the rubric was added (its new ID, 0 when refused) or found.
    qint32 ajoute(const QString &nom);
    bool renomme(qint32 id, const QString &nom);
    bool supprime(qint32 id);
    // The rubrics take the order of the IDs listed (every ID of the list, once).
    bool reordonne(const QList<qint32> &ids);

private:
    ListeEnregistrements<Rubrique, &Rubrique::id> m_liste;
};
