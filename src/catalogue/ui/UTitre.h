#pragma once
#include "UTableRef.h"

class CataloguePrix;
class QLineEdit;

// The rubric window ("Gestion des  titres des rubriques du catalogue"): the rubrics of the
// price catalogue in their order, each named and moved up or down; a rubric that still holds
// prestations cannot be deleted. Closing it writes "TitrePrestation.dtx".
class TFormTitre : public TFormTabRef
{
    Q_OBJECT
public:
    // The catalogue is the catalogue window's; this window changes its rubrics.
    explicit TFormTitre(CataloguePrix &catalogue, QWidget *parent = nullptr);

    // The rubric selected in the catalogue window, selected and shown on opening (0: none).
    void setRubriqueChoisie(qint32 id) { m_rubriqueChoisie = id; }

    QLineEdit *champNom() const { return m_nom; }
    QLineEdit *champCode() const { return m_code; }

public slots:
    void supprimer() override;
    void valider() override;

protected:
    void clicListe(int ligne) override;
    bool deplaceLigne(int de, int vers) override;
    void quandFerme() override;
    void showEvent(QShowEvent *event) override;

private:
    void remplitListe();
    qint32 idLigne(int ligne) const;
    void sauve();

    CataloguePrix &m_catalogue;
    qint32 m_rubriqueChoisie = 0;
    QLineEdit *m_nom;
    QLineEdit *m_code;
};
