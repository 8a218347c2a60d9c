/*
 * Two dialogs for printing a grid: one shows the pages and prints them, the other edits the print
 * settings. The preview owns a single QPrinter; the preview widget, the printer set-up and the
 * print dialog all work on that object, so paper or margins changed in one are used by the others.
 * The settings dialog edits copies and saves no settings itself: its caller runs exec(), then
 * reads miseEnPage() and aEnregistrer() while the dialog still exists. Both constructors end by
 * filling std::function members with the real system dialogs, and these can be replaced before a
 * button is clicked.
 */
#include "UImpressionGrille.h"

#include "core/ui/Placement.h"
#include "core/ui/BoutonsOkAnnuler.h"
#include "core/ui/Icones.h"
#include "core/ui/Legendes.h"
#include "core/ui/Placement.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// An empty icone gives a button with text alone, as for the two page arrows.
QPushButton *boutonBarre(QWidget *parent, const QString &legende, const QString &nom, const QString &icone, const QString &nomAccessible)
{
    auto *b = new QPushButton(legende, parent);
    if (!icone.isEmpty())
        b->setIcon(icones::icone(icone));
    b->setObjectName(nom);
    b->setAccessibleName(nomAccessible);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // whichever one has the focus.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// ---------------------------------------------------------------------------- preview

TFormApercuGrille::TFormApercuGrille(const ImpressionTableau &impression, const MiseEnPageTableau &miseEnPage, QWidget *parent)
    : QDialog(parent)
    , m_impression(impression)
    , m_imprimante(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("FormApercuGrille"));
    setWindowTitle(QStringLiteral("Prévisualisation"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    // The settings are applied to the printer once, here. What the user changes later through
    // BtImprimanteClick stays on the printer and does not go back to the caller's
    // MiseEnPageTableau.
    ImpressionTableau::appliqueMiseEnPage(*m_imprimante, miseEnPage);

    // The widget borrows the printer; m_imprimante remains its owner.
    m_apercu = new QPrintPreviewWidget(m_imprimante.get(), this);
    m_apercu->setObjectName(QStringLiteral("Apercu"));
    m_apercu->setAccessibleName(QStringLiteral("Aperçu des pages"));
    m_apercu->setZoomMode(QPrintPreviewWidget::FitInView);
    // The widget asks for the pages each time it has to build them, long after the constructor has
    // returned. The lambda therefore draws from the member m_impression, a copy, and not from the
    // constructor's argument.
    connect(m_apercu, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter *p) { m_impression.imprime(*p); });
    // The widget also signals changes that did not come from the arrow buttons, so the page label
    // and the arrows stay in step with it.
    connect(m_apercu, &QPrintPreviewWidget::previewChanged, this, &TFormApercuGrille::majPage);

    m_precedente = boutonBarre(this, QStringLiteral("<"), QStringLiteral("BtPrecedent"), {}, QStringLiteral("Page précédente"));
    // A disabled button ignores its shortcut, so majPage() also switches the Page Up and Page Down
    // keys off at the first and last pages.
    m_precedente->setShortcut(QKeySequence(Qt::Key_PageUp));
    m_precedente->setToolTip(QStringLiteral("Page précédente (Page préc.)"));
    m_suivante = boutonBarre(this, QStringLiteral(">"), QStringLiteral("BtSuivant"), {}, QStringLiteral("Page suivante"));
    m_suivante->setShortcut(QKeySequence(Qt::Key_PageDown));
    m_suivante->setToolTip(QStringLiteral("Page suivante (Page suiv.)"));
    m_page = new QLabel(this);
    m_page->setObjectName(QStringLiteral("LbPage"));
    auto *imprimante = boutonBarre(this, QStringLiteral("I&mprimante..."), QStringLiteral("BtImprimante"), QStringLiteral("mise-en-page"),
                                   QStringLiteral("Imprimante"));
    imprimante->setToolTip(QStringLiteral("Papier, orientation et marges de l'imprimante"));
    auto *imprimer = boutonBarre(this, QStringLiteral("&Imprimer"), QStringLiteral("BtImprimer"), QStringLiteral("imprimante"),
                                 QStringLiteral("Imprimer"));
    auto *fermer = boutonBarre(this, QStringLiteral("&Fermer"), QStringLiteral("BtFermer"), QStringLiteral("fermer"), QStringLiteral("Fermer"));
    connect(m_precedente, &QPushButton::clicked, this, &TFormApercuGrille::pagePrecedente);
    connect(m_suivante, &QPushButton::clicked, this, &TFormApercuGrille::pageSuivante);
    connect(imprimante, &QPushButton::clicked, this, &TFormApercuGrille::BtImprimanteClick);
    connect(imprimer, &QPushButton::clicked, this, &TFormApercuGrille::BtImprimerClick);
    connect(fermer, &QPushButton::clicked, this, &QDialog::reject);

    auto *barre = new QHBoxLayout;
    barre->addWidget(m_precedente);
    barre->addWidget(m_page);
    barre->addWidget(m_suivante);
    barre->addSpacing(16);
    barre->addWidget(imprimante);
    barre->addStretch();
    barre->addWidget(imprimer);
    barre->addWidget(fermer);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    v->addLayout(barre);
    v->addWidget(m_apercu, 1);

    // QPrintDialog writes the user's choices into p, which is m_imprimante when called from
    // BtImprimerClick, so the print that follows uses them.
    choisitImprimante = [this](QPrinter &p) {
        QPrintDialog dialogue(&p, this);
        dialogue.setWindowTitle(QStringLiteral("Imprimer"));
        return dialogue.exec() == QDialog::Accepted;
    };
    configureImprimante = [this](QPrinter &p) { return QPageSetupDialog(&p, this).exec() == QDialog::Accepted; };
}

// Defined here because the header only forward-declares QPrinter, and unique_ptr needs the
// complete type to delete it.
TFormApercuGrille::~TFormApercuGrille() = default;

// Pages are counted from 1, as QPrintPreviewWidget does.
int TFormApercuGrille::pageCourante() const
{
    return m_apercu->currentPage();
}

int TFormApercuGrille::nombrePages() const
{
    return m_apercu->pageCount();
}

// Brings the label and the arrows in line with the widget. On page 1 of 3 the label reads "Page 1
// / 3", "<" is off and ">" is on; with a single page both are off.
void TFormApercuGrille::majPage()
{
    const int page = m_apercu->currentPage();
    const int pages = m_apercu->pageCount();
    m_page->setText(QStringLiteral("Page %1 / %2").arg(page).arg(pages));
    m_page->setAccessibleName(m_page->text());
    m_precedente->setEnabled(page > 1);
    m_suivante->setEnabled(page < pages);
}

// The target page is not checked here: on page 1 the button is disabled, and the widget ignores a
// page number outside its range. majPage() is called directly so that the label does not depend on
// the widget's signal.
void TFormApercuGrille::pagePrecedente()
{
    m_apercu->setCurrentPage(m_apercu->currentPage() - 1);
    majPage();
}

void TFormApercuGrille::pageSuivante()
{
    m_apercu->setCurrentPage(m_apercu->currentPage() + 1);
    majPage();
}

// print() makes the widget emit paintRequested again with the same printer, so the paper copy goes
// through the same m_impression.imprime() call as the preview. Cancelling prints nothing and
// leaves the preview open. An empty choisitImprimante also does nothing, where calling it would
// throw.
void TFormApercuGrille::BtImprimerClick()
{
    if (choisitImprimante && choisitImprimante(*m_imprimante))
        m_apercu->print();
}

// The pages on screen were laid out for the former paper and margins; updatePreview() has them
// drawn again. When the set-up is cancelled they are left as they are.
void TFormApercuGrille::BtImprimanteClick()
{
    if (configureImprimante && configureImprimante(*m_imprimante))
        m_apercu->updatePreview();
}

void TFormApercuGrille::showEvent(QShowEvent *event)
{
    restaurePlacementInitial(this, QSize(900, 640));
    // Set after the placement is restored, so the window opens maximized whatever that call did.
    // The flag is added to the current state to keep its other flags.
    setWindowState(windowState() | Qt::WindowMaximized);
    QDialog::showEvent(event);
}

// OK, Cancel, Escape and the close box of a QDialog all end in done(), so this one override covers
// every way out. The placement is taken before QDialog::done() hides the window.
void TFormApercuGrille::done(int resultat)
{
    sauvePlacement(this, true);
    QDialog::done(resultat);
}

// ---------------------------------------------------------------------------- page set-up

TFormMiseEnPageGrille::TFormMiseEnPageGrille(const MiseEnPageTableau &m, QWidget *parent)
    : QDialog(parent)
    , m_policeTitre(m.policeTitre)
    , m_policeTableau(m.policeTableau)
{
    // The two fonts are kept as members because their labels show just a description, from which a
    // QFont could not be rebuilt.
    setObjectName(QStringLiteral("FormMiseEnPageGrille"));
    setWindowTitle(QStringLiteral("Mise en page de l'impression"));

    m_titre = new QLineEdit(m.titre, this);
    m_titre->setObjectName(QStringLiteral("EdTitre"));
    m_titre->setAccessibleName(QStringLiteral("Titre"));
    m_bordures = new QCheckBox(QStringLiteral("&Bordures des cellules"), this);
    m_bordures->setObjectName(QStringLiteral("CbBordures"));
    m_bordures->setChecked(m.bordures);
    m_dateHeure = new QCheckBox(QStringLiteral("&Date et heure en bas de page"), this);
    m_dateHeure->setObjectName(QStringLiteral("CbDateHeure"));
    m_dateHeure->setChecked(m.dateHeure);
    m_pages = new QCheckBox(QStringLiteral("&Numéros des pages"), this);
    m_pages->setObjectName(QStringLiteral("CbPages"));
    m_pages->setChecked(m.numerosPages);
    // The accessible names are derived from the captions, so a reworded caption needs no second
    // change.
    for (QCheckBox *c : {m_bordures, m_dateHeure, m_pages})
        c->setAccessibleName(sansMnemonique(c->text()));

    auto *general = new QGroupBox(QStringLiteral("Présentation"), this);
    auto *fg = new QFormLayout(general);
    auto *etiquetteTitre = new QLabel(QStringLiteral("&Titre"), general);
    etiquetteTitre->setBuddy(m_titre);
    fg->addRow(etiquetteTitre, m_titre);
    // boutonPolice() also creates the preview label and stores it in its last argument. Both calls
    // must come before the addRow() lines below, since m_apercuTitre and m_apercuTableau are null
    // until then.
    QPushButton *bTitre = boutonPolice(QStringLiteral("Police du t&itre..."), QStringLiteral("BtPoliceTitre"), m_policeTitre, m_apercuTitre);
    QPushButton *bTableau = boutonPolice(QStringLiteral("Police du t&ableau..."), QStringLiteral("BtPoliceTableau"), m_policeTableau, m_apercuTableau);
    fg->addRow(bTitre, m_apercuTitre);
    fg->addRow(bTableau, m_apercuTableau);
    fg->addRow(m_bordures);
    fg->addRow(m_dateHeure);
    fg->addRow(m_pages);

    auto *marges = new QGroupBox(QStringLiteral("Marges et espacement (mm)"), this);
    auto *gm = new QGridLayout(marges);
    m_gauche = millimetres(QStringLiteral("EdMargeGauche"), m.margeGauche, QStringLiteral("Marge gauche"));
    m_haut = millimetres(QStringLiteral("EdMargeHaut"), m.margeHaut, QStringLiteral("Marge haute"));
    m_droite = millimetres(QStringLiteral("EdMargeDroite"), m.margeDroite, QStringLiteral("Marge droite"));
    m_bas = millimetres(QStringLiteral("EdMargeBas"), m.margeBas, QStringLiteral("Marge basse"));
    m_espacement = millimetres(QStringLiteral("EdEspacement"), m.espacement, QStringLiteral("Espacement des lignes"));
    const QList<std::pair<QString, QDoubleSpinBox *>> champs = {
        {QStringLiteral("&Gauche"), m_gauche}, {QStringLiteral("&Haut"), m_haut}, {QStringLiteral("Dr&oite"), m_droite},
        {QStringLiteral("Ba&s"), m_bas}, {QStringLiteral("&Espacement des lignes"), m_espacement}};
    // Two fields a row, each taking a label column and a value column. Field 3 (bottom) goes to
    // row 3 / 2 = 1, columns 2 and 3; field 4 (spacing) starts row 2 at column 0.
    for (int i = 0; i < champs.size(); ++i) {
        auto *e = new QLabel(champs[i].first, marges);
        e->setBuddy(champs[i].second);
        gm->addWidget(e, i / 2, (i % 2) * 2);
        gm->addWidget(champs[i].second, i / 2, (i % 2) * 2 + 1);
    }

    auto *orientation = new QGroupBox(QStringLiteral("Orientation"), this);
    orientation->setObjectName(QStringLiteral("RgOrientation"));
    orientation->setAccessibleName(orientation->title());
    // Radio buttons with the same parent exclude each other, so checking one clears the other and
    // miseEnPage() needs to read just m_paysage.
    m_portrait = new QRadioButton(QStringLiteral("&Portrait"), orientation);
    m_portrait->setObjectName(QStringLiteral("RbPortrait"));
    m_paysage = new QRadioButton(QStringLiteral("Pa&ysage"), orientation);
    m_paysage->setObjectName(QStringLiteral("RbPaysage"));
    for (QRadioButton *r : {m_portrait, m_paysage})
        r->setAccessibleName(sansMnemonique(r->text()));
    (m.paysage ? m_paysage : m_portrait)->setChecked(true);
    auto *ho = new QHBoxLayout(orientation);
    ho->addWidget(m_portrait);
    ho->addWidget(m_paysage);
    ho->addStretch();

    // Left unchecked at each opening, so keeping the settings for later prints takes a deliberate
    // tick.
    m_enregistrer = new QCheckBox(QStringLiteral("En&registrer ces réglages pour les prochaines impressions"), this);
    m_enregistrer->setObjectName(QStringLiteral("CbEnregistrer"));
    m_enregistrer->setAccessibleName(sansMnemonique(m_enregistrer->text()));

    QDialogButtonBox *boutons = boutonsOkAnnuler(this);

    auto *v = new QVBoxLayout(this);
    v->addWidget(general);
    v->addWidget(marges);
    v->addWidget(orientation);
    v->addWidget(m_enregistrer);
    v->addWidget(boutons);

    choisitPolice = [this](const QFont &actuelle, const QString &titre) -> std::optional<QFont> {
        // getFont() returns a font even when the user cancels; ok alone tells the two cases apart,
        // hence the optional.
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, actuelle, this, titre);
        return ok ? std::optional<QFont>(f) : std::nullopt;
    };
}

