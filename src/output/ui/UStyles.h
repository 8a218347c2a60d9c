#pragma once
#include "catalogue/ui/UTableRef.h"
#include "output/UnitStyle.h"

class PastilleCouleur;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;

// The style window ("Gestion des styles"): the print styles of document lines, each with its
// font, colour, indent and attributes. Every confirmed change is written to "StyleORV.dtx" at
// once; the two built-in styles "*" and "STOT" cannot be deleted.
class TFormStyle : public TFormTabRef
{
    Q_OBJECT
public:
    // chemin: the style file (created with the built-in styles when missing).
    explicit TFormStyle(const QString &chemin, QWidget *parent = nullptr);

    const TStyle &styles() const { return m_styles; }
    // The entries as a style (identifier left 0).
    StyleLigne saisie() const;
    QLabel *apercu() const { return m_apercu; }

public slots:
    void ajouter() override;
    void supprimer() override;
    void valider() override;
    void annuler() override;

protected:
    void clicListe(int ligne) override;
    void quandFerme() override;
    void showEvent(QShowEvent *event) override;

private:
    void remplitListe();
    void majApercu();
    void videSaisie();
    bool sauve();

    TStyle m_styles;
    QLineEdit *m_code;
    QComboBox *m_police;
    QDoubleSpinBox *m_retrait;
    PastilleCouleur *m_couleur;
    QCheckBox *m_gras, *m_italique, *m_souligne, *m_saut, *m_majuscule;
    QLabel *m_apercu;
};
