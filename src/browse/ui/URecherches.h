#pragma once
#include "browse/RecherchesSauvees.h"
#include "browse/TableDocuments.h"
#include "catalogue/ui/UTableRef.h"

#include <atomic>
#include <future>
#include <memory>

class QLabel;
class QProgressBar;
class QThread;
class TFrameCriteres;
class TFormResultatStat;

// The search window ("Recherches Multicritères"): the criteria of a search on two pages,
// "Filtres" and "Colonnes", and the list of saved searches, edited as every list of the
// program (the criteria can be changed only while a search is being added or edited).
// "Afficher" runs the search on the document table, brought up to date on a thread of its
// own when the window is shown, and shows the documents found in the result window.
class TFormRecherche : public TFormTabRef
{
    Q_OBJECT
public:
    explicit TFormRecherche(QWidget *parent = nullptr);
    ~TFormRecherche() override;

    TFrameCriteres *frameCriteres() const { return m_criteres; }
    const RecherchesSauvees &recherches() const { return m_recherches; }

    // The document table is up to date and "Afficher" can run.
    bool tablePrete() const { return m_table.has_value(); }
    // The result window, once a search found something.
    TFormResultatStat *resultat() const { return m_resultat; }

    void Btn_ResultatsClick();

public slots:
    void ajouter() override;
    void editer() override;
    void valider() override;
    void annuler() override;

signals:
    // A result row was opened: its dossier file, to open in the main window.
    void dossierChoisi(const QString &fichier);

protected:
    void clicListe(int ligne) override;
    void quandFerme() override;
    void showEvent(QShowEvent *event) override;

private:
    struct Lecture;

    void remplitListe();
    void sauveListe();
    // Before adding or editing: what to show again when the user cancels.
    void memoriseAvantEdition();
    void actualiseTable();
    void tableLue(const std::shared_ptr<Lecture> &lecture);
    void attendsLecture();

    RecherchesSauvees m_recherches;
    CriteresRecherche m_avantEdition;
    int m_ligneAvantEdition = -1;

    TFrameCriteres *m_criteres;
    QPushButton *m_afficher;
    QLabel *m_etatTable;
    QProgressBar *m_progression;

    // The document table, once read; the search marks its rows.
    std::optional<TableDocuments> m_table;
    QThread *m_lecture = nullptr;
    std::atomic<int> m_pourcent{-1};
    // The table file being written while the window is used.
    std::future<QString> m_ecriture;
    TFormResultatStat *m_resultat = nullptr;
};
