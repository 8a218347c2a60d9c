/*
 * Base dialog for editing a table: a list, a field area for descendants to fill, and two columns
 * of buttons. It is either browsing (mode '_') or carrying out one action: 'A' adds, 'E' edits,
 * 'S' deletes. majBoutons() derives what is enabled from the mode and the selected row, so a mode
 * change has to be followed by a call to it. Validating and cancelling both pass through
 * retourNavigation(). Descendants fill the fields in clicListe() and do their own work in
 * valider() before calling the version here.
 */
#include "UTableRef.h"
#include "core/ui/Placement.h"

#include "core/Messagerie.h"
#include "core/ui/Icones.h"
#include "core/ui/Legendes.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextEdit>

namespace {
// 1 marks a button for browsing and 2 one for editing. Any other value, or none, leaves the button
// out of the general rule in majBoutons().
const char *const proprieteTag = "tag";
const char *const proprieteHorsChamps = "horsChamps";

// qobject_cast also accepts subclasses. The main list is a table view, not a QListView, so it does
// not match. A group box without radio buttons directly inside is no field, but champs() still
// looks at what it contains.
bool estUnChamp(const QWidget *w)
{
    if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QCheckBox *>(w) || qobject_cast<const QRadioButton *>(w)
        || qobject_cast<const QComboBox *>(w) || qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w)
        || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QListView *>(w))
        return true;
    // A radio group: a group box holding radio buttons.
    if (auto *g = qobject_cast<const QGroupBox *>(w))
        return !g->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly).isEmpty();
    return false;
}
} // namespace

TFormTabRef::TFormTabRef(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormTabRef"));
    setSizeGripEnabled(true);

    m_modeleStandard = new QStandardItemModel(this);
    m_liste = new QTableView(this);
    m_liste->setObjectName(QStringLiteral("ListeRef"));
    m_liste->setAccessibleName(QStringLiteral("Liste"));
    m_liste->setModel(m_modeleStandard);
    m_liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_liste->setSelectionMode(QAbstractItemView::SingleSelection);
    m_liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_liste->setAlternatingRowColors(true);
    m_liste->setWordWrap(false);
    // Tab leaves the list for the next control instead of walking through its cells.
    m_liste->setTabKeyNavigation(false);
    m_liste->setShowGrid(false);
    m_liste->verticalHeader()->hide();
    m_liste->verticalHeader()->setDefaultSectionSize(m_liste->fontMetrics().height() + 8);
    m_liste->horizontalHeader()->setStretchLastSection(true);
    m_liste->horizontalHeader()->setHighlightSections(false);
    m_liste->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_zoneChamps = new QWidget(this);
    m_zoneChamps->setObjectName(QStringLiteral("PanelChamps"));

    m_ajouter = bouton(QStringLiteral("&Ajouter"), QStringLiteral("BtnAjouter"), QStringLiteral("ajouter"), 1);
    m_editer = bouton(QStringLiteral("&Editer"), QStringLiteral("BtnEditer"), QStringLiteral("editer"), 0);
    m_supprimer = bouton(QStringLiteral("&Supprimer"), QStringLiteral("BtnSupprimer"), QStringLiteral("supprimer"), 0);
    m_monter = bouton(QStringLiteral("&Monter"), QStringLiteral("BtnMonter"), QStringLiteral("monter"), 0);
    m_descendre = bouton(QStringLiteral("&Descendre"), QStringLiteral("BtnDescendre"), QStringLiteral("descendre"), 0);
    m_valider = bouton(QStringLiteral("&Valider"), QStringLiteral("BtnValider"), QStringLiteral("valider"), 2);
    m_annuler = bouton(QStringLiteral("A&nnuler"), QStringLiteral("BtnAnnuler"), QStringLiteral("annuler"), 2);
    m_fermer = bouton(QStringLiteral("&Fermer"), QStringLiteral("BtnFermer"), QStringLiteral("fermer"), 1);
    // Enter in a field validates; the other buttons answer Enter only when they have the focus.
    m_valider->setDefault(true);

    m_colonneHaut = new QVBoxLayout;
    m_colonneHaut->setSpacing(6);
    for (QPushButton *b : {m_ajouter, m_editer, m_supprimer})
        m_colonneHaut->addWidget(b);
    m_colonneHaut->addSpacing(14);
    m_colonneHaut->addWidget(m_monter);
    m_colonneHaut->addWidget(m_descendre);
    // This stretch has to stay the last item: ajouteBouton() inserts just before it.
    m_colonneHaut->addStretch();

    auto *colonneBas = new QVBoxLayout;
    colonneBas->setSpacing(6);
    colonneBas->addWidget(m_valider);
    colonneBas->addWidget(m_annuler);
    colonneBas->addStretch();
    colonneBas->addWidget(m_fermer);

    auto *grille = new QGridLayout(this);
    grille->setContentsMargins(12, 12, 12, 12);
    grille->setHorizontalSpacing(12);
    grille->setVerticalSpacing(10);
    grille->addWidget(m_liste, 0, 0);
    grille->addLayout(m_colonneHaut, 0, 1);
    grille->addWidget(m_zoneChamps, 1, 0);
    grille->addLayout(colonneBas, 1, 1);
    grille->setRowStretch(0, 1);
    grille->setColumnStretch(0, 1);

    connect(m_ajouter, &QPushButton::clicked, this, &TFormTabRef::ajouter);
    connect(m_editer, &QPushButton::clicked, this, &TFormTabRef::editer);
    connect(m_supprimer, &QPushButton::clicked, this, &TFormTabRef::supprimer);
    connect(m_valider, &QPushButton::clicked, this, &TFormTabRef::valider);
    connect(m_annuler, &QPushButton::clicked, this, &TFormTabRef::annuler);
    connect(m_monter, &QPushButton::clicked, this, &TFormTabRef::monter);
    connect(m_descendre, &QPushButton::clicked, this, &TFormTabRef::descendre);
    // accept() leads to done(), so this button too is refused during an edit.
    connect(m_fermer, &QPushButton::clicked, this, &QDialog::accept);
    // The view already has this model; the call is made for its signal connections, once the
    // buttons they update exist.
    setModele(m_modeleStandard);
    resize(760, 500);
}

