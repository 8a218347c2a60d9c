/*
 * Assembles the main window and keeps its controls in line with the dossier session. The
 * constructor builds the data objects first, then the ribbon, the work area and the secondary
 * windows, and links them with signals and callbacks. Ribbon buttons are found again by object
 * name, which is how etatDossier and fermerSansEnregistrerRemis enable them and explain why they
 * are greyed. An event filter on the whole application notices typing, tames the wheel and catches
 * the maintenance shortcut. Closing the window goes through the session first, and a refused close
 * keeps the program running.
 */
#include "UMain.h"

#include "core/ui/Icones.h"
#include "core/ui/Placement.h"
#include "core/ui/RaisonInactif.h"
#include "core/ui/Ruban.h"
#include "core/ui/Themes.h"
#include "catalogue/TitresDocuments.h"
#include "core/ui/UAfficherInfo.h"
#include "USplash.h"
#include "browse/IndexDossiers.h"
#include "catalogue/TextesConditions.h"
#include "catalogue/ui/UFormSelection.h"
#include "catalogue/ui/USaisieValeur.h"
#include "core/Messagerie.h"
#include "core/SiteWeb.h"
#include "core/UDmFonction.h"
#include "core/Utilitaires.h"
#include "session/SessionDossier.h"
#include "dossier/UDmGestion.h"
#include "editing/DocumentEdite.h"
#include "editing/ui/UFrameClient.h"
#include "editing/ui/UFrameDocument.h"
#include "editing/ui/UFrameListeDocument.h"
#include "maintenance/ui/UBackup.h"
#include "maintenance/ui/UInfosSysteme.h"
#include "maintenance/ui/UMaintenance.h"
#include "output/UnitStyle.h"
#include "output/ui/UConfigInit.h"
#include "output/ui/UPreviewDocument.h"
#include "reminders/ClassAlerte.h"
#include "reminders/ClassCourrier.h"
#include "reminders/VerificationAlertes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QComboBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// The window draws its paths and settings from this shared instance, both while it is built and
// later in its commands.
TDMFonction &fonction()
{
    return TDMFonction::instance();
}

// Date and time fields count as spin boxes in Qt, so they are covered. Scroll bars are sliders too
// and are left out on purpose: eventFilter forwards the wheel to one.
bool changeValeurParMolette(const QWidget *w)
{
    return qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
        || (qobject_cast<const QAbstractSlider *>(w) && !qobject_cast<const QScrollBar *>(w));
}
} // namespace

