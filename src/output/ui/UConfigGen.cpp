/*
 * Edits the general settings in controls and writes them back only on confirmation. The
 * constructor builds the groups, then montreReglages() fills them; accept() makes the opposite
 * trip, hands the mail connection to ecritConnexion() and then signals. Tick boxes are paired with
 * their settings in m_cases, so one loop shows them and one loop reads them. The styles and page
 * layout windows opened from here confirm their own changes, which a later cancel of this window
 * does not take back.
 */
#include "UConfigGen.h"

#include "core/MotDePasseMail.h"

#include "CadreCouleursListes.h"
#include "CadreMail.h"
#include "ControlesReglages.h"
#include "UConfigImpression.h"
#include "UStyles.h"
#include "catalogue/ui/USaisieValeur.h"
#include "core/IniFile.h"
#include "core/Messagerie.h"
#include "core/MotDePasseMail.h"
#include "core/Reglages.h"
#include "core/ui/Placement.h"
#include "core/ui/Themes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace controles;

namespace {
// The alternative texts, in the order of the group.
enum { TexteLibelle, TexteRetGar, TexteProrata, TexteSousTotal, TexteTvaIntra };
}

// The settings are held by reference and must outlive the window.
TFormConfigGen::TFormConfigGen(Reglages &reglages, const QString &cheminSettings, const QString &cheminStyles, QWidget *parent)
    : QDialog(parent)
    , m_reglages(reglages)
    , m_cheminSettings(cheminSettings)
    , m_cheminStyles(cheminStyles)
{
    setObjectName(QStringLiteral("FormConfigGen"));
    setWindowTitle(QStringLiteral("Configuration générale du programme"));
    // The three openers are plain members that can be replaced after construction, because the
    // buttons look them up at the moment of the click.
    demandeTva = [this](double tva) {
        TFormSaisieValeur fenetre(this);
        fenetre.setObjectName(QStringLiteral("FormSaisieTvaCourante"));
        return fenetre.demande(QStringLiteral("TVA courante"), QStringLiteral("%"), tva);
    };
    ouvreStyles = [this] {
        TFormStyle fenetre(m_cheminStyles, this);
        fenetre.exec();
    };
    // Works on the same settings object: what is confirmed there is in m_reglages before this
    // window is confirmed.
    ouvreImpression = [this] { TFormConfigEtat::execute(m_reglages, this); };

    // Built in the order of the screen, which is the tabbing order.
    auto *gauche = new QVBoxLayout;
    gauche->addWidget(groupeOptions());
    gauche->addWidget(groupeMonnaies());
    gauche->addWidget(groupeTheme());
    auto *milieu = new QVBoxLayout;
    m_couleurs = new CadreCouleursListes(this);
    milieu->addWidget(m_couleurs);
    milieu->addWidget(groupeTextes());
    auto *droite = new QVBoxLayout;
    m_mail = new CadreMail(this);
    droite->addWidget(m_mail);
    droite->addWidget(groupeEcrans());
    // With a stretch of 0 the left column keeps its natural width; the other two share the extra
    // width equally.
    metEnColonnes(this, {{gauche, 0}, {milieu, 1}, {droite, 1}});
    // Must come after the groups, since it writes to the controls they create.
    montreReglages();
}

QWidget *TFormConfigGen::groupeOptions()
{
    QGroupBox *g = groupe(this, QStringLiteral("Options"), QStringLiteral("GroupeOptions"));
    auto *v = new QVBoxLayout(g);
    // Ties a box to a bool member of Reglages. An option added through this helper is shown by
    // montreReglages() and stored by accept() with no further code.
    const auto option = [&](const QString &legende, const QString &nom, bool Reglages::*reglage) {
        QCheckBox *c = caseACocher(g, legende, nom);
        m_cases.append({c, reglage});
        v->addWidget(c);
    };
    option(QStringLiteral("Autoriser les sauts de ligne dans le libellé (clic sur autre cellule pour sortir)"), QStringLiteral("CbTypeSaisie"),
           &Reglages::TypeSaisie);
    option(QStringLiteral("Arrondi comptable si le TTC fini par 01 ou 99 cts"), QStringLiteral("Cb_ArrondiCpt"), &Reglages::ArrondiComptable);
    option(QStringLiteral("Utiliser le programme en mode Expert (limite les messages de confirmation)"), QStringLiteral("CbExpert"),
           &Reglages::Confirm);
    option(QStringLiteral("M'alerter si  une sauvegarde doit être faites (tous les 15 jours maxi)"), QStringLiteral("CbAlerteBackup"),
           &Reglages::AlerteBackup);
    return g;
}

