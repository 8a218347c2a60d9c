/*
 * Lists the archived dossiers and puts the chosen one back into the dossier index, or shows its
 * contents without unarchiving it. Showing the window calls remplit, which fills m_liste and the
 * table model from the same reading, so a row of the model is also a position in m_liste. The
 * commands go from the selected row through the proxy to that entry. A successful unarchiving
 * changes the caller's index and closes with OK; a failed one reads the archives again and leaves
 * the window open.
 */
#include "UUnArchives.h"

#include "ModeleTableTexte.h"
#include "UContenuDossier.h"
#include "browse/ContenuDossier.h"
#include "browse/IndexDossiers.h"
#include "core/Messagerie.h"
#include "core/UDmFonction.h"
#include "core/ui/Icones.h"
#include "core/ui/Legendes.h"
#include "core/ui/Placement.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// The index is held by reference and must outlive this window. The archive folder is the one set
// when the window is made.
TFormArchive::TFormArchive(IndexDossiers &index, QWidget *parent)
    : QDialog(parent)
    , m_index(index)
    , m_archives(TDMFonction::instance().CheminArchives, index.cheminDossiers())
    , m_modele(new ModeleTableTexte(this))
    , m_vue(new ProxyTriTexte(m_modele, this))
{
    setObjectName(QStringLiteral("FormArchive"));
    setWindowTitle(QStringLiteral("Désarchiver un dossier"));
    setMinimumSize(380, 240);

    // An empty list still gives the headings and the column widths, which the grid needs before
    // the archives are read at the first showing.
    m_modele->setTable(ArchivesDossiers::table({}));
    m_grille = creeGrille(this, QStringLiteral("GridUnzip"), QStringLiteral("Dossiers archivés"), m_vue, m_modele->table().largeurs, true, this);

    const auto bouton = [this](const QString &legende, const QString &nom, const QString &icone, const QString &note) {
        auto *b = new QPushButton(icones::icone(icone), legende, this);
        b->setObjectName(nom);
        b->setAccessibleName(sansMnemonique(legende));
        b->setToolTip(note);
        b->setAutoDefault(false);
        return b;
    };
    m_desarchiver = bouton(QStringLiteral("&Désarchiver"), QStringLiteral("BT_Desarchiver"), QStringLiteral("restauration"),
                           QStringLiteral("Remet le dossier sélectionné dans la liste des dossiers"));
    m_desarchiver->setDefault(true);
    m_detail = bouton(QStringLiteral("Dé&tail"), QStringLiteral("Bt_Detail"), QStringLiteral("recherche"),
                      QStringLiteral("Prévisualiser le contenu du dossier sans le désarchiver"));
    m_fermer = bouton(QStringLiteral("&Fermer"), QStringLiteral("BtAnnuler"), QStringLiteral("fermer"), QString());
    connect(m_desarchiver, &QPushButton::clicked, this, &TFormArchive::BT_DesarchiverClick);
    connect(m_detail, &QPushButton::clicked, this, &TFormArchive::Bt_DetailClick);
    connect(m_fermer, &QPushButton::clicked, this, &QDialog::reject);

    auto *bas = new QHBoxLayout;
    bas->addWidget(m_desarchiver);
    bas->addWidget(m_detail);
    bas->addStretch();
    bas->addWidget(m_fermer);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    v->addWidget(m_grille, 1);
    v->addLayout(bas);
}

TFormContenuDossier *TFormArchive::contenu()
{
    if (!m_contenu)
        m_contenu = new TFormContenuDossier(this);
    return m_contenu;
}

// Replaces m_liste, so a pointer obtained from dossier() or selectionne() must not be used after
// this call. An error is told last, over whatever entries could be read.
void TFormArchive::remplit()
{
    QString erreur;
    m_liste = m_archives.liste(&erreur);
    m_modele->setTable(ArchivesDossiers::table(m_liste));
    ajusteLargeurs(m_grille, m_modele->table());
    m_grille->clearSelection();
    if (!erreur.isEmpty())
        Messagerie::courante().avertissement(erreur);
}

// If the sort shows entry 2 at the top, ligneVue 0 gives source 2 and the result points to
// m_liste[2]. A row outside the list gives nullptr. The pointer holds until the next remplit.
const DossierArchive *TFormArchive::dossier(int ligneVue) const
{
    const int source = m_vue->ligneSource(ligneVue);
    return source < 0 || source >= m_liste.size() ? nullptr : &m_liste[source];
}

const DossierArchive *TFormArchive::selectionne() const
{
    const QModelIndexList lignes = m_grille->selectionModel()->selectedRows();
    return lignes.isEmpty() ? nullptr : dossier(lignes.first().row());
}

void TFormArchive::showEvent(QShowEvent *event)
{
    restaurePlacementInitial(this, QSize(420, 360));
    remplit();
    QDialog::showEvent(event);
}

// Both accept and reject pass through here, so the placement is saved for either, and before
// QDialog::done hides the window.
void TFormArchive::done(int resultat)
{
    sauvePlacement(this, true);
    QDialog::done(resultat);
}

bool TFormArchive::eventFilter(QObject *objet, QEvent *event)
{
    if (objet == m_grille->viewport() && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        // A right click selects the row under it before showing its detail; on an empty part of
        // the grid the row already selected is used. The press stops here.
        const QModelIndex i = m_grille->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        if (i.isValid())
            m_grille->selectRow(i.row());
        Bt_DetailClick();
        return true;
    }
    return QDialog::eventFilter(objet, event);
}

void TFormArchive::BT_DesarchiverClick()
{
    const DossierArchive *choisi = selectionne();
    if (!choisi)
        return;
    // Copied because the failure path calls remplit, which replaces the list the pointer leads
    // into.
    const DossierArchive dossier = *choisi;
    QString erreur;
    // False means the dossier was not put back: the reason is told and the list read again, as the
    // archives may no longer match it. True may still come with a message, which is then only a
    // warning before closing.
    const bool fait = m_archives.desarchive(dossier, m_index, &erreur);
    if (!fait) {
        Messagerie::courante().erreur(erreur);
        remplit();
        return;
    }
    // Back in the list, though the old package could not give up its entry.
    if (!erreur.isEmpty())
        Messagerie::courante().avertissement(erreur);
    accept();
}

void TFormArchive::Bt_DetailClick()
{
    const DossierArchive *choisi = selectionne();
    if (!choisi)
        return;
    // Entries with source 'Z' are in the old format, so they are turned away before any attempt to
    // read them.
    if (choisi->source == QLatin1Char('Z')) {
        Messagerie::courante().information(QStringLiteral("Ancien format d'archive. Le détail n'est pas disponible"));
        return;
    }
    QString erreur;
    // No value means the archive could not be read, with the reason in erreur; a table is shown
    // under the client's name.
    const std::optional<TableSnapshot> table = m_archives.detail(*choisi, &erreur);
    if (!table) {
        Messagerie::courante().erreur(erreur);
        return;
    }
    contenu()->montre(*table, choisi->client);
}
