/*
 * Edits the criteria of a search and converts them to and from a CriteresRecherche.
 * afficheCriteres() loads such a value into the fields and criteres() reads the fields back; the
 * widgets themselves hold the state between the two. On the first page, the date and amount
 * choices decide which of their fields are visible and reset those they show. On the second,
 * column names move between a hidden and a shown list, by buttons, double clicks or keys, and each
 * path ends in majBoutonsColonnes(), which derives the buttons' state from the lists.
 */
#include "UFrameCriteres.h"

#include "catalogue/ui/ChampValeurUnite.h"
#include "core/Formats.h"
#include "core/ui/Icones.h"
#include "core/ui/Legendes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Takes the texts from top to bottom, so the order of the list becomes the order of the columns in
// the criteria.
QStringList textes(const QListWidget *liste)
{
    QStringList t;
    for (int i = 0; i < liste->count(); ++i)
        t << liste->item(i)->text();
    return t;
}

// The buddy link makes the label's mnemonic move the focus to the field. The field must therefore
// exist before its label is made.
QLabel *etiquette(const QString &texte, QWidget *champ, QWidget *parent)
{
    auto *e = new QLabel(texte, parent);
    e->setBuddy(champ);
    champ->setAccessibleName(sansMnemonique(texte));
    return e;
}

} // namespace

TFrameCriteres::TFrameCriteres(QWidget *parent)
    : QTabWidget(parent)
{
    setObjectName(QStringLiteral("PageControl"));
    setAccessibleName(QStringLiteral("Critères"));
    addTab(creePageFiltres(), QStringLiteral("Filtres"));
    addTab(creePageColonnes(), QStringLiteral("Colonnes"));
}

