#include "UFrameDocument.h"

#include "BarreRechercheLignes.h"
#include "ColonneCommandes.h"
#include "DelegatesGrille.h"
#include "catalogue/ui/UFormSelection.h"
#include "core/Formats.h"
#include "core/Montants.h"
#include "core/Messagerie.h"
#include "core/Reglages.h"
#include "core/ui/Icones.h"
#include "core/ui/RaisonInactif.h"
#include "editing/DocumentEdite.h"

#include <QDateEdit>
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
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const int HauteurPlie = 40;
const int HauteurDeplie = 185;
} // namespace

TFrameDocument::TFrameDocument(TDocumentEdite &document, Reglages &reglages, QWidget *parent)
    : QWidget(parent)
    , m_doc(document)
    , m_reglages(reglages)
{
    setObjectName(QStringLiteral("TheFrameDocument"));
    demandeValeur = [this](const QString &titre, const QString &unite, double initial) -> std::optional<double> {
        bool ok = false;
        const double v = QInputDialog::getDouble(this, titre, unite, initial, -1e12, 1e12, 2, &ok);
        return ok ? std::optional<double>(v) : std::nullopt;
    };

    auto *grilleEtCommandes = new QWidget(this);
    auto *h = new QHBoxLayout(grilleEtCommandes);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(creeColonneCommandes());
    auto *centre = new QVBoxLayout;
    m_grille = new QTableView(this);
    m_grille->setObjectName(QStringLiteral("GridDoc"));
    m_grille->setAccessibleName(QStringLiteral("Lignes du document"));
    m_grille->setModel(&m_doc.GridDoc());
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
    m_grille->installEventFilter(this);
    m_grille->viewport()->installEventFilter(this);
    // On a small screen the table gives up its height first, down to two lines: the totals
    // stay in view.
    m_grille->setMinimumHeight(66);
    centre->addWidget(m_grille, 1);
    m_barreRecherche = new BarreRechercheLignes(m_grille, this);
    centre->addWidget(m_barreRecherche);
    h->addLayout(centre, 1);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(6, 4, 6, 4);
    v->setSpacing(4);
    v->addWidget(creeEntete());
    v->addWidget(grilleEtCommandes, 1);
    v->addWidget(creePanneauBas());

    connect(m_grille, &QWidget::customContextMenuRequested, this, &TFrameDocument::menuStyles);
    connect(m_grille->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int largeur) {
        if (section != 0 || m_ajustement || m_doc.GridDoc().situation())
            return;
        // The user's width becomes the minimum; the column still fills what the table offers.
        m_reglages.LargeurLibelle = std::max(100, largeur);
        ajusteLibelle();
    });
    connect(m_grille->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        m_celluleChoisie = true;
        majBoutonsSelection();
    });
    connect(m_grille, &QAbstractItemView::clicked, this, [this] {
        m_barreRecherche->efface();
    });
    connect(&m_doc.GridDoc(), &GrilleDocument::saisieRefusee, this, &TFrameDocument::refuse);
    connect(&m_doc.GridDoc(), &QAbstractItemModel::dataChanged, this, [this] { emit celluleModifiee(); });
    connect(&m_doc.GridDoc(), &QAbstractItemModel::modelReset, this, &TFrameDocument::ajusteColonnes);
    connect(&m_doc, &TDocumentEdite::editionChangee, this, &TFrameDocument::editionChangee);
    connect(&m_doc, &TDocumentEdite::enteteModifie, this, &TFrameDocument::afficheEntete);

    ajusteColonnes();
    editionChangee(m_doc.edition());
}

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
    auto *catalogue = bouton(QStringLiteral("BtCatalogueTitres"), QStringLiteral("catalogue"),
                             QStringLiteral("Selection dans mon catalogue de titre"), this);
    raisonInactif::aVenir(catalogue); // the title catalogue
    h->addWidget(catalogue);
    m_numero = new QLineEdit(this);
    m_numero->setObjectName(QStringLiteral("edt_Numero"));
    m_numero->setMaximumWidth(140);
    champ(QStringLiteral("N° :"), m_numero);
    m_date = new QDateEdit(this);
    m_date->setObjectName(QStringLiteral("dtpDateDoc"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    champ(QStringLiteral("Du :"), m_date);
    for (QWidget *c : {static_cast<QWidget *>(m_titre), static_cast<QWidget *>(m_numero), static_cast<QWidget *>(m_date)})
        m_commandesEdition << c;
    connect(m_titre, &QLineEdit::textEdited, this, [this](const QString &t) { m_doc.titre = t; });
    connect(m_numero, &QLineEdit::textEdited, this, [this](const QString &t) { m_doc.numero = t; });
    connect(m_date, &QDateEdit::dateChanged, this, [this](const QDate &d) {
        if (d != m_doc.date.date())
            m_doc.date = QDateTime(d, QTime::currentTime());
    });
    return w;
}

QWidget *TFrameDocument::creeColonneCommandes()
{
    auto *w = new ColonneCommandes(this);
    w->setObjectName(QStringLiteral("PanelCommandes"));
    struct B { const char16_t *nom; const char16_t *icone; const char16_t *bulle; bool disponible; };
    const B boutons[] = {
        {u"BtNouvellesLignes", u"ajouter", u"Ajouter des Lignes vierges au document", true},
        {u"BtSupprimeLignes", u"supprimer", u"Supprimer des lignes du document", true},
        {u"BtMonte", u"monter", u"Monter la ligne courante", true},
        {u"BtDescend", u"descendre", u"Descendre la ligne courante", true},
        {u"BtSelection", u"catalogue", u"Selection de ligne (catalogue ou devis)", false},
        {u"BtPourcentage", u"calculatrice", u"Jouer un % en + ou -", true},
        {u"BtImage", u"insert-image", u"Insérer une image", false},
        {u"BtMemorise", u"edit-copy", u"Mémorise les lignes selectionnées", false},
        {u"BtInsereMemorise", u"edit-paste", u"Insere les lignes mémorisées", false},
        {u"BtTableur", u"tableur", u"Insere les lignes d'un tableur", false},
    };
    for (const B &b : boutons) {
        QToolButton *t = bouton(QString::fromUtf16(b.nom), QString::fromUtf16(b.icone), QString::fromUtf16(b.bulle), w);
        w->ajoute(t);
        // Commands whose windows come later stay off rather than pretend.
        if (b.disponible)
            m_commandesEdition << t;
        else
            raisonInactif::aVenir(t);
        if (t->objectName() == QStringLiteral("BtSupprimeLignes"))
            m_btSupprimer = t;
        if (t->objectName() == QStringLiteral("BtSelection"))
            m_btSelection = t;
    }
    QToolButton *aide = bouton(QStringLiteral("BtAide"), QStringLiteral("aide"), QStringLiteral("Aide"), w);
    aide->setToolTip(QStringLiteral("Aide\nAppel d'une aide contextuelle."));
    w->ajouteEnBas(aide);
    connect(aide, &QToolButton::clicked, this, [this] { emit aideDemandee(aide::Editeur); });
    connect(w->findChild<QToolButton *>(QStringLiteral("BtNouvellesLignes")), &QToolButton::clicked, this, &TFrameDocument::nouvellesLignes);
    connect(m_btSupprimer, &QToolButton::clicked, this, &TFrameDocument::supprimeLignes);
    connect(w->findChild<QToolButton *>(QStringLiteral("BtMonte")), &QToolButton::clicked, this, [this] { deplace(-1); });
    connect(w->findChild<QToolButton *>(QStringLiteral("BtDescend")), &QToolButton::clicked, this, [this] { deplace(1); });
    connect(w->findChild<QToolButton *>(QStringLiteral("BtPourcentage")), &QToolButton::clicked, this, &TFrameDocument::pourcentageLignes);
    connect(m_btSelection, &QToolButton::clicked, this, [this] { ouvreSelection(false); });
    return w;
}

QWidget *TFrameDocument::creePanneauBas()
{
    m_panneau = new QWidget(this);
    m_panneau->setObjectName(QStringLiteral("PanelBas"));
    auto *g = new QGridLayout(m_panneau);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(2);

    m_labelConditions = new QLabel(QStringLiteral("Conditions de ventes"), m_panneau);
    m_btConditions = new QPushButton(QStringLiteral("conditions >"), m_panneau);
    m_btConditions->setObjectName(QStringLiteral("BtConditions"));
    m_conditions = new QPlainTextEdit(m_panneau);
    m_conditions->setObjectName(QStringLiteral("memo_Message"));
    m_conditions->setAccessibleName(QStringLiteral("Conditions de ventes"));
    m_labelConditions->setBuddy(m_conditions);
    m_expander = new QToolButton(m_panneau);
    m_expander->setObjectName(QStringLiteral("BtExpanderBas"));
    m_expander->setAccessibleName(QStringLiteral("Déplier le panneau des conditions et des totaux"));
    m_expander->setText(QStringLiteral(">"));

    auto *gauche = new QVBoxLayout;
    auto *ligneTitre = new QHBoxLayout;
    ligneTitre->addWidget(m_expander);
    ligneTitre->addWidget(m_labelConditions);
    ligneTitre->addStretch();
    ligneTitre->addWidget(m_btConditions);
    gauche->addLayout(ligneTitre);
    gauche->addWidget(m_conditions, 1);
    g->addLayout(gauche, 0, 0);

    m_totaux = new QTableView(m_panneau);
    m_totaux->setObjectName(QStringLiteral("GridTotal"));
    m_totaux->setAccessibleName(QStringLiteral("Totaux du document"));
    m_totaux->setModel(&m_doc.GridTotal());
    m_totaux->horizontalHeader()->hide();
    m_totaux->verticalHeader()->hide();
    m_totaux->verticalHeader()->setDefaultSectionSize(22);
    const int montant = largeurMontant(m_totaux, 80);
    m_totaux->setColumnWidth(0, 120);
    m_totaux->setColumnWidth(1, 50);
    m_totaux->setColumnWidth(2, montant);
    m_totaux->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_totaux->setSelectionMode(QAbstractItemView::NoSelection);
    m_totaux->setFocusPolicy(Qt::NoFocus);
    m_totaux->setFixedWidth(120 + 50 + montant + 4);
    m_totaux->setFixedHeight(7 * 22 + 4);
    m_totaux->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_totaux->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // "%" beside VAT, deposit, retention and prorata; an amount button beside the last three.
    auto *boutons = new QGridLayout;
    boutons->setSpacing(0);
    boutons->setContentsMargins(0, 2, 0, 0);
    const QString monnaie = Formats::courant().monnaie();
    const QStringList noms{QString(), QStringLiteral("TVA"), QString(), QStringLiteral("Acomptes"), QStringLiteral("RetenueGarantie"), QStringLiteral("Prorata")};
    for (int ligne : {int(GrilleTotaux::TVA), int(GrilleTotaux::Acomptes), int(GrilleTotaux::Retenue), int(GrilleTotaux::Prorata)}) {
        auto *p = new QToolButton(m_panneau);
        p->setObjectName(QStringLiteral("BtTaux") + noms[ligne]);
        p->setText(QStringLiteral("%"));
        p->setAccessibleName(QStringLiteral("Taux : ") + m_doc.GridTotal().libelle(GrilleTotaux::Ligne(ligne)).remove(QLatin1Char(':')).trimmed());
        p->setFixedSize(26, 22);
        boutons->addWidget(p, ligne, 0);
        m_commandesEdition << p;
        connect(p, &QToolButton::clicked, this, [this, ligne] { tauxTotaux(ligne); });
        if (ligne == GrilleTotaux::TVA)
            continue;
        auto *m = new QToolButton(m_panneau);
        m->setObjectName(QStringLiteral("BtMontant") + noms[ligne]);
        m->setText(monnaie);
        m->setAccessibleName(QStringLiteral("Montant : ") + m_doc.GridTotal().libelle(GrilleTotaux::Ligne(ligne)).remove(QLatin1Char(':')).trimmed());
        m->setFixedSize(34, 22);
        boutons->addWidget(m, ligne, 1);
        m_commandesEdition << m;
        connect(m, &QToolButton::clicked, this, [this, ligne] { montantTotaux(ligne); });
    }
    for (int r = 0; r < GrilleTotaux::NbLignes; ++r)
        boutons->setRowMinimumHeight(r, 22);
    auto *ht = new QPushButton(QStringLiteral("HT"), m_panneau);
    ht->setObjectName(QStringLiteral("Bt_TtcToHt"));
    ht->setToolTip(QStringLiteral("Retrouver le HT à partir d'un TTC"));
    ht->setFixedWidth(60);
    boutons->addWidget(ht, GrilleTotaux::Reste, 0, 1, 2);
    m_commandesEdition << ht << m_btConditions << m_conditions;
    connect(ht, &QPushButton::clicked, this, &TFrameDocument::assistantHT);
    connect(m_btConditions, &QPushButton::clicked, this, &TFrameDocument::conditionsSuivantes);
    connect(m_conditions, &QPlainTextEdit::textChanged, this, [this] { m_doc.conditions = m_conditions->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")); });
    connect(m_expander, &QToolButton::clicked, this, [this] { setPanneauDeplie(!m_deplie); });

    m_detailsPanneau = new QWidget(m_panneau);
    auto *droite = new QHBoxLayout(m_detailsPanneau);
    droite->setContentsMargins(0, 0, 0, 0);
    droite->setSpacing(2);
    droite->addLayout(boutons);
    droite->addWidget(m_totaux);
    g->addWidget(m_detailsPanneau, 0, 1, Qt::AlignTop);
    g->setColumnStretch(0, 1);
    setPanneauDeplie(false);
    return m_panneau;
}

void TFrameDocument::setPanneauDeplie(bool deplie)
{
    m_deplie = deplie;
    m_panneau->setFixedHeight(deplie ? HauteurDeplie : HauteurPlie);
    m_expander->setText(deplie ? QStringLiteral("v") : QStringLiteral(">"));
    m_btConditions->setVisible(deplie);
    m_conditions->setVisible(deplie);
    m_detailsPanneau->setVisible(deplie);
}

void TFrameDocument::setStyles(const QStringList &codes)
{
    m_styles = codes;
}

void TFrameDocument::appliqueReglagesGrille()
{
    const auto couleur = [](int bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); };
    m_delegue->setBandes(couleur(m_reglages.Color1), couleur(m_reglages.Color2), m_reglages.GrilleInterligne);
    m_delegue->setSautsDeLigne(m_reglages.TypeSaisie);
    ajusteColonnes();
}

void TFrameDocument::ajusteColonnes()
{
    const bool si = m_doc.GridDoc().situation();
    const int largeurs[] = {0, 70, 45, largeurMontant(m_grille, 70), largeurMontant(m_grille, 80), 40, largeurMontant(m_grille, 80), 120, 40};
    for (int c = 1; c < GrilleDocument::NbColonnes; ++c) {
        m_grille->setColumnHidden(c, !si && c >= GrilleDocument::ColAvance);
        m_grille->setColumnWidth(c, largeurs[c]);
    }
    ajusteLibelle();
    m_type->setText(m_doc.edition() ? m_doc.nomType() : QString());
}

int TFrameDocument::largeurMontant(const QWidget *vue, int largeur)
{
    // The width given, unless the largest amount of the display pattern needs more in the
    // view's font: an amount is never cut.
    const int marges = 2 * (vue->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, vue) + 1) + 4;
    return std::max(largeur, vue->fontMetrics().horizontalAdvance(montants::texteMonnaie(999999999.99)) + marges);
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
    const int libelle = std::max(minimum, m_grille->viewport()->width() - autres);
    m_ajustement = true;
    m_grille->setColumnWidth(GrilleDocument::ColLibelle, libelle);
    m_ajustement = false;
    m_delegue->setLargeurLibelle(libelle);
}

void TFrameDocument::afficheEntete()
{
    m_type->setText(m_doc.edition() ? m_doc.nomType() : QString());
    m_type->setAccessibleName(m_type->text());
    m_titre->setText(m_doc.titre);
    m_numero->setText(m_doc.numero);
    m_date->setDate(m_doc.date.date());
    const QString texte = QString(m_doc.conditions).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (m_conditions->toPlainText() != texte) {
        const QSignalBlocker b(m_conditions);
        m_conditions->setPlainText(texte);
    }
}

void TFrameDocument::lisEntete()
{
    m_doc.titre = m_titre->text();
    m_doc.numero = m_numero->text();
}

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
    majBoutonsSelection();
}

