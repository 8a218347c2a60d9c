#pragma once
#include "core/FichierEnregistrements.h"

#include <QList>
#include <QString>
#include <QStringList>

// One prestation of the price catalogue (what the business sells): a record of "Prestation.dtx".
//   0   4  signed 32-bit        ID
//   4   4  signed 32-bit        ID of its rubric
//   8 251  short string         designation (up to 250 characters; may hold line breaks)
// 259   5  padding
// 264   8  signed 64-bit        unit price before tax × 10 000
// 272  21  short string         CodeT (up to 20 characters), always written empty
// 293   1  byte                 always written 1
// 294   4  short string         sales unit (up to 3 characters)
// 298   6  padding
// 304   8  IEEE double          default quantity
struct Prestation
{
    static constexpr int TailleEnregistrement = 312;
    static constexpr int CapaciteTexte = 250;
    static constexpr int CapaciteUnite = 3;
    static constexpr int IdReserve = 10000;  // IDs from here on are not followed by new ones

    qint32 id = 0;
    qint32 rubrique = 0;
    QString texte;
    qint64 prix = 0;  // unit price × 10 000
    QString codeT;
    quint8 octetPrestation = 1;
    QString unite;
    double quantite = 0;

    double prixHT() const { return double(prix) / 10000.0; }
    // A price as stored: value × 10 000 rounded to the nearest integer.
    static qint64 prixStocke(double valeur);

    static Prestation lit(const EnregistrementBinaire &e);
    void ecrit(EnregistrementBinaire &e) const;
};

// The prestations of the catalogue in file order, which is also the order of the prestations
// of each rubric everywhere they are shown. After a failed load the list is read-only:
// nothing is added, changed or written over the file.
class TPrestation
{
public:
    static QString nomFichier() { return QStringLiteral("Prestation.dtx"); }

    void setFichier(const QString &chemin) { m_liste.setFichier(chemin); }
    const QString &fichier() const { return m_liste.fichier(); }
    // A missing file is an empty list. False with a French message naming the file.
    bool charge(QString *erreur = nullptr) { return m_liste.charge(erreur); }
    bool sauve(QString *erreur = nullptr) const { return m_liste.sauve(erreur); }
    bool illisible() const { return m_liste.illisible(); }

    const QList<Prestation> &prestations() const { return m_liste.enregistrements(); }
    const Prestation *cherche(qint32 id) const { return m_liste.cherche(id); }
    QList<Prestation> deLaRubrique(qint32 rubrique) const;
    bool rubriqueOccupee(qint32 rubrique) const;

    // 1 + the highest ID below 10 000 (IDs of 10 000 and above aside), 1 when there is none.
    // When that would be 10 000 (9 999 is taken), the lowest free ID below 10 000, then the
    // lowest free one above: no two prestations ever share an ID.
    qint32 idSuivant() const;

    // Appends p with a new ID, which is returned (0 when the list is read-only).
    qint32 ajoute(Prestation p);
    // Every field but the ID, of the prestation with p's ID; false when there is none.
    bool metAJour(const Prestation &p);
    bool supprime(qint32 id);
    // The prestations of one rubric take, in the file positions that held them, the order of
    // the IDs listed; the other rubrics' records do not move.
    bool reordonneRubrique(qint32 rubrique, const QList<qint32> &ids);

    // The prestation window's columns: designation; price "### ### ##0.00" + blank + currency;
    // unit; rubric ID; ID; the prestation byte; CodeT; default quantity as shortest text.
    static QStringList colonnesListe(const Prestation &p);
    // The line selection's columns: designation; default quantity as shortest text; unit;
    // price "### ### ##0.00"; currency; price × quantity (rounded to 4 decimals) as
    // "### ### ##0.00"; currency.
    static QStringList colonnesSelection(const Prestation &p);

private:
    ListeEnregistrements<Prestation, &Prestation::id> m_liste;
};
