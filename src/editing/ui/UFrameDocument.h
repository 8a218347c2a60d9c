#pragma once
#include "core/Aide.h"

#include <QWidget>
#include <functional>
#include <optional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableView;
class QToolButton;
class QPushButton;
class BarreRechercheLignes;
class CommandesLignes;
class DelegueGrilleDocument;
class TDocumentEdite;
class TFormSelection;
struct Reglages;

// The document editor: header band, command column, line table, search bar, and the bottom
// pane with the sales conditions and the totals. It shows a TDocumentEdite and forwards the
// user's actions to it.
class TFrameDocument : public QWidget
{
    Q_OBJECT
public:
    TFrameDocument(TDocumentEdite &document, Reglages &reglages, QWidget *parent = nullptr);

    TDocumentEdite &document() { return m_doc; }
    QTableView *grille() const { return m_grille; }

    // Asks a value (rate or amount): caption, unit and initial value; nullopt when cancelled.
    std::function<std::optional<double>(const QString &, const QString &, double)> demandeValeur;
    // The next sales-condition text of a type from a position (moved past it), or empty.
    std::function<QString(int &, const QString &)> texteConditionSuivant;

    // The pictures folder the picture command opens on, and (tests) what replaces its dialog.
    void setDossierImages(const QString &dossier);
    void setChoixImage(std::function<QString()> choix);
    // Loads the French dictionary and the personal words of the data folder away from the
    // window, then underlines misspelt words of the labels; without a dictionary the editor
    // works unchanged and says so once.
    // `dossiersDictionnaires` replaces where the dictionary is looked for (tests).
    void chargeOrthographe(const QString &dossierDonnees, const QStringList &dossiersDictionnaires = {});
    // The document titles file ("TitresDocuments.dtx") the title-catalogue button offers.
    void setFichierTitres(const QString &chemin);

    // The line selection window, opened by the selection button and the menu's "Catalogue".
    void setFenetreSelection(TFormSelection *fenetre);
    // Opens it on the current line, centred on the screen when asked; the line table's
    // selection of several rows is off meanwhile.
    void ouvreSelection(bool centre);

    // Style codes offered by the line table's context menu, in order.
    void setStyles(const QStringList &codes);
    const QStringList &styles() const { return m_styles; }
    // Row bands from the "Grille" settings and the label-editing setting.
    void appliqueReglagesGrille();
    // Copies the editor's header into the fields and the fields back into the editor.
    void afficheEntete();
    void lisEntete();
    // Ends any cell editing in the line table.
    void termineSaisie();
    // The first sales-condition text of a type, for a new document: "conditions >" then
    // goes on from the text after it.
    QString premiereCondition(const QString &type);
    void focusTitre();
    // Why the commands are off while no document is being edited.
    void setRaisonSansEdition(const QString &raison);

    bool panneauDeplie() const { return m_deplie; }
    void setPanneauDeplie(bool deplie);

signals:
    // The spell checker is loaded (or known to be missing).
    void orthographeChargee();
    // A cell of the line table changed (the main window follows the close-without-saving switch).
    void celluleModifiee();
    void aideDemandee(aide::Sujet sujet);
    // A short line for the status area: why an entry was refused.
    void explique(const QString &texte);
    // A text for the information window, shown pauseMs milliseconds while the program waits.
    void information(const QString &texte, int pauseMs);

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    QWidget *creeEntete();
    QWidget *creeColonneCommandes();
    QWidget *creePanneauBas();
    QToolButton *bouton(const QString &nom, const QString &icone, const QString &bulle, QWidget *parent);
    void editionChangee(bool edition);
    void majBoutonsSelection();
    // The commands that never apply to a progress invoice follow the document's type.
    void majCommandesType();
    int rangCourant() const;
    QList<int> rangsSelectionnes() const;
    void nouvellesLignes();
    void supprimeLignes();
    void deplace(int sens);
    void pourcentageLignes();
    void menuStyles(const QPoint &pos);
    void conditionsSuivantes();
    void tauxTotaux(int ligne);
    void montantTotaux(int ligne);
    void assistantHT();
    void ajusteColonnes();
    // Width of a money column of a table: `largeur`, or what "### ### ##0,00 €" needs.
    static int largeurMontant(const QWidget *vue, int largeur);
    void ajusteLibelle();
    void refuse(const QString &avertissement, const QString &explication);

    TDocumentEdite &m_doc;
    Reglages &m_reglages;
    DelegueGrilleDocument *m_delegue = nullptr;
    QLabel *m_type = nullptr;
    QLineEdit *m_titre = nullptr;
    QLineEdit *m_numero = nullptr;
    QDateEdit *m_date = nullptr;
    QTableView *m_grille = nullptr;
    QTableView *m_totaux = nullptr;
    QPlainTextEdit *m_conditions = nullptr;
    BarreRechercheLignes *m_barreRecherche = nullptr;
    QWidget *m_panneau = nullptr;
    QWidget *m_detailsPanneau = nullptr;
    QLabel *m_labelConditions = nullptr;
    QPushButton *m_btConditions = nullptr;
    QToolButton *m_expander = nullptr;
    QList<QWidget *> m_commandesEdition;
    QList<QWidget *> m_commandesType;
    CommandesLignes *m_lignes = nullptr;
    QToolButton *m_btSupprimer = nullptr;
    QToolButton *m_btMemorise = nullptr;
    QToolButton *m_btSelection = nullptr;
    QToolButton *m_btTitres = nullptr;
    QString m_fichierTitres;
    TFormSelection *m_selection = nullptr;
    QStringList m_styles;
    int m_positionConditions = 0;
    QString m_conditionRetenue;
    bool m_deplie = false;
    bool m_celluleChoisie = false;
    bool m_ajustement = false; // the label column is being fitted, not resized by the user
    QString m_raisonSansEdition;
};
