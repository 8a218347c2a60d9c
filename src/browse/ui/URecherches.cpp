/*
 * Keeps a list of saved searches and runs the criteria on screen against a document table held in
 * memory. Showing the window loads the list and starts a thread that brings the table up to date;
 * the search button stays disabled until tableLue() receives the result in the window's own
 * thread. An edit starts in ajouter() or editer() and ends in valider(), which writes the list
 * file if the change is accepted, or in annuler(), which brings back the memorised criteria. The
 * thread uses this window, so closing and destruction both wait for it through attendsLecture().
 */
#include "URecherches.h"

#include "ModeleTableTexte.h"
#include "core/ui/Placement.h"
#include "UFrameCriteres.h"
#include "UResultatStat.h"
#include "browse/Recherche.h"
#include "core/Messagerie.h"
#include "core/UDmFonction.h"
#include "core/ui/Icones.h"
#include "core/ui/Legendes.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <QThread>
#include <QVBoxLayout>

namespace {

TDMFonction &fonction()
{
    return TDMFonction::instance();
}

// The criteria after a saved search was deleted: no name and no filter, quotes left out,
// invoices and progress invoices kept, every column shown.
CriteresRecherche apresSuppression()
{
    CriteresRecherche c = CriteresRecherche::parDefaut();
    c.factures = true;
    c.situations = true;
    return c;
}

} // namespace

// What the thread that brings the document table up to date hands over.
struct TFormRecherche::Lecture
{
    // The thread fills this structure and then posts tableLue(), after which it is used by the
    // window's thread. That order is what makes a lock unnecessary.
    TableDocuments table;
    TableDocuments::Rapport rapport;
    // The table file may still be being written when the table is handed over. The future yields
    // the error text, empty when the write succeeded.
    std::future<QString> ecriture;
};

