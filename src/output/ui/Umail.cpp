/*
 * Lets the user write the mail that carries one document, starting from a numbered template, then
 * preview it, send it or save it as an .eml file. Sending and saving both go through prepare(),
 * which checks the entries, has the PDF composed and returns the finished message. The shared
 * state is m_modele, the template now in the fields, and m_modifie, which tells whether they were
 * edited since it was loaded or saved. The templates are set up in the constructor, before
 * showEvent() loads one. The template number lives in the settings file, so the next opening finds
 * it again.
 */
#include "Umail.h"

#include "core/Aide.h"
#include "core/AtomicFile.h"
#include "core/IniFile.h"
#include "core/Messagerie.h"
#include "core/MotDePasseMail.h"
#include "core/UDmFonction.h"
#include "core/ui/Placement.h"
#include "output/ConnexionMail.h"
#include "output/CourrielDocument.h"
#include "output/FusionMail.h"
#include "reminders/ClassCourrier.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "EnvoiEnCours.h"

namespace {
// Users of this path open the file for one reading or one change and save at once, so no copy of
// the settings is held while the window is open.
QString settingsIni()
{
    return TDMFonction::instance().cheminSettingsIni();
}

// Ties the label to its field, both as buddy and as the name read by assistive tools. The label
// has no parent until a layout takes it.
QLabel *etiquette(const QString &texte, QWidget *pour)
{
    auto *l = new QLabel(texte);
    l->setBuddy(pour);
    pour->setAccessibleName(texte.trimmed());
    return l;
}

// Not auto-default, so that Enter pressed in the recipients or subject field does not press a
// button such as "Envoyer".
QPushButton *bouton(const QString &nom, const QString &texte)
{
    auto *b = new QPushButton(texte);
    b->setObjectName(nom);
    b->setAccessibleName(QString(texte).remove(QLatin1Char('&')));
    b->setAutoDefault(false);
    return b;
}
} // namespace

// Takes over the document, builds the controls, then makes sure the templates exist. The fields
// are still empty at the end: they are filled when the window is shown.
TFormMail::TFormMail(DocumentMail document, QWidget *parent)
    : QDialog(parent)
    , m_document(std::move(document))
    , m_modeles(TDMFonction::instance().CheminDatas)
{
    setObjectName(QStringLiteral("FormMail"));
    setWindowTitle(QStringLiteral("Envoyer le document par mail"));
    auto *l = new QVBoxLayout(this);
    l->addWidget(zoneSaisie(), 1);
    l->addWidget(zoneBoutons());

    // The first time, the five templates are made from the model.
    bool crees = false;
    QString erreur;
    // A failure is reported but does not prevent the window from opening: a message can still be
    // typed by hand.
    if (!m_modeles.prepare(&crees, &erreur))
        Messagerie::courante().erreur(erreur);
    if (crees) {
        // New templates go with a fresh start: the number kept in the settings goes back to 1.
        IniFile ini(settingsIni());
        ConnexionMail::setNumeroModele(ini, 1);
        ini.save();
    }
}

