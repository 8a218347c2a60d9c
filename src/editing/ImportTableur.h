#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class GrilleDocument;
struct LigneDocument;

// Rows copied from a spreadsheet, on their way into the line table: the pasted fields, and
// for each pasted column the document column that receives it (a heading of the table's
// columns, or "Aucune" to leave it out).
class ImportTableur
{
public:
    static inline const QString Aucune = QStringLiteral("Aucune");

    // The targets are the headings of the table's columns of a quote or an invoice, then
    // "Aucune".
    explicit ImportTableur(const GrilleDocument &grille);

    const QStringList &cibles() const { return m_cibles; }

    // The clipboard text (spreadsheet rows, see TexteTableur.h) added after the rows already
    // there; the new columns get the targets in order, "Aucune" past the last.
    void ajouteTexte(const QString &texte);
    const QList<QStringList> &rangees() const { return m_rangees; }
    int nbColonnes() const { return int(m_colonnes.size()); }
    // Whether any pasted field holds something: an empty clipboard, or one line break, has
    // nothing to import.
    bool aDesDonnees() const;

    QString cible(int colonne) const { return m_colonnes.value(colonne); }
    // An empty or unknown choice is ignored.
    void setCible(int colonne, const QString &cible);

    // The document line of a pasted row: labels and units as they stand, quantities, prices
    // and totals by the lenient number reading (a text with letters gives 0).
    LigneDocument ligne(int rangee) const;

    // Inserts every row, in pasted order, above the line `ligneCourante`, in one update of the
    // table. `progression` hears how many rows are ready (long pastes show a progress bar).
    // Returns the number of lines inserted. The caller then runs the table's pass over the
    // quantities (GrilleDocument::recalculeApresImport).
    int importe(GrilleDocument &grille, int ligneCourante, const std::function<void(int)> &progression = {}) const;

private:
    const GrilleDocument &m_grille;
    QStringList m_cibles;
    QStringList m_colonnes;
    QList<QStringList> m_rangees;
};