// The order matters: the session takes references to the index and the document, and the frames
// take the document and the settings, so each is made before those that use it.
TFormMainORV::TFormMainORV(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FormMainORV"));
    setWindowTitle(QStringLiteral("Ordival"));
    // Never saved, the placement restores at 140 x 140: the minimum keeps the window usable.
    setMinimumSize(900, 560);

    TDMFonction &f = fonction();
    // Creates the gestion only when none exists yet, and then owns it. Otherwise m_gestion stays
    // null and the existing one is used through instance().
    m_gestion = TDMGestion::existe() ? nullptr : std::make_unique<TDMGestion>(f);
    TDMGestion &gestion = TDMGestion::instance();
    m_index = std::make_unique<IndexDossiers>(f.CheminDossiers, f.IdentifiantPoste);
    m_document = std::make_unique<TDocumentEdite>(f.reglages);
    m_session = std::make_unique<TSessionDossier>(gestion, *m_index, *m_document, f.reglages);
    m_textes = std::make_unique<TextesConditions>();
    m_textes->charge(TextesConditions::cheminParDefaut());

    // The themes and the ribbon first: every control then takes the theme's palette.
    appliqueTheme(f.reglages.NumTheme);
    auto *centre = new QWidget(this);
    auto *v = new QVBoxLayout(centre);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    m_ruban = new Ruban(centre);
    m_ruban->setObjectName(QStringLiteral("Ruban"));
    // Fills the ribbon before etatDossier runs at the end, since that looks up its buttons and
    // pages.
    creeRuban();
    v->addWidget(m_ruban);

    // The work area scrolls rather than squeezes its bands on a small screen.
    m_zoneTravail = new QScrollArea(centre);
    m_zoneTravail->setObjectName(QStringLiteral("ZoneTravail"));
    // The inner widget follows the size of the area, and scroll bars appear only when its minimum
    // size no longer fits.
    m_zoneTravail->setWidgetResizable(true);
    m_zoneTravail->setFrameShape(QFrame::NoFrame);
    auto *travail = new QWidget(m_zoneTravail);
    auto *vt = new QVBoxLayout(travail);
    vt->setContentsMargins(0, 0, 0, 0);
    vt->setSpacing(0);
    m_frameListe = new TFrameListeDocument(travail);
    m_frameClient = new TFrameclient(f.reglages, travail);
    m_frameDocument = new TFrameDocument(*m_document, f.reglages, travail);
    vt->addWidget(m_frameListe);
    vt->addWidget(m_frameClient);
    // The stretch factor gives spare height to the document, while the two bands above keep
    // theirs.
    vt->addWidget(m_frameDocument, 1);
    m_zoneTravail->setWidget(travail);
    v->addWidget(m_zoneTravail, 1);
    setCentralWidget(centre);

    creeRepertoireClients();
    m_info = new TFormAfficherInfo(this);
    m_apercu = new TFormPreviewDossier(f.CheminImages, this);
    // The preview calls back here for mail, so it needs no knowledge of this window.
    m_apercu->ouvreMail = [this](TFormPreviewDossier &apercu) { ouvreMail(apercu); };
    m_saisieValeur = new TFormSaisieValeur(this);
    m_winSelection = new TFormSelection(*m_document, f.CheminCatalogue, this);
    // The frame is given the selection window only now because that window is created after it.
    m_frameDocument->setFenetreSelection(m_winSelection);
    m_frameDocument->setDossierImages(f.CheminImages);
    m_frameDocument->chargeOrthographe(f.CheminDatas);
    m_frameDocument->setFichierTitres(f.CheminDatas + titresDocuments::NomFichier);
    // The frame asks for a value through this callback, and the single input window made above
    // serves each request.
    m_frameDocument->demandeValeur = [this](const QString &legende, const QString &unite, double valeur) {
        return m_saisieValeur->demande(legende, unite, valeur);
    };
    m_frameDocument->texteConditionSuivant = [this](int &position, const QString &type) -> QString {
        // When there is no further text for the type, the frame receives an empty string.
        return m_textes->texteSuivant(position, type).value_or(QString());
    };
    m_styles = std::make_unique<TStyle>(f.CheminDatas + TStyle::nomFichier());
    rechargeStyles();
    m_frameDocument->appliqueReglagesGrille();

    connect(m_frameListe, &TFrameListeDocument::documentChoisi, this, &TFormMainORV::ouvreDocumentListe);
    // An edited cell counts as a change even when no key was typed, which the event filter would
    // not see.
    connect(m_frameDocument, &TFrameDocument::celluleModifiee, this, &TFormMainORV::majFermerSansEnregistrer);
    connect(m_frameDocument, &TFrameDocument::aideDemandee, this, &TFormMainORV::aide);
    // Made now, so that the work area does not shrink when the first message comes.
    statusBar()->setObjectName(QStringLiteral("BarreEtat"));
    // The explanation leaves the status bar after 8 seconds.
    connect(m_frameDocument, &TFrameDocument::explique, this, [this](const QString &texte) { statusBar()->showMessage(texte, 8000); });
    connect(m_frameDocument, &TFrameDocument::information, m_info, &TFormAfficherInfo::affiche);

    // These two dialogs are held as callables, so they can be replaced without touching the code
    // that calls them.
    choisitTypeDocument = [this] { return dialogueTypeDocument(); };
    configureEntreprise = [this] { TFormConfigInit::execute(this); };

    creeRappels();
    auto *minuterie = new QTimer(this);
    minuterie->setObjectName(QStringLiteral("TimerPostIt"));
    // The callback is tested at each tick because it may be empty. The timer ticks every 30
    // seconds, and the first check comes 30 seconds after the start.
    connect(minuterie, &QTimer::timeout, this, [this] {
        if (verifiePostIt)
            verifiePostIt();
    });
    minuterie->start(30000);

    // Keys typed anywhere follow the close-without-saving switch; the wheel never changes values.
    qApp->installEventFilter(this);
    // The window starts with no dossier. The second call is needed because etatDossier does not
    // touch the close-without-saving button.
    etatDossier(false);
    fermerSansEnregistrerRemis(false);
}

