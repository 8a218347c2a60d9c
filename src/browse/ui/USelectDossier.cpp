/*
 * Runs the modal list from which one dossier of the index is chosen or worked on. Showing the
 * window reads the index file again and clears the selection; a click in the grid then goes
 * through choisitLigne, which turns the row shown into a row of the index and keeps it in m_ligne
 * with the lock it had at that moment. The buttons work on m_ligne, so it has to be set back
 * whenever the index may have changed, which afficheIndex does. Opening or duplicating fills
 * m_selection and closes with OK, and hiding the window hands the sorted order back to the index.
 */
#include "USelectDossier.h"

#include "ModeleTableTexte.h"
#include "UContenuDossier.h"
#include "UExport.h"
#include "UUnArchives.h"
#include "core/Messagerie.h"
#include "core/UDmFonction.h"
#include "core/ui/Icones.h"
#include "core/ui/Legendes.h"
#include "core/ui/Placement.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {
TDMFonction &fonction()
{
    return TDMFonction::instance();
}
} // namespace

// The proxy takes the model as it is built, so m_modele has to stay declared before m_vue in the
// class.
TFormSelectiondossier::TFormSelectiondossier(QWidget *parent)
    : QDialog(parent)
    , m_modele(new ModeleTableTexte(this))
    , m_vue(new ProxyTriTexte(m_modele, this))
{
    setObjectName(QStringLiteral("FormSelectiondossier"));
    setWindowTitle(QStringLiteral("Selection du dossier"));
    setMinimumSize(640, 260);

    // The index as the folder holds it, or an empty one written in its place.
    if (QFileInfo::exists(m_index.chemin()))
        m_index.charge();
    else
        m_index.reinitialise();

    m_modele->setColonnesADroite({IndexDossiers::ColDevis, IndexDossiers::ColFactures, IndexDossiers::ColSituations});
    m_modele->setTable(m_index.table());
    // No sort until the user asks for one: the list comes in the order the index keeps.
    m_grille = creeGrille(this, QStringLiteral("GridSelect"), QStringLiteral("Liste des dossiers"), m_vue, m_index.table().largeurs, true, this);
    // A Qt view gets a new selection model when its model is set, so this connection must come
    // after the grid has its model. An emptied selection is passed over: m_ligne keeps the last
    // row chosen until afficheIndex resets it.
    connect(m_grille->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndexList lignes = m_grille->selectionModel()->selectedRows();
        if (!lignes.isEmpty())
            choisitLigne(lignes.first().row());
    });
    // The row is chosen again before opening, so that m_ligne is the row under the double click
    // whatever the selection signal did before.
    connect(m_grille, &QTableView::doubleClicked, this, [this](const QModelIndex &i) {
        choisitLigne(i.row());
        BT_SelectionnerClick(0);
    });

    m_ouvrir = bouton(QStringLiteral("&Ouvrir"), QStringLiteral("BT_Selectionner"), QStringLiteral("dossier-ouvrir"),
                      QStringLiteral("Ouvre le dossier sélectionné"));
    // Enter opens the selected dossier; this relies on bouton() turning autoDefault off for the
    // buttons, or the one with the focus would take the key.
    m_ouvrir->setDefault(true);
    m_ouvrir->setProperty("tag", 0);
    m_dupliquer = bouton(QStringLiteral("&Dupliquer"), QStringLiteral("btn_dupliquer"), QStringLiteral("document-nouveau"),
                         QStringLiteral("Ouvre une copie du dossier sélectionné"));
    m_dupliquer->setProperty("tag", 1);
    m_detail = bouton(QStringLiteral("Dé&tail"), QStringLiteral("Bt_Detail"), QStringLiteral("recherche"),
                      QStringLiteral("Affiche le contenu du dossier sans l'ouvrir"));
    m_supprimer = bouton(QStringLiteral("&Supprimer"), QStringLiteral("Btn_supprimer"), QStringLiteral("supprimer"),
                         QStringLiteral("Supprime le dossier sélectionné"));
    m_archiver = bouton(QStringLiteral("&Archiver"), QStringLiteral("btn_Archive"), QStringLiteral("sauvegarde"),
                        QStringLiteral("Archive le dossier. Il disparait de la liste,mais il sera possible de le desarchiver."));
    m_desarchiver = bouton(QStringLiteral("&Désarchiver"), QStringLiteral("Btn_Desarchiver"), QStringLiteral("restauration"),
                           QStringLiteral("Remet un dossier archivé dans la liste"));
    m_export = bouton(QStringLiteral("&Tableur"), QStringLiteral("BtExport"), QStringLiteral("tableur"),
                      QStringLiteral("Copie la liste des dossiers vers un tableur"));
    m_reindexer = bouton(QString(), QStringLiteral("Btn_Reindexer"), QStringLiteral("mise-a-jour"), QStringLiteral("Reindexation"));
    m_aide = bouton(QString(), QStringLiteral("Btn_Aide"), QStringLiteral("aide"), QStringLiteral("Aide"));
    m_aide->setProperty("tag", int(aide::SelectionDossier));
    m_fermer = bouton(QStringLiteral("&Fermer"), QStringLiteral("BtAnnuler"), QStringLiteral("fermer"),
                      QStringLiteral("Ferme la liste (Ctrl + clic : déverrouille tous les dossiers)"));
    // Ctrl held while pressing "Fermer" unlocks every dossier: the press tells the modifiers.
    m_fermer->installEventFilter(this);

    connect(m_ouvrir, &QPushButton::clicked, this, [this] { BT_SelectionnerClick(0); });
    connect(m_dupliquer, &QPushButton::clicked, this, [this] { BT_SelectionnerClick(1); });
    connect(m_detail, &QPushButton::clicked, this, &TFormSelectiondossier::Bt_DetailClick);
    connect(m_supprimer, &QPushButton::clicked, this, &TFormSelectiondossier::Btn_supprimerClick);
    connect(m_archiver, &QPushButton::clicked, this, &TFormSelectiondossier::btn_ArchiveClick);
    connect(m_desarchiver, &QPushButton::clicked, this, &TFormSelectiondossier::Btn_DesarchiverClick);
    connect(m_export, &QPushButton::clicked, this, &TFormSelectiondossier::BtExportClick);
    connect(m_reindexer, &QPushButton::clicked, this, &TFormSelectiondossier::Btn_ReindexerClick);
    connect(m_aide, &QPushButton::clicked, this, [this] { fonction().aideEnLigne(aide::SelectionDossier); });
    connect(m_fermer, &QPushButton::clicked, this, &TFormSelectiondossier::BtAnnulerClick);

    const auto separateur = [this] {
        auto *f = new QFrame(this);
        f->setFrameShape(QFrame::VLine);
        f->setFrameShadow(QFrame::Sunken);
        return f;
    };
    auto *bas = new QHBoxLayout;
    bas->setSpacing(4);
    for (QPushButton *b : {m_ouvrir, m_dupliquer, m_detail})
        bas->addWidget(b);
    bas->addWidget(separateur());
    for (QPushButton *b : {m_supprimer, m_archiver, m_desarchiver})
        bas->addWidget(b);
    bas->addWidget(separateur());
    for (QPushButton *b : {m_export, m_reindexer, m_aide})
        bas->addWidget(b);
    bas->addStretch();
    bas->addWidget(m_fermer);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    v->addWidget(m_grille, 1);
    v->addLayout(bas);

    // Kept in a public function object, so the owner can put another way of choosing the path in
    // its place; BtExportClick uses the one set at the time of the click.
    choisitFichierExport = [this](const QString &dossier) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Copie de la liste des dossiers"), dossier,
                                            QStringLiteral("Fichier XLSX (Excel) (*.xlsx)"));
    };
    activeSelection(false);
}

