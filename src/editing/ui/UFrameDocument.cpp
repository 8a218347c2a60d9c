/*
 * Shows and edits the open document: a header band, a column of commands beside the line table
 * with its search bar, and a bottom panel. Commands that change lines go through TDocumentEdite,
 * its grid model or CommandesLignes, and celluleModifiee announces the change. What the user may
 * do follows the document's edition state: editionChangee switches the controls listed in
 * m_commandesEdition, then majBoutonsSelection and majCommandesType settle those with a further
 * condition. Typed header texts go to the document at once, but an open cell editor is committed
 * only when it loses the focus, which termineSaisie brings about.
 */
#include "UFrameDocument.h"

#include "BarreRechercheLignes.h"
#include "ColonneCommandes.h"
#include "CommandesLignes.h"
#include "DelegatesGrille.h"
#include "catalogue/ui/UFormSelection.h"
#include "catalogue/ui/UTitresDocuments.h"
#include "core/Formats.h"
#include "core/Montants.h"
#include "core/Messagerie.h"
#include "core/Reglages.h"
#include "core/ui/Icones.h"
#include "core/ui/RaisonInactif.h"
#include "editing/DocumentEdite.h"
#include "editing/Orthographe.h"

#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>

TFrameDocument::TFrameDocument(TDocumentEdite &document, Reglages &reglages, QWidget *parent)
    : QWidget(parent)
    , m_doc(document)
    , m_reglages(reglages)
{
    setObjectName(QStringLiteral("TheFrameDocument"));
    // Kept as a callable member, so the prompt can be replaced without touching pourcentageLignes.
    // An empty result means cancelled, which keeps it apart from a typed 0.
    demandeValeur = [this](const QString &titre, const QString &unite, double initial) -> std::optional<double> {
        bool ok = false;
        const double v = QInputDialog::getDouble(this, titre, unite, initial, -1e12, 1e12, 2, &ok);
        return ok ? std::optional<double>(v) : std::nullopt;
    };

    auto *grilleEtCommandes = new QWidget(this);
    auto *h = new QHBoxLayout(grilleEtCommandes);
    h->setContentsMargins(0, 0, 0, 0);
    // The command buttons are created here, before the findChild calls further down look them up
    // by object name.
    h->addWidget(creeColonneCommandes());
    auto *centre = new QVBoxLayout;
    m_grille = new QTableView(this);
    m_grille->setObjectName(QStringLiteral("GridDoc"));
    m_grille->setAccessibleName(QStringLiteral("Lignes du document"));
    m_grille->setModel(&m_doc.GridDoc());
    // The view does not take ownership of its delegate, so the table is given as its parent. It
    // must exist before the event filters go in, because a resize reaches ajusteLibelle, which
    // uses it.
    m_delegue = new DelegueGrilleDocument(m_grille);
    m_grille->setItemDelegate(m_delegue);
    m_grille->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grille->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grille->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    m_grille->setWordWrap(true);
    m_grille->setAlternatingRowColors(false);
    m_grille->verticalHeader()->setDefaultSectionSize(22);
    m_grille->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_grille->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_grille->horizontalHeader()->setHighlightSections(false);
    m_grille->setContextMenuPolicy(Qt::CustomContextMenu);
    // Two filters are needed: key presses arrive at the table itself, while the resizes that
    // matter to the label column are those of its viewport.
    m_grille->installEventFilter(this);
    m_grille->viewport()->installEventFilter(this);
    // On a small screen the table gives up its height first, down to two lines: the totals
    // stay in view.
    m_grille->setMinimumHeight(66);
    centre->addWidget(m_grille, 1);
    m_barreRecherche = new BarreRechercheLignes(m_grille, this);
    centre->addWidget(m_barreRecherche);
    h->addLayout(centre, 1);
    // Created once the table exists, as it works on both the document and the table.
    m_lignes = new CommandesLignes(m_doc, m_grille, this);
    connect(m_lignes, &CommandesLignes::lignesInserees, this, &TFrameDocument::celluleModifiee);
    connect(m_lignes, &CommandesLignes::information, this, &TFrameDocument::information);
    // These names must match the ones in creeColonneCommandes; with a name that is not found,
    // findChild returns null and the button does nothing.
    connect(findChild<QToolButton *>(QStringLiteral("BtMemorise")), &QToolButton::clicked, m_lignes, &CommandesLignes::memorise);
    connect(findChild<QToolButton *>(QStringLiteral("BtInsereMemorise")), &QToolButton::clicked, m_lignes, &CommandesLignes::insereMemorisees);
    connect(findChild<QToolButton *>(QStringLiteral("BtTableur")), &QToolButton::clicked, m_lignes, &CommandesLignes::importeTableur);
    connect(findChild<QToolButton *>(QStringLiteral("BtImage")), &QToolButton::clicked, m_lignes, &CommandesLignes::insereImage);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(6, 4, 6, 4);
    v->setSpacing(4);
    v->addWidget(creeEntete());
    v->addWidget(grilleEtCommandes, 1);
    v->addWidget(creePanneauBas());

    connect(m_grille, &QWidget::customContextMenuRequested, this, &TFrameDocument::menuStyles);
    // Reacts only to the user dragging the label column. m_ajustement filters out the widths set
    // by ajusteLibelle, and a progress invoice has its own fixed minimum, so its drags are not
    // stored. A drag down to 60 is stored as 100.
    connect(m_grille->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int largeur) {
        if (section != 0 || m_ajustement || m_doc.GridDoc().situation())
            return;
        // The user's width becomes the minimum; the column still fills what the table offers.
        m_reglages.LargeurLibelle = std::max(100, largeur);
        ajusteLibelle();
    });
    // Once a cell has become current, deleting makes sense, so the delete button can come on.
    // editionChangee clears the flag again.
    connect(m_grille->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        m_celluleChoisie = true;
        majBoutonsSelection();
    });
    connect(m_grille, &QAbstractItemView::clicked, this, [this] {
        m_barreRecherche->efface();
    });
    connect(&m_doc.GridDoc(), &GrilleDocument::saisieRefusee, this, &TFrameDocument::refuse);
    connect(&m_doc.GridDoc(), &QAbstractItemModel::dataChanged, this, [this] { emit celluleModifiee(); });
    // A reset may turn the grid into a progress invoice or back, which changes the visible
    // columns.
    connect(&m_doc.GridDoc(), &QAbstractItemModel::modelReset, this, &TFrameDocument::ajusteColonnes);
    connect(&m_doc, &TDocumentEdite::editionChangee, this, &TFrameDocument::editionChangee);
    connect(&m_doc, &TDocumentEdite::enteteModifie, this, &TFrameDocument::afficheEntete);

    ajusteColonnes();
    // The signal reports later changes only, so the present state is applied by hand. This comes
    // last because it touches widgets of the header, the table and the bottom panel.
    editionChangee(m_doc.edition());
}