TFormMainORV::~TFormMainORV()
{
    // Removed first, so that no event can enter the filter while the members are being destroyed.
    qApp->removeEventFilter(this);
    sauvePlacement(this, true);
}

// Builds the pages in a fixed order: etatDossier takes page 0 as Gestion and page 1 as Document,
// so a page inserted before them would shift both. Button names must be unique, since buttons are
// looked up by name.
void TFormMainORV::creeRuban()
{
    const auto cmd = [this](GroupeRuban *g, const QString &legende, const QString &icone, const QString &nom, const QString &bulle,
                            auto action) {
        BoutonRuban *b = g->ajouteBouton(legende, icones::icone(icone), nom, bulle);
        b->setToolTipDuration(4000);
        // The choice is made at compile time, because connect would not compile with a nullptr
        // action. A button given nullptr is not connected and is marked as still to come.
        if constexpr (!std::is_same_v<decltype(action), std::nullptr_t>)
            connect(b, &QToolButton::clicked, this, action);
        else
            raisonInactif::aVenir(b);
        return b;
    };
    // The same group appears on two pages. The suffix keeps the names apart, for instance
    // BtPricora1 and BtPricora2, and the group is returned so that the caller can hide it.
    const auto bordereaux = [&](PageRuban *page, const QString &titre, const QString &suffixe) {
        GroupeRuban *g = page->ajouteGroupe(titre, QStringLiteral("GroupeBordereaux") + suffixe);
        cmd(g, QStringLiteral("Pricora"), QStringLiteral("bordereau"), QStringLiteral("BtPricora") + suffixe, QStringLiteral("Bordereaux de prix"), nullptr);
        cmd(g, QStringLiteral("Tarifex"), QStringLiteral("bibliotheque"), QStringLiteral("BtTarifex") + suffixe, QStringLiteral("Bibliothèque de prix"), nullptr);
        cmd(g, QStringLiteral("Aide"), QStringLiteral("aide"), QStringLiteral("BtAideBordereaux") + suffixe, QStringLiteral("Aide"), [this] { aide(aide::Bordereaux); });
        return g;
    };

    PageRuban *gestion = m_ruban->ajoutePage(QStringLiteral("Gestion"), QStringLiteral("PageGestion"));
    GroupeRuban *dossiers = gestion->ajouteGroupe(QStringLiteral("Dossiers"));
    cmd(dossiers, QStringLiteral("Nouveau"), QStringLiteral("dossier-nouveau"), QStringLiteral("BT_Dossier_Nouveau"), QStringLiteral("Nouveau dossier"), [this] { BT_Dossier_NouveauClick(); });
    cmd(dossiers, QStringLiteral("Selection"), QStringLiteral("dossier-ouvrir"), QStringLiteral("BT_Dossier_Ouvrir"), QStringLiteral("Ouvrir un dossier"), [this] { BT_Dossier_OuvrirClick(); });
    cmd(dossiers, QStringLiteral("Fermer"), QStringLiteral("dossier-fermer"), QStringLiteral("BT_Dossier_Fermer"), QStringLiteral("Enregistrer et fermer le dossier"), [this] { BT_Dossier_FermerClick(); });
    cmd(dossiers, QStringLiteral("Bilan du dossier"), QStringLiteral("bilan"), QStringLiteral("BT_Balance"), QStringLiteral("Bilan du dossier"), [this] { BT_BalanceClick(); });
    cmd(dossiers, QStringLiteral("Enregistrer"), QStringLiteral("enregistrer"), QStringLiteral("Bt_Sauver"), QStringLiteral("Enregistrer le dossier"), [this] { Bt_SauverClick(); });
    cmd(dossiers, QStringLiteral(" Fermer SANS enregistrer"), QStringLiteral("fermer-sans-enregistrer"), QStringLiteral("BT_Fermer_Sans_Enreg"), QStringLiteral("Fermer le dossier sans enregistrer les dernières modifications"), [this] { BT_Fermer_Sans_EnregClick(); });
    bordereaux(gestion, QStringLiteral("Bordereaux et bases de prix"), QStringLiteral("1"));
    // These are the buttons etatDossier enables with an open dossier, and the next list holds ones
    // it disables. The reasons given here must follow the same split.
    for (const char *nom : {"BT_Dossier_Fermer", "BT_Balance", "Bt_Sauver"})
        raisonInactif::attache(m_ruban->bouton(QLatin1String(nom)), raisonInactif::OuvrezDossier);
    for (const char *nom : {"BT_Dossier_Nouveau", "BT_Dossier_Ouvrir"})
        raisonInactif::attache(m_ruban->bouton(QLatin1String(nom)), raisonInactif::FermezDossier);

    PageRuban *document = m_ruban->ajoutePage(QStringLiteral("Document"), QStringLiteral("PageDocument"));
    GroupeRuban *docs = document->ajouteGroupe(QStringLiteral("Documents"));
    cmd(docs, QStringLiteral("Nouveau"), QStringLiteral("document-nouveau"), QStringLiteral("BT_AjouterDocument"), QStringLiteral("Ajouter un document au dossier"), [this] { BT_AjouterDocumentClick(); });
    cmd(docs, QStringLiteral("Supprimer"), QStringLiteral("document-supprimer"), QStringLiteral("BT_SupprimerDocument"), QStringLiteral("Supprimer le document affiché"), [this] { BT_SupprimerDocumentClick(); });
    GroupeRuban *envoi = document->ajouteGroupe(QStringLiteral("Envoyer vers"));
    // The three sending buttons share one handler, and the number tells it the destination: 1 for
    // the printer, 2 for PDF, 3 for mail.
    cmd(envoi, QStringLiteral("Imprimante "), QStringLiteral("imprimante"), QStringLiteral("BT_envoyer1"), QStringLiteral("Imprimer le document"),
        [this] { BT_envoyerClick(1); });
    cmd(envoi, QStringLiteral("PDF"), QStringLiteral("pdf"), QStringLiteral("BT_envoyer2"), QStringLiteral("Enregistrer le document en PDF"), [this] { BT_envoyerClick(2); });
    cmd(envoi, QStringLiteral("Mail"), QStringLiteral("mail"), QStringLiteral("BT_envoyer3"), QStringLiteral("Envoyer le document par mail"), [this] { BT_envoyerClick(3); });
    cmd(envoi, QStringLiteral("XLS"), QStringLiteral("tableur"), QStringLiteral("BT_Exp_excel"), QStringLiteral("Exporter le document vers un tableur"), nullptr);
    GroupeRuban *bordDoc = bordereaux(document, QStringLiteral("Bordereaux et bases  de prix"), QStringLiteral("2"));
    // Read once, while the ribbon is built; the matching group on the Gestion page is not
    // affected.
    bordDoc->setVisible(!fonction().reglages.ForceSuisse);
    GroupeRuban *corrections = document->ajouteGroupe(QStringLiteral("Corrections"));
    cmd(corrections, QStringLiteral("Dictionnaire Orthographique"), QStringLiteral("dictionnaire"), QStringLiteral("Btn_Dico"), QStringLiteral("Dictionnaire orthographique"), nullptr);

    PageRuban *outils = m_ruban->ajoutePage(QStringLiteral("Outils"), QStringLiteral("PageOutils"));
    GroupeRuban *o = outils->ajouteGroupe(QStringLiteral("Outils"));
    cmd(o, QStringLiteral("Répertoire clients"), QStringLiteral("clients"), QStringLiteral("btn_Client"), QStringLiteral("Répertoire des clients"), [this] { btn_ClientClick(); });
    cmd(o, QStringLiteral("Répertoire fournisseurs"), QStringLiteral("fournisseurs"), QStringLiteral("BtnFournisseurs"), QStringLiteral("Répertoire des fournisseurs"), [this] { BtnFournisseursClick(); });
    // Its failure beeps and says so itself.
    cmd(o, QStringLiteral("Calculatrice"), QStringLiteral("calculatrice"), QStringLiteral("btnCalc"), QStringLiteral("Calculatrice"),
        [] { util::lanceCalculatrice(); });
    cmd(o, QStringLiteral("Recherches et stats"), QStringLiteral("recherche"), QStringLiteral("Btn_Recherches"), QStringLiteral("Recherches et statistiques"), [this] { Btn_RecherchesClick(); });
    // Its result opens dossiers: it is for when none is open.
    raisonInactif::attache(m_ruban->bouton(QStringLiteral("Btn_Recherches")), raisonInactif::FermezDossier);
    cmd(o, QStringLiteral("Post-It"), QStringLiteral("postit"), QStringLiteral("btnPostIt"), QStringLiteral("Pense-bêtes"), [this] { btnPostItClick(); });
    cmd(o, QStringLiteral("Traces"), QStringLiteral("traces"), QStringLiteral("Bt_traces"), QStringLiteral("Documents imprimés et PDF"), [this] { Bt_tracesClick(); });
    GroupeRuban *sauvegarde = outils->ajouteGroupe(QStringLiteral("Sauvegarde"));
    // The backup window is told whether a dossier is open, and it is asked at the click, not when
    // the button is made.
    cmd(sauvegarde, QStringLiteral("Sauver"), QStringLiteral("sauvegarde"), QStringLiteral("btnSauve"), QStringLiteral("Sauvegarde des données"),
        [this] { TFormBackup::lance(this, m_session->ouvert()); });
    // Unlike the backup, a restore is refused outright while a dossier is open.
    cmd(sauvegarde, QStringLiteral("Restaurer"), QStringLiteral("restauration"), QStringLiteral("btnRestaure"), QStringLiteral("Restauration des données"), [this] {
        if (m_session->ouvert())
            Messagerie::courante().information(QStringLiteral("Commencez par fermer le dossier courant pour éxecuter une restauration"));
        else
            TFormInfosSysteme::restaureSauvegarde(this);
    });
    cmd(sauvegarde, QStringLiteral("Aide"), QStringLiteral("aide"), QStringLiteral("Btn_Aide"), QStringLiteral("Aide"), [this] { aide(aide::Sauvegarde); });
    GroupeRuban *cerfa = outils->ajouteGroupe(QStringLiteral("Attestation TVA Réduite"));
    cmd(cerfa, QStringLiteral("13947 Normale"), QStringLiteral("attestation"), QStringLiteral("CerfaNormale"), QStringLiteral("Attestation normale"), nullptr);
    cmd(cerfa, QStringLiteral("13948 Simplifiée"), QStringLiteral("attestation"), QStringLiteral("CerfaSimplifiee"), QStringLiteral("Attestation simplifiée"), nullptr);

    PageRuban *config = m_ruban->ajoutePage(QStringLiteral("Configuration et assistance"), QStringLiteral("PageConfiguration"));
    GroupeRuban *aideGroupe = config->ajouteGroupe(QStringLiteral("Aide"));
    // Made without the helper because it opens a menu instead of running an action. The event
    // filter recognises this button by its name, so the two must change together.
    BoutonRuban *boutonAide = aideGroupe->ajouteBouton(QStringLiteral("Aide"), icones::icone(QStringLiteral("aide")), QStringLiteral("BtMenuAide"), QStringLiteral("Aide et assistance"));
    Ruban::attacheMenu(boutonAide, creeMenuAide());
    cmd(aideGroupe, QStringLiteral("Mise à jour"), QStringLiteral("mise-a-jour"), QStringLiteral("GButNouveau"), QStringLiteral("Rechercher une mise à jour"), nullptr);
    GroupeRuban *configurer = config->ajouteGroupe(QStringLiteral("Configurer"));
    cmd(configurer, QStringLiteral("Mise en  page"), QStringLiteral("mise-en-page"), QStringLiteral("BT_CONF_ENTETE"), QStringLiteral("Page d'entête de l'entreprise"), nullptr);
    cmd(configurer, QStringLiteral("Conditions de vente"), QStringLiteral("conditions"), QStringLiteral("btn_Message"), QStringLiteral("Textes des conditions de ventes"), [this] { btn_MessageClick(); });
    // The button exists under its name but is never shown by this code.
    cmd(configurer, QStringLiteral("Réseau"), QStringLiteral("reseau"), QStringLiteral("btn_Reseau"), QStringLiteral("Réseau"), nullptr)->setVisible(false);
    cmd(configurer, QStringLiteral("Catalogue des prix"), QStringLiteral("catalogue"), QStringLiteral("btn_Catalogue"), QStringLiteral("Catalogue des prix"), [this] { btn_CatalogueClick(); });
    cmd(configurer, QStringLiteral("Programme"), QStringLiteral("programme"), QStringLiteral("BtnConfigProg"), QStringLiteral("Réglages du programme"),
        [this] { BtnConfigProgClick(); });
}

