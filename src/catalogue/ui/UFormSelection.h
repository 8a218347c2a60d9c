#pragma once
#include "dossier/UnitDossierXML.h"

#include <QDialog>
#include <functional>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDocumentEdite;

// The line selection window ("Sélection"): ready-made lines for the document being edited,
// from the price catalogue's rubrics, the other quotes of the open dossier and the price
// projects imported into it. It writes straight into the editor's line table and stays
// open while the user inserts. Created once with the main window: the catalogue and the
// imported projects are kept between openings, the quotes rebuilt at each.
class TFormSelection : public QDialog
{
    Q_OBJECT
public:
    // The kinds of nodes of the source tree.
    enum Genre { RacineCatalogue, RubriqueCatalogue, Devis, Importation, RubriqueImportee };

    // dossierCatalogue: the catalogue folder (CheminCatalogue), ending with "/".
    TFormSelection(TDocumentEdite &document, const QString &dossierCatalogue, QWidget *parent = nullptr);

    // The open dossier (a null node when none is open); by default the dossier module's.
    std::function<NoeudDossier()> dossier;

    // The rubrics under "Catalogue des prix", read again (the catalogue window closed).
    void chargeCatalogue();
    // A dossier was opened: the nodes of its imported projects.
    void construitImportations(const NoeudDossier &dossier);
    // The dossier was closed: its quotes and projects leave the tree.
    void retireDossier();

    // Shows the window modally for the editor whose current line is `ligneCourante`,
    // centred on the screen when asked.
    int ouvre(int ligneCourante, bool centre = false);

    QTreeWidget *arbre() const { return m_arbre; }
    QTreeWidget *liste() const { return m_liste; }
    QPushButton *boutonSelectionner() const { return m_selectionner; }
    int ligneCourante() const { return m_ligneCourante; }

public slots:
    // "&Selectionner", and a double-click on the list: sends lines to the document.
    void BtSelectionnerClick();

signals:
    // The editor's current line after an insertion.
    void ligneCouranteChangee(int rang);
    // Lines went into the document.
    void lignesInserees();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int resultat) override;

private:
    void noeudChoisi(QTreeWidgetItem *noeud);
    void listeLignes(const QList<QStringList> &lignes);
    void retireRacines(Genre genre);
    NoeudDossier dossierOuvert() const;
    static Genre genre(const QTreeWidgetItem *noeud);
    static int donnee(const QTreeWidgetItem *noeud);

    TDocumentEdite &m_document;
    QString m_dossierCatalogue;
    QTreeWidget *m_arbre;
    QTreeWidget *m_liste;
    QTreeWidgetItem *m_catalogue;
    QPushButton *m_selectionner;
    QPushButton *m_fermer;
    int m_ligneCourante = 0;
    // The node clicked last: its source (the data of its root) and its own data (-1 for a root).
    int m_source = 0;
    int m_donnee = -1;
};