// Qt's Tab key follows the order in which the widgets are created, so moving a creation here also
// changes the keyboard path through the page.
QWidget *TFrameCriteres::creePageFiltres()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabFiltres"));
    const auto ligne = [page](const QString &nom) {
        auto *e = new QLineEdit(page);
        e->setObjectName(nom);
        e->setClearButtonEnabled(true);
        return e;
    };
    m_nomRecherche = ligne(QStringLiteral("Ed_ClairRecherche"));
    m_client = ligne(QStringLiteral("EdNom"));
    m_titre = ligne(QStringLiteral("EdTitre"));
    m_position = ligne(QStringLiteral("EdPosition"));

    auto *types = new QWidget(page);
    auto *ht = new QHBoxLayout(types);
    ht->setContentsMargins(0, 0, 0, 0);
    const auto caseACocher = [types, ht](const QString &texte, const QString &nom) {
        auto *c = new QCheckBox(texte, types);
        c->setObjectName(nom);
        c->setAccessibleName(sansMnemonique(texte));
        ht->addWidget(c);
        return c;
    };
    m_devis = caseACocher(QStringLiteral("Dev&is"), QStringLiteral("CBDevis"));
    m_factures = caseACocher(QStringLiteral("Fact&ures"), QStringLiteral("CbFacture"));
    m_situations = caseACocher(QStringLiteral("Situati&ons"), QStringLiteral("CbSituation"));
    ht->addStretch();

    const auto date = [page](const QString &nom, const QString &nomAccessible) {
        auto *d = new QDateEdit(QDate::currentDate(), page);
        d->setObjectName(nom);
        d->setAccessibleName(nomAccessible);
        d->setCalendarPopup(true);
        d->setDisplayFormat(Formats::courant().formatDate());
        return d;
    };
    m_dates = new QComboBox(page);
    m_dates->setObjectName(QStringLiteral("CboxDates"));
    m_dates->addItems(CriteresRecherche::libellesDates());
    m_date1 = date(QStringLiteral("Dtp1"), QStringLiteral("Première date"));
    m_etLe = new QLabel(QStringLiteral("et le"), page);
    m_etLe->setObjectName(QStringLiteral("LbEtLe"));
    m_date2 = date(QStringLiteral("Dtp2"), QStringLiteral("Seconde date"));
    auto *dates = new QHBoxLayout;
    // The element type is spelled out because the pointers have different classes, from which a
    // bare list could not deduce a common one.
    for (QWidget *w : std::initializer_list<QWidget *>{m_dates, m_date1, m_etLe, m_date2})
        dates->addWidget(w);
    dates->addStretch();

    const auto montant = [page](const QString &nom, const QString &nomAccessible) {
        auto *m = new ChampValeurUnite(page);
        m->setObjectName(nom);
        m->setAccessibleName(nomAccessible);
        m->setUnite(Formats::courant().monnaie());
        m->setValeur(0);
        m->setMinimumWidth(130);
        return m;
    };
    m_montants = new QComboBox(page);
    m_montants->setObjectName(QStringLiteral("CBoxMontants"));
    m_montants->addItems(CriteresRecherche::libellesMontants());
    m_montant1 = montant(QStringLiteral("EdMontant1"), QStringLiteral("Premier montant"));
    m_et = new QLabel(QStringLiteral("et"), page);
    m_et->setObjectName(QStringLiteral("LbEt"));
    m_montant2 = montant(QStringLiteral("EdMontant2"), QStringLiteral("Second montant"));
    // The two radio buttons have a parent of their own, which makes them exclusive between
    // themselves and lets CBoxMontantsChange() show or hide them in one call.
    m_base = new QWidget(page);
    auto *hb = new QHBoxLayout(m_base);
    hb->setContentsMargins(8, 0, 0, 0);
    m_ht = new QRadioButton(QStringLiteral("&HT"), m_base);
    m_ht->setObjectName(QStringLiteral("Rg_HT"));
    m_ht->setAccessibleName(QStringLiteral("Montant HT"));
    m_ttc = new QRadioButton(QStringLiteral("TTC"), m_base);
    m_ttc->setObjectName(QStringLiteral("Rg_TTC"));
    m_ttc->setAccessibleName(QStringLiteral("Montant TTC"));
    hb->addWidget(m_ht);
    hb->addWidget(m_ttc);
    auto *montants = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{m_montants, m_montant1, m_et, m_montant2, m_base})
        montants->addWidget(w);
    montants->addStretch();

    auto *g = new QGridLayout(page);
    g->setHorizontalSpacing(10);
    g->addWidget(etiquette(QStringLiteral("Nom de la &recherche"), m_nomRecherche, page), 0, 0);
    g->addWidget(m_nomRecherche, 0, 1);
    g->addWidget(etiquette(QStringLiteral("Le nom du c&lient"), m_client, page), 1, 0);
    g->addWidget(m_client, 1, 1);
    g->addWidget(etiquette(QStringLiteral("Le &titre du document"), m_titre, page), 2, 0);
    g->addWidget(m_titre, 2, 1);
    g->addWidget(etiquette(QStringLiteral("La &position du dossier"), m_position, page), 3, 0);
    g->addWidget(m_position, 3, 1);
    auto *etiquetteTypes = new QLabel(QStringLiteral("Types de document"), page);
    types->setAccessibleName(etiquetteTypes->text());
    g->addWidget(etiquetteTypes, 4, 0);
    g->addWidget(types, 4, 1);
    g->addWidget(etiquette(QStringLiteral("&Dates"), m_dates, page), 5, 0);
    g->addLayout(dates, 5, 1);
    g->addWidget(etiquette(QStringLiteral("&Montants"), m_montants, page), 6, 0);
    g->addLayout(montants, 6, 1);
    // The empty row 7 takes the spare height, which keeps rows 0 to 6 together at the top.
    g->setRowStretch(7, 1);
    g->setColumnStretch(1, 1);

    // Connected only now because filling an empty combo box already selects its first entry and
    // emits the signal, at a time when the date and amount fields did not exist yet.
    connect(m_dates, &QComboBox::currentIndexChanged, this, &TFrameCriteres::CboxDatesChange);
    connect(m_montants, &QComboBox::currentIndexChanged, this, &TFrameCriteres::CBoxMontantsChange);
    // Index 0 is already current, so no signal will come for it; these calls give the fields their
    // first visibility.
    CboxDatesChange(0);
    CBoxMontantsChange(0);
    return page;
}