// A bold 10.5 point font of family Sans gives "Sans, 10.5 pt, gras". A font sized in pixels has no
// point size, and Qt reports -1 for it.
QString TFormMiseEnPageGrille::textePolice(const QFont &police)
{
    return QStringLiteral("%1, %2 pt%3").arg(police.family()).arg(police.pointSizeF()).arg(police.bold() ? QStringLiteral(", gras") : QString());
}

// Makes a font button and its description label together. police is captured by reference and
// changed by later clicks, so it must live as long as the dialog: the callers pass the members
// m_policeTitre and m_policeTableau.
QPushButton *TFormMiseEnPageGrille::boutonPolice(const QString &legende, const QString &nom, QFont &police, QLabel *&apercu)
{
    auto *b = new QPushButton(legende, this);
    b->setObjectName(nom);
    b->setAccessibleName(sansMnemonique(legende));
    b->setAutoDefault(false);
    apercu = new QLabel(textePolice(police), this);
    apercu->setAccessibleName(apercu->text());
    // apercu is a reference to the caller's pointer; the lambda takes this plain copy of the
    // pointer so that it does not hold a reference to it.
    QLabel *etiquette = apercu;
    connect(b, &QPushButton::clicked, this, [this, &police, etiquette, legende] {
        // The caption without its dots serves as the font dialog's title. An empty optional,
        // meaning cancelled, leaves both the font and its label untouched. choisitPolice must hold
        // a function when the button is clicked.
        if (const std::optional<QFont> f = choisitPolice(police, sansMnemonique(legende).remove(QStringLiteral("...")))) {
            police = *f;
            etiquette->setText(textePolice(police));
            etiquette->setAccessibleName(etiquette->text());
        }
    });
    return b;
}

