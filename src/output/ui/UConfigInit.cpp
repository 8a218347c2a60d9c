/*
 * Collects the company details in a modal form and, once they pass the checks, writes them into
 * the header page file. The constructor settles the file path, then builds the blocks in screen
 * order; each group method stores the field pointers that verifieSaisie() and infos() read later,
 * so a new field needs its builder and its line in infos(). accept() chains check and
 * substitution, and lets the window close only when both succeed. Closing by either button ends in
 * done(), which saves the placement that showEvent() restores.
 */
#include "UConfigInit.h"

#include "core/Messagerie.h"
#include "core/UDmFonction.h"
#include "core/Utilitaires.h"
#include "core/ui/Icones.h"
#include "core/ui/Legendes.h"
#include "core/ui/Placement.h"
#include "output/PageDeGarde.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Makes a field without a label. ligne() builds on it for plain rows, while the postcode and town
// call it directly because they share one row and need their labels placed by hand.
QLineEdit *champ(QWidget *parent, const QString &nomObjet, const QString &nomAccessible)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nomObjet);
    e->setAccessibleName(nomAccessible);
    return e;
}

// A form row: the label is the field's buddy and gives its accessible name.
QLineEdit *ligne(QFormLayout *formulaire, QWidget *parent, const QString &etiquette, const QString &nomObjet)
{
    QLineEdit *e = champ(parent, nomObjet, etiquette);
    auto *l = new QLabel(etiquette, parent);
    l->setBuddy(e);
    formulaire->addRow(l, e);
    return e;
}

// Passing the group to the constructor installs the layout on it, so the group must not have a
// layout yet; callers then only add rows.
QFormLayout *formulaireDe(QGroupBox *groupe)
{
    auto *f = new QFormLayout(groupe);
    f->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The fields widen with the window. Without this line the growth policy would depend on the
    // platform style.
    f->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    f->setHorizontalSpacing(10);
    f->setVerticalSpacing(6);
    return f;
}

// The title serves as the accessible name too, so both change together.
QGroupBox *groupe(QWidget *parent, const QString &titre, const QString &nomObjet)
{
    auto *g = new QGroupBox(titre, parent);
    g->setObjectName(nomObjet);
    g->setAccessibleName(titre);
    return g;
}

// The legend keeps its "&", which gives the button its Alt shortcut, while the accessible name
// goes through sansMnemonique() first. The minimum width keeps short legends from giving narrow
// buttons.
QPushButton *bouton(QWidget *parent, const QString &legende, const QString &nomObjet, const QString &icone, const QString &bulle)
{
    auto *b = new QPushButton(icones::icone(icone), legende, parent);
    b->setObjectName(nomObjet);
    b->setAccessibleName(sansMnemonique(legende));
    b->setToolTip(bulle);
    b->setMinimumWidth(110);
    return b;
}
} // namespace

TFormConfigInit::TFormConfigInit(QWidget *parent, const QString &cheminPage)
    : QDialog(parent)
    , m_cheminPage(cheminPage)
{
    // A path given by the caller wins. Otherwise the default is built only if the TDMFonction
    // instance exists, hence the test before instance(). With neither, the path stays empty: the
    // window still opens, but accept() reports an error instead of writing. The folder and file
    // name are joined as they are, so CheminDatas must end with a separator.
    if (m_cheminPage.isEmpty() && TDMFonction::existe())
        m_cheminPage = TDMFonction::instance().CheminDatas + PageDeGarde::nomFichier();
    setObjectName(QStringLiteral("FormConfigInit"));
    setWindowTitle(QStringLiteral("Configuration de la page d'entête de l'entreprise"));

    // Built in the order of the screen, which is the tabbing order.
    QLayout *haut = enTete();
    QGroupBox *entreprise = groupeEntreprise();
    auto *milieu = new QHBoxLayout;
    milieu->setSpacing(10);
    // Equal stretch factors share the spare width evenly between the two groups.
    milieu->addWidget(groupeContact(), 1);
    milieu->addWidget(groupeActivites(), 1);
    QLayout *bas = piedDePage();

    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(16, 14, 16, 14);
    colonne->setSpacing(10);
    colonne->addLayout(haut);
    colonne->addSpacing(6);
    colonne->addWidget(entreprise);
    colonne->addLayout(milieu);
    colonne->addSpacing(6);
    // The stretch takes the extra height when the window is enlarged, which keeps the buttons at
    // the bottom.
    colonne->addStretch(1);
    colonne->addLayout(bas);

    // The wrapped texts need fewer lines at this width than at the size hint's.
    setMinimumWidth(700);
    resize(minimumWidth(), hasHeightForWidth() ? heightForWidth(minimumWidth()) : sizeHint().height());
}

