#pragma once
#include "output/InfosEntreprise.h"

#include <QDialog>

class QGroupBox;
class QLayout;
class QLineEdit;
class QPushButton;

// The company information window ("Configuration de la page d'entête de l'entreprise"):
// the user types the company details once, and on "Valider" they replace the placeholder
// texts of the header page. Cancelling leaves the file untouched; placeholders already
// replaced are not found again, so a second run only fills what is left.
class TFormConfigInit : public QDialog
{
    Q_OBJECT
public:
    // cheminPage: the header page to fill; empty for "PageDeGarde.xml" of the data folder.
    explicit TFormConfigInit(QWidget *parent = nullptr, const QString &cheminPage = {});

    // Shows the window modally; true when the header page was updated.
    static bool execute(QWidget *parent);

    // The details as typed (untrimmed: the substitution trims them).
    InfosEntreprise infos() const;
    const QString &cheminPage() const { return m_cheminPage; }

    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int resultat) override;

private:
    QLayout *enTete();
    QGroupBox *groupeEntreprise();
    QGroupBox *groupeContact();
    QGroupBox *groupeActivites();
    QLayout *piedDePage();
    // Warns about the first refused entry and puts the cursor back in it; true when all
    // entries are acceptable.
    bool verifieSaisie();

    QString m_cheminPage;
    QLineEdit *m_nom;
    QLineEdit *m_adresse1;
    QLineEdit *m_adresse2;
    QLineEdit *m_cp;
    QLineEdit *m_commune;
    QLineEdit *m_siret;
    QLineEdit *m_tel;
    QLineEdit *m_portable;
    QLineEdit *m_mail;
    QLineEdit *m_siteWeb;
    std::array<QLineEdit *, 3> m_activites{};
    QPushButton *m_valider;
    QPushButton *m_annuler;
};