QDoubleSpinBox *TFormMiseEnPageGrille::millimetres(const QString &nom, double valeur, const QString &nomAccessible)
{
    auto *s = new QDoubleSpinBox(this);
    s->setObjectName(nom);
    s->setAccessibleName(nomAccessible);
    // The range and decimals must be set before the value, because setValue() rounds and clamps to
    // them. A setting of 12.34 is shown as 12.3 and one of 95 as 80, and miseEnPage() then returns
    // these adjusted numbers.
    s->setRange(0, 80);
    s->setDecimals(1);
    s->setSingleStep(1);
    s->setSuffix(QStringLiteral(" mm"));
    s->setValue(valeur);
    return s;
}

// Builds a new value from the widgets and the two font members; a field not assigned here would
// keep its default. It can be called after exec(), since closing the dialog hides the widgets
// without destroying them.
MiseEnPageTableau TFormMiseEnPageGrille::miseEnPage() const
{
    MiseEnPageTableau m;
    m.titre = m_titre->text();
    m.bordures = m_bordures->isChecked();
    m.policeTitre = m_policeTitre;
    m.policeTableau = m_policeTableau;
    m.dateHeure = m_dateHeure->isChecked();
    m.numerosPages = m_pages->isChecked();
    m.margeGauche = m_gauche->value();
    m.margeHaut = m_haut->value();
    m.margeDroite = m_droite->value();
    m.margeBas = m_bas->value();
    m.espacement = m_espacement->value();
    m.paysage = m_paysage->isChecked();
    return m;
}

bool TFormMiseEnPageGrille::aEnregistrer() const
{
    return m_enregistrer->isChecked();
}

void TFormMiseEnPageGrille::showEvent(QShowEvent *event)
{
    restaurePlacement(this, false);
    QDialog::showEvent(event);
}

// The placement is saved on Cancel as well as on OK, since it does not depend on resultat.
void TFormMiseEnPageGrille::done(int resultat)
{
    sauvePlacement(this, false);
    QDialog::done(resultat);
}