// Returns a layout without a parent: the constructor's addLayout() takes ownership of it, while
// the labels already belong to the window.
QLayout *TFormConfigInit::enTete()
{
    auto *image = new QLabel(this);
    image->setPixmap(icones::icone(QStringLiteral("mise-en-page")).pixmap(40, 40));
    image->setAlignment(Qt::AlignTop);
    auto *titre = new QLabel(QStringLiteral("Les coordonnées de votre entreprise"), this);
    titre->setObjectName(QStringLiteral("LabelTitre"));
    QFont grand = titre->font();
    // Scales the theme's own size instead of fixing one: a 10 pt font gives a 13 pt title.
    grand.setPointSizeF(grand.pointSizeF() * 1.3);
    grand.setBold(true);
    titre->setFont(grand);
    auto *intro = new QLabel(QStringLiteral("Elles remplacent les textes d'exemple de l'entête imprimée sur vos devis et factures."), this);
    intro->setObjectName(QStringLiteral("LabelIntro"));
    intro->setWordWrap(true);
    auto *textesHaut = new QVBoxLayout;
    textesHaut->setSpacing(2);
    textesHaut->addWidget(titre);
    textesHaut->addWidget(intro);
    auto *haut = new QHBoxLayout;
    haut->setSpacing(12);
    haut->addWidget(image);
    haut->addLayout(textesHaut, 1);
    return haut;
}

// Fields are created in reading order, postcode before town, since Qt derives the default tabbing
// order from the order of creation.
QGroupBox *TFormConfigInit::groupeEntreprise()
{
    QGroupBox *entreprise = groupe(this, QStringLiteral("Entreprise"), QStringLiteral("GroupeEntreprise"));
    QFormLayout *fe = formulaireDe(entreprise);
    m_nom = ligne(fe, entreprise, QStringLiteral("Nom (Exemple SARL DUPUIS)"), QStringLiteral("Ed_NomEntreprise"));
    m_adresse1 = ligne(fe, entreprise, QStringLiteral("Adresse"), QStringLiteral("EdAdresse1"));
    m_adresse2 = ligne(fe, entreprise, QStringLiteral("Complement d'adresse"), QStringLiteral("EdAdresse2"));
    // Postcode and town share a row, as on an envelope.
    m_cp = champ(entreprise, QStringLiteral("EdCP"), QStringLiteral("Code Postal"));
    // Sized from the field's own font, so it follows the theme: eight digits plus 12 pixels for
    // the frame and margins. It limits the width only, not the length of what can be typed.
    m_cp->setFixedWidth(m_cp->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 12);
    auto *etiquetteCp = new QLabel(m_cp->accessibleName(), entreprise);
    etiquetteCp->setBuddy(m_cp);
    m_commune = champ(entreprise, QStringLiteral("EdCommune"), QStringLiteral("Commune"));
    auto *etiquetteCommune = new QLabel(m_commune->accessibleName(), entreprise);
    etiquetteCommune->setBuddy(m_commune);
    auto *rangeeCommune = new QHBoxLayout;
    rangeeCommune->setSpacing(10);
    rangeeCommune->addWidget(m_cp);
    rangeeCommune->addWidget(etiquetteCommune);
    rangeeCommune->addWidget(m_commune, 1);
    fe->addRow(etiquetteCp, rangeeCommune);
    m_siret = ligne(fe, entreprise, QStringLiteral("N° de Siret"), QStringLiteral("EdSiret"));
    // These three are the fields verifieSaisie() refuses when blank. The placeholder enforces
    // nothing by itself, so the two lists must be kept in step.
    for (QLineEdit *obligatoire : {m_nom, m_adresse1, m_commune})
        obligatoire->setPlaceholderText(QStringLiteral("obligatoire"));
    // Left out of the checks in verifieSaisie(): an empty number does not prevent confirmation.
    m_siret->setPlaceholderText(QStringLiteral("à renseigner plus tard si besoin"));
    return entreprise;
}

