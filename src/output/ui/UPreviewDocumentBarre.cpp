// The preview window's controls: the tool bar above the page view.
#include "UPreviewDocument.h"
#include "VuePages.h"

#include "core/ui/Icones.h"
#include "core/ui/RaisonInactif.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The visible caption, the accessible name and the tooltip share one source: the name is the
// caption without its mnemonic sign, and the tooltip falls back to that name when no text is
// given. The button has a parent but no place in a layout; the caller adds it to one.
QToolButton *bouton(QWidget *parent, const QString &legende, const QString &nom, const QString &icone, const QString &bulle = {})
{
    auto *b = new QToolButton(parent);
    b->setObjectName(nom);
    b->setText(legende);
    // remove() edits the string in place, so the constant caption is copied first: "Fichier &PDF"
    // is announced as "Fichier PDF".
    b->setAccessibleName(QString(legende).remove(QLatin1Char('&')));
    // An empty icon name leaves a text-only button, as for the zoom buttons.
    if (!icone.isEmpty()) {
        b->setIcon(icones::icone(icone));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    b->setToolTip(bulle.isEmpty() ? b->accessibleName() : bulle);
    b->setAutoRaise(false);
    return b;
}

// A titled group of controls, as the tool bars of the window.
QGroupBox *groupe(const QString &titre, const QString &nom, QHBoxLayout *&ligne)
{
    // Gives back two things: the box as the result, and its row through the reference ligne, which
    // is overwritten. The box has no parent yet; it gets one when the caller adds it to a layout.
    auto *g = new QGroupBox(titre);
    g->setObjectName(nom);
    ligne = new QHBoxLayout(g);
    ligne->setContentsMargins(4, 2, 4, 4);
    ligne->setSpacing(4);
    return g;
}

} // namespace