QWidget *TFrameCriteres::creePageColonnes()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabColonnes"));
    m_existantes = new QListWidget(page);
    m_existantes->setObjectName(QStringLiteral("LBChampsExistant"));
    // Several columns can be taken at once, whereas the shown list has a single selection because
    // removing and moving work on its current row.
    m_existantes->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_voulues = new QListWidget(page);
    m_voulues->setObjectName(QStringLiteral("LbChampsVoulus"));
    m_voulues->setSelectionMode(QAbstractItemView::SingleSelection);
    const auto bouton = [page](const QString &icone, const QString &nom, const QString &texte) {
        auto *b = new QPushButton(icones::icone(icone), QString(), page);
        b->setObjectName(nom);
        b->setAccessibleName(texte);
        b->setToolTip(texte);
        // Inside a dialog a push button is an auto-default one, and Enter could press it instead
        // of acting on the list.
        b->setAutoDefault(false);
        b->setIconSize(QSize(20, 20));
        return b;
    };
    m_prendre = bouton(QStringLiteral("droite"), QStringLiteral("BtnPrendre"), QStringLiteral("Afficher les colonnes sélectionnées (Entrée)"));
    m_retirer = bouton(QStringLiteral("gauche"), QStringLiteral("BtnRetirer"), QStringLiteral("Masquer la colonne sélectionnée (Suppr)"));
    m_monterColonne = bouton(QStringLiteral("monter"), QStringLiteral("BtMonter"), QStringLiteral("Monter la colonne (Ctrl + Haut)"));
    m_descendreColonne = bouton(QStringLiteral("descendre"), QStringLiteral("BtDescendre"), QStringLiteral("Descendre la colonne (Ctrl + Bas)"));
    connect(m_prendre, &QPushButton::clicked, this, &TFrameCriteres::BtnPrendreClick);
    connect(m_retirer, &QPushButton::clicked, this, &TFrameCriteres::BtnRetirerClick);
    connect(m_monterColonne, &QPushButton::clicked, this, &TFrameCriteres::BtMonterClick);
    connect(m_descendreColonne, &QPushButton::clicked, this, &TFrameCriteres::BtDescendreClick);
    // The four buttons have to exist before these connections and filters, since
    // majBoutonsColonnes() uses them at the first event.
    for (QListWidget *l : {m_existantes, m_voulues}) {
        // Enabled or disabled with the other fields: the buttons follow.
        l->installEventFilter(this);
        // Both signals are needed: the selection and the current row can change separately, and
        // the buttons depend on both.
        connect(l, &QListWidget::itemSelectionChanged, this, &TFrameCriteres::majBoutonsColonnes);
        connect(l, &QListWidget::currentRowChanged, this, &TFrameCriteres::majBoutonsColonnes);
    }
    // The slots take no argument, so the clicked item is dropped and they act on the selection or
    // the current row.
    connect(m_existantes, &QListWidget::itemDoubleClicked, this, &TFrameCriteres::BtnPrendreClick);
    connect(m_voulues, &QListWidget::itemDoubleClicked, this, &TFrameCriteres::BtnRetirerClick);

    auto *milieu = new QVBoxLayout;
    milieu->addStretch();
    milieu->addWidget(m_prendre);
    milieu->addWidget(m_retirer);
    milieu->addStretch();
    auto *droite = new QVBoxLayout;
    droite->addStretch();
    droite->addWidget(m_monterColonne);
    droite->addWidget(m_descendreColonne);
    droite->addStretch();
    auto *g = new QGridLayout(page);
    g->addWidget(etiquette(QStringLiteral("Colonnes à ma&squer"), m_existantes, page), 0, 0);
    g->addWidget(etiquette(QStringLiteral("Colonnes à affic&her"), m_voulues, page), 0, 2);
    g->addWidget(m_existantes, 1, 0);
    g->addLayout(milieu, 1, 1);
    g->addWidget(m_voulues, 1, 2);
    g->addLayout(droite, 1, 3);
    g->setColumnStretch(0, 1);
    g->setColumnStretch(2, 1);
    return page;
}

// ---------------------------------------------------------------------------- criteria

CriteresRecherche TFrameCriteres::criteres() const
{
    CriteresRecherche c;
    // Only the name is trimmed; the other texts are returned as typed, spaces included.
    c.nom = m_nomRecherche->text().trimmed();
    c.client = m_client->text();
    c.titre = m_titre->text();
    c.position = m_position->text();
    c.devis = m_devis->isChecked();
    c.factures = m_factures->isChecked();
    c.situations = m_situations->isChecked();
    // An empty choice has index -1 and is read as 0, the first entry. The cast requires the
    // entries of libellesDates() to follow the order of the ChoixDates values; the amounts below
    // rely on the same match.
    c.dates = ChoixDates(std::max(0, m_dates->currentIndex()));
    // Dates and amounts are read even while their fields are hidden, so they mean something only
    // together with the choice.
    c.date1 = m_date1->date();
    c.date2 = m_date2->date();
    c.montants = ChoixMontants(std::max(0, m_montants->currentIndex()));
    c.montant1 = m_montant1->valeur();
    c.montant2 = m_montant2->valeur();
    c.baseHT = m_ht->isChecked();
    c.colonnes = textes(m_voulues);
    c.colonnesMasquees = textes(m_existantes);
    return c;
}