QMenu *TFormMainORV::creeMenuAide()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("MenuAide"));
    menu->addAction(QStringLiteral("Aide en ligne"), this, [this] { aide(aide::Sommaire); });
    menu->addAction(QStringLiteral("Tutoriels Vidéos"), this, [this] { aide(aide::TutorielsVideos); });
    menu->addAction(QStringLiteral("Nouveautés"), this, [] { util::pageWebSiConnecte(siteweb::page(QStringLiteral("/redir/new"))); });
    // Refused while a dossier is open, as the restore command is. The open state is read when the
    // entry is chosen, since the menu is built before there is a dossier.
    QAction *depannage = menu->addAction(QStringLiteral("Dépannages courants"), this, [this] {
        if (m_session->ouvert()) {
            Messagerie::courante().information(QStringLiteral("Commencez par fermer le dossier courant pour éxecuter une opération de dépannage"));
            return;
        }
        TFormInfosSysteme assistant(this);
        assistant.exec();
    });
    depannage->setObjectName(QStringLiteral("ActionDepannages"));
    // Qt menus do not show the tooltips of their actions unless this is set.
    menu->setToolTipsVisible(true);
    menu->addSeparator();
    menu->addAction(QStringLiteral("Assistance"), this, [] { util::pageWebSiConnecte(siteweb::page(QStringLiteral("/AssistanceKMR"))); });
    menu->addAction(QStringLiteral("Assistance en ligne"), this, [] {
        // The remote-assistance program is an outside program delivered beside this one.
        const QString programme = fonction().CheminDocs + QStringLiteral("TeamViewerQS_fr.exe");
        // A file that is absent or not executable and a start that fails lead to the same message.
        // Started detached, the program keeps running after this one ends.
        if (!QFileInfo(programme).isExecutable() || !QProcess::startDetached(programme, {}))
            Messagerie::courante().information(QStringLiteral("Le programme d'assistance en ligne n'est pas installé sur cet ordinateur."));
    });
    menu->addAction(QStringLiteral("Nos coordonnées"), this, [] { util::pageWebSiConnecte(siteweb::page(QStringLiteral("/redir/contact"))); });
    menu->addAction(QStringLiteral("Ecrivez-nous"), this, [] { util::ouvreAdresseWeb(siteweb::mailContact()); });
    menu->addSeparator();
    menu->addAction(QStringLiteral("A Propos..."), this, [this] {
        // The splash window doubles as the About box. Being modal but opened with show, it blocks
        // the other windows without holding up this function.
        auto *apropos = new TFormSplash(fonction().VersionProgramme, this);
        apropos->setWindowModality(Qt::ApplicationModal);
        apropos->show();
    });
    return menu;
}