TFormSelectiondossier::~TFormSelectiondossier()
{
    // This workstation holds no dossier once the list goes with the program.
    m_index.libere();
}

QPushButton *TFormSelectiondossier::bouton(const QString &legende, const QString &nomObjet, const QString &icone, const QString &bulle)
{
    auto *b = new QPushButton(icones::icone(icone), legende, this);
    b->setObjectName(nomObjet);
    // A button with an icon alone has no legend, so its tooltip serves as the name given to screen
    // readers.
    b->setAccessibleName(legende.isEmpty() ? bulle : sansMnemonique(legende));
    b->setToolTip(bulle);
    b->setAutoDefault(false);
    b->setIconSize(QSize(20, 20));
    return b;
}

// The contents window is made at the first request and then reused. As a child of this dialog it
// is deleted with it.
TFormContenuDossier *TFormSelectiondossier::contenu()
{
    if (!m_contenu)
        m_contenu = new TFormContenuDossier(this);
    return m_contenu;
}

// QList::value gives an empty element when the position is out of range, so a row of -1 or one
// past the end yields an empty name rather than a failed access.
QString TFormSelectiondossier::nomClient(const TableSnapshot &table, int ligne)
{
    return table.lignes.value(ligne).value(IndexDossiers::ColClient);
}

// Covers the five commands that work on m_ligne. Unarchiving, exporting, reindexing, help and
// closing need no row and stay enabled.
void TFormSelectiondossier::activeSelection(bool actif)
{
    for (QPushButton *b : {m_ouvrir, m_dupliquer, m_detail, m_supprimer, m_archiver})
        b->setEnabled(actif);
}