// Replaces the content of both pages. Fields are written whether or not they are enabled, so a
// search can be displayed without being editable.
void TFrameCriteres::afficheCriteres(const CriteresRecherche &c)
{
    m_nomRecherche->setText(c.nom);
    m_client->setText(c.client);
    m_titre->setText(c.titre);
    m_position->setText(c.position);
    m_devis->setChecked(c.devis);
    m_factures->setChecked(c.factures);
    m_situations->setChecked(c.situations);
    // The choices first: changing one resets its dates or amounts.
    m_dates->setCurrentIndex(int(c.dates));
    // setCurrentIndex() emits nothing when the index stays the same. Going from one "Entre" search
    // to another would then keep the former dates wherever the new ones are invalid; the direct
    // call resets them in that case too.
    CboxDatesChange(int(c.dates));
    // An invalid date is skipped, which leaves today's date in a field that the choice has just
    // shown.
    if (c.date1.isValid())
        m_date1->setDate(c.date1);
    if (c.date2.isValid())
        m_date2->setDate(c.date2);
    m_montants->setCurrentIndex(int(c.montants));
    // Called directly for the same reason, and before the amounts, which it would otherwise set
    // back to 0.
    CBoxMontantsChange(int(c.montants));
    m_montant1->setValeur(c.montant1);
    m_montant2->setValeur(c.montant2);
    (c.baseHT ? m_ht : m_ttc)->setChecked(true);
    m_voulues->clear();
    m_voulues->addItems(c.colonnes);
    m_existantes->clear();
    m_existantes->addItems(c.colonnesMasquees);
    // Refilling a list can drop its selection without a signal, so the buttons are brought up to
    // date by hand.
    majBoutonsColonnes();
}

// Shows the fields that the choice needs and sets them to today. "Entre" shows two dates, "Depuis"
// and "Avant" one, any other choice none. A hidden field is not reset and keeps its last date.
void TFrameCriteres::CboxDatesChange(int choix)
{
    const auto d = ChoixDates(choix);
    // Choices with a date are listed by name, so a new one shows no field until it is added here.
    const bool une = d == ChoixDates::Depuis || d == ChoixDates::Avant || d == ChoixDates::Entre;
    const bool deux = d == ChoixDates::Entre;
    if (une)
        m_date1->setDate(QDate::currentDate());
    if (deux)
        m_date2->setDate(QDate::currentDate());
    m_date1->setVisible(une);
    m_etLe->setVisible(deux);
    m_date2->setVisible(deux);
}

void TFrameCriteres::CBoxMontantsChange(int choix)
{
    const auto m = ChoixMontants(choix);
    // The opposite test to that of the dates: every choice except "Tous" takes a first amount, a
    // newly added one included.
    const bool un = m != ChoixMontants::Tous;
    const bool deux = m == ChoixMontants::Entre;
    if (un)
        m_montant1->setValeur(0);
    if (deux)
        m_montant2->setValeur(0);
    m_montant1->setVisible(un);
    // The HT or TTC base has a meaning only with an amount, so it follows the first field.
    m_base->setVisible(un);
    m_et->setVisible(deux);
    m_montant2->setVisible(deux);
}

// ---------------------------------------------------------------------------- columns

void TFrameCriteres::majBoutonsColonnes()
{
    // The lists are enabled while a search is being added or edited.
    const bool saisie = m_voulues->isEnabled();
    const int choisie = m_voulues->currentRow();
    // A row can stay current after its selection has been cleared, so the current row alone does
    // not prove that a column is chosen.
    const bool selection = !m_voulues->selectedItems().isEmpty();
    m_prendre->setEnabled(saisie && !m_existantes->selectedItems().isEmpty());
    m_retirer->setEnabled(saisie && selection);
    m_monterColonne->setEnabled(saisie && selection && choisie > 0);
    // Of three columns, row 0 can only go down, row 1 goes both ways and row 2 can only go up.
    m_descendreColonne->setEnabled(saisie && selection && choisie >= 0 && choisie < m_voulues->count() - 1);
}

