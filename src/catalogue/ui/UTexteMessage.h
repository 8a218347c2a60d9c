#pragma once
#include "UTableRef.h"
#include "catalogue/TextesConditions.h"

class QGroupBox;
class QPlainTextEdit;
class QRadioButton;

// The sales-condition texts window ("Conditions de ventes"): one row per text of
// "MessageORV.dtx", its family ("Facture", "Situation", "Devis") and its text. Closing the
// window rewrites the file and reloads the program's list of texts from it.
class TFormTexteMessage : public TFormTabRef
{
    Q_OBJECT
public:
    // textes: the program's list, reloaded at each close; chemin: the file.
    TFormTexteMessage(TextesConditions &textes, const QString &chemin, QWidget *parent = nullptr);

    QPlainTextEdit *memoTexte() const { return m_texte; }
    QGroupBox *groupeFamille() const { return m_famille; }
    QString familleChoisie() const;
    void choisitFamille(const QString &famille);

public slots:
    void valider() override;

protected:
    void clicListe(int ligne) override;
    void quandFerme() override;
    void showEvent(QShowEvent *event) override;

private:
    void remplitListe();
    void ecritLigne(int ligne, const QString &famille, const QString &texte);

    TextesConditions &m_textes;
    QString m_chemin;
    TextesConditions m_fichier;   // the file as read on opening, written back on closing
    QPlainTextEdit *m_texte;
    QGroupBox *m_famille;
    QList<QRadioButton *> m_choix;
};