void TFrameDocument::editionChangee(bool edition)
{
    for (QWidget *w : std::as_const(m_commandesEdition))
        w->setEnabled(edition);
    m_grille->setEditTriggers(edition ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                                      : QAbstractItemView::NoEditTriggers);
    m_celluleChoisie = false;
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

int TFrameDocument::rangCourant() const
{
    const QModelIndex i = m_grille->currentIndex();
    return i.isValid() ? i.row() : 0;
}

QList<int> TFrameDocument::rangsSelectionnes() const
{
    QList<int> rangs;
    for (const QModelIndex &i : m_grille->selectionModel()->selectedIndexes())
        if (!rangs.contains(i.row()))
            rangs << i.row();
    if (rangs.isEmpty() && m_grille->currentIndex().isValid())
        rangs << m_grille->currentIndex().row();
    std::sort(rangs.begin(), rangs.end());
    return rangs;
}

void TFrameDocument::nouvellesLignes()
{
    if (!m_doc.edition())
        return;
    m_grille->setFocus();
    const int rang = std::min(rangCourant() + 1, m_doc.GridDoc().rowCount());
    m_doc.GridDoc().insertRows(rang, 1);
    m_grille->setCurrentIndex(m_doc.GridDoc().index(rang, 0));
    emit celluleModifiee();
}

void TFrameDocument::supprimeLignes()
{
    if (!m_doc.edition())
        return;
    if (!Messagerie::courante().confirmationOuiNon(QStringLiteral("Confirmez la suppression de ligne(s)")))
        return;
    m_doc.supprimeLignes(rangsSelectionnes());
    m_grille->clearSelection();
    emit celluleModifiee();
}

void TFrameDocument::deplace(int sens)
{
    const int rang = rangCourant();
    if (!m_doc.deplaceLigne(rang, sens)) {
        Messagerie::courante().bip();
        return;
    }
    m_grille->setCurrentIndex(m_doc.GridDoc().index(rang + sens, m_grille->currentIndex().column()));
    emit celluleModifiee();
}

void TFrameDocument::pourcentageLignes()
{
    const QList<int> rangs = rangsSelectionnes();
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
    const QAction *choisi = menu.exec(m_grille->viewport()->mapToGlobal(pos));
    if (choisi == catalogue)
        ouvreSelection(true);
    if (!choisi || choisi == catalogue)
        return;
    const QString refus = m_doc.appliqueStyle(rangCourant(), choisi->data().toString());
    if (!refus.isEmpty())
        Messagerie::courante().information(refus);
    else
        emit celluleModifiee();
}

void TFrameDocument::setFenetreSelection(TFormSelection *fenetre)
{
    m_selection = fenetre;
    m_commandesEdition << m_btSelection;
    m_btSelection->setEnabled(m_doc.edition());
    raisonInactif::attache(m_btSelection, m_raisonSansEdition);
    connect(fenetre, &TFormSelection::ligneCouranteChangee, this, [this](int rang) {
        m_grille->setCurrentIndex(m_doc.GridDoc().index(rang, GrilleDocument::ColLibelle));
    });
    connect(fenetre, &TFormSelection::lignesInserees, this, &TFrameDocument::celluleModifiee);
}

void TFrameDocument::ouvreSelection(bool centre)
{
    if (!m_selection || !m_doc.edition())
        return;
    termineSaisie();
    m_grille->setSelectionMode(QAbstractItemView::SingleSelection);
    m_selection->ouvre(rangCourant(), centre);
    m_grille->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grille->setFocus();
}

QString TFrameDocument::premiereCondition(const QString &type)
{
    m_positionConditions = 0;
    m_conditionRetenue = texteConditionSuivant ? texteConditionSuivant(m_positionConditions, type) : QString();
    return m_conditionRetenue;
}

void TFrameDocument::conditionsSuivantes()
{
    if (!texteConditionSuivant)
        return;
    const QString texte = texteConditionSuivant(m_positionConditions, m_doc.typeDocument());
    if (!texte.isNull())
        m_conditionRetenue = texte;
    const QString affiche = m_conditions->toPlainText();
    if (QString(m_conditionRetenue).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) == affiche) {
        // After the last text of the type, start again from the first.
        m_positionConditions = 0;
        const QString premier = texteConditionSuivant(m_positionConditions, m_doc.typeDocument());
        if (!premier.isNull())
            m_conditionRetenue = premier;
    }
    m_doc.conditions = m_conditionRetenue;
    afficheEntete();
}