// The screen asks for the document through a callback, so it gets the state at that moment, and
// null when no dossier is open. Coming back counts as a change, whatever was done there.
void TFormMainORV::ouvreMaintenance()
{
    TFormMaintenance ecran(this);
    ecran.documentOuvert = [this]() -> TDocumentEdite * { return m_session->ouvert() ? m_document.get() : nullptr; };
    ecran.exec();
    majFermerSansEnregistrer();
}

void TFormMainORV::aide(aide::Sujet sujet)
{
    fonction().aideEnLigne(sujet);
}

// Call it after each opening or closing: it brings the ribbon, the client frame, the selection
// window and the document frame into line with the state given. It leaves the close-without-saving
// button alone.
void TFormMainORV::etatDossier(bool ouvert)
{
    for (const char *nom : {"BT_Dossier_Ouvrir", "BT_Dossier_Nouveau", "Btn_Recherches"})
        m_ruban->activeCommande(QLatin1String(nom), !ouvert);
    for (const char *nom : {"BT_Dossier_Fermer", "Bt_Sauver", "BT_Balance"})
        m_ruban->activeCommande(QLatin1String(nom), ouvert);
    PageRuban *document = m_ruban->page(1);
    // The Document page is shown before it is activated. On closing, the ribbon goes back to the
    // Gestion page, since this one is hidden.
    m_ruban->montrePage(document, ouvert);
    m_ruban->activePage(ouvert ? document : m_ruban->page(0));
    m_frameClient->setActif(ouvert);
    // The selection window offers the imported projects of the open dossier only.
    if (ouvert)
        m_winSelection->construitImportations(TDMGestion::instance().racine());
    else
        m_winSelection->retireDossier();
    // Gives the reason editing is off: with a dossier open a document must be chosen, without one
    // a dossier must be opened.
    m_frameDocument->setRaisonSansEdition(ouvert ? raisonInactif::ChoisissezDocument : raisonInactif::OuvrezDossier);
}