QWidget *TFormMail::zoneSaisie()
{
    auto *zone = new QWidget;
    auto *l = new QVBoxLayout(zone);
    l->setContentsMargins(0, 0, 0, 0);

    m_destinataires = new QLineEdit;
    m_destinataires->setObjectName(QStringLiteral("EdMailDest"));
    l->addWidget(etiquette(QStringLiteral("Adresse mail du ou des destinataire(s)  -  utilisez la virgule  comme séparateur entre  les destinataires"),
                           m_destinataires));
    l->addWidget(m_destinataires);

    m_objet = new QLineEdit;
    m_objet->setObjectName(QStringLiteral("EdObjet"));
    l->addWidget(etiquette(QStringLiteral("Objet :"), m_objet));
    l->addWidget(m_objet);
    // Typing in the subject changes the template as much as typing in the message.
    connect(m_objet, &QLineEdit::textEdited, this, [this] { m_modifie = true; });

    auto *ligneModeles = new QHBoxLayout;
    ligneModeles->addWidget(new QLabel(QStringLiteral("Message N°")));
    m_boutonsModele = new QButtonGroup(this);
    // Each button's identifier is its template number, from 1 up. The group can thus pass the
    // number of a clicked button straight to choisitModele(), and chargeModele() can find the
    // button from the number.
    for (int n = 1; n <= ModelesMail::Nombre; ++n) {
        auto *b = new QToolButton;
        b->setObjectName(QStringLiteral("btnMessage%1").arg(n));
        b->setText(QString::number(n));
        b->setAccessibleName(QStringLiteral("Message N° %1").arg(n));
        b->setCheckable(true);
        b->setMinimumWidth(32);
        m_boutonsModele->addButton(b, n);
        ligneModeles->addWidget(b);
    }
    m_boutonsModele->setExclusive(true);
    // idClicked() reports the user's clicks only, so checking a button in chargeModele() does not
    // load the template a second time.
    connect(m_boutonsModele, &QButtonGroup::idClicked, this, &TFormMail::choisitModele);
    ligneModeles->addStretch();
    l->addLayout(ligneModeles);

    m_message = new QPlainTextEdit;
    m_message->setObjectName(QStringLiteral("MemoMessage"));
    // Tab moves to the next control instead of being typed into the message.
    m_message->setTabChangesFocus(true);
    // The filter is how typing in the message sets m_modifie; see eventFilter().
    m_message->installEventFilter(this);
    l->addWidget(etiquette(QStringLiteral("Message :"), m_message));
    l->addWidget(m_message, 1);

    auto *lignePiece = new QHBoxLayout;
    m_pieceJointe = new QLineEdit;
    m_pieceJointe->setObjectName(QStringLiteral("EdPieceJointe"));
    // The path comes only from the file dialog or is emptied by the button, never typed.
    m_pieceJointe->setReadOnly(true);
    lignePiece->addWidget(etiquette(QStringLiteral("Joindre :"), m_pieceJointe));
    lignePiece->addWidget(m_pieceJointe, 1);
    QPushButton *choisir = bouton(QStringLiteral("btnJoindre"), QStringLiteral("..."));
    choisir->setAccessibleName(QStringLiteral("Choisir la pièce jointe"));
    QPushButton *effacer = bouton(QStringLiteral("btnEffacer"), QStringLiteral("Effacer"));
    lignePiece->addWidget(choisir);
    lignePiece->addWidget(effacer);
    connect(choisir, &QPushButton::clicked, this, [this] {
        // The real dialog is put in place on the first use, unless another function was supplied
        // beforehand, which lets a caller answer for the user.
        if (!choisitPieceJointe)
            choisitPieceJointe = [this] { return QFileDialog::getOpenFileName(this, QStringLiteral("Joindre un fichier")); };
        // Cancelling returns an empty name and keeps the attachment already chosen. The path is
        // shown with the system's separators; prepare() turns them back.
        if (const QString f = choisitPieceJointe(); !f.isEmpty())
            m_pieceJointe->setText(QDir::toNativeSeparators(f));
    });
    connect(effacer, &QPushButton::clicked, m_pieceJointe, &QLineEdit::clear);
    l->addLayout(lignePiece);

    auto *ligneOptions = new QHBoxLayout;
    m_tva = new QGroupBox(QStringLiteral("Joindre une attestation  de TVA Réduite"));
    m_tva->setObjectName(QStringLiteral("GbTVA"));
    auto *lt = new QHBoxLayout(m_tva);
    m_tvaAucune = new QRadioButton(QStringLiteral("Aucune"));
    m_tvaNormale = new QRadioButton(QStringLiteral("Normale"));
    m_tvaSimplifiee = new QRadioButton(QStringLiteral("simplifiée"));
    m_tvaAucune->setChecked(true);
    // Radio buttons of the same parent exclude one another, and adding them to this box's layout
    // gives them that parent.
    for (QRadioButton *r : {m_tvaAucune, m_tvaNormale, m_tvaSimplifiee})
        lt->addWidget(r);
    ligneOptions->addWidget(m_tva);
    m_copie = new QCheckBox(QStringLiteral("Recevoir une copie."));
    m_copie->setObjectName(QStringLiteral("CbEtreEnCopie"));
    ligneOptions->addWidget(m_copie);
    ligneOptions->addStretch();
    l->addLayout(ligneOptions);
    return zone;
}

