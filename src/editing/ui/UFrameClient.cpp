/*
 * Edits a client's record in a band that folds down to a one-line summary. charge copies a
 * FicheClient into the fields and fiche builds a new one from them, so between the two calls the
 * widgets themselves hold the record. Typing in a field emits modifie, and the summary is rebuilt
 * when the title or the name changes. Refused characters in the name are caught twice: eventFilter
 * stops them at the key press, and the textEdited handler removes those that arrive in a longer
 * text. The band starts empty and folded, with its expander off until setActif(true), which charge
 * calls.
 */
#include "UFrameClient.h"

#include "core/Messagerie.h"
#include "core/Reglages.h"
#include "core/Utilitaires.h"
#include "core/ui/Icones.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QToolTip>

namespace {
// setDeplie fixes the band at one of these heights, 31 pixels folded or 170 open, so the
// surrounding layout cannot stretch it.
const int HauteurPlie = 23 + 8;
const int HauteurDeplie = 170;
} // namespace

TFrameclient::TFrameclient(Reglages &reglages, QWidget *parent)
    : QWidget(parent)
    , m_reglages(reglages)
{
    setObjectName(QStringLiteral("TheFrameClient"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(6, 2, 6, 2);
    v->setSpacing(2);
    auto *entete = new QHBoxLayout;
    m_expander = new QToolButton(this);
    m_expander->setObjectName(QStringLiteral("BtExpanderClient"));
    m_expander->setAccessibleName(QStringLiteral("Déplier la fiche du client"));
    auto *titre = new QLabel(QStringLiteral("Nom du client :"), this);
    QFont gras = titre->font();
    gras.setBold(true);
    titre->setFont(gras);
    m_resume = new QLabel(this);
    m_resume->setObjectName(QStringLiteral("LabelNomClient"));
    entete->addWidget(m_expander);
    entete->addWidget(titre);
    entete->addWidget(m_resume, 1);
    v->addLayout(entete);

    // Holds everything below the summary line, so hiding this one widget folds the band.
    m_details = new QWidget(this);
    auto *h = new QHBoxLayout(m_details);
    h->setContentsMargins(0, 0, 0, 0);

    auto *identite = new QFormLayout;
    m_civilite = new QComboBox(this);
    m_civilite->setObjectName(QStringLiteral("CbTitre"));
    // Editable, so a title outside the proposed list can be typed and a loaded one can be shown.
    m_civilite->setEditable(true);
    m_civilite->addItems(FicheClient::civilites());
    m_civilite->lineEdit()->setMaxLength(30);
    m_civilite->setAccessibleName(QStringLiteral("Titre de civilité"));
    identite->addRow(QStringLiteral("Titre de civilité"), m_civilite);
    m_nom = new QLineEdit(this);
    m_nom->setObjectName(QStringLiteral("Ed_NomClient"));
    m_nom->setAccessibleName(QStringLiteral("Nom"));
    // The filter sees a key before the line edit does, which lets eventFilter refuse it without
    // the text ever changing.
    m_nom->installEventFilter(this);
    identite->addRow(QStringLiteral("Nom"), m_nom);
    auto *boutons = new QHBoxLayout;
    auto *repertoire = new QToolButton(this);
    repertoire->setObjectName(QStringLiteral("BtRepertoireClients"));
    repertoire->setIcon(icones::icone(QStringLiteral("clients")));
    repertoire->setToolTip(QStringLiteral("Synchroniser avec le fichier clients"));
    repertoire->setAccessibleName(repertoire->toolTip());
    auto *geo = new QToolButton(this);
    geo->setObjectName(QStringLiteral("BtGeolocaliser"));
    geo->setText(QStringLiteral("Géolocaliser"));
    geo->setAccessibleName(geo->text());
    boutons->addWidget(repertoire);
    boutons->addWidget(geo);
    boutons->addStretch();
    identite->addRow(boutons);
    h->addLayout(identite, 1);

    auto *adresse = new QGroupBox(QStringLiteral("Adresse du client"), this);
    auto *fa = new QFormLayout(adresse);
    m_adr1 = champ(QStringLiteral("Ed_AdrClient1"), QStringLiteral("Adresse ligne 1"));
    m_adr2 = champ(QStringLiteral("Ed_AdrClient2"), QStringLiteral("Adresse ligne 2"));
    m_adr3 = champ(QStringLiteral("Ed_AdrClient3"), QStringLiteral("Adresse ligne 3"));
    m_cp = champ(QStringLiteral("Ed_CP_Client"), QStringLiteral("Code postal"));
    m_commune = champ(QStringLiteral("Ed_CommuneClient"), QStringLiteral("Commune"));
    fa->addRow(m_adr1);
    fa->addRow(m_adr2);
    fa->addRow(m_adr3);
    auto *ville = new QHBoxLayout;
    m_cp->setMaximumWidth(80);
    m_cp->setPlaceholderText(QStringLiteral("Code postal"));
    m_commune->setPlaceholderText(QStringLiteral("Commune"));
    ville->addWidget(m_cp);
    ville->addWidget(m_commune, 1);
    fa->addRow(ville);
    h->addWidget(adresse, 2);

    auto *coord = new QGroupBox(QStringLiteral("Coordonnées"), this);
    auto *fc = new QFormLayout(coord);
    m_tel = champ(QStringLiteral("Ed_Tel"), QStringLiteral("Tel"));
    m_portable = champ(QStringLiteral("Ed_Port"), QStringLiteral("Portable"));
    m_mail = champ(QStringLiteral("Ed_Mail"), QStringLiteral("Mail"));
    m_libre = champ(QStringLiteral("Ed_Libre"), QStringLiteral("Libre"));
    m_tva = champ(QStringLiteral("ed_TVA"), QStringLiteral("TVA"));
    fc->addRow(QStringLiteral("Tel"), m_tel);
    fc->addRow(QStringLiteral("Portable"), m_portable);
    fc->addRow(QStringLiteral("Mail"), m_mail);
    fc->addRow(QStringLiteral("Libre"), m_libre);
    // Left without text here: majLibelleTva fills it, first through the efface call that ends this
    // constructor.
    m_labelTva = new QLabel(this);
    m_labelTva->setBuddy(m_tva);
    m_tva->setToolTip(QStringLiteral("* si professionnel"));
    m_tva->setPlaceholderText(QStringLiteral("* si professionnel"));
    fc->addRow(m_labelTva, m_tva);
    h->addWidget(coord, 2);
    v->addWidget(m_details, 1);

    connect(m_expander, &QToolButton::clicked, this, [this] { setDeplie(!m_deplie); });
    // Unlike textEdited, currentTextChanged also fires when code changes the text, so charge and
    // efface reach this handler when they change the title.
    connect(m_civilite, &QComboBox::currentTextChanged, this, [this] { majResume(); emit modifie(); });
    connect(m_nom, &QLineEdit::textEdited, this, [this](const QString &t) {
        // Pasted text: drop the refused characters too.
        QString propre, retires;
        // Splits the text in one pass, keeping the order of characters in both parts.
        for (QChar c : t)
            (FicheClient::caractereRefuse(c) ? retires : propre) += c;
        if (!retires.isEmpty()) {
            signaleRefus(retires);
            // Read before setText, which moves the cursor to the end. If "A/B" is pasted and the
            // slash is refused, the cursor goes from 3 to 3 - (3 - 2) = 2, just after the B.
            const int pos = m_nom->cursorPosition() - int(t.size() - propre.size());
            // setText does not emit textEdited, so this handler is not entered again.
            m_nom->setText(propre);
            m_nom->setCursorPosition(std::max(0, pos));
        }
        majResume();
        emit modifie();
    });
    connect(repertoire, &QToolButton::clicked, this, &TFrameclient::repertoireDemande);
    connect(geo, &QToolButton::clicked, this, [this] { util::rechercheCarte(m_adr1->text(), m_cp->text(), m_commune->text()); });
    // Needs every field to exist, since it clears them all and rebuilds the summary from them.
    efface();
    setActif(false);
}

// Builds a line edit whose typing emits modifie; texts set by code stay silent. The name field is
// built apart because its own handler has to clean the text before announcing the change.
QLineEdit *TFrameclient::champ(const QString &nom, const QString &libelle)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(nom);
    e->setAccessibleName(libelle);
    connect(e, &QLineEdit::textEdited, this, &TFrameclient::modifie);
    return e;
}

bool TFrameclient::eventFilter(QObject *object, QEvent *event)
{
    if (object == m_nom && event->type() == QEvent::KeyPress) {
        const QString t = static_cast<QKeyEvent *>(event)->text();
        // Keys such as the arrows carry no text and pass through. Returning true ends the event
        // here, so the character never reaches the field.
        if (t.size() == 1 && FicheClient::caractereRefuse(t.at(0))) {
            signaleRefus(t);
            return true;
        }
    }
    return QWidget::eventFilter(object, event);
}

void TFrameclient::signaleRefus(const QString &retires)
{
    Messagerie::courante().bip();
    // Each character is named once, in order of first appearance: "//:" is listed as "/ :" with
    // the plural wording, "//" as "/" with the singular.
    QStringList noms;
    for (QChar c : retires)
        if (!noms.contains(c))
            noms << QString(c);
    const QString texte = (noms.size() == 1 ? QStringLiteral("Caractère refusé") : QStringLiteral("Caractères refusés"))
        + QStringLiteral(" dans le nom du client, qui sert de nom de fichier : ") + noms.join(QLatin1Char(' '));
    QToolTip::showText(m_nom->mapToGlobal(QPoint(0, m_nom->height())), texte, m_nom);
}

// Goes through fiche(), so the summary shows what the fields hold now, not what was last loaded.
void TFrameclient::majResume()
{
    m_resume->setText(fiche().resume());
    m_resume->setAccessibleName(m_resume->text());
}

void TFrameclient::setDeplie(bool deplie)
{
    m_deplie = deplie;
    m_details->setVisible(deplie);
    setFixedHeight(deplie ? HauteurDeplie : HauteurPlie);
    m_expander->setText(deplie ? QStringLiteral("v") : QStringLiteral(">"));
    // Unfolding puts the cursor straight into the name; folding leaves the focus alone.
    if (deplie)
        m_nom->setFocus();
}

void TFrameclient::setActif(bool actif)
{
    m_expander->setEnabled(actif);
    // Turning the band off also folds it, since the expander can no longer do so. Turning it on
    // leaves it folded or open as it was.
    if (!actif)
        setDeplie(false);
}

// Takes the texts exactly as they stand, without trimming. The result is separate from the band:
// changing it does not change the fields.
FicheClient TFrameclient::fiche() const
{
    FicheClient f;
    f.titre = m_civilite->currentText();
    f.nom = m_nom->text();
    f.adresse1 = m_adr1->text();
    f.adresse2 = m_adr2->text();
    f.adresse3 = m_adr3->text();
    f.codePostal = m_cp->text();
    f.commune = m_commune->text();
    f.telephone = m_tel->text();
    f.portable = m_portable->text();
    f.mail = m_mail->text();
    f.libre = m_libre->text();
    f.tva = m_tva->text();
    return f;
}

void TFrameclient::charge(const FicheClient &f)
{
    // Starts from an empty band, which also refreshes the VAT label from the settings.
    efface();
    m_civilite->setEditText(f.titre);
    m_nom->setText(f.nom);
    m_adr1->setText(f.adresse1);
    m_adr2->setText(f.adresse2);
    m_adr3->setText(f.adresse3);
    m_cp->setText(f.codePostal);
    m_commune->setText(f.commune);
    m_tel->setText(f.telephone);
    m_portable->setText(f.portable);
    m_mail->setText(f.mail);
    m_libre->setText(f.libre);
    m_tva->setText(f.tva);
    majResume();
    setActif(true);
}

void TFrameclient::efface()
{
    for (QLineEdit *e : {m_nom, m_adr1, m_adr2, m_adr3, m_cp, m_commune, m_tel, m_portable, m_mail, m_libre, m_tva})
        e->clear();
    // Empties the typed text only; clear() on the combo box would remove the proposed titles as
    // well.
    m_civilite->setEditText(QString());
    majLibelleTva();
    majResume();
}

void TFrameclient::majLibelleTva()
{
    // A blank setting, even one made of spaces, is replaced in the shared Reglages itself, so
    // other readers of the settings get the default wording too.
    if (m_reglages.tvaIntra.trimmed().isEmpty())
        m_reglages.tvaIntra = QStringLiteral("N° TVA Intra");
    m_labelTva->setText(m_reglages.tvaIntra);
    m_tva->setAccessibleName(m_reglages.tvaIntra);
}

QString TFrameclient::nom() const
{
    return m_nom->text();
}

void TFrameclient::setCompleteurNom(QCompleter *completeur)
{
    m_nom->setCompleter(completeur);
}

void TFrameclient::focusCivilite()
{
    m_civilite->setFocus();
}
