#pragma once
#include <QChar>
#include <QDialog>

class QAbstractButton;
class QAbstractItemModel;
class QGridLayout;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QVBoxLayout;

// The reference-table window: the list-editing pattern every list window of the program is
// built on. A read-only list (whole rows), input fields laid out by the descendant under it,
// and the buttons add, edit, delete, up, down, validate, cancel and close.
//
// Mode "_" is browsing: the list and the tag-1 buttons are usable, the fields disabled and
// empty, no row selected. "A" (add), "E" (edit) and "S" (delete) are the editing state: the
// list and the tag-1 buttons are disabled, the tag-2 buttons (validate, cancel) enabled, and
// the window refuses to close until the user validates or cancels.
//
// Descendants add their fields to zoneChamps(), fill the list, show a row in clicListe(),
// and do their validate step in valider() before calling the common one.
class TFormTabRef : public QDialog
{
    Q_OBJECT
public:
    explicit TFormTabRef(QWidget *parent = nullptr);

    QChar mode() const { return m_mode; }
    bool enEdition() const { return m_mode != QLatin1Char('_'); }

    QTableView *liste() const { return m_liste; }
    QAbstractItemModel *modele() const;
    // The selected row, or -1.
    int ligneCourante() const;
    // The row selected when edit or delete was chosen.
    int ligneMemorisee() const { return m_ligneMemorisee; }
    void selectionneLigne(int ligne);

    QPushButton *boutonAjouter() const { return m_ajouter; }
    QPushButton *boutonEditer() const { return m_editer; }
    QPushButton *boutonSupprimer() const { return m_supprimer; }
    QPushButton *boutonValider() const { return m_valider; }
    QPushButton *boutonAnnuler() const { return m_annuler; }
    QPushButton *boutonMonter() const { return m_monter; }
    QPushButton *boutonDescendre() const { return m_descendre; }
    QPushButton *boutonFermer() const { return m_fermer; }

    // Buttons tagged 1 are enabled while browsing, those tagged 2 while editing.
    static void setTag(QAbstractButton *bouton, int tag);
    static int tag(const QAbstractButton *bouton);
    // A control of the window that is not one of the fields (a filter above the list...).
    static void exclutDesChamps(QWidget *widget);

    // The fields enabled, disabled and cleared together.
    QList<QWidget *> champs() const;

    // A list that could not be read is shown but not changed: add, edit, delete, up and
    // down stay disabled, so that nothing is written over what could not be read.
    void setLectureSeule(bool lectureSeule);
    bool lectureSeule() const { return m_lectureSeule; }

public slots:
    virtual void ajouter();
    virtual void editer();
    virtual void supprimer();
    virtual void valider();
    virtual void annuler();
    virtual void monter();
    virtual void descendre();

protected:
    // Descendants put their fields here (the area under the list).
    QWidget *zoneChamps() const { return m_zoneChamps; }
    // A further button in the column beside the list, before its stretch.
    void ajouteBouton(QPushButton *bouton, int tag = 0);

    // The list's model: by default a QStandardItemModel with these column titles.
    void setColonnes(const QStringList &titres);
    QStandardItemModel *modeleStandard() const;
    void setModele(QAbstractItemModel *modele);

    // A row was clicked (or reached with the keyboard) while browsing: show it in the fields.
    virtual void clicListe(int ligne) { Q_UNUSED(ligne) }
    // Moves a row of the model one place; descendants with their own model may reimplement.
    virtual bool deplaceLigne(int de, int vers);
    // The window is about to close (never while editing): write what must be written.
    virtual void quandFerme() {}

    void etatNavigation();
    void etatEdition();
    void activeChamps(bool actif);
    void videChamps();

    void done(int resultat) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void majBoutons();
    void retourNavigation();
    // Fields enabled, the first one focused.
    void ouvreChamps();
    QPushButton *bouton(const QString &legende, const QString &nomObjet, const QString &icone, int tag);
    void changeMode(QChar mode);

    QChar m_mode = QLatin1Char('_');
    int m_ligneMemorisee = -1;
    bool m_lectureSeule = false;
    QTableView *m_liste;
    QWidget *m_zoneChamps;
    QVBoxLayout *m_colonneHaut;
    QStandardItemModel *m_modeleStandard;
    QPushButton *m_ajouter, *m_editer, *m_supprimer, *m_monter, *m_descendre;
    QPushButton *m_valider, *m_annuler, *m_fermer;
};
