#pragma once
#include "GrilleDocument.h"
#include "GrilleTotaux.h"

#include <QDateTime>
#include <QObject>

struct Reglages;
class NoeudDossier;

// The document being edited: its header, the line table `GridDoc` and the totals table
// `GridTotal`, and every computation on them. The editor window shows this object; the
// print reads it; the dossier commands store it into and load it from the open dossier.
class TDocumentEdite : public QObject
{
    Q_OBJECT
public:
    // `reglages` are the program's settings (the assistant switches ArrondiComptable on).
    explicit TDocumentEdite(Reglages &reglages, QObject *parent = nullptr);

    GrilleDocument &GridDoc() { return m_lignes; }
    const GrilleDocument &GridDoc() const { return m_lignes; }
    GrilleTotaux &GridTotal() { return m_totaux; }
    const GrilleTotaux &GridTotal() const { return m_totaux; }

    // Header.
    int idDocument = 0;        // 0 until first stored
    QString numero;
    QString titre;
    QDateTime date = QDateTime::currentDateTime();
    QString typeCompte = QStringLiteral("P");
    QString conditions;

    const QString &typeDocument() const { return m_type; }
    // "DE", "FA" or "SI"; the progress columns follow it.
    void setTypeDocument(const QString &type);
    // "Devis", "Facture" or "Situation".
    QString nomType() const;
    bool edition() const { return m_edition; }

    // Empty line table of the current type and totals with their labels and the default VAT rate.
    void InitGrille();
    // Recomputes the totals table from the lines.
    void CalculTotaux();
    // Unit prices brought to two decimals before an output.
    void NormalisePrix();
    // Switches editing on or off. Off forgets the document (ID 0, type "FA", empty header and
    // tables); `stockerAvant` asks the owner to store it first through stockageDemande.
    void ActiveEdition(bool active, bool stockerAvant = false);
    // Clears the header: number and title empty, date now, conditions empty.
    void videEntete();

    // The rate button of a totals row: rate := value, amount := value % of the base
    // (total before tax for VAT, total with tax otherwise).
    void CalculPourcentage(GrilleTotaux::Ligne ligne, double valeur);
    // The amount button of rows 3 to 5: the rate is blanked and the amount kept as typed.
    void CalculMontant(GrilleTotaux::Ligne ligne, double valeur);

    // The "Retrouver le HT" assistant: the refusal text when it cannot run, else empty.
    QString refusAssistantHT() const;
    // Its first step, before the user types the total with tax: the refusal text, or empty
    // with accounting rounding switched on for the rest of the run.
    QString debutAssistantHT();
    // Then, with the total with tax typed: a blank line is inserted after `ligneCourante` and
    // receives the total before tax that gives it.
    void assistantHT(double ttc, int ligneCourante);

    // Fills the header and both tables from the document with that ID (the tables stay
    // cleared when it does not exist). False with the reason when a stored value is unreadable.
    bool ChargeDocument(const NoeudDossier &dossier, int id, QString *erreur = nullptr);
    // Writes the edited document into the dossier: an existing one is updated and its lines
    // rewritten, a new one is appended with the next ID, which the editor then keeps.
    // Writes nothing while the functions module's discard flag is set. Rebuilds the
    // document-number summary.
    void SauveDocument(const NoeudDossier &dossier);
    // A new empty document of that type ("DE", "FA", "SI") with its number and conditions,
    // editing on. The previous document must have been stored by the caller.
    void prepareNouveau(const QString &type, const QString &numero, const QString &conditionsType);

    // Removes the given rows in one update; when none is left the whole editor starts again
    // (one blank line, totals with their labels and the default VAT rate).
    void supprimeLignes(QList<int> rangs);
    // Swaps a row with its neighbour (sens -1 up, +1 down). False at the first or last row.
    bool deplaceLigne(int rang, int sens);
    // Applies a presentation style to a line's label. Returns the refusal message, or empty.
    QString appliqueStyle(int rang, const QString &nomStyle);

    // Raises or lowers by `valeur` percent the unit price of the given rows that have one.
    void appliquePourcentage(const QList<int> &rangs, double valeur);

signals:
    void enteteModifie();
    void editionChangee(bool edition);
    // Emitted by ActiveEdition(false, true) before the document is forgotten.
    void stockageDemande();

private:
    Reglages &m_reglages;
    GrilleDocument m_lignes;
    GrilleTotaux m_totaux;
    QString m_type = QStringLiteral("FA");
    bool m_edition = false;
};