void TFrameDocument::tauxTotaux(int ligne)
{
    const auto l = GrilleTotaux::Ligne(ligne);
    if (const std::optional<double> v = demandeValeur(QStringLiteral("Pourcentage"), QStringLiteral("%"), m_doc.GridTotal().taux(l).value_or(0)))
        m_doc.CalculPourcentage(l, *v);
}

void TFrameDocument::montantTotaux(int ligne)
{
    const auto l = GrilleTotaux::Ligne(ligne);
    if (const std::optional<double> v = demandeValeur(QStringLiteral("Montant"), Formats::courant().monnaie(), m_doc.GridTotal().montant(l)))
        m_doc.CalculMontant(l, *v);
}

void TFrameDocument::assistantHT()
{
    if (!m_doc.edition())
        return;
    const QString refus = m_doc.debutAssistantHT();
    if (!refus.isEmpty()) {
        Messagerie::courante().information(refus);
        return;
    }
    if (const std::optional<double> v = demandeValeur(QStringLiteral("Entrez le TTC"), Formats::courant().monnaie(), 0)) {
        m_doc.assistantHT(*v, rangCourant());
        emit celluleModifiee();
    }
}

void TFrameDocument::refuse(const QString &avertissement, const QString &explication)
{
    Messagerie::courante().bip();
    if (!avertissement.isEmpty())
        Messagerie::courante().avertissement(avertissement);
    else if (!explication.isEmpty())
        emit explique(explication);
}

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
    }
    return QWidget::eventFilter(object, event);
}