// The tooltip doubles as the accessible name, since the button shows only an icon.
QToolButton *TFrameDocument::bouton(const QString &nom, const QString &icone, const QString &bulle, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(nom);
    b->setIcon(icones::icone(icone));
    b->setToolTip(bulle);
    b->setAccessibleName(bulle);
    b->setIconSize(QSize(22, 22));
    b->setAutoRaise(true);
    b->setFixedSize(34, 34);
    return b;
}

QWidget *TFrameDocument::creeEntete()
{
    auto *w = new QWidget(this);
    w->setObjectName(QStringLiteral("PanelEntete"));
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    m_type = new QLabel(this);
    m_type->setObjectName(QStringLiteral("LabelTypeDocument"));
    QFont f = m_type->font();
    f.setPointSizeF(f.pointSizeF() * 1.6);
    f.setBold(true);
    f.setUnderline(true);
    m_type->setFont(f);
    m_type->setMinimumWidth(130);
    h->addWidget(m_type);

    // Adds a label and its control side by side. The text must end in a space and a colon, as the
    // accessible name drops two characters: "Titre :" becomes "Titre".
    const auto champ = [&](const QString &texte, QWidget *controle) {
        auto *l = new QLabel(texte, this);
        l->setBuddy(controle);
        controle->setAccessibleName(texte.chopped(2));
        h->addWidget(l);
        h->addWidget(controle);
    };
    m_titre = new QLineEdit(this);
    m_titre->setObjectName(QStringLiteral("edt_Titre"));
    champ(QStringLiteral("Titre :"), m_titre);
    h->setStretchFactor(m_titre, 1);
    m_btTitres = bouton(QStringLiteral("BtCatalogueTitres"), QStringLiteral("catalogue"),
                        QStringLiteral("Selection dans mon catalogue de titre"), this);
    raisonInactif::aVenir(m_btTitres); // until the titles file is given
    h->addWidget(m_btTitres);
    connect(m_btTitres, &QToolButton::clicked, this, [this] {
        const QString titre = TFormTitresDocuments::choisit(m_fichierTitres, window());
        // An empty title means nothing was chosen, and the present one is kept.
        if (titre.isEmpty())
            return;
        m_titre->setText(titre);
        // setText does not emit textEdited, so the handler that copies typed titles does not run
        // and the document is updated here.
        m_doc.titre = titre;
        emit celluleModifiee();
    });
    m_numero = new QLineEdit(this);
    m_numero->setObjectName(QStringLiteral("edt_Numero"));
    m_numero->setMaximumWidth(140);
    champ(QStringLiteral("N° :"), m_numero);
    m_date = new QDateEdit(this);
    m_date->setObjectName(QStringLiteral("dtpDateDoc"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    champ(QStringLiteral("Du :"), m_date);
    // The casts give the list a single element type, which the loop needs. These fields are then
    // switched on and off with the edition state.
    for (QWidget *c : {static_cast<QWidget *>(m_titre), static_cast<QWidget *>(m_numero), static_cast<QWidget *>(m_date)})
        m_commandesEdition << c;
    // textEdited fires for typing only, so afficheEntete can fill the fields without writing back
    // to the document.
    connect(m_titre, &QLineEdit::textEdited, this, [this](const QString &t) { m_doc.titre = t; });
    connect(m_numero, &QLineEdit::textEdited, this, [this](const QString &t) { m_doc.numero = t; });
    connect(m_date, &QDateEdit::dateChanged, this, [this](const QDate &d) {
        // dateChanged also fires when afficheEntete sets the date. Without this test, merely
        // showing a document could replace its time of day with the current time.
        if (d != m_doc.date.date())
            m_doc.date = QDateTime(d, QTime::currentTime());
    });
    return w;
}

QWidget *TFrameDocument::creeColonneCommandes()
{
    auto *w = new ColonneCommandes(this);
    w->setObjectName(QStringLiteral("PanelCommandes"));
    // When a command is on: while editing, while editing anything but a progress invoice, or
    // not before its window is given.
    enum Disponible { PlusTard, Edition, HorsSituation };
    struct B { const char16_t *nom; const char16_t *icone; const char16_t *bulle; Disponible disponible; };
    // The last value of each entry decides who controls the button: Edition puts it under
    // editionChangee, HorsSituation under majCommandesType, and PlusTard leaves it off until a
    // setter such as setFenetreSelection brings it in.
    const B boutons[] = {
        {u"BtNouvellesLignes", u"ajouter", u"Ajouter des Lignes vierges au document", Edition},
        {u"BtSupprimeLignes", u"supprimer", u"Supprimer des lignes du document", Edition},
        {u"BtMonte", u"monter", u"Monter la ligne courante", Edition},
        {u"BtDescend", u"descendre", u"Descendre la ligne courante", Edition},
        {u"BtSelection", u"catalogue", u"Selection de ligne (catalogue ou devis)", PlusTard},
        {u"BtPourcentage", u"calculatrice", u"Jouer un % en + ou -", Edition},
        {u"BtImage", u"image", u"Insérer une image", HorsSituation},
        {u"BtMemorise", u"memoriser", u"Mémorise les lignes selectionnées", HorsSituation},
        {u"BtInsereMemorise", u"coller", u"Insere les lignes mémorisées", HorsSituation},
        {u"BtTableur", u"tableur", u"Insere les lignes d'un tableur", HorsSituation},
    };
    for (const B &b : boutons) {
        QToolButton *t = bouton(QString::fromUtf16(b.nom), QString::fromUtf16(b.icone), QString::fromUtf16(b.bulle), w);
        w->ajoute(t);
        // Commands whose windows come later stay off rather than pretend.
        if (b.disponible == Edition)
            m_commandesEdition << t;
        else if (b.disponible == HorsSituation)
            m_commandesType << t;
        else
            raisonInactif::aVenir(t);
        // These two buttons are kept in members because they are also handled singly: deleting
        // needs a chosen cell, the selection needs its window.
        if (t->objectName() == QStringLiteral("BtSupprimeLignes"))
            m_btSupprimer = t;
        if (t->objectName() == QStringLiteral("BtSelection"))
            m_btSelection = t;
    }
    QToolButton *aide = bouton(QStringLiteral("BtAide"), QStringLiteral("aide"), QStringLiteral("Aide"), w);
    // Replaces the tooltip after bouton has copied the short one, so the accessible name stays
    // "Aide".
    aide->setToolTip(QStringLiteral("Aide\nAppel d'une aide contextuelle."));
    w->ajouteEnBas(aide);
    connect(aide, &QToolButton::clicked, this, [this] { emit aideDemandee(aide::Editeur); });
    connect(w->findChild<QToolButton *>(QStringLiteral("BtNouvellesLignes")), &QToolButton::clicked, this, &TFrameDocument::nouvellesLignes);
    connect(m_btSupprimer, &QToolButton::clicked, this, &TFrameDocument::supprimeLignes);
    // The argument is the row offset: -1 moves the line up, 1 moves it down.
    connect(w->findChild<QToolButton *>(QStringLiteral("BtMonte")), &QToolButton::clicked, this, [this] { deplace(-1); });
    connect(w->findChild<QToolButton *>(QStringLiteral("BtDescend")), &QToolButton::clicked, this, [this] { deplace(1); });
    connect(w->findChild<QToolButton *>(QStringLiteral("BtPourcentage")), &QToolButton::clicked, this, &TFrameDocument::pourcentageLignes);
    connect(m_btSelection, &QToolButton::clicked, this, [this] { ouvreSelection(false); });
    return w;
}

// The list is read each time the context menu opens, so a new one needs no refresh.
void TFrameDocument::setStyles(const QStringList &codes)
{
    m_styles = codes;
}

void TFrameDocument::appliqueReglagesGrille()
{
    // The settings store colours with red in the lowest byte: 0xFCEFD5 gives red 0xD5, green 0xEF
    // and blue 0xFC.
    const auto couleur = [](int bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); };
    m_delegue->setBandes(couleur(m_reglages.Color1), couleur(m_reglages.Color2), m_reglages.GrilleInterligne);
    m_delegue->setSautsDeLigne(m_reglages.TypeSaisie);
    // The settings also hold the minimum width of the label column, so the columns are laid out
    // again.
    ajusteColonnes();
    m_grille->viewport()->update();
}

void TFrameDocument::ajusteColonnes()
{
    const bool si = m_doc.GridDoc().situation();
    // Indexed by column number, so it needs an entry for each column below NbColonnes. The first
    // is a placeholder: the loop starts at 1 and ajusteLibelle works out column 0.
    const int largeurs[] = {0, 70, 45, largeurMontant(m_grille, 70), largeurMontant(m_grille, 80), 40, largeurMontant(m_grille, 80), 120, 40};
    for (int c = 1; c < GrilleDocument::NbColonnes; ++c) {
        // Columns from ColAvance on are shown only for a progress invoice.
        m_grille->setColumnHidden(c, !si && c >= GrilleDocument::ColAvance);
        m_grille->setColumnWidth(c, largeurs[c]);
    }
    // Runs after the loop because it subtracts the widths of the columns left visible.
    ajusteLibelle();
    m_type->setText(m_doc.edition() ? m_doc.nomType() : QString());
    majCommandesType();
}

void TFrameDocument::majCommandesType()
{
    const bool situation = m_doc.GridDoc().situation();
    for (QWidget *w : std::as_const(m_commandesType)) {
        w->setEnabled(m_doc.edition() && !situation);
        // The reason explains why the button is off: outside edition it is the general one,
        // otherwise the progress invoice is the only cause left.
        raisonInactif::attache(w, m_doc.edition() ? QStringLiteral("Indisponible sur une situation") : m_raisonSansEdition);
    }
}

void TFrameDocument::ajusteLibelle()
{
    // The label column takes the width the table offers beside the other columns, never less
    // than the setting (272 on a progress invoice): no empty band at the right of the table.
    const int minimum = m_doc.GridDoc().situation() ? 272 : std::max(100, m_reglages.LargeurLibelle);
    int autres = 0;
    for (int c = 1; c < GrilleDocument::NbColonnes; ++c)
        if (!m_grille->isColumnHidden(c))
            autres += m_grille->columnWidth(c);
    // With a minimum of 300 and 500 taken by the other columns, a viewport of 900 gives 400. A
    // viewport of 700 would leave 200, so 300 wins and the table scrolls sideways.
    const int libelle = std::max(minimum, m_grille->viewport()->width() - autres);
    // Tells the sectionResized handler that this change is not the user's. Otherwise the computed
    // width would be stored as the new minimum and the column could no longer shrink with the
    // window.
    m_ajustement = true;
    m_grille->setColumnWidth(GrilleDocument::ColLibelle, libelle);
    m_ajustement = false;
    // The delegate is told the width on each adjustment, so it must not be changed elsewhere
    // without doing the same.
    m_delegue->setLargeurLibelle(libelle);
}

void TFrameDocument::afficheEntete()
{
    m_type->setText(m_doc.edition() ? m_doc.nomType() : QString());
    m_type->setAccessibleName(m_type->text());
    m_titre->setText(m_doc.titre);
    m_numero->setText(m_doc.numero);
    m_date->setDate(m_doc.date.date());
    // toPlainText returns plain \n line ends, so without this conversion a text stored with \r\n
    // would look different every time.
    const QString texte = QString(m_doc.conditions).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Refilling moves the cursor to the start and clears the undo history, so it happens only when
    // the text really differs.
    if (m_conditions->toPlainText() != texte) {
        // Keeps the refill from being signalled as if the user had typed it.
        const QSignalBlocker b(m_conditions);
        m_conditions->setPlainText(texte);
    }
}

// Reads back the title and the number only; the date reaches the document through its own
// dateChanged handler.
void TFrameDocument::lisEntete()
{
    m_doc.titre = m_titre->text();
    m_doc.numero = m_numero->text();
}

// To be called before anything that relies on the document being up to date, as ouvreSelection
// does.
void TFrameDocument::termineSaisie()
{
    // Moving the focus away commits the open cell editor, if any.
    m_titre->setFocus();
    lisEntete();
}

void TFrameDocument::focusTitre()
{
    m_titre->setFocus();
}

void TFrameDocument::setRaisonSansEdition(const QString &raison)
{
    m_raisonSansEdition = raison;
    for (QWidget *w : std::as_const(m_commandesEdition))
        raisonInactif::attache(w, raison);
    // Must follow the loop: the delete button is in m_commandesEdition too and has just received
    // the general reason, which this replaces during edition with the hint to choose lines.
    majBoutonsSelection();
    majCommandesType();
}

void TFrameDocument::editionChangee(bool edition)
{
    // Switches the whole list alike; the calls below then correct the buttons that need more than
    // the edition state.
    for (QWidget *w : std::as_const(m_commandesEdition))
        w->setEnabled(edition);
    m_grille->setEditTriggers(edition ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                                      : QAbstractItemView::NoEditTriggers);
    // A cell chosen earlier no longer counts, so deleting requires a new choice after each change
    // of state.
    m_celluleChoisie = false;
    // Must come after the loop, which may have just enabled the delete button with no cell chosen.
    majBoutonsSelection();
    setPanneauDeplie(edition);
    m_expander->setEnabled(edition);
    ajusteColonnes();
    afficheEntete();
}

void TFrameDocument::majBoutonsSelection()
{
    raisonInactif::attache(m_btSupprimer, m_doc.edition() ? QStringLiteral("Choisissez d'abord les lignes à supprimer") : m_raisonSansEdition);
    m_btSupprimer->setEnabled(m_doc.edition() && m_celluleChoisie);
}

// Gives 0 when no cell is current, so callers cannot tell that case from the first row.
int TFrameDocument::rangCourant() const
{
    const QModelIndex i = m_grille->currentIndex();
    return i.isValid() ? i.row() : 0;
}

QList<int> TFrameDocument::rangsSelectionnes() const
{
    return m_lignes->rangsSelectionnes();
}

void TFrameDocument::nouvellesLignes()
{
    if (!m_doc.edition())
        return;
    m_grille->setFocus();
    // Inserts below the current row: with row 4 current the new one is row 5. In an empty grid,
    // min(0 + 1, 0) gives 0, a valid place to insert.
    const int rang = std::min(rangCourant() + 1, m_doc.GridDoc().rowCount());
    m_doc.GridDoc().insertRows(rang, 1);
    m_grille->setCurrentIndex(m_doc.GridDoc().index(rang, 0));
    emit celluleModifiee();
}

void TFrameDocument::supprimeLignes()
{
    // Checked here as well as on the button, because the keyboard shortcut calls this method
    // directly.
    if (!m_doc.edition())
        return;
    if (!Messagerie::courante().confirmationOuiNon(QStringLiteral("Confirmez la suppression de ligne(s)")))
        return;
    m_doc.supprimeLignes(rangsSelectionnes());
    // Removes the selection but not the current cell, so the delete button stays available for the
    // next deletion.
    m_grille->clearSelection();
    emit celluleModifiee();
}

void TFrameDocument::deplace(int sens)
{
    const int rang = rangCourant();
    // The document decides whether the line can move; a refusal gives a beep and leaves the
    // current cell where it is.
    if (!m_doc.deplaceLigne(rang, sens)) {
        Messagerie::courante().bip();
        return;
    }
    // The current cell follows the line and keeps its column, so repeated clicks keep moving the
    // same line: row 3 moved by -1 is then row 2.
    m_grille->setCurrentIndex(m_doc.GridDoc().index(rang + sens, m_grille->currentIndex().column()));
    emit celluleModifiee();
}

void TFrameDocument::pourcentageLignes()
{
    // The rows are taken before the prompt opens, so the percentage applies to what was selected
    // when the command was given.
    const QList<int> rangs = rangsSelectionnes();
    // Tests that a value was given, not that it differs from zero: confirming 0 still applies it
    // and signals a change.
    if (const std::optional<double> v = demandeValeur(QStringLiteral("Pourcentage"), QStringLiteral("%"), 0)) {
        m_doc.appliquePourcentage(rangs, *v);
        emit celluleModifiee();
    }
}

void TFrameDocument::menuStyles(const QPoint &pos)
{
    if (!m_doc.edition())
        return;
    QMenu menu(this);
    // Each code is also stored as the action's data, so reading the choice back does not depend on
    // the displayed text.
    for (const QString &code : std::as_const(m_styles))
        menu.addAction(code)->setData(code);
    menu.addSeparator();
    QAction *catalogue = menu.addAction(QStringLiteral("Catalogue"));
    catalogue->setObjectName(QStringLiteral("ActionCatalogue"));
    if (m_selection)
        catalogue->setEnabled(true);
    else
        raisonInactif::aVenir(catalogue); // no line selection window given
    menu.setToolTipsVisible(true);
    // The position is relative to the viewport, not to the table with its headers, and is mapped
    // from there. The result is null when the menu is closed without a choice.
    const QAction *choisi = menu.exec(m_grille->viewport()->mapToGlobal(pos));
    // Handled apart from the styles because this action carries no style code.
    if (choisi == catalogue)
        ouvreSelection(true);
    if (!choisi || choisi == catalogue)
        return;
    // The style goes to the current row only, whatever the selection. An empty answer means it was
    // applied; any other text is the refusal to show.
    const QString refus = m_doc.appliqueStyle(rangCourant(), choisi->data().toString());
    if (!refus.isEmpty())
        Messagerie::courante().information(refus);
    else
        emit celluleModifiee();
}

void TFrameDocument::setDossierImages(const QString &dossier)
{
    m_lignes->dossierImages = dossier;
}

void TFrameDocument::setChoixImage(std::function<QString()> choix)
{
    m_lignes->choisitImage = std::move(choix);
}

void TFrameDocument::chargeOrthographe(const QString &dossierDonnees, const QStringList &dossiersDictionnaires)
{
    // A slot shared by both lambdas: the thread fills it and the finished handler reads it. The
    // outer pointer keeps the slot alive for as long as either still holds it.
    auto charge = std::make_shared<std::shared_ptr<Orthographe>>();
    const QStringList dossiers = dossiersDictionnaires.isEmpty() ? Orthographe::dossiersDictionnaires(dossierDonnees) : dossiersDictionnaires;
    // The dictionaries are loaded in a thread of their own, so the window stays responsive
    // meanwhile.
    QThread *fil = QThread::create([charge, dossiers, dossierDonnees] {
        *charge = std::make_shared<Orthographe>(dossiers, QDir(dossierDonnees).filePath(Orthographe::NomFichierPersonnel));
    });
    connect(fil, &QThread::finished, fil, &QObject::deleteLater);
    // With this frame as context, the handler runs in the frame's thread, where widgets may be
    // touched, and is dropped if the frame is destroyed first. By then the thread has finished
    // writing the slot.
    connect(fil, &QThread::finished, this, [this, charge] {
        if ((*charge)->disponible()) {
            m_delegue->setOrthographe(*charge);
            m_grille->viewport()->update();
        } else {
            // Static, so the notice appears once per run of the program, even with several frames
            // or repeated loads.
            static bool dit = false;
            if (!std::exchange(dit, true))
                emit information(QStringLiteral("Dictionnaire français introuvable : l'orthographe n'est pas vérifiée"), 1500);
        }
        // Emitted whether or not a dictionary was found, so a listener learns that loading is
        // over, not that checking works.
        emit orthographeChargee();
    });
    fil->start(QThread::LowPriority);
}

void TFrameDocument::setFichierTitres(const QString &chemin)
{
    m_fichierTitres = chemin;
    // From here on editionChangee and setRaisonSansEdition handle the button with the others. Its
    // present state and reason are set by hand below, because the list is only walked at the next
    // change.
    m_commandesEdition << m_btTitres;
    m_btTitres->setEnabled(m_doc.edition());
    raisonInactif::attache(m_btTitres, m_raisonSansEdition);
}

// Brings the selection button to life and, through m_selection, the catalogue entry of the context
// menu. The window must not be null, as its signals are connected here.
void TFrameDocument::setFenetreSelection(TFormSelection *fenetre)
{
    m_selection = fenetre;
    m_commandesEdition << m_btSelection;
    m_btSelection->setEnabled(m_doc.edition());
    raisonInactif::attache(m_btSelection, m_raisonSansEdition);
    // The table follows the row announced by the selection window, so the user sees where they are
    // in the document.
    connect(fenetre, &TFormSelection::ligneCouranteChangee, this, [this](int rang) {
        m_grille->setCurrentIndex(m_doc.GridDoc().index(rang, GrilleDocument::ColLibelle));
    });
    connect(fenetre, &TFormSelection::lignesInserees, this, &TFrameDocument::celluleModifiee);
}

void TFrameDocument::ouvreSelection(bool centre)
{
    if (!m_selection || !m_doc.edition())
        return;
    // Commits any open cell editor first, so the selection window works on a document that already
    // holds the typed text.
    termineSaisie();
    // Limits the table to one selected cell while ouvre runs; the extended mode is restored once
    // it returns.
    m_grille->setSelectionMode(QAbstractItemView::SingleSelection);
    m_selection->ouvre(rangCourant(), centre);
    m_grille->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grille->setFocus();
}

void TFrameDocument::refuse(const QString &avertissement, const QString &explication)
{
    Messagerie::courante().bip();
    // A warning takes precedence over an explanation, which is then not sent. With both empty, the
    // beep is the only sign of the refusal.
    if (!avertissement.isEmpty())
        Messagerie::courante().avertissement(avertissement);
    else if (!explication.isEmpty())
        emit explique(explication);
}

// Filters two objects: the viewport for its resizes, the table for its keys. Returning true keeps
// a key from the table's own handling, while the resize is only observed and continues to the
// view.
bool TFrameDocument::eventFilter(QObject *object, QEvent *event)
{
    if (object == m_grille->viewport() && event->type() == QEvent::Resize)
        ajusteLibelle();
    // Keys typed in a cell editor go to the editor, not to the table.
    if (object == m_grille && event->type() == QEvent::KeyPress && m_doc.edition()) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Insert) {
            nouvellesLignes();
            return true;
        }
        // The table's own row deletion goes through the confirmed command.
        if (k->key() == Qt::Key_Delete && (k->modifiers() & Qt::ControlModifier)) {
            supprimeLignes();
            return true;
        }
        // Copy and paste go through the memorised lines (and the system clipboard).
        if (!m_doc.GridDoc().situation() && (k->matches(QKeySequence::Copy) || k->matches(QKeySequence::Paste))) {
            // On a progress invoice this block is skipped and both shortcuts keep the table's own
            // behaviour, in line with the memorise and insert buttons being off there.
            if (k->matches(QKeySequence::Copy))
                m_lignes->memorise();
            else
                m_lignes->insereMemorisees();
            return true;
        }
    }
    return QWidget::eventFilter(object, event);
}
