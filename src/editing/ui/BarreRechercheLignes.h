#pragma once
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QTableView;

// The search bar under the line table, always shown: a search field, "Suivant" and
// "Précédent", "Surbrillance" (select every cell that matches) and "Maj/Min" (match case).
// It searches the texts of the table's visible cells, from the current cell on, round the end.
class BarreRechercheLignes : public QWidget
{
    Q_OBJECT
public:
    BarreRechercheLignes(QTableView *grille, QWidget *parent = nullptr);

    void efface();
    // Makes the next (or previous) matching cell the current one; beeps when none matches.
    void cherche(bool suivant);

private:
    QTableView *m_grille;
    QLineEdit *m_recherche;
    QCheckBox *m_surbrillance;
    QCheckBox *m_casse;
};
