#pragma once
#include "catalogue/ui/UTableRef.h"
#include "SaisieDateHeure.h"
#include "core/TableTypee.h"

#include <functional>

class QLineEdit;
class QSortFilterProxyModel;
class BarreRecherche;
class TCourrier;

// The trace window ("Trace des documents produits"): one row per printed or PDF document,
// sortable by any column, searched with the find bar, edited on the list-editing pattern;
// several rows are deleted at once. "Exporter" writes the rows, as sorted, to a spreadsheet.
class TFormCourrier : public TFormTabRef
{
    Q_OBJECT
public:
    enum Colonne { ColDateHeure, ColMotif, ColCode, NombreColonnes };

    explicit TFormCourrier(TCourrier &traces, QWidget *parent = nullptr);

    QLineEdit *motif() const { return m_motif; }
    QDateEdit *date() const { return m_moment.date(); }
    QTimeEdit *heure() const { return m_moment.heure(); }
    BarreRecherche *barreRecherche() const { return m_recherche; }
    QPushButton *boutonExporter() const { return m_exporter; }

    // The code of a row of the grid, as shown (sorted).
    qint32 codeLigne(int ligne) const;

    // The spreadsheet export window; tests answer it themselves.
    std::function<void(const TableTypee &table)> exporte;

public slots:
    void ajouter() override;
    void supprimer() override;
    void valider() override;

protected:
    void clicListe(int ligne) override;
    void quandFerme() override;
    void showEvent(QShowEvent *event) override;

private:
    void remplitGrille();
    TableTypee tableAffichee() const;

    TCourrier &m_traces;
    QSortFilterProxyModel *m_tri;
    QLineEdit *m_motif;
    SaisieDateHeure m_moment;
    BarreRecherche *m_recherche;
    QPushButton *m_exporter;
    qint32 m_code = 0;
    QList<qint32> m_aSupprimer;
};