QWidget *TFormMail::zoneBoutons()
{
    auto *zone = new QWidget;
    auto *l = new QHBoxLayout(zone);
    l->setContentsMargins(0, 0, 0, 0);

    auto *groupeChamps = new QGroupBox(QStringLiteral("Champs"));
    auto *lc = new QHBoxLayout(groupeChamps);
    m_champs = new QToolButton;
    m_champs->setObjectName(QStringLiteral("btnDossier"));
    m_champs->setText(QStringLiteral("Dossier"));
    m_champs->setAccessibleName(QStringLiteral("Dossier"));
    m_champs->setPopupMode(QToolButton::InstantPopup);
    // The field goes where the cursor was: the button never takes the focus.
    m_champs->setFocusPolicy(Qt::NoFocus);
    auto *menu = new QMenu(m_champs);
    // One menu entry for each field that can be merged. The tag is copied into the lambda, because
    // the connection outlives the loop variable.
    for (const ChampMail &c : champsMail()) {
        QAction *a = menu->addAction(c.menu);
        const QString balise = c.balise();
        connect(a, &QAction::triggered, this, [this, balise] { insereChamp(balise); });
    }
    m_champs->setMenu(menu);
    lc->addWidget(m_champs);
    l->addWidget(groupeChamps);

    auto *groupeOperations = new QGroupBox(QStringLiteral("Opérations"));
    auto *lo = new QHBoxLayout(groupeOperations);
    QPushButton *voir = bouton(QStringLiteral("btnVoir"), QStringLiteral("&Voir"));
    QPushButton *envoyer = bouton(QStringLiteral("btnEnvoyer"), QStringLiteral("&Envoyer"));
    QPushButton *eml = bouton(QStringLiteral("btnEml"), QStringLiteral("En&registrer en .eml"));
    eml->setToolTip(QStringLiteral("Enregistre le mail complet, pièces jointes comprises, pour l'envoyer avec votre logiciel de messagerie"));
    lo->addWidget(voir);
    lo->addWidget(envoyer);
    lo->addWidget(eml);
    connect(voir, &QPushButton::clicked, this, &TFormMail::voir);
    connect(envoyer, &QPushButton::clicked, this, &TFormMail::envoie);
    connect(eml, &QPushButton::clicked, this, &TFormMail::enregistreEml);
    l->addWidget(groupeOperations);
    l->addStretch();

    QPushButton *aide = bouton(QStringLiteral("btnAide"), QStringLiteral("&Aide"));
    // The window only signals which help page is wanted; opening it is left to whoever is
    // connected.
    connect(aide, &QPushButton::clicked, this, [this] { emit aideDemandee(aide::Mail); });
    QPushButton *fermer = bouton(QStringLiteral("btn_close"), QStringLiteral("&Fermer"));
    connect(fermer, &QPushButton::clicked, this, &QDialog::reject);
    l->addWidget(aide);
    l->addWidget(fermer);
    return zone;
}

// Fills the fields from the settings and the document just before the window appears. The
// templates are ready by then, since the constructor prepared them.
void TFormMail::showEvent(QShowEvent *event)
{
    restaurePlacementInitial(this, QSize(680, 600));
    const TDMFonction &f = TDMFonction::instance();
    m_copie->setChecked(f.reglages.EtreEnCopie);
    m_destinataires->setText(m_document.mailClient.trimmed());
    chargeModele(ConnexionMail::numeroModele(IniFile(settingsIni())));
    // The choice is offered only if the simplified certificate is present in the program's folder.
    // While the group is disabled, attestation() returns nothing whatever button is checked.
    m_tva->setEnabled(QFileInfo::exists(f.CheminProgramme + courriel::FichierAttestationSimplifiee));
    QDialog::showEvent(event);
}

