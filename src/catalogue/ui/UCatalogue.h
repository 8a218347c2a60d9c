#pragma once
#include "catalogue/CataloguePrix.h"
#include "core/TableTypee.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TFormPrestation;
class TFormTitre;

// The price catalogue window ("Catalogue de prix"): the rubrics and, under each, its
// prestations. It loads both files when it is created, opens the rubric and the prestation
// windows, which keep their lists while it lives, and hands the catalogue to the
// spreadsheet export. When a file cannot be read the catalogue is shown read-only.
class TFormCatalogue : public QDialog
{
    Q_OBJECT
public:
    // dossier: the catalogue folder (CheminCatalogue), ending with "/".
    explicit TFormCatalogue(const QString &dossier, QWidget *parent = nullptr);

    CataloguePrix &catalogue() { return m_catalogue; }
    QTreeWidget *arbre() const { return m_arbre; }
    TFormTitre *fenetreRubriques() const { return m_rubriques; }
    TFormPrestation *fenetrePrestations() const { return m_prestations; }
    // What the tree holds at a node: a rubric or a prestation, and its ID.
    static bool estRubrique(const QTreeWidgetItem *noeud);
    static qint32 id(const QTreeWidgetItem *noeud);

public slots:
    void BtRubriquesClick();
    void BtPrestationsClick();
    void BtExporterClick();

signals:
    // "Exporter": the five-column table for the spreadsheet export window.
    void exportDemande(const TableTypee &table);

protected:
    void showEvent(QShowEvent *event) override;
    void done(int resultat) override;

private:
    void construitArbre(qint32 rubriqueChoisie = 0);
    void noeudActive(QTreeWidgetItem *noeud);
    // The rubric of the selected node (its parent for a prestation), 0 when none.
    qint32 rubriqueSelectionnee() const;

    CataloguePrix m_catalogue;
    QString m_erreurChargement;
    QTreeWidget *m_arbre;
    QLabel *m_lectureSeule;
    QPushButton *m_btRubriques;
    QPushButton *m_btPrestations;
    QPushButton *m_btExporter;
    QPushButton *m_btFermer;
    TFormTitre *m_rubriques;
    TFormPrestation *m_prestations;
};
