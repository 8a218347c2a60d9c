#pragma once
#include "browse/Recherche.h"

#include <QTabWidget>

class ChampValeurUnite;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// The criteria of a search on two pages: "Filtres" (name of the saved search, client, title,
// dossier state, document types, dates, amounts) and "Colonnes" (the columns to hide and the
// columns to show, in their order). The window that holds it enables and disables the fields;
// the column buttons follow the lists.
class TFrameCriteres : public QTabWidget
{
    Q_OBJECT
public:
    explicit TFrameCriteres(QWidget *parent = nullptr);

    CriteresRecherche criteres() const;
    void afficheCriteres(const CriteresRecherche &criteres);
    QLineEdit *champNom() const { return m_nomRecherche; }

    void BtnPrendreClick();
    void BtnRetirerClick();
    void BtMonterClick();
    void BtDescendreClick();

protected:
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    QWidget *creePageFiltres();
    QWidget *creePageColonnes();
    void CboxDatesChange(int choix);
    void CBoxMontantsChange(int choix);
    void majBoutonsColonnes();
    void deplaceChoisie(int sens);

    QLineEdit *m_nomRecherche;
    QLineEdit *m_client;
    QLineEdit *m_titre;
    QLineEdit *m_position;
    QCheckBox *m_devis;
    QCheckBox *m_factures;
    QCheckBox *m_situations;
    QComboBox *m_dates;
    QDateEdit *m_date1;
    QDateEdit *m_date2;
    QLabel *m_etLe;
    QComboBox *m_montants;
    ChampValeurUnite *m_montant1;
    ChampValeurUnite *m_montant2;
    QLabel *m_et;
    QWidget *m_base;
    QRadioButton *m_ht;
    QRadioButton *m_ttc;
    QListWidget *m_existantes;
    QListWidget *m_voulues;
    QPushButton *m_prendre;
    QPushButton *m_retirer;
    QPushButton *m_monterColonne;
    QPushButton *m_descendreColonne;
};