// Passed through on every normal end, sending as well as closing, so the copy choice is remembered
// even when no mail left. The placement is saved before the base class hides the window.
void TFormMail::done(int resultat)
{
    TDMFonction::instance().reglages.EtreEnCopie = m_copie->isChecked();
    sauvePlacement(this, true);
    QDialog::done(resultat);
}

// Watches the message box without holding back any event. A key counts as an edit when it produces
// text, or is Backspace or Delete; an arrow key leaves m_modifie as it was.
bool TFormMail::eventFilter(QObject *objet, QEvent *evenement)
{
    if (objet == m_message && evenement->type() == QEvent::KeyPress) {
        // The cast is valid because the event type was tested just before.
        const auto *k = static_cast<QKeyEvent *>(evenement);
        if (!k->text().isEmpty() || k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete)
            m_modifie = true;
    }
    return QDialog::eventFilter(objet, evenement);
}

// Puts a template in the fields and makes it the current one, the one sauveModele() writes to.
void TFormMail::chargeModele(int numero)
{
    m_modele = numero;
    // There is no button for a number outside the range, which a settings file could hold; the
    // buttons then stay as they are.
    if (QAbstractButton *b = m_boutonsModele->button(numero))
        b->setChecked(true);
    QString erreur;
    // An absent template without an error text passes silently; only a real error is shown.
    if (const std::optional<ModeleMail> m = m_modeles.lit(numero, &erreur)) {
        m_objet->setText(m->objet);
        m_message->setPlainText(m->corps);
    } else if (!erreur.isEmpty()) {
        Messagerie::courante().erreur(erreur);
    }
    // The fields now hold what was loaded, so leaving this template without typing raises no
    // question.
    m_modifie = false;
}

// Reacts to a template button. The order matters: sauveModele() writes the fields under m_modele,
// so it must run before chargeModele() replaces both the fields and the number. Refusing to save
// drops the edits.
void TFormMail::choisitModele(int numero)
{
    if (m_modifie && TDMFonction::instance().confirme(QStringLiteral("Enregistrer ce modèle mail (il a été modifié) ? ")))
        sauveModele();
    chargeModele(numero);
    // Stored at the click, not on closing, so the choice survives even if the window is then
    // cancelled.
    IniFile ini(settingsIni());
    ConnexionMail::setNumeroModele(ini, numero);
    ini.save();
}

// Writes the subject and message under the current number. After a failure it returns early, with
// the fields untouched and m_modifie still set.
void TFormMail::sauveModele()
{
    QString erreur;
    if (!m_modeles.ecrit(m_modele, {m_objet->text(), m_message->toPlainText()}, &erreur)) {
        Messagerie::courante().erreur(erreur);
        return;
    }
    // The file drops the trailing empty lines; the window shows what was kept.
    if (const std::optional<ModeleMail> m = m_modeles.lit(m_modele))
        m_message->setPlainText(m->corps);
    m_modifie = false;
    // The saved template becomes the one to open next time. When called from choisitModele(), this
    // number is replaced right afterwards by the newly chosen one.
    IniFile ini(settingsIni());
    ConnexionMail::setNumeroModele(ini, m_modele);
    ini.save();
}

// Inserts through the clipboard, whose former content is lost. If neither the subject nor the
// message has the focus, nothing is inserted, but the tag stays on the clipboard, ready to be
// pasted by hand.
void TFormMail::insereChamp(const QString &balise)
{
    QApplication::clipboard()->setText(balise);
    QWidget *focus = QApplication::focusWidget();
    if (focus == m_objet) {
        m_objet->paste();
        m_modifie = true;
    } else if (focus == m_message) {
        // paste() replaces the selection, if there is one. It sends no key press, so the event
        // filter does not see it and m_modifie has to be set here.
        m_message->paste();
        m_modifie = true;
    }
}

// Shows the text with the fields merged, using the entries as they stand. Misplaced markers give a
// warning, but the preview still opens so that the user can find them. No PDF is composed for
// this.
void TFormMail::voir()
{
    const ResultatFusion r = apercuMail(m_objet->text(), m_message->toPlainText(), m_document.champs);
    if (r.malFormate)
        Messagerie::courante().avertissement(messagesmail::ChevronsMalPlaces);
    TFormPrevMail apercu(r.texte, this);
    apercu.exec();
}

