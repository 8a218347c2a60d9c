#pragma once
#include <QDialog>
#include <QList>
#include <QPair>

struct Reglages;
class PastilleCouleur;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QSlider;

// The print settings window ("Configuration des impressions"): everything that shapes the
// printed page. The settings change only when it is confirmed with "&Valider".
class TFormConfigEtat : public QDialog
{
    Q_OBJECT
public:
    explicit TFormConfigEtat(Reglages &reglages, QWidget *parent = nullptr);

    // Shows the window modally; true when it was confirmed (the settings then changed).
    static bool execute(Reglages &reglages, QWidget *parent);

    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int resultat) override;

private:
    QWidget *groupeOptions();
    QWidget *groupeConditions();
    QWidget *groupeDevis();
    QWidget *groupeCouleurs();
    QWidget *groupePolices();
    void montreReglages();

    Reglages &m_reglages;
    // Each tick box and the setting it shows.
    QList<QPair<QCheckBox *, bool Reglages::*>> m_cases;
    QButtonGroup *m_conditions;
    QSlider *m_interligne;
    QLabel *m_valeurInterligne;
    QLineEdit *m_ligneDevis1, *m_ligneDevis2;
    PastilleCouleur *m_devis, *m_facture, *m_situation;
    QDoubleSpinBox *m_offsetPied;
    QLineEdit *m_tailleConditions;
    PastilleCouleur *m_couleurGrille, *m_couleurMontant;
    QComboBox *m_policeGrille, *m_policeMontant;
};