QPushButton *TFormTabRef::bouton(const QString &legende, const QString &nomObjet, const QString &icone, int tag)
{
    auto *b = new QPushButton(icones::icone(icone), legende, this);
    b->setObjectName(nomObjet);
    b->setAccessibleName(sansMnemonique(legende));
    b->setIconSize(QSize(16, 16));
    b->setMinimumWidth(118);
    setTag(b, tag);
    return b;
}

// The window becomes the button's parent, which lets majBoutons() find it. The final call gives it
// the right state at once, even in the middle of an edit.
void TFormTabRef::ajouteBouton(QPushButton *bouton, int tag)
{
    bouton->setParent(this);
    if (bouton->accessibleName().isEmpty())
        bouton->setAccessibleName(sansMnemonique(bouton->text()));
    setTag(bouton, tag);
    // The last item is the stretch, so count() - 1 puts the button above it and below the existing
    // ones.
    m_colonneHaut->insertWidget(m_colonneHaut->count() - 1, bouton);
    majBoutons();
}

void TFormTabRef::setTag(QAbstractButton *bouton, int tag)
{
    bouton->setProperty(proprieteTag, tag);
}

// A button without the property gives 0.
int TFormTabRef::tag(const QAbstractButton *bouton)
{
    return bouton->property(proprieteTag).toInt();
}

// Marking a container also excludes the fields inside it, since champs() checks the parents.
void TFormTabRef::exclutDesChamps(QWidget *widget)
{
    widget->setProperty(proprieteHorsChamps, true);
}

// ---------------------------------------------------------------------------- model

QAbstractItemModel *TFormTabRef::modele() const
{
    return m_liste->model();
}

// Null when a descendant has installed a model of another kind through setModele().
QStandardItemModel *TFormTabRef::modeleStandard() const
{
    return qobject_cast<QStandardItemModel *>(m_liste->model());
}

// Acts on the built-in model, even if the list shows another one.
void TFormTabRef::setColonnes(const QStringList &titres)
{
    m_modeleStandard->setColumnCount(int(titres.size()));
    m_modeleStandard->setHorizontalHeaderLabels(titres);
}

void TFormTabRef::setModele(QAbstractItemModel *modele)
{
    // The view makes a new selection model for a new model, so the selection signals can only be
    // connected after this.
    m_liste->setModel(modele);
    // A row is shown when it is selected (a click, the arrow keys), not when the list merely
    // makes its first row current, unselected, as it takes the focus.
    connect(m_liste->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const int ligne = ligneCourante();
        // During an edit a selection change must not overwrite what is being typed, for example
        // when a descendant rebuilds its rows while validating.
        if (!enEdition() && ligne >= 0)
            clicListe(ligne);
        majBoutons();
    });
    connect(m_liste->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TFormTabRef::majBoutons);
    connect(modele, &QAbstractItemModel::rowsInserted, this, &TFormTabRef::majBoutons, Qt::UniqueConnection);
    connect(modele, &QAbstractItemModel::rowsRemoved, this, &TFormTabRef::majBoutons, Qt::UniqueConnection);
    connect(modele, &QAbstractItemModel::rowsMoved, this, &TFormTabRef::majBoutons, Qt::UniqueConnection);
    connect(modele, &QAbstractItemModel::modelReset, this, &TFormTabRef::majBoutons, Qt::UniqueConnection);
}