// Path of the certificate to attach, empty for none.
QString TFormMail::attestation() const
{
    const QString dossier = TDMFonction::instance().CheminProgramme;
    if (!m_tva->isEnabled() || m_tvaAucune->isChecked())
        return {};
    // Folder and name are joined without a separator, so CheminProgramme has to end with its own.
    return dossier + (m_tvaNormale->isChecked() ? courriel::FichierAttestationNormale : courriel::FichierAttestationSimplifiee);
}

// The common path to sending and saving. It runs courriel::prepare() twice: first without the
// document, only to find errors early, then with the PDF to build the message that is kept. An
// empty result means that the user has already been told why, so callers simply return.
std::optional<MailPret> TFormMail::prepare()
{
    DemandeMail d;
    d.destinataires = m_destinataires->text();
    d.objet = m_objet->text();
    d.corps = m_message->toPlainText();
    // Undoes the conversion made for display, as Qt works with forward slashes.
    d.pieceJointe = QDir::fromNativeSeparators(m_pieceJointe->text());
    d.attestation = attestation();
    d.copie = m_copie->isChecked();
    QString erreur;
    // Addresses and settings first: composing the PDF takes a moment.
    if (!courriel::prepare(d, m_document.champs, ConnexionMail::lit(IniFile(settingsIni())), {}, &erreur)) {
        Messagerie::courante().erreur(erreur);
        return std::nullopt;
    }
    // The PDF comes from a function that may be unset. That case and a failed composition both
    // give no value; the general message below serves when no precise reason was given.
    const std::optional<PieceJointe> pdf = m_document.pdf ? m_document.pdf(&erreur) : std::nullopt;
    if (!pdf) {
        Messagerie::courante().erreur(erreur.isEmpty() ? QStringLiteral("Le document n'a pas pu être composé en PDF.") : erreur);
        return std::nullopt;
    }
    std::optional<MailPret> pret = courriel::prepare(d, m_document.champs, ConnexionMail::lit(IniFile(settingsIni())), *pdf, &erreur);
    if (!pret) {
        Messagerie::courante().erreur(erreur);
        return std::nullopt;
    }
    // Misplaced markers do not stop the mail. The warning is given for this second pass only, so
    // it appears once.
    if (pret->fusionMalFormee)
        Messagerie::courante().avertissement(messagesmail::ChevronsMalPlaces);
    return pret;
}

// Prepares, checks the connection, obtains the password, sends, then records the sending. Every
// early return leaves the window open with its entries, so the user can correct them and try
// again; only a successful sending closes it.
void TFormMail::envoie()
{
    const std::optional<MailPret> pret = prepare();
    if (!pret)
        return;
    const ConnexionMail connexion = ConnexionMail::lit(IniFile(settingsIni()));
    // An empty text means that nothing stands in the way. This is asked for sending only: saving
    // as .eml needs no connection.
    if (const QString empechement = courriel::empechementEnvoi(connexion); !empechement.isEmpty()) {
        Messagerie::courante().erreur(empechement);
        return;
    }
    // Done before the reading below, which has to see the state it leaves.
    MotDePasseMail::migre(settingsIni());
    MotDePasseMail::Lecture l = MotDePasseMail::lit();
    QString motDePasse = l.motDePasse;
    // The user is asked only if no password was found and an account name is set. Without an
    // account the sending goes on with whatever the reading returned.
    if (l.etat != MotDePasseMail::Etat::Trouve && !connexion.compte.trimmed().isEmpty()) {
        if (!demandeMotDePasse)
            demandeMotDePasse = [this](const QString &compte) {
                return QInputDialog::getText(this, QStringLiteral("Mot de passe"),
                                             QStringLiteral("Mot de passe du compte « %1 » (gardé jusqu'à la fermeture du programme) :").arg(compte),
                                             QLineEdit::Password);
            };
        motDePasse = demandeMotDePasse(connexion.compte.trimmed());
        // An empty answer, which cancelling also gives, abandons the sending without a message.
        if (motDePasse.isEmpty())
            return;
        MotDePasseMail::retiens(motDePasse);
    }

    const ResultatEnvoi r = EnvoiEnCours::envoie(this, courriel::parametres(connexion, motDePasse), *pret);
    // A cancelled sending is the user's own choice and needs no message, unlike the failure
    // handled next.
    if (r.etat == ResultatEnvoi::Etat::Annule)
        return;
    if (!r.envoye()) {
        Messagerie::courante().erreur(r.message);
        return;
    }
    QString erreur;
    // The trace is written only after the mail has left. If it fails, the error says so
    // explicitly, and the success message still follows, so that the user does not send the mail
    // twice.
    if (!TCourrier::ajouteLigne(TDMFonction::instance().CheminDatas + TCourrier::nomFichier(),
                                TCourrier::motifMail(m_document.type, m_document.numero, m_document.titreClient, m_document.nomClient),
                                QDateTime::currentDateTime(), &erreur))
        Messagerie::courante().erreur(QStringLiteral("Le mail est parti, mais la trace n'a pas pu être enregistrée : %1").arg(erreur));
    // The addresses are those of the prepared message, not the raw text of the field.
    Messagerie::courante().information(QStringLiteral("Le mail a été envoyé à %1.").arg(pret->message.destinataires.join(QStringLiteral(", "))));
    accept();
}

