#pragma once
#include "core/RechercheCellules.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableView;

// The find bar under a grid: a search field, "Suivant" and "Précédent" that move to the next
// or previous cell holding the text (row after row, through the visible columns, going round),
// "Surbrillance" that paints every such cell, and "Maj/Min" that matches case. The highlights
// are painted by the grid's item delegate, which the bar provides.
class BarreRecherche : public QWidget
{
    Q_OBJECT
public:
    BarreRecherche(QTableView *grille, QWidget *parent = nullptr);

    // A quicker way to the texts of a row as shown than the model's data.
    void setLigne(RechercheCellules::Ligne ligne) { m_ligne = std::move(ligne); }

    QLineEdit *champ() const { return m_texte; }
    QPushButton *boutonSuivant() const { return m_suivant; }
    QPushButton *boutonPrecedent() const { return m_precedent; }
    QCheckBox *caseSurbrillance() const { return m_surbrillance; }
    QCheckBox *caseMajMin() const { return m_casse; }

    Qt::CaseSensitivity casse() const;
    bool surbrillance() const;
    QString texte() const;

    // Moves the grid's current cell to the next (or previous) one holding the text; a beep and
    // false when none does. Nothing happens while the grid is disabled.
    bool cherche(bool enAvant);

private:
    QTableView *m_grille;
    QLineEdit *m_texte;
    QPushButton *m_suivant;
    QPushButton *m_precedent;
    QCheckBox *m_surbrillance;
    QCheckBox *m_casse;
    RechercheCellules::Ligne m_ligne;
};