QGroupBox *TFormConfigInit::groupeContact()
{
    QGroupBox *contact = groupe(this, QStringLiteral("Contact"), QStringLiteral("GroupeContact"));
    QFormLayout *fc = formulaireDe(contact);
    m_tel = ligne(fc, contact, QStringLiteral("Téléphone"), QStringLiteral("EdTel"));
    m_portable = ligne(fc, contact, QStringLiteral("Portable"), QStringLiteral("EdPortable"));
    m_mail = ligne(fc, contact, QStringLiteral("Email"), QStringLiteral("EdMail"));
    m_siteWeb = ligne(fc, contact, QStringLiteral("Site WEB"), QStringLiteral("EdSiteWeb"));
    // A placeholder is not part of text(), so an untouched field still reads as empty in infos()
    // and in the checks.
    m_mail->setPlaceholderText(QStringLiteral("contact@exemple.fr"));
    return contact;
}

QGroupBox *TFormConfigInit::groupeActivites()
{
    QGroupBox *activites = groupe(this, QStringLiteral("Activités"), QStringLiteral("GroupeActivites"));
    QFormLayout *fa = formulaireDe(activites);
    // Indexes start at 0 but labels and object names at 1: k = 0 gives "Activité 1" and
    // "EdActivite1", k = 2 gives "EdActivite3". Every slot must be filled here, because infos()
    // dereferences them all.
    for (size_t k = 0; k < m_activites.size(); ++k)
        m_activites[k] = ligne(fa, activites, QStringLiteral("Activité %1").arg(k + 1), QStringLiteral("EdActivite%1").arg(k + 1));
    m_activites[0]->setPlaceholderText(QStringLiteral("Exemple : Plomberie, chauffage"));
    return activites;
}

// The reminder that everything can be changed later, and the two buttons.
QLayout *TFormConfigInit::piedDePage()
{
    // Names no command of a later version: the header page editor is not built yet.
    auto *note = new QLabel(QStringLiteral("Vérifiez-les avant de valider : elles s'imprimeront telles quelles en haut de "
                                           "chacun de vos devis et factures."), this);
    note->setObjectName(QStringLiteral("LabelNote"));
    note->setWordWrap(true);
    note->setForegroundRole(QPalette::PlaceholderText); // a quiet hint, in the theme's secondary text colour
    auto *imageNote = new QLabel(this);
    imageNote->setPixmap(icones::icone(QStringLiteral("aide")).pixmap(20, 20));

    m_valider = bouton(this, QStringLiteral("&Valider"), QStringLiteral("BT_Valider"), QStringLiteral("valider"),
                       QStringLiteral("Enregistre les informations"));
    // Makes Enter, pressed in a field, start accept() as a click would.
    m_valider->setDefault(true);
    m_annuler = bouton(this, QStringLiteral("&Annuler"), QStringLiteral("BtAnnuler"), QStringLiteral("annuler"),
                       QStringLiteral("Quitter sans enregistrer"));
    connect(m_valider, &QPushButton::clicked, this, &TFormConfigInit::accept);
    // reject() skips the checks and the substitution, so the file is not written, but it still
    // passes through done() and saves the placement.
    connect(m_annuler, &QPushButton::clicked, this, &TFormConfigInit::reject);

    auto *bas = new QHBoxLayout;
    bas->setSpacing(8);
    bas->addWidget(imageNote);
    bas->addWidget(note, 1);
    bas->addSpacing(16);
    bas->addWidget(m_valider);
    bas->addWidget(m_annuler);
    return bas;
}