// Records that something changed. Only a dossier that already has a name gets the button; for an
// unnamed one the Fermer command offers to drop it.
void TFormMainORV::majFermerSansEnregistrer()
{
    fermerSansEnregistrerRemis(m_session->ouvert() && !m_session->sansNom());
    // Set after the call above, which resets it to false. An unnamed open dossier thus has the
    // button greyed but is still marked as modified.
    m_modifie = m_session->ouvert();
}

// Puts the button in the given state and clears the modified mark, so a caller recording a change
// must set the mark again afterwards.
void TFormMainORV::fermerSansEnregistrerRemis(bool actif)
{
    m_modifie = false;
    BoutonRuban *b = m_ruban->bouton(QStringLiteral("BT_Fermer_Sans_Enreg"));
    // The reason is chosen in order: no dossier, then an unnamed one, then a named one with
    // nothing to abandon. It is attached even when the button is about to be enabled.
    raisonInactif::attache(b, !m_session->ouvert() ? raisonInactif::OuvrezDossier
                              : m_session->sansNom() ? QStringLiteral("Ce nouveau dossier n'est pas encore enregistré : « Fermer » propose de le fermer sans l'enregistrer")
                                                     : QStringLiteral("Aucune modification à abandonner depuis l'ouverture ou le dernier enregistrement"));
    b->setEnabled(actif);
}