// Shows the index as it stands in memory, without reading the file. The row and its lock are
// forgotten here because an old row number may mean another dossier once the index has changed,
// and the selection handler does not clear them by itself.
void TFormSelectiondossier::afficheIndex()
{
    m_ligne = -1;
    m_verrouSelection.clear();
    m_modele->setTable(m_index.table());
    // The lock column is kept out of sight only: choisitLigne still reads its value from m_index.
    m_grille->setColumnHidden(IndexDossiers::ColVerrou, true);
    activeSelection(false);
}

// After a failed read the message is told and the list is still redrawn from what m_index holds,
// so no row number from before the read remains in use.
void TFormSelectiondossier::recharge()
{
    QString erreur;
    if (!m_index.charge(&erreur))
        Messagerie::courante().erreur(erreur);
    afficheIndex();
}

// Rows are numbered differently in the view and in the index once a sort is on. If the sort puts
// row 4 of the index at the top, ligneVue 0 gives source 4 and m_ligne becomes 4, the number the
// m_index calls expect. A row the proxy does not know leaves the present choice as it was.
void TFormSelectiondossier::choisitLigne(int ligneVue)
{
    const int source = m_vue->ligneSource(ligneVue);
    if (source < 0)
        return;
    m_ligne = source;
    m_verrouSelection = m_index.cellule(source, IndexDossiers::ColVerrou);
    // selectRow triggers selectionChanged, which calls this method again with the same row; by
    // then the current row matches and the test ends the round trip.
    if (m_grille->currentIndex().row() != ligneVue)
        m_grille->selectRow(ligneVue);
    activeSelection(true);
}

void TFormSelectiondossier::showEvent(QShowEvent *event)
{
    restaurePlacementInitial(this, QSize(1080, 460));
    // The settings are read at each showing, so band colours changed since the last time take
    // effect without making the window again.
    const Reglages &r = fonction().reglages;
    m_vue->setBandesReglages(r.Color1, r.Color2, r.GrilleInterligne);
    // The window is reused between showings: without this reset, closing it with no choice would
    // leave the previous dossier in selection().
    m_selection = {};
    recharge();
    QDialog::showEvent(event);
    if (m_index.estVide()) {
        // Told once the window is on the screen, over the empty list.
        QTimer::singleShot(0, this, [] { Messagerie::courante().information(IndexDossiers::messageIndexVide()); });
    }
}

// Runs after OK as well as after a cancel, since both hide the dialog. Reordering may renumber the
// rows, so it has to come after the commands have used m_ligne; the next showing sets that back to
// -1.
void TFormSelectiondossier::hideEvent(QHideEvent *event)
{
    ordonneIndex();
    sauvePlacement(this, true);
    QDialog::hideEvent(event);
}

void TFormSelectiondossier::ordonneIndex()
{
    // The order the user sorted the list in is the one the index keeps for the next time.
    if (m_vue->sortColumn() < 0 || m_index.estVide())
        return;
    QString erreur;
    if (!m_index.ordonne(m_vue->lignesDansLOrdre(), &erreur))
        Messagerie::courante().erreur(erreur);
}

bool TFormSelectiondossier::eventFilter(QObject *objet, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto *souris = static_cast<QMouseEvent *>(event);
        if (objet == m_fermer) {
            // The press arrives before the clicked signal, so the flag is ready when
            // BtAnnulerClick runs. The event goes on to the button, which needs it to make its
            // click.
            m_ctrlFermer = souris->modifiers().testFlag(Qt::ControlModifier);
        } else if (objet == m_grille->viewport() && souris->button() == Qt::RightButton) {
            // The position is relative to the viewport, as indexAt expects. A right click below
            // the last row gives no valid index, and the detail shown is that of the row chosen
            // before, if there is one. Returning true keeps the press from the grid's own
            // handling.
            const QModelIndex i = m_grille->indexAt(souris->position().toPoint());
            if (i.isValid())
                choisitLigne(i.row());
            Bt_DetailClick();
            return true;
        }
    }
    return QDialog::eventFilter(objet, event);
}

// The tag is 0 to open and 1 to duplicate. The old selection is dropped first, so a call with no
// row leaves an empty one and the window open.
void TFormSelectiondossier::BT_SelectionnerClick(int tag)
{
    m_selection = {};
    if (m_ligne < 0)
        return;
    m_selection = m_index.selectionne(m_ligne, tag);
    // A message does not keep the window open: it closes with OK all the same, and the caller must
    // look at the client in selection() to know whether there is something to open.
    if (!m_selection.message.isEmpty())
        Messagerie::courante().erreur(m_selection.message);
    accept();
}