// Accepted can only come from accept() after a successful substitution, which is what makes the
// result mean "page updated".
bool TFormConfigInit::execute(QWidget *parent)
{
    TFormConfigInit fenetre(parent);
    return fenetre.exec() == QDialog::Accepted;
}

InfosEntreprise TFormConfigInit::infos() const
{
    InfosEntreprise i;
    i.nom = m_nom->text();
    i.adresse = m_adresse1->text();
    i.adresseSuite = m_adresse2->text();
    i.codePostal = m_cp->text();
    i.commune = m_commune->text();
    i.telephone = m_tel->text();
    i.portable = m_portable->text();
    i.mail = m_mail->text();
    i.siteWeb = m_siteWeb->text();
    i.siret = m_siret->text();
    // The same index serves both arrays, so InfosEntreprise must offer at least as many activities
    // as the form has fields.
    for (size_t k = 0; k < m_activites.size(); ++k)
        i.activites[k] = m_activites[k]->text();
    return i;
}

bool TFormConfigInit::verifieSaisie()
{
    // Entries are used trimmed, so a field of blanks counts as empty.
    const auto vide = [](const QLineEdit *e) { return e->text().trimmed().isEmpty(); };
    // All four conditions are evaluated while the table is built; the loop then reports the first
    // that holds. The order of rows is thus the order of priority: with a refused email and an
    // empty name, only the email is reported, and the name comes up at the next attempt. A blank
    // email is accepted.
    const struct { bool refuse; QLineEdit *champ; const char16_t *message; } regles[] = {
        {!vide(m_mail) && !util::adresseMailValide(m_mail->text().trimmed()), m_mail,
         u"Attention l'email saisi n'est pas correct ! "},
        {vide(m_nom), m_nom, u"Attention, le nom de l'entreprise n'a pas été saisie! "},
        {vide(m_adresse1), m_adresse1, u"Attention, l'adresse de l'entreprise n'a pas été saisie! "},
        {vide(m_commune), m_commune, u"Attention, la commune de l'entreprise n'a pas été saisie! "},
    };
    for (const auto &r : regles)
        if (r.refuse) {
            Messagerie::courante().avertissement(QString::fromUtf16(r.message));
            r.champ->setFocus(Qt::OtherFocusReason);
            // With the whole entry selected, typing replaces it at once.
            r.champ->selectAll();
            return false;
        }
    return true;
}

void TFormConfigInit::accept()
{
    if (!verifieSaisie())
        return;
    QString erreur;
    // An empty path short-circuits the call, so erreur stays empty and the general message below
    // is used. The same message covers a substitution that fails without giving a reason.
    if (m_cheminPage.isEmpty() || !substitueEmplacements(m_cheminPage, infos(), &erreur)) {
        if (erreur.isEmpty())
            erreur = QStringLiteral("La page d'entête n'a pas pu être modifiée.");
        // The window stays open with what was typed: the user may retry or cancel.
        Messagerie::courante().erreur(erreur);
        return;
    }
    // Reached only once the file is written; it calls done(Accepted), which is overridden below.
    QDialog::accept();
}

// The placement is restored before the base class handles the event, and each showing starts with
// the cursor in the company name.
void TFormConfigInit::showEvent(QShowEvent *event)
{
    restaurePlacement(this, false);
    m_nom->setFocus(Qt::OtherFocusReason);
    QDialog::showEvent(event);
}

// accept() and reject() both end here, Escape and the title bar's close button included. The
// placement is saved before the base class hides the window.
void TFormConfigInit::done(int resultat)
{
    sauvePlacement(this, false);
    QDialog::done(resultat);
}
