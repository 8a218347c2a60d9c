#pragma once
#include "browse/ImpressionTableau.h"
#include "browse/Recherche.h"

#include <QDialog>

class ModeleResultat;
class QLabel;
class QPushButton;
class QTableView;

// The result of a search ("Resultat de la recherche"): the documents found, in the columns
// chosen, which the user may move and sort; the total with tax; the list written to a
// spreadsheet, copied for pasting into one, or printed. A double click on a row (or Enter)
// asks for its dossier to be opened in the main window.
class TFormResultatStat : public QDialog
{
    Q_OBJECT
public:
    explicit TFormResultatStat(QWidget *parent = nullptr);

    // Shows a new result (the previous sort and column moves are dropped).
    void affiche(const ResultatRecherche &resultat);

    QTableView *grille() const { return m_grille; }
    ModeleResultat *modele() const { return m_modele; }
    const MiseEnPageTableau &miseEnPage() const { return m_miseEnPage; }
    // The columns of the result in the order the header shows them.
    QList<int> colonnesAffichees() const;

    void BtExportClick();
    void btn_ArchiveClick();
    void Btn_DesarchiverClick();
    void AdvGlowButton1Click();

signals:
    // The dossier file (name in the dossier folder) of the row the user opened.
    void dossierChoisi(const QString &fichier);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    QPushButton *bouton(const QString &legende, const QString &nomObjet, const QString &icone, const QString &bulle);
    void ouvreLigne(int ligneVue);

    ModeleResultat *m_modele;
    QTableView *m_grille;
    QLabel *m_total;
    QLabel *m_nombre;
    MiseEnPageTableau m_miseEnPage;
};