QWidget *TFormConfigGen::groupeMonnaies()
{
    QGroupBox *g = groupe(this, QStringLiteral("Monnaies"), QStringLiteral("GroupeMonnaies"));
    auto *v = new QVBoxLayout(g);
    QCheckBox *euro = caseACocher(g, QStringLiteral("Fontionnement en Euros"), QStringLiteral("chkEuro"));
    QCheckBox *suisse = caseACocher(g, QStringLiteral("Fontionnement en Francs Suisse"), QStringLiteral("ChkSuisse"));
    // The currency boxes join the same list as the options, and so are shown and stored by the
    // same loops.
    m_cases.append({euro, &Reglages::ForceEuro});
    m_cases.append({suisse, &Reglages::ForceSuisse});
    auto *note = new QLabel(QStringLiteral("(Au prochain lancement)"), g);
    note->setObjectName(QStringLiteral("LabelProchainLancement"));
    v->addWidget(euro);
    v->addWidget(suisse);
    v->addWidget(note);
    return g;
}

QWidget *TFormConfigGen::groupeTheme()
{
    QGroupBox *g = groupe(this, QStringLiteral("Thème graphique de l'interface"), QStringLiteral("RgTheme"));
    auto *grille = new QGridLayout(g);
    // Makes the radio buttons exclusive; the id of a button is the theme number kept in the
    // settings.
    m_theme = new QButtonGroup(g);
    for (int i = 0; i < nombreThemes; ++i) {
        auto *r = new QRadioButton(nomTheme(i), g);
        r->setObjectName(QStringLiteral("RgTheme%1").arg(i));
        r->setAccessibleName(nomTheme(i));
        m_theme->addButton(r, i);
        // Fills downwards, four to a column: theme 5 lands in row 1 of column 1.
        grille->addWidget(r, i % 4, i / 4);
    }
    return g;
}

QWidget *TFormConfigGen::groupeTextes()
{
    QGroupBox *g = groupe(this, QStringLiteral("Textes alternatifs pour :"), QStringLiteral("GroupeTextes"));
    auto *f = new QFormLayout(g);
    f->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // The names, the labels and the enum at the top share one order. A text added to one needs its
    // place in the other two and a larger m_textes; otherwise a field would show or store another
    // one's setting.
    const QStringList noms{QStringLiteral("EdLibelle"), QStringLiteral("EdRetGar"), QStringLiteral("EdCptProrata"), QStringLiteral("EdSoustotal"),
                           QStringLiteral("EdTvaIntra")};
    const QStringList etiquettes{QStringLiteral("Libellé"), QStringLiteral("Ret. Gar."), QStringLiteral("Cpt Prorata"), QStringLiteral("Sous total"),
                                 QStringLiteral("TVA Intra")};
    for (int i = 0; i < int(m_textes.size()); ++i) {
        m_textes[i] = champ(g, noms[i], QString());
        // etiquette() also supplies the accessible name left empty on creation.
        f->addRow(etiquette(g, etiquettes[i], m_textes[i]), m_textes[i]);
    }
    return g;
}

QWidget *TFormConfigGen::groupeEcrans()
{
    QGroupBox *g = groupe(this, QStringLiteral("Ecrans de configuration "), QStringLiteral("GroupeEcrans"));
    auto *v = new QVBoxLayout(g);
    QPushButton *styles = bouton(g, QStringLiteral("Des st&yles d'impression"), QStringLiteral("BtnStyles"));
    QPushButton *impression = bouton(g, QStringLiteral("De la &mise en page"), QStringLiteral("BtnMiseEnPage"));
    QPushButton *tva = bouton(g, QStringLiteral("Du &Taux de TVA"), QStringLiteral("BtnTauxTva"));
    for (QPushButton *b : {styles, impression, tva})
        v->addWidget(b);
    connect(styles, &QPushButton::clicked, this, [this] {
        ouvreStyles();
        // Sent however the style window was closed, as ouvreStyles() returns no result.
        emit stylesModifies();
    });
    // The lambda reads the member on each click; connecting ouvreImpression directly would copy it
    // now and miss a later replacement.
    connect(impression, &QPushButton::clicked, this, [this] { ouvreImpression(); });
    connect(tva, &QPushButton::clicked, this, &TFormConfigGen::choisitTva);
    return g;
}