// Goes by the selection and not by the current index, which may sit on an unselected row. Gives -1
// when nothing is selected.
int TFormTabRef::ligneCourante() const
{
    const QModelIndexList lignes = m_liste->selectionModel()->selectedRows();
    return lignes.isEmpty() ? -1 : lignes.first().row();
}

// A row out of range clears the selection. A valid one goes through selectionChanged, so while
// browsing clicListe() fills the fields just as for a click.
void TFormTabRef::selectionneLigne(int ligne)
{
    if (ligne < 0 || ligne >= modele()->rowCount()) {
        m_liste->selectionModel()->clear();
        return;
    }
    const QModelIndex index = modele()->index(ligne, 0);
    m_liste->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_liste->scrollTo(index);
}

// vers is the row's final position. takeRow() runs before the insertion, so on a standard model
// the index is used as it is. moveRow() counts before the move: going from 2 to 3 passes 4, from 3
// to 2 passes 2. Both rows must exist; monter() and descendre() check that.
bool TFormTabRef::deplaceLigne(int de, int vers)
{
    if (auto *standard = qobject_cast<QStandardItemModel *>(modele())) {
        standard->insertRow(vers, standard->takeRow(de));
        return true;
    }
    // moveRow() names the row before which the moved one lands.
    return modele()->moveRow(QModelIndex(), de, QModelIndex(), vers > de ? vers + 1 : vers);
}

// ---------------------------------------------------------------------------- fields

QList<QWidget *> TFormTabRef::champs() const
{
    QList<QWidget *> liste;
    // Searched anew at each call, so controls added by descendants are included. The order is that
    // of the child widgets, and ouvreChamps() focuses the first.
    for (QWidget *w : findChildren<QWidget *>()) {
        if (!estUnChamp(w) || w->property(proprieteHorsChamps).toBool() || w == m_liste)
            continue;
        // Pieces of another control (the edit box of a spin box, a drop-down's popup list,
        // an editor inside the list) are not fields of their own.
        bool piece = false;
        // Climbs to the window, since the control or the excluded container may be several levels
        // up.
        for (QWidget *p = w->parentWidget(); p && p != this; p = p->parentWidget())
            if (qobject_cast<QComboBox *>(p) || qobject_cast<QAbstractSpinBox *>(p) || qobject_cast<QAbstractItemView *>(p)
                || p->property(proprieteHorsChamps).toBool()) {
                piece = true;
                break;
            }
        if (!piece)
            liste.append(w);
    }
    return liste;
}

void TFormTabRef::activeChamps(bool actif)
{
    for (QWidget *w : champs())
        w->setEnabled(actif);
}

// Combo boxes, radio buttons, date fields and lists have no branch here and keep their value. A
// spin box whose range excludes 0 takes its nearest bound.
void TFormTabRef::videChamps()
{
    for (QWidget *w : champs()) {
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->clear();
        else if (auto *t = qobject_cast<QTextEdit *>(w))
            t->clear();
        else if (auto *pt = qobject_cast<QPlainTextEdit *>(w))
            pt->clear();
        else if (auto *c = qobject_cast<QCheckBox *>(w))
            c->setChecked(false);
        else if (auto *s = qobject_cast<QSpinBox *>(w))
            s->setValue(0);
        else if (auto *d = qobject_cast<QDoubleSpinBox *>(w))
            d->setValue(0);
    }
}

// ---------------------------------------------------------------------------- states

void TFormTabRef::majBoutons()
{
    const bool navigation = !enEdition();
    // The search also returns check boxes and radio buttons; without a tag they are left alone.
    for (QAbstractButton *b : findChildren<QAbstractButton *>()) {
        if (tag(b) == 1)
            b->setEnabled(navigation);
        else if (tag(b) == 2)
            b->setEnabled(!navigation);
    }
    // These four also depend on the row. With three rows, row 0 can only go down, row 2 only up
    // and row 1 both ways; with no selection all four are off.
    const int ligne = ligneCourante();
    const int nombre = modele()->rowCount();
    m_editer->setEnabled(navigation && ligne >= 0);
    m_supprimer->setEnabled(navigation && ligne >= 0);
    m_monter->setEnabled(navigation && ligne > 0);
    m_descendre->setEnabled(navigation && ligne >= 0 && ligne < nombre - 1);
    // Locked during an edit, so the selected row stays the one being edited or deleted.
    m_liste->setEnabled(navigation);
}