// Writes the message that envoie() would have sent to a file instead. No trace line is added and
// the window stays open, since the mail has not left yet.
void TFormMail::enregistreEml()
{
    const std::optional<MailPret> pret = prepare();
    if (!pret)
        return;
    // The proposed name is that of the attached document with its extension changed.
    // completeBaseName() drops only the last one: "F.12.pdf" would give "F.12", then "F.12.eml".
    const QString propose = TDMFonction::instance().CheminExports
        + QFileInfo(courriel::nomPieceDocument(m_document.champs.valeur(ChampsDocument::CodeTitreImpression), m_document.numero)).completeBaseName()
        + QStringLiteral(".eml");
    if (!choisitFichierEml)
        choisitFichierEml = [this](const QString &nom) {
            return QFileDialog::getSaveFileName(this, QStringLiteral("Enregistrer le mail"), nom, QStringLiteral("Message mail (*.eml)"));
        };
    QString chemin = choisitFichierEml(propose);
    if (chemin.isEmpty())
        return;
    // The test ignores case: "devis.EML" is kept as typed, while "devis.txt" becomes
    // "devis.txt.eml".
    if (!chemin.endsWith(QStringLiteral(".eml"), Qt::CaseInsensitive))
        chemin += QStringLiteral(".eml");
    QString erreur;
    // The writing is atomic, so a failure does not leave a half-written mail under the chosen
    // name.
    if (!writeFileAtomically(chemin, pret->message.octets(), &erreur))
        Messagerie::courante().erreur(erreur);
    else
        Messagerie::courante().information(
            QStringLiteral("Le mail est enregistré dans %1 : ouvrez-le avec votre logiciel de messagerie pour l'envoyer.").arg(QDir::toNativeSeparators(chemin)));
}

// A plain window for reading the merged text that voir() hands over. It works on its own copy, so
// nothing done here reaches the mail.
TFormPrevMail::TFormPrevMail(const QString &texte, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormPrevMail"));
    setWindowTitle(QStringLiteral("Corps du message Mail"));
    auto *l = new QVBoxLayout(this);
    auto *t = new QPlainTextEdit(texte);
    t->setObjectName(QStringLiteral("MemoPrev"));
    t->setReadOnly(true);
    t->setAccessibleName(QStringLiteral("Corps du message Mail"));
    l->addWidget(t);
    auto *boutons = new QDialogButtonBox;
    QPushButton *fermer = boutons->addButton(QStringLiteral("&Fermer"), QDialogButtonBox::RejectRole);
    fermer->setObjectName(QStringLiteral("btn_close"));
    // Enter closes the preview, this being its only button.
    fermer->setDefault(true);
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    l->addWidget(boutons);
    resize(560, 420);
}