void TFormConfigGen::montreReglages()
{
    const Reglages &r = m_reglages;
    for (const auto &[c, reglage] : std::as_const(m_cases))
        c->setChecked(r.*reglage);
    // button() returns null for a number without a theme. No radio button is then checked, and
    // accept() keeps the stored number.
    if (QAbstractButton *b = m_theme->button(r.NumTheme))
        b->setChecked(true);
    m_couleurs->montre(r.Color1, r.Color2, r.GrilleInterligne);
    m_textes[TexteLibelle]->setText(r.Libelle);
    m_textes[TexteRetGar]->setText(r.RetGar);
    m_textes[TexteProrata]->setText(r.cptProrata);
    m_textes[TexteSousTotal]->setText(r.MotSousTotal);
    m_textes[TexteTvaIntra]->setText(r.tvaIntra);
    // The connection is read from the settings file, whereas the copy option comes from
    // m_reglages.
    m_mail->montre(ConnexionMail::lit(IniFile(m_cheminSettings)), r.EtreEnCopie);
}

void TFormConfigGen::choisitTva()
{
    // Proposes the rate already confirmed in this window, otherwise the one of the settings, with
    // negatives raised to 0: a stored -1 is offered as 0. When no rate comes back, m_tva keeps its
    // earlier state.
    if (const std::optional<double> tva = demandeTva(m_tva.value_or(std::max(0.0, m_reglages.Tva))))
        m_tva = *tva;
}

void TFormConfigGen::accept()
{
    Reglages &r = m_reglages;
    for (const auto &[c, reglage] : std::as_const(m_cases))
        r.*reglage = c->isChecked();
    // checkedId() is -1 when no theme is checked; that must not reach the settings.
    if (m_theme->checkedId() >= 0)
        r.NumTheme = m_theme->checkedId();
    r.Color1 = m_couleurs->couleur1();
    r.Color2 = m_couleurs->couleur2();
    r.GrilleInterligne = m_couleurs->interligne();
    r.Libelle = m_textes[TexteLibelle]->text();
    r.RetGar = m_textes[TexteRetGar]->text();
    r.cptProrata = m_textes[TexteProrata]->text();
    r.MotSousTotal = m_textes[TexteSousTotal]->text();
    r.tvaIntra = m_textes[TexteTvaIntra]->text();
    r.EtreEnCopie = m_mail->etreEnCopie();
    // Without a confirmed rate the setting is left alone, even a negative one that would have been
    // offered as 0.
    if (m_tva)
        r.Tva = *m_tva;
    // Comes before the signal, so that listeners find both the settings and the mail connection
    // dealt with. A failure in it is reported but does not keep the window open.
    ecritConnexion();
    emit reglagesAppliques();
    QDialog::accept();
}

void TFormConfigGen::ecritConnexion()
{
    const ConnexionMail c = m_mail->connexion();
    // The password never goes to the settings file, which any user of the machine can read:
    // the field shows none, and one typed there replaces the keyring's.
    QString raison;
    // An empty field stops the test before ecrit() is called, so the password already stored is
    // left untouched. When the keyring refuses, the user is told why and the rest of the
    // connection is still written.
    if (!m_mail->motDePasse().isEmpty() && !MotDePasseMail::ecrit(m_mail->motDePasse(), &raison))
        Messagerie::courante().information(QStringLiteral("Le mot de passe ne peut pas être rangé dans le trousseau du système (%1) : "
                                                          "il est gardé jusqu'à la fermeture du programme seulement.").arg(raison));
    IniFile ini(m_cheminSettings);
    c.ecrit(ini);
    QString erreur;
    // The message does not undo anything: the values copied into m_reglages by accept() stay in
    // force.
    if (!ini.save(&erreur))
        Messagerie::courante().erreur(erreur);
}

void TFormConfigGen::showEvent(QShowEvent *event)
{
    restaurePlacement(this, false);
    QDialog::showEvent(event);
}

void TFormConfigGen::done(int resultat)
{
    // Qt brings accept(), reject() and the closing of the window through done(), so the placement
    // is saved in each case.
    sauvePlacement(this, false);
    QDialog::done(resultat);
}
