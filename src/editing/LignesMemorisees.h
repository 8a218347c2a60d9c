#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class GrilleDocument;

// Lines the editor memorises and inserts again, in this document or another one: the four
// texts of each line as the table shows them (label, quantity, unit, unit price).
struct LigneMemorisee
{
    QString libelle;
    QString quantite;
    QString unite;
    QString prix;   // shortest general text, no currency
};

namespace memorisees {

// The lines of the given rows, top to bottom, whatever the order of `rangs`.
QList<LigneMemorisee> lignes(const GrilleDocument &grille, QList<int> rangs);

// The lines as spreadsheet rows (label, quantity, unit, price), so that a spreadsheet
// pastes them into four columns.
QString texteTableur(const QList<LigneMemorisee> &lignes);

// The row where memorised lines go: in place of a blank current line (pushing it down),
// after a filled one. They then follow each other in their memorised order.
int rangInsertion(const GrilleDocument &grille, int ligneCourante);

// Inserts the lines there in one update: a quantity that is not blank gives the line its
// total, quantity × unit price (a text with letters reads 0). Returns the row of the first.
// The caller recomputes the totals.
int insere(GrilleDocument &grille, int ligneCourante, const QList<LigneMemorisee> &lignes);

} // namespace memorisees
