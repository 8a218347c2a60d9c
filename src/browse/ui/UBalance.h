#pragma once
#include "browse/Balance.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTreeView;

// The balance of the open dossier: its imported quotes, quotes, invoices and progress
// invoices in collapsible coloured sections, with a small calculator working on the figures
// (a double click on a cell brings its value into the formula).
class TFormBalance : public QDialog
{
    Q_OBJECT
public:
    TFormBalance(const Balance &balance, QWidget *parent = nullptr);

    const Balance &balance() const { return m_balance; }
    QTreeView *grille() const { return m_grille; }
    QStandardItemModel *modele() const { return m_modele; }
    QLineEdit *formule() const { return m_formule; }
    QLineEdit *resultat() const { return m_resultat; }
    QLabel *labelErreur() const { return m_erreur; }
    // The calculator button of that caption ("0" ... "9", "x", "<-", "Clr" ...).
    QPushButton *toucheCalculatrice(const QString &legende) const;

    // The value shown by the result field, and whether "Erreur" is shown.
    double valeurResultat() const { return m_valeur; }
    bool enErreur() const;

    void BT_ReplierClick();
    void BT_DeplierClick();
    void btn_ExportClick();
    // What a calculator button does.
    void appuie(const QString &legende);
    // Inserts the value of a balance cell (model index of the grid) at the formula's cursor.
    void insereCellule(const QModelIndex &index);

    // The value of a balance cell as the calculator takes it: figures as they are, texts
    // through the lenient number reading.
    static double valeurCellule(const QModelIndex &index);
    // A number as typed in a formula: up to ten decimals, the current decimal separator.
    static QString texteFormule(double valeur);
    // The result field's display: sign always shown, grouped thousands, two decimals.
    static QString texteResultat(double valeur);

protected:
    void showEvent(QShowEvent *event) override;
    void done(int resultat) override;
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    void remplit();
    QWidget *creeCalculatrice();
    void calcule();
    void montreResultat(double valeur);

    Balance m_balance;
    QStandardItemModel *m_modele;
    QTreeView *m_grille;
    QLineEdit *m_formule = nullptr;
    QLineEdit *m_resultat = nullptr;
    QLabel *m_erreur = nullptr;
    QList<QPushButton *> m_touches;
    double m_valeur = 0;
};
