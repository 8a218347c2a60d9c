#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class NoeudDocument;
class NoeudDossier;
class NoeudRubrique;
class TDocumentEdite;
struct LigneDocument;

// What the line selection window offers and what it puts into the edited document: the
// quotes and the imported price projects of the open dossier, the rows it lists for each
// source, and the insertion of lines into the line table.
namespace selection {

// A quote of the open dossier offered as a source.
struct SourceDevis
{
    int id = 0;
    QString texte;       // "Devis du : 12/03/2025 (TVA :  20,00%) Cuisine"
    double taux = 0;     // its VAT rate
    int taux100 = 0;     // the rate × 100, rounded
};
// Every quote of the dossier but the one being edited (ID idEdite), in dossier order.
QList<SourceDevis> devis(const NoeudDossier &dossier, int idEdite);

// An imported price project and its rubrics (ID and title of each).
struct SourceImportation
{
    int id = 0;
    QString texte;       // "Importation du devis du : 02/02/2025 (TVA :  10,00%) Extension"
    struct Rubrique
    {
        int id = 0;
        QString libelle;
    };
    QList<Rubrique> rubriques;
};
QList<SourceImportation> importations(const NoeudDossier &dossier);

// The rows of the list, seven texts each: label, quantity, unit, unit price, currency,
// total, currency.
QList<QStringList> lignesDevis(const NoeudDocument &devis);
QList<QStringList> lignesRubriqueImportee(const NoeudRubrique &rubrique);

// The question asked before listing a quote whose rate differs from the document's (both
// × 100, rounded), or empty when they agree.
QString questionTaux(const TDocumentEdite &document, const SourceDevis &source);
// The document takes the quote's rate and its totals follow.
void appliqueTaux(TDocumentEdite &document, double taux);

} // namespace selection

// Lines put into the edited document one after the other. Each goes directly after the
// current line when that line has a label, and in its place (pushing it down) when the label
// is blank; it then becomes the current line, so successive lines come out in order. On a
// progress invoice a line with a total gets 0 % progress and a progress amount of 0, a line
// without one blank progress cells. The caller recomputes the totals once it is done.
class InsertionLignes
{
public:
    InsertionLignes(TDocumentEdite &document, int ligneCourante);

    int ligneCourante() const { return m_courante; }
    // Lines inserted so far.
    int nombre() const { return m_nombre; }

    // A line holding only a label (a rubric's title).
    void insereTitre(const QString &libelle);
    // A row of the list, from what it shows: quantity and unit price read back from their
    // texts (a text with letters reads 0 and leaves the cell blank).
    void insereLigneListe(const QStringList &cellules);
    // Every line of a stored quote, at the precision stored.
    void insereDevis(const NoeudDocument &devis);
    // A rubric of an imported project: its title, then its lines, each with its quantity,
    // price and total even when they are 0.
    void insereRubriqueImportee(const NoeudRubrique &rubrique);

private:
    void insere(const LigneDocument &ligne);
    void insereValeurs(const QString &libelle, double quantite, const QString &unite, double prix);

    TDocumentEdite &m_document;
    int m_courante;
    int m_nombre = 0;
};