// True tells the caller to stop. The missing row is tested first and silently, because
// m_verrouSelection is empty then and would otherwise be compared as if it were a lock.
bool TFormSelectiondossier::refuseSiVerrouille(const QString &message) const
{
    if (m_ligne < 0)
        return true;
    // The lock seen when the row was chosen; the index checks it again as it changes.
    if (m_verrouSelection != IndexDossiers::libre()) {
        Messagerie::courante().avertissement(message);
        return true;
    }
    return false;
}

void TFormSelectiondossier::Btn_supprimerClick()
{
    if (refuseSiVerrouille(QStringLiteral("Fichier locké suppression impossible!,voir la documentation sur le fonctionnement réseau")))
        return;
    const QString client = nomClient(m_index.table(), m_ligne);
    if (!Messagerie::courante().confirmationOuiNon(QStringLiteral("Confirmez la suppression du dossier selectionné ? : \r\n") + client))
        return;
    // Another workstation may have taken the dossier while the question was on the screen, so
    // Verrouille can still come back here after the first test passed. It gives a warning; another
    // message is shown as an error.
    const IndexDossiers::Bilan bilan = m_index.supprime(m_ligne);
    if (bilan.issue == IndexDossiers::Issue::Verrouille)
        Messagerie::courante().avertissement(bilan.message);
    else if (!bilan.message.isEmpty())
        Messagerie::courante().erreur(bilan.message);
    // Done after a refusal too: the list is shown afresh with no row selected, and the next
    // command needs a new choice.
    afficheIndex();
}

// The lock is tested before the question, so the user is not asked to confirm an archiving that
// would be refused at once.
void TFormSelectiondossier::btn_ArchiveClick()
{
    if (refuseSiVerrouille(QStringLiteral("Fichier locké archivage impossible!,voir la documentation sur le fonctionnement réseau"))
        || !fonction().confirme(QStringLiteral("Confirmez l'archivage")))
        return;
    const IndexDossiers::Bilan bilan = m_index.archive(m_ligne, fonction().CheminArchives);
    switch (bilan.issue) {
    case IndexDossiers::Issue::Fait:
        break;
    case IndexDossiers::Issue::Verrouille:
    case IndexDossiers::Issue::Introuvable:
        if (!bilan.message.isEmpty())
            Messagerie::courante().avertissement(bilan.message);
        break;
    case IndexDossiers::Issue::Echec:
        Messagerie::courante().erreur(bilan.message);
        break;
    }
    afficheIndex();
}

void TFormSelectiondossier::Btn_DesarchiverClick()
{
    // The list stays under the archive window, which is modal: a dialog hidden while it runs
    // its own loop would end that loop.
    TFormArchive archives(m_index, this);
    // The archive window works on this same m_index, by reference, so unarchiving changes the
    // index held here.
    archives.exec();
    recharge();
}

// The list handed over is the sorted view, not the model behind it, so the rows come in the order
// the user sees.
void TFormSelectiondossier::BtExportClick()
{
    exporteListe(QStringLiteral("Confirmez la copie de la liste des dossiers vers un tableur"), *m_vue, choisitFichierExport);
}

// Also reached by a right click, when there may be no row at all, hence the test. When the index
// finds no file for the row, the name is built from the client and the creation date, so the
// contents window still gets a path.
void TFormSelectiondossier::Bt_DetailClick()
{
    if (m_ligne < 0)
        return;
    const QString client = nomClient(m_index.table(), m_ligne);
    QString fichier = m_index.fichierExistant(m_ligne);
    if (fichier.isEmpty())
        fichier = IndexDossiers::nomFichier(client, m_index.cellule(m_ligne, IndexDossiers::ColCreation));
    // The folder and the name are joined as they are, so cheminDossiers() has to end with a
    // separator.
    contenu()->montre(m_index.cheminDossiers() + fichier, client);
}

// Until the owner of the window sets the function, the button does nothing. The index is read
// again afterwards because the function receives it to change.
void TFormSelectiondossier::Btn_ReindexerClick()
{
    if (!reindexation)
        return;
    reindexation(m_index, this);
    recharge();
}

void TFormSelectiondossier::BtAnnulerClick()
{
    // The flag is copied and cleared at once, so that one Ctrl press counts for one closing.
    // Answering no, or a failed unlocking, still closes the window.
    const bool deverrouiller = m_ctrlFermer;
    m_ctrlFermer = false;
    if (deverrouiller
        && Messagerie::courante().confirmationOuiNon(
            QStringLiteral("Déverrouiller les dossiers ? (fermer les autres instances de Ordival sur les autres PC ) ?"))) {
        QString erreur;
        if (!m_index.deverrouilleTout(&erreur))
            Messagerie::courante().erreur(erreur);
        afficheIndex();
    }
    reject();
}