void TFormTabRef::etatNavigation()
{
    m_liste->selectionModel()->clear();
    m_ligneMemorisee = -1;
    // Needed even after clear(), which emits no signal when nothing was selected.
    majBoutons();
}

void TFormTabRef::etatEdition()
{
    majBoutons();
}

void TFormTabRef::changeMode(QChar mode)
{
    // Set first, because enEdition() and majBoutons() have to see the new mode.
    m_mode = mode;
    if (enEdition()) {
        m_ligneMemorisee = ligneCourante();
        etatEdition();
    }
}

void TFormTabRef::ouvreChamps()
{
    // Enabled before the focus call, as a disabled widget does not take the focus.
    activeChamps(true);
    const QList<QWidget *> c = champs();
    if (!c.isEmpty())
        c.first()->setFocus(Qt::OtherFocusReason);
}

void TFormTabRef::ajouter()
{
    // The mode changes before the fields are emptied, so the list is already locked by then.
    changeMode(QLatin1Char('A'));
    videChamps();
    ouvreChamps();
}

// The fields are not emptied: they hold the record that clicListe() loaded when the row was
// selected.
void TFormTabRef::editer()
{
    if (ligneCourante() < 0)
        return;
    changeMode(QLatin1Char('E'));
    ouvreChamps();
}

void TFormTabRef::supprimer()
{
    if (ligneCourante() < 0)
        return;
    changeMode(QLatin1Char('S'));
    // The fields stay disabled and show the record about to go. changeMode() has just enabled this
    // button, so Enter confirms the deletion.
    m_valider->setFocus(Qt::OtherFocusReason);
}

// Validating (after the descendant's own step) and cancelling end the same way.
void TFormTabRef::retourNavigation()
{
    // Comes first, because etatNavigation() updates the buttons from the mode.
    m_mode = QLatin1Char('_');
    etatNavigation();
    activeChamps(false);
    // No previous value is put back: after a cancel the fields are empty until a row is selected
    // again.
    videChamps();
}

void TFormTabRef::valider()
{
    retourNavigation();
}

void TFormTabRef::annuler()
{
    retourNavigation();
}

void TFormTabRef::monter()
{
    const int ligne = ligneCourante();
    // deplaceLigne() stands last, so it only runs when there is a row above to move to.
    if (enEdition() || ligne <= 0 || !deplaceLigne(ligne, ligne - 1))
        return;
    // Moving may lose the selection, so the row is selected again at its new place, ready for
    // another move.
    selectionneLigne(ligne - 1);
    // The button just used is disabled once the row reaches the top, so the focus returns to the
    // list.
    m_liste->setFocus(Qt::OtherFocusReason);
}

void TFormTabRef::descendre()
{
    const int ligne = ligneCourante();
    // The last row is refused, as are a missing selection and an edit under way.
    if (enEdition() || ligne < 0 || ligne >= modele()->rowCount() - 1 || !deplaceLigne(ligne, ligne + 1))
        return;
    selectionneLigne(ligne + 1);
    m_liste->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------------------- window

void TFormTabRef::showEvent(QShowEvent *event)
{
    // Each real opening starts in browsing, with nothing selected. A restore after minimizing
    // skips this, which would otherwise throw away an edit in progress.
    if (!event->spontaneous()) {
        restaurePlacement(this, true);
        retourNavigation();
    }
    QDialog::showEvent(event);
}

void TFormTabRef::done(int resultat)
{
    // Every way of closing (the close button, the title bar, Escape) comes through here.
    if (enEdition()) {
        // The window stays open until the edit is validated or cancelled.
        Messagerie::courante().bip();
        return;
    }
    // Descendants save here, while the window is still shown; the hook returns nothing, so it
    // cannot prevent the closing.
    quandFerme();
    sauvePlacement(this, true);
    QDialog::done(resultat);
}

void TFormTabRef::keyPressEvent(QKeyEvent *event)
{
    // While editing, Escape gives up the edit instead of trying to close the window.
    if (event->key() == Qt::Key_Escape && enEdition()) {
        annuler();
        // The key must not go on: annuler() has ended the edit, so QDialog would now take the same
        // Escape as a request to close.
        return;
    }
    QDialog::keyPressEvent(event);
}
