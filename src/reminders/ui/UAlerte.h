#pragma once
#include "catalogue/ui/UTableRef.h"

#include "SaisieDateHeure.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class TALERTE;

// The post-it management window ("Gestion des  Post  IT"): one line per reminder, with its
// motif, moment, warning and repeat choices, added, edited and deleted on the list-editing
// pattern. Every confirmed change is saved at once; closing saves the file too.
class TFormAlerte : public TFormTabRef
{
    Q_OBJECT
public:
    enum Colonne { ColMotif, ColDateHeure, ColPrevenir, ColRappel, ColCodeBail, ColCodeUnique, ColBip, NombreColonnes };

    explicit TFormAlerte(TALERTE &alertes, QWidget *parent = nullptr);

    QLineEdit *motif() const { return m_motif; }
    QDateEdit *date() const { return m_moment.date(); }
    QTimeEdit *heure() const { return m_moment.heure(); }
    QComboBox *rappel() const { return m_rappel; }
    QComboBox *prevenir() const { return m_prevenir; }
    QCheckBox *alarme() const { return m_alarme; }

public slots:
    void ajouter() override;
    void supprimer() override;
    void valider() override;

protected:
    void clicListe(int ligne) override;
    void quandFerme() override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    // Reads the file again and refills the list, keeping the selected reminder selected;
    // with `signale`, a file that cannot be read is reported.
    void chargeEtRemplit(bool signale);
    void remplitListe();
    void sauve();

    TALERTE &m_alertes;
    QLineEdit *m_motif;
    SaisieDateHeure m_moment;
    QComboBox *m_rappel;
    QComboBox *m_prevenir;
    QCheckBox *m_alarme;
    // The hidden fields of the line shown in the inputs.
    qint32 m_codeBail = 0;
    qint32 m_code = 0;
};