TFormRecherche::TFormRecherche(QWidget *parent)
    : TFormTabRef(parent)
{
    setObjectName(QStringLiteral("FormRecherche"));
    setWindowTitle(QStringLiteral("Recherches Multicritères"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setColonnes({RecherchesSauvees::titreListe()});
    liste()->setObjectName(QStringLiteral("GridListRecherche"));
    liste()->setAccessibleName(RecherchesSauvees::titreListe());
    liste()->horizontalHeader()->resizeSection(0, 430);
    // Saved searches keep the order they were made in.
    boutonMonter()->hide();
    boutonDescendre()->hide();

    m_criteres = new TFrameCriteres(zoneChamps());

    m_afficher = new QPushButton(icones::icone(QStringLiteral("recherche")), QStringLiteral("Affi&cher"), zoneChamps());
    m_afficher->setObjectName(QStringLiteral("Btn_Resultats"));
    m_afficher->setAccessibleName(QStringLiteral("Afficher"));
    m_afficher->setToolTip(QStringLiteral("Cherche les documents et affiche le résultat"));
    // Which button answers Enter is set explicitly instead: the confirm button during an add or an
    // edit, this one the rest of the time.
    m_afficher->setAutoDefault(false);
    m_afficher->setIconSize(QSize(20, 20));
    m_afficher->setMinimumWidth(130);
    connect(m_afficher, &QPushButton::clicked, this, &TFormRecherche::Btn_ResultatsClick);
    m_etatTable = new QLabel(zoneChamps());
    m_etatTable->setObjectName(QStringLiteral("LbTable"));
    m_progression = new QProgressBar(zoneChamps());
    m_progression->setObjectName(QStringLiteral("ProgressTable"));
    m_progression->setAccessibleName(QStringLiteral("Mise à jour de la table des documents"));
    m_progression->setMaximumWidth(260);

    auto *bas = new QHBoxLayout;
    bas->addWidget(m_etatTable);
    bas->addWidget(m_progression);
    bas->addStretch();
    bas->addWidget(m_afficher);
    auto *v = new QVBoxLayout(zoneChamps());
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(m_criteres);
    v->addLayout(bas);

    setMinimumSize(760, 540);
    resize(860, 590);
}

// The thread's function captures this, so it has to end before the members are destroyed.
TFormRecherche::~TFormRecherche()
{
    attendsLecture();
}

// ---------------------------------------------------------------------------- saved searches

void TFormRecherche::remplitListe()
{
    QStandardItemModel *m = modeleStandard();
    // Removing the rows keeps the column header, which clear() would also drop.
    m->removeRows(0, m->rowCount());
    // The bands of the grids' settings, when set; the list's own alternate rows otherwise.
    const Reglages &r = fonction().reglages;
    liste()->setAlternatingRowColors(r.GrilleInterligne <= 0);
    for (int i = 0; i < m_recherches.count(); ++i) {
        auto *item = new QStandardItem(m_recherches.table().lignes[i].value(RecherchesSauvees::Nom));
        // With GrilleInterligne at 2, rows 0 and 1 take Color1, rows 2 and 3 Color2, rows 4 and 5
        // Color1 again. The test also keeps a zero out of the division.
        if (r.GrilleInterligne > 0)
            item->setBackground(ProxyTriTexte::couleurReglage((i / r.GrilleInterligne) % 2 == 0 ? r.Color1 : r.Color2));
        m->appendRow(item);
    }
}

// The folder is created first in case it does not exist yet. If the write fails, the message is
// shown and the change stays in memory, to be written with the next one.
void TFormRecherche::sauveListe()
{
    QString erreur;
    QDir().mkpath(fonction().CheminDatas);
    if (!m_recherches.sauve(fonction().CheminDatas + RecherchesSauvees::nomFichier(), &erreur))
        Messagerie::courante().erreur(erreur);
}

void TFormRecherche::clicListe(int ligne)
{
    // A row outside the list, such as -1 for no row, leaves the criteria as they are.
    if (ligne >= 0 && ligne < m_recherches.count())
        m_criteres->afficheCriteres(m_recherches.item(ligne));
}

// Must run before the fields are changed and before the base class starts the edit, so that it
// records what the user was looking at.
void TFormRecherche::memoriseAvantEdition()
{
    m_avantEdition = m_criteres->criteres();
    m_ligneAvantEdition = ligneCourante();
}

void TFormRecherche::ajouter()
{
    memoriseAvantEdition();
    TFormTabRef::ajouter();
    // The blank form starts without invoices and with the result's columns already chosen, so that
    // a new search has something to display.
    CriteresRecherche vide;
    vide.factures = false;
    vide.colonnes = fonction().titresResultat();
    m_criteres->afficheCriteres(vide);
    m_criteres->setCurrentIndex(0);
    m_criteres->champNom()->setFocus(Qt::OtherFocusReason);
    boutonValider()->setDefault(true);
}

void TFormRecherche::editer()
{
    // With no row selected there is nothing to edit, and the window stays in its current mode.
    if (ligneCourante() < 0)
        return;
    memoriseAvantEdition();
    TFormTabRef::editer();
    m_criteres->setCurrentIndex(0);
    m_criteres->champNom()->setFocus(Qt::OtherFocusReason);
    boutonValider()->setDefault(true);
}

// Ends the edit according to mode(): 'S' deletes the memorised row, 'A' adds the criteria on
// screen, 'E' replaces the row with them. The list in memory changes first, then the rows on
// screen, then the base class's state, and the file last.
void TFormRecherche::valider()
{
    const int ligne = ligneMemorisee();
    if (mode() == QLatin1Char('S')) {
        if (ligne >= 0)
            m_recherches.supprime(ligne);
        remplitListe();
        TFormTabRef::valider();
        m_criteres->afficheCriteres(apresSuppression());
        m_afficher->setDefault(true);
        sauveListe();
        return;
    }
    int gardee = -1;
    std::optional<QString> refus;
    if (mode() == QLatin1Char('A')) {
        refus = m_recherches.ajoute(m_criteres->criteres());
        // A search is added at the end, so with 4 searches after the addition the new one is row
        // 3. The value goes unused if the addition was refused.
        gardee = m_recherches.count() - 1;
    } else if (mode() == QLatin1Char('E') && ligne >= 0) {
        refus = m_recherches.remplace(ligne, m_criteres->criteres());
        gardee = ligne;
    }
    // refus holds the reason when the list did not accept the criteria. Returning before
    // TFormTabRef::valider() keeps the edit going with what was typed, and the name field gets the
    // focus.
    if (refus) {
        Messagerie::courante().avertissement(*refus);
        m_criteres->setCurrentIndex(0);
        m_criteres->champNom()->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Rebuilding the rows loses the selection, which is why gardee was worked out beforehand.
    remplitListe();
    TFormTabRef::valider();
    // The search just kept is shown again, selected.
    selectionneLigne(gardee);
    m_afficher->setDefault(true);
    sauveListe();
}

void TFormRecherche::annuler()
{
    TFormTabRef::annuler();
    // What was shown before the edit comes back (the fields are not left empty).
    m_criteres->afficheCriteres(m_avantEdition);
    selectionneLigne(m_ligneAvantEdition);
    // Enter runs the search again, after ajouter() or editer() had given it to the confirm button.
    m_afficher->setDefault(true);
}

void TFormRecherche::quandFerme()
{
    // The list was written at each change: a file that could not be read stays as it was.
    attendsLecture();
    // get() waits for the table file to be completely written. It also leaves the future invalid,
    // so the same error is not reported at a second closing.
    if (m_ecriture.valid()) {
        const QString erreur = m_ecriture.get();
        if (!erreur.isEmpty())
            Messagerie::courante().erreur(erreur);
    }
    if (m_resultat)
        m_resultat->close();
}

// ---------------------------------------------------------------------------- showing

void TFormRecherche::showEvent(QShowEvent *event)
{
    TFormTabRef::showEvent(event);
    // A spontaneous event comes from the window system, for example when a minimized window is
    // restored. Going on would reload the list and wipe the criteria being typed.
    if (event->spontaneous())
        return;
    restaurePlacementInitial(this, QSize(860, 590));
    QString erreur;
    if (!m_recherches.charge(fonction().CheminDatas + RecherchesSauvees::nomFichier(), &erreur))
        Messagerie::courante().erreur(erreur);
    remplitListe();
    m_avantEdition = CriteresRecherche::parDefaut();
    m_ligneAvantEdition = -1;
    m_criteres->afficheCriteres(m_avantEdition);
    m_criteres->setCurrentIndex(0);
    m_afficher->setDefault(true);
    actualiseTable();
}

// ---------------------------------------------------------------------------- document table

void TFormRecherche::actualiseTable()
{
    // A non-null m_lecture means a thread is still at work, or its result has not been taken in
    // yet. One reading at a time is enough.
    if (m_lecture)
        return;
    // Emptying the table makes tablePrete() false and Btn_ResultatsClick() a no-op until the new
    // one arrives.
    m_table.reset();
    m_afficher->setEnabled(false);
    m_etatTable->setText(QStringLiteral("Mise à jour de la table des documents..."));
    m_etatTable->setAccessibleName(m_etatTable->text());
    // A range of 0 to 0 shows a busy bar, until the first percentage sets 0 to 100.
    m_progression->setRange(0, 0);
    m_progression->show();
    // No percentage equals -1, so the first report gets through even at 0 %.
    m_pourcent = -1;
    // Copied here so that the thread does not read the shared settings while it runs.
    const QString dossiers = fonction().CheminDossiers;
    auto lecture = std::make_shared<Lecture>();
    m_lecture = QThread::create([this, dossiers, lecture] {
        // Called from the working thread, where widgets must not be touched; the bar is updated by
        // a call queued to the window's thread. An empty total counts as 100 %, which avoids
        // dividing by zero.
        const auto avancement = [this](qint64 fait, qint64 total) {
            // One report a percent is plenty for the bar.
            const int pourcent = total > 0 ? int(fait * 100 / total) : 100;
            // exchange() returns the previous value: with 1000 units in total, 371 and 372 both
            // give 37, and the second posts nothing.
            if (m_pourcent.exchange(pourcent) != pourcent)
                QMetaObject::invokeMethod(this, [this, pourcent] {
                    m_progression->setRange(0, 100);
                    m_progression->setValue(pourcent);
                }, Qt::QueuedConnection);
        };
        lecture->table = TableDocuments::actualiseFichier(dossiers, lecture->rapport, avancement, lecture->ecriture);
        // Queued because tableLue() waits for this very thread to end; run directly from here, it
        // would wait for itself. The lambda shares ownership of lecture, so the result outlives
        // the thread's function.
        QMetaObject::invokeMethod(this, [this, lecture] { tableLue(lecture); }, Qt::QueuedConnection);
    });
    m_lecture->setObjectName(QStringLiteral("LectureTableDocuments"));
    m_lecture->start();
}

void TFormRecherche::tableLue(const std::shared_ptr<Lecture> &lecture)
{
    // Posting this call was the thread's last act, so the wait is short. It also clears m_lecture,
    // which allows the next actualiseTable().
    attendsLecture();
    m_table = std::move(lecture->table);
    m_ecriture = std::move(lecture->ecriture);
    int documents = 0;
    // Rows whose Etat is "V" are left out of the count: three rows, one of them "V", give 2.
    for (const TableDocuments::Ligne &l : m_table->lignes())
        documents += l[TableDocuments::Etat] != "V";
    m_progression->hide();
    m_etatTable->setText(QStringLiteral("%1 document(s) dans %2 dossier(s)").arg(documents).arg(lecture->rapport.fichiers));
    m_etatTable->setAccessibleName(m_etatTable->text());
    m_afficher->setEnabled(true);
    // Reported after the button is enabled: the files in error do not prevent searching what was
    // read.
    if (!lecture->rapport.erreurs.isEmpty())
        Messagerie::courante().erreur(lecture->rapport.erreurs.join(QLatin1Char('\n')));
}

// Can be called at any time, even twice, since the pointer is cleared. wait() must come before
// delete, as Qt aborts when a running QThread is destroyed. It blocks the window's thread, so the
// worker must post its calls without waiting for an answer.
void TFormRecherche::attendsLecture()
{
    if (!m_lecture)
        return;
    m_lecture->wait();
    delete m_lecture;
    m_lecture = nullptr;
}

// ---------------------------------------------------------------------------- search

void TFormRecherche::Btn_ResultatsClick()
{
    // The button is disabled without a table, but this method is public and can also be called
    // directly.
    if (!m_table)
        return;
    const CriteresRecherche c = m_criteres->criteres();
    if (c.colonnes.isEmpty()) {
        Messagerie::courante().information(QStringLiteral("Choisissez au moins une colonne à afficher."));
        m_criteres->setCurrentIndex(1);
        return;
    }
    const QList<qsizetype> retenues = Recherche(c).retenues(*m_table);
    if (retenues.isEmpty()) {
        Messagerie::courante().information(QStringLiteral("Aucun document ne correspond à ces critères"));
        return;
    }
    const ResultatRecherche r = Recherche::resultat(*m_table, retenues, fonction().ColonnesResultat, c.colonnes);
    // Created at the first search that finds something, then reused. Connecting here and not at
    // each search keeps dossierChoisi from being emitted several times for one row.
    if (!m_resultat) {
        m_resultat = new TFormResultatStat(this);
        connect(m_resultat, &TFormResultatStat::dossierChoisi, this, &TFormRecherche::dossierChoisi);
    }
    m_resultat->affiche(r);
    m_resultat->show();
    // The window may already be open behind this one, and show() alone would not bring it forward.
    m_resultat->raise();
    m_resultat->activateWindow();
}