void TFormMainORV::showEvent(QShowEvent *event)
{
    // The show event comes before the window reaches the screen: placing it here does not flicker.
    if (!m_placementRestaure) {
        // A window receives a show event each time it is shown again; without this flag, a
        // placement chosen by the user would be undone.
        m_placementRestaure = true;
        // The saved width stands for the whole placement: when its entry is empty, nothing has
        // been saved yet.
        if (fonction().litReglage(QStringLiteral("WindowPositions"), objectName() + QStringLiteral("Width")).isEmpty()) {
            // Never placed yet: most of the screen, centred.
            if (const QScreen *ecran = screen()) {
                const QRect libre = ecran->availableGeometry();
                // On a free area of 1920 x 1040 this gives 1728 x 936. On one 960 wide, nine
                // tenths would be 864, so the minimum of 900 applies.
                resize(std::max(minimumWidth(), libre.width() * 9 / 10), std::max(minimumHeight(), libre.height() * 9 / 10));
                // Moves the top left corner so that both centres meet: with the sizes above and an
                // area starting at 0, (959, 519) minus (863, 467) gives (96, 52).
                move(libre.center() - rect().center());
            }
        } else {
            restaurePlacement(this, true);
        }
    }
    QMainWindow::showEvent(event);
    // The first activation runs once the window is on the screen.
    if (!m_premiereActivationFaite) {
        m_premiereActivationFaite = true;
        // Queued, so it runs when control is back in the event loop and not inside this event.
        QMetaObject::invokeMethod(this, &TFormMainORV::premiereActivation, Qt::QueuedConnection);
    }
}