// Builds both rows of the bar, then wires them. The page view m_vue must exist before the call,
// since it is the receiver of the zoom signals and the lambdas go through it. The bar is a child
// of the window, but placing it in the window's layout is left to the caller.
QWidget *TFormPreviewDossier::barreOutils()
{
    auto *barre = new QWidget(this);
    auto *haut = new QHBoxLayout;
    auto *bas = new QHBoxLayout;
    auto *v = new QVBoxLayout(barre);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    // Both rows join the bar's layout before they are filled, so that adding a group box also
    // makes it a child of the bar.
    v->addLayout(haut);
    v->addLayout(bas);
    // One pointer serves for all the groups: each call of groupe() points it at the new row, so a
    // group must be filled before the next one is made.
    QHBoxLayout *l = nullptr;

    QGroupBox *pages = groupe(QStringLiteral("Pages"), QStringLiteral("BarrePages"), l);
    m_prior = bouton(pages, QStringLiteral("Précédente"), QStringLiteral("GButPrior"), QStringLiteral("gauche"), QStringLiteral("Page précédente (Page préc.)"));
    m_numeroPage = new QLabel(pages);
    m_numeroPage->setObjectName(QStringLiteral("LabelPage"));
    // The reserved width and the centring keep the "next" button from shifting as the page text
    // changes length.
    m_numeroPage->setMinimumWidth(90);
    m_numeroPage->setAlignment(Qt::AlignCenter);
    m_next = bouton(pages, QStringLiteral("Suivante"), QStringLiteral("GButNext"), QStringLiteral("droite"), QStringLiteral("Page suivante (Page suiv.)"));
    // Right to left puts the icon after the caption, so the arrow stands on the side it points to.
    m_next->setLayoutDirection(Qt::RightToLeft);
    l->addWidget(m_prior);
    l->addWidget(m_numeroPage);
    l->addWidget(m_next);
    haut->addWidget(pages);

    QGroupBox *zoom = groupe(QStringLiteral("Zoom"), QStringLiteral("BarreZoom"), l);
    m_zoomMoins = bouton(zoom, QStringLiteral("Moins"), QStringLiteral("GButZoomMoins"), {}, QStringLiteral("Réduire (Ctrl + molette)"));
    m_zoom100 = bouton(zoom, QStringLiteral("100%"), QStringLiteral("GButZoom"), {}, QStringLiteral("Taille réelle"));
    m_zoomPlus = bouton(zoom, QStringLiteral("Plus"), QStringLiteral("GButZoomPlus"), {}, QStringLiteral("Agrandir (Ctrl + molette)"));
    l->addWidget(m_zoomMoins);
    l->addWidget(m_zoom100);
    l->addWidget(m_zoomPlus);
    haut->addWidget(zoom);

    QGroupBox *envoi = groupe(QStringLiteral("Envoyer vers"), QStringLiteral("BarreEnvoi"), l);
    m_imprimer = bouton(envoi, QStringLiteral("&Imprimante"), QStringLiteral("Bt_Imprimer"), QStringLiteral("imprimante"), QStringLiteral("Imprimer le document"));
    m_pdf = bouton(envoi, QStringLiteral("Fichier &PDF"), QStringLiteral("Bt_PDF"), QStringLiteral("pdf"), QStringLiteral("Enregistrer le document en PDF"));
    m_mail = bouton(envoi, QStringLiteral("&Mail"), QStringLiteral("btn_Mail"), QStringLiteral("mail"), QStringLiteral("Envoyer le document par mail"));
    l->addWidget(m_imprimer);
    l->addWidget(m_pdf);
    l->addWidget(m_mail);
    haut->addWidget(envoi);

    QGroupBox *prix = groupe(QStringLiteral("Prix du devis"), QStringLiteral("BarrePrixDevis"), l);
    m_barrePrix = prix;
    m_prixDevis = bouton(prix, QStringLiteral("Masquer"), QStringLiteral("Btn_PrixDevis"), {}, QStringLiteral("Masquer ou afficher les prix du devis"));
    // The pressed state is the option itself: checked means that the quotation's prices are
    // hidden.
    m_prixDevis->setCheckable(true);
    l->addWidget(m_prixDevis);
    haut->addWidget(prix);

    QGroupBox *options = groupe(QStringLiteral("Options"), QStringLiteral("BarreOptions"), l);
    m_paye = new QCheckBox(QStringLiteral("Tampon P&AYÉ"), options);
    m_paye->setObjectName(QStringLiteral("CbPaye"));
    m_prixNet = new QCheckBox(QStringLiteral("Prix &Net"), options);
    m_prixNet->setObjectName(QStringLiteral("CBPrixNet"));
    l->addWidget(m_paye);
    l->addWidget(m_prixNet);
    haut->addWidget(options);
    // The stretch takes the spare width, which pushes the close button to the right end of the
    // row.
    haut->addStretch();

    auto *fermer = new QPushButton(icones::icone(QStringLiteral("fermer")), QStringLiteral("&Fermer"), barre);
    fermer->setObjectName(QStringLiteral("BtFermer"));
    // A push button in a dialog is auto-default: without this, Enter pressed in the title field
    // could close the window.
    fermer->setAutoDefault(false);
    haut->addWidget(fermer, 0, Qt::AlignBottom);

    QGroupBox *titre = groupe(QStringLiteral("Titre"), QStringLiteral("BarreTitre"), l);
    m_renommer = new QComboBox(titre);
    m_renommer->setObjectName(QStringLiteral("CbRenommer"));
    // The entries below are only suggestions: any other title can be typed.
    m_renommer->setEditable(true);
    m_renommer->setAccessibleName(QStringLiteral("Titre à l'impression"));
    m_renommer->setMinimumWidth(190);
    // Filled before the signals are connected: the first entry becomes the current text here, and
    // that change must not count as a choice of the user.
    m_renommer->addItems({QStringLiteral("Fact. Pro Format"), QStringLiteral("Note d'honoraire"), QStringLiteral("Bon de commande"),
                          QStringLiteral("Avoir"), QStringLiteral("Acompte"), QStringLiteral("Facture récapitulative")});
    m_btRenommer = bouton(titre, QStringLiteral("Changer de &titre a l'impression"), QStringLiteral("Bt_Renommer"), {},
                          QStringLiteral("Imprimer le document sous le titre choisi"));
    m_btRenommer->setCheckable(true);
    auto *note = new QLabel(QStringLiteral("( sous votre responsabilité )"), titre);
    note->setObjectName(QStringLiteral("LabelResponsabilite"));
    l->addWidget(m_renommer);
    l->addWidget(m_btRenommer);
    l->addWidget(note);
    bas->addWidget(titre);

    QGroupBox *entete = groupe(QStringLiteral("Changer"), QStringLiteral("BarreEntete"), l);
    m_barreEntete = entete;
    m_changerEntete = bouton(entete, QStringLiteral("&Entete"), QStringLiteral("BT_ChangerEntete"), {}, QStringLiteral("Imprimer avec l'autre page d'entête (PageDeGarde2.xml)"));
    m_changerEntete->setCheckable(true);
    l->addWidget(m_changerEntete);
    bas->addWidget(entete);

    m_erreurEntete = new QLabel(barre);
    m_erreurEntete->setObjectName(QStringLiteral("LabelErreurEntete"));
    m_erreurEntete->setStyleSheet(QStringLiteral("color: #b00020;"));
    m_erreurEntete->setWordWrap(true);
    // The message gets the width left in the second row and wraps there.
    bas->addWidget(m_erreurEntete, 1);

    // The page is read from the view at the moment of the click. The bar keeps no page number of
    // its own, so it cannot disagree with turns made by the keyboard.
    connect(m_prior, &QToolButton::clicked, this, [this] { m_vue->setPage(m_vue->page() - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { m_vue->setPage(m_vue->page() + 1); });
    connect(m_zoomPlus, &QToolButton::clicked, m_vue, &VuePages::zoomPlus);
    connect(m_zoomMoins, &QToolButton::clicked, m_vue, &VuePages::zoomMoins);
    connect(m_zoom100, &QToolButton::clicked, this, [this] { m_vue->setZoom(100); });
    connect(m_imprimer, &QToolButton::clicked, this, &TFormPreviewDossier::Bt_ImprimerClick);
    connect(m_pdf, &QToolButton::clicked, this, &TFormPreviewDossier::Bt_PDFClick);
    connect(m_mail, &QToolButton::clicked, this, &TFormPreviewDossier::btn_MailClick);
    // reject() ends in done(), which this class overrides, so closing by this button follows the
    // same path as Escape.
    connect(fermer, &QPushButton::clicked, this, &QDialog::reject);
    // toggled() also fires when the state is set by code, unlike clicked(), so the caption stays
    // right when the options are reset. The caption names what the next click does: with the
    // prices hidden it reads "Afficher".
    connect(m_prixDevis, &QToolButton::toggled, this, [this](bool masques) {
        m_prixDevis->setText(masques ? QStringLiteral("Afficher") : QStringLiteral("Masquer"));
        // bouton() set the accessible name once from the first caption, so it has to be renewed
        // with the text.
        m_prixDevis->setAccessibleName(m_prixDevis->text());
        optionChangee();
    });
    connect(m_paye, &QCheckBox::toggled, this, &TFormPreviewDossier::optionChangee);
    connect(m_prixNet, &QCheckBox::toggled, this, &TFormPreviewDossier::optionChangee);
    connect(m_btRenommer, &QToolButton::toggled, this, &TFormPreviewDossier::optionChangee);
    // An editable list signals each letter typed. While the title button is not pressed the text
    // is not in use, so the change is let through without a reaction; pressing the button later
    // reports it through its own toggled().
    connect(m_renommer, &QComboBox::currentTextChanged, this, [this] {
        if (m_btRenommer->isChecked())
            optionChangee();
    });
    connect(m_changerEntete, &QToolButton::toggled, this, &TFormPreviewDossier::optionChangee);
    // The pages turn from anywhere in the window, as in any document viewer.
    const auto raccourci = [this](QKeySequence touches, auto action) {
        // A shortcut owned by the window works whichever of its controls has the focus. The action
        // is a template parameter because each lambda has its own type.
        auto *s = new QShortcut(touches, this);
        connect(s, &QShortcut::activated, this, action);
    };
    raccourci(QKeySequence(Qt::Key_PageUp), [this] { m_vue->setPage(m_vue->page() - 1); });
    raccourci(QKeySequence(Qt::Key_PageDown), [this] { m_vue->setPage(m_vue->page() + 1); });
    // The standard key becomes a single key sequence here, the platform's primary one for zooming.
    raccourci(QKeySequence::ZoomIn, [this] { m_vue->zoomPlus(); });
    raccourci(QKeySequence::ZoomOut, [this] { m_vue->zoomMoins(); });
    return barre;
}
