#pragma once
#include <QAbstractTableModel>
#include <QStringList>
#include <optional>
#include <vector>

// One row of the line table.
struct LigneDocument
{
    QString libelle;
    std::optional<double> quantite;          // full precision; blank when none
    QString unite;
    std::optional<double> prix;              // unit price at the precision typed; blank when none
    std::optional<double> total;             // rounded to cents
    // Progress invoices only.
    std::optional<int> avance;               // cumulative progress reached with this invoice (%)
    std::optional<double> montantSituation;  // amount billed by this invoice for the line
    std::optional<int> barre;                // progress bar value, when the line shows one;
                                             // without it columns 5 to 8 show blank
    std::optional<int> avanceDebut;          // progress already billed before (%)
};

// The line table `GridDoc`: a heading row (the model's header) and one row per document line.
// Columns: 0 label, 1 quantity, 2 unit, 3 unit price, 4 total, and for progress invoices
// 5 "%", 6 "T.Situation", 7 "Avancement" (progress bar), 8 "%S<".
// Entries go through setData, which refuses invalid numbers and progress out of bounds and
// says so through saisieRefusee; every accepted change of a number emits lignesModifiees so
// that the owner recomputes the totals.
class GrilleDocument : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Colonne { ColLibelle, ColQuantite, ColUnite, ColPrix, ColTotal, ColAvance, ColSituation, ColBarre, ColAvanceDebut, NbColonnes };

    explicit GrilleDocument(QObject *parent = nullptr);

    // The type decides whether progress columns are used ("SI").
    void setSituation(bool situation);
    bool situation() const { return m_situation; }
    void setEditable(bool editable) { m_editable = editable; }
    bool editable() const { return m_editable; }
    // The heading of the label column (the "Libelle" setting, "Libellé" when blank).
    void setTitreLibelle(const QString &titre);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool insertRows(int row, int count, const QModelIndex &parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;
    bool moveRows(const QModelIndex &sourceParent, int sourceRow, int count, const QModelIndex &destinationParent, int destinationChild) override;

    // Direct access to the rows (row 0 is the first line).
    const LigneDocument &ligne(int row) const { return m_lignes[size_t(row)]; }
    const std::vector<LigneDocument> &lignes() const { return m_lignes; }
    // Replaces every row at once (loading a document); an empty list gives one blank line.
    void remplace(std::vector<LigneDocument> lignes);
    // Replaces every row by rows of cell texts as textes() gives them, without the heading row
    // (a safety copy brought back): numbers read leniently, blank cells stay blank.
    void remplaceTextes(const QList<QStringList> &lignes);
    // Replaces one row as it stands (commands that rewrite a line: assistant, percentage).
    void changeLigne(int row, const LigneDocument &ligne);
    // Resets to one blank line (with 0 progress on a progress invoice).
    void vide();
    // Puts lines in before `row` in one update (thousands of pasted rows stay quick).
    void insereLignes(int row, std::vector<LigneDocument> lignes);
    // The pass after a spreadsheet import, over every line: a line with a quantity gets its
    // total, quantity × unit price; a line without (or with 0) loses its quantity, unit price
    // and total. One update, then the totals follow.
    void recalculeApresImport();

    // Commits a typed entry in a cell, as the editor does when the user leaves it.
    // Returns false when refused (the cell keeps its value and saisieRefusee was emitted).
    bool saisit(int row, int colonne, const QString &texte);

    // The total before tax: sum of column 4, or of column 6 on a progress invoice.
    double sommeHT() const;
    // Every cell as the table shows it, heading row first (the safety copy).
    QList<QStringList> textes() const;
    QStringList entetes() const;

    // Recomputes a line's total and progress after its quantity, price or progress changed.
    void recalculeLigne(LigneDocument &l) const;
    LigneDocument ligneVide() const;

signals:
    // The entry was refused: beep, and show the warning when it is not empty; otherwise the
    // explanation, a short line for the status area ("Quantité : saisissez un nombre ...").
    void saisieRefusee(const QString &avertissement, const QString &explication);
    // Numbers of the lines changed: the totals must be recomputed.
    void lignesModifiees();

private:
    QString texteCellule(const LigneDocument &l, int colonne) const;

    std::vector<LigneDocument> m_lignes;
    bool m_situation = false;
    bool m_editable = false;
    QString m_titreLibelle = QStringLiteral("Libellé");
};

// Reads a typed number: after "," becomes ".", the trimmed text must be a valid decimal
// number. A blank text reads 0. Returns nullopt when invalid.
std::optional<double> lectureSaisie(const QString &texte);