// Installed on the application, it sees the events of all its objects, including other windows.
// Returning true stops an event there; otherwise it carries on to its target as usual.
bool TFormMainORV::eventFilter(QObject *watched, QEvent *event)
{
    auto *w = qobject_cast<QWidget *>(watched);
    // Ctrl held on the help button opens the maintenance screen instead of the help menu.
    if (event->type() == QEvent::MouseButtonPress && w && w->objectName() == QLatin1String("BtMenuAide")
        && qobject_cast<BoutonRuban *>(w) && (static_cast<QMouseEvent *>(event)->modifiers() & Qt::ControlModifier)) {
        ouvreMaintenance();
        // The press is consumed, so the button does not open its menu as well.
        return true;
    }
    // Typing in a dialog or another window must not mark the dossier as modified, and the wheel
    // rule applies to this window only.
    if (!w || w->window() != this)
        return QMainWindow::eventFilter(watched, event);
    // Arrows, function keys and Shift alone carry no text and are ignored. The key is not
    // consumed: the control still receives it.
    if (event->type() == QEvent::KeyPress && !static_cast<QKeyEvent *>(event)->text().isEmpty())
        majFermerSansEnregistrer();
    // The wheel never changes a value by accident (drop-downs, dates): over such a control it
    // scrolls the work area, as it does over anything that has no use for it; lists and
    // tables scroll themselves.
    if (event->type() == QEvent::Wheel && changeValeurParMolette(w)) {
        // The forwarded event passes through this filter again, but a scroll bar is not among the
        // controls stopped here, so there is no loop. Outside the work area the wheel is simply
        // dropped.
        if (m_zoneTravail->isAncestorOf(w))
            QCoreApplication::sendEvent(m_zoneTravail->verticalScrollBar(), event);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// The open dossier is closed first, then the user confirms. Answering no at that point keeps the
// window open, but a dossier closed just before stays closed.
void TFormMainORV::closeEvent(QCloseEvent *event)
{
    if (m_session->ouvert())
        BT_Dossier_FermerClick();
    // The question is not asked when the dossier could not be closed, because && stops at the
    // first false.
    const bool quitte = m_session->fermetureAutorisee && fonction().confirme(QStringLiteral("Voulez-vous vraiment quitter ?"));
    // The settings go back to the file at every quit request.
    fonction().sauveReglages();
    if (!quitte) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

// Raising alone would leave a minimised window in the taskbar, so it is restored before it is
// raised and given the focus.
void TFormMainORV::viensDevant()
{
    // Back to the state it had before it was minimised, maximised or not.
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}