void TFrameCriteres::BtnPrendreClick()
{
    // Double clicks, keys and outside callers reach this method without the button, so its
    // disabled state is not enough to stop them.
    if (!m_existantes->isEnabled())
        return;
    // The selected names go to the end of the chosen list, in the order of the list.
    for (int i = 0; i < m_existantes->count();) {
        // takeItem() moves the following rows up, so i advances only past an item that stays. With
        // A, B, C and A and C selected: A goes at i = 0, B is passed, C goes at i = 1. The taken
        // item belongs to nobody until addItem() gives it to the other list.
        if (m_existantes->item(i)->isSelected())
            m_voulues->addItem(m_existantes->takeItem(i));
        else
            ++i;
    }
    // The column added last becomes the current one, ready to be moved. If the list is empty the
    // row is -1, which means none.
    m_voulues->setCurrentRow(m_voulues->count() - 1);
    majBoutonsColonnes();
}

void TFrameCriteres::BtnRetirerClick()
{
    const int i = m_voulues->currentRow();
    if (!m_voulues->isEnabled() || i < 0 || m_voulues->selectedItems().isEmpty())
        return;
    // The column goes to the end of the hidden list, not back to the place it once had there.
    m_existantes->addItem(m_voulues->takeItem(i));
    // The same index now names the column that followed, so repeated removals walk down the list.
    // Removing row 2 of three gives min(2, 1) = 1, and removing a sole column gives -1, no current
    // row.
    m_voulues->setCurrentRow(std::min(i, m_voulues->count() - 1));
    majBoutonsColonnes();
}

// Moves the current column by one place, up for -1 and down for 1. A move past either end does
// nothing: from row 0, -1 gives j = -1 and the method returns.
void TFrameCriteres::deplaceChoisie(int sens)
{
    const int i = m_voulues->currentRow();
    const int j = i + sens;
    if (!m_voulues->isEnabled() || i < 0 || j < 0 || j >= m_voulues->count())
        return;
    // The item is taken out before the insertion, so j counts in the shortened list, which is
    // right in both directions. Moving A down in A, B, C leaves B, C, and inserting at 1 gives B,
    // A, C.
    m_voulues->insertItem(j, m_voulues->takeItem(i));
    // Taking the item made another row current; setting j lets a repeated key or click carry on
    // with the same column.
    m_voulues->setCurrentRow(j);
    majBoutonsColonnes();
}

void TFrameCriteres::BtMonterClick()
{
    deplaceChoisie(-1);
}

void TFrameCriteres::BtDescendreClick()
{
    deplaceChoisie(1);
}

// Watches the two column lists for a change of their enabled state and for their keyboard
// shortcuts. Events not handled here go on to the lists as usual.
bool TFrameCriteres::eventFilter(QObject *objet, QEvent *event)
{
    // The event is not consumed, because the list still has to redraw itself in its new state.
    if (event->type() == QEvent::EnabledChange && (objet == m_existantes || objet == m_voulues))
        majBoutonsColonnes();
    if (event->type() == QEvent::KeyPress) {
        const auto *touche = static_cast<QKeyEvent *>(event);
        // Qt reports the main key as Return and the one on the keypad as Enter.
        const bool entree = touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter;
        const bool ctrl = touche->modifiers().testFlag(Qt::ControlModifier);
        if (objet == m_existantes && entree) {
            BtnPrendreClick();
            // Returning true ends the key press here; otherwise Enter could travel up to the
            // surrounding window and press its default button.
            return true;
        }
        if (objet == m_voulues) {
            if (entree || touche->key() == Qt::Key_Delete) {
                BtnRetirerClick();
                return true;
            }
            // Without Ctrl the arrows are left to the list, where they change the current row.
            if (ctrl && (touche->key() == Qt::Key_Up || touche->key() == Qt::Key_Down)) {
                deplaceChoisie(touche->key() == Qt::Key_Up ? -1 : 1);
                return true;
            }
        }
    }
    return QTabWidget::eventFilter(objet, event);
}
