#pragma once
#include "catalogue/ui/UTableRef.h"
#include "directories/RepertoireFournisseurs.h"

#include <QList>

class QLineEdit;

// The supplier directory window ("Répertoire Fournisseurs"): the cards by name, with their
// telephone and mobile, and the list-editing buttons. The file is read each time the window
// opens and written when it closes; closing during an edit gives the edit up.
class TFormFichierfournisseurs : public TFormTabRef
{
    Q_OBJECT
public:
    explicit TFormFichierfournisseurs(QWidget *parent = nullptr);

    const RepertoireFournisseurs &repertoire() const { return m_repertoire; }
    // The eleven inputs, in the card's order.
    QStringList saisie() const;
    QLineEdit *champ(int champ) const { return m_champs.value(champ); }

public slots:
    void valider() override;

protected:
    void clicListe(int ligne) override;
    void quandFerme() override;
    void showEvent(QShowEvent *event) override;
    void done(int resultat) override;

private:
    void creeChamps();
    void remplitListe();

    RepertoireFournisseurs m_repertoire;
    // Set when the file could not be read: the window then writes nothing over it.
    bool m_illisible = false;
    QList<QLineEdit *> m_champs;
};
