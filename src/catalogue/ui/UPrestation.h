#pragma once
#include "UTableRef.h"

class CataloguePrix;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The prestation window ("Gestion des Prestations "): the prestations of one rubric of the
// price catalogue, in their order, each with its designation, unit price, sales unit and
// default quantity. Up and down reorder that rubric's prestations only; the file
// "Prestation.dtx" is written at each validation and when the window closes.
class TFormPrestation : public TFormTabRef
{
    Q_OBJECT
public:
    // The catalogue is the catalogue window's; this window changes its prestations.
    explicit TFormPrestation(CataloguePrix &catalogue, QWidget *parent = nullptr);

    // What the catalogue window remembered: the rubric whose prestations are listed and,
    // when a prestation was selected, that one alone (0: none).
    void prepare(qint32 rubrique, qint32 prestation);
    // Whether Return puts a line break into the designation (the "TypeSaisie" setting).
    void setSautsDeLigne(bool permis) { m_sautsDeLigne = permis; }

    QLineEdit *champCode() const { return m_code; }
    QPlainTextEdit *champTexte() const { return m_texte; }
    QComboBox *choixRubrique() const { return m_rubrique; }
    QLineEdit *champPrix() const { return m_prix; }
    QLineEdit *champUnite() const { return m_unite; }
    QLineEdit *champQuantite() const { return m_quantite; }
    qint32 rubriqueListee() const { return m_rubriqueListee; }

public slots:
    void valider() override;

protected:
    void clicListe(int ligne) override;
    bool deplaceLigne(int de, int vers) override;
    void quandFerme() override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void creeChamps();
    void remplitRubriques();
    void remplitListe(qint32 rubrique, qint32 seule = 0);
    void choisitRubrique(qint32 rubrique);
    qint32 idLigne(int ligne) const;
    // The designation as kept: at most 255 typed, line breaks only when allowed.
    void limiteTexte();
    void sauve();

    CataloguePrix &m_catalogue;
    qint32 m_rubriqueChoisie = 0;
    qint32 m_prestationChoisie = 0;
    qint32 m_rubriqueListee = 0;
    bool m_sautsDeLigne = false;
    QLineEdit *m_code;
    QPlainTextEdit *m_texte;
    QComboBox *m_rubrique;
    QLineEdit *m_prix;
    QLabel *m_monnaie;
    QLineEdit *m_unite;
    QLineEdit *m_quantite;
    // The price of the row shown, exactly, and as its field shows it: an unchanged field keeps
    // the stored price whole (12,3456 shows as 12,35).
    qint64 m_prixExact = 0;
    QString m_prixAffiche;
    double m_quantiteExacte = 0;
    QString m_quantiteAffichee;
};
