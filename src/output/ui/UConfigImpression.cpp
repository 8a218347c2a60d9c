/*
 * Edits the print settings on the same pattern as the general window: the groups are built,
 * montreReglages() fills them from the settings and accept() copies them back, while a cancel
 * leaves the settings as they were. execute() wraps the whole trip in one modal call. No signal is
 * sent and no file is written here, so the caller learns of a change from the returned bool.
 */
#include "UConfigImpression.h"

#include "ControlesReglages.h"
#include "ListePolices.h"
#include "PastilleCouleur.h"
#include "core/Reglages.h"
#include "core/ui/Placement.h"
#include "output/ReglesConfiguration.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

using namespace controles;

// Keeps a reference to the settings, not a copy; they must live as long as the window.
TFormConfigEtat::TFormConfigEtat(Reglages &reglages, QWidget *parent)
    : QDialog(parent)
    , m_reglages(reglages)
{
    setObjectName(QStringLiteral("FormConfigEtat"));
    setWindowTitle(QStringLiteral("Configuration des impressions"));

    // Built in the order of the screen, which is the tabbing order.
    auto *gauche = new QVBoxLayout;
    gauche->addWidget(groupeOptions());
    gauche->addWidget(groupeConditions());
    auto *droite = new QVBoxLayout;
    droite->addWidget(groupeDevis());
    droite->addWidget(groupeCouleurs());
    droite->addWidget(groupePolices());
    metEnColonnes(this, {{gauche, 1}, {droite, 1}});
    montreReglages();
}

bool TFormConfigEtat::execute(Reglages &reglages, QWidget *parent)
{
    // The window lives only for this call. When true is returned, accept() has already updated
    // reglages.
    TFormConfigEtat fenetre(reglages, parent);
    return fenetre.exec() == QDialog::Accepted;
}

QWidget *TFormConfigEtat::groupeOptions()
{
    QGroupBox *g = groupe(this, QStringLiteral("Options d'impression"), QStringLiteral("GroupeOptions"));
    auto *v = new QVBoxLayout(g);
    // Records the box with its setting, so that montreReglages() and accept() handle it without
    // naming it.
    const auto option = [&](const QString &legende, const QString &nom, bool Reglages::*reglage) {
        QCheckBox *c = caseACocher(g, legende, nom);
        m_cases.append({c, reglage});
        v->addWidget(c);
    };
    option(QStringLiteral("Répéter l'entête de page sur chaque page"), QStringLiteral("chkRepeter"), &Reglages::RappelEntete);
    option(QStringLiteral("Imprimer un report entre les pages"), QStringLiteral("chkReport"), &Reglages::VoirReport);
    option(QStringLiteral("Toujours voir TVA et TTC (A-E  a TVA Zéro)"), QStringLiteral("chkToujoursVoirTVA_TTC"), &Reglages::ToujoursVoirTVA_TTC);
    option(QStringLiteral("Imprimer les montants en toutes lettres"), QStringLiteral("chk_lettre"), &Reglages::VoirTouteLettre);
    option(QStringLiteral("Numerotation des lignes et des titres"), QStringLiteral("chkNumerotation"), &Reglages::Numerotation);

    m_interligne = new QSlider(Qt::Horizontal, g);
    m_interligne->setObjectName(QStringLiteral("trckbr"));
    // Set before the connection below, so the change of value it may cause does not reach the
    // label.
    m_interligne->setRange(configuration::HauteurLigneMin, configuration::HauteurLigneMax);
    m_interligne->setTickPosition(QSlider::TicksBelow);
    m_interligne->setTickInterval(3);
    m_valeurInterligne = new QLabel(g);
    m_valeurInterligne->setObjectName(QStringLiteral("LabelInterligne"));
    m_valeurInterligne->setMinimumWidth(24);
    // The number beside the slider follows each move, and its accessible name with it, so that a
    // screen reader gets the current value.
    connect(m_interligne, &QSlider::valueChanged, this, [this](int v) {
        m_valeurInterligne->setText(QString::number(v));
        m_valeurInterligne->setAccessibleName(m_valeurInterligne->text());
    });
    // The label's mnemonic gives the focus to the slider, its buddy.
    v->addWidget(etiquette(g, QStringLiteral("&Interlignes (espacement)"), m_interligne));
    auto *h = new QHBoxLayout;
    h->addWidget(m_interligne, 1);
    h->addWidget(m_valeurInterligne);
    v->addLayout(h);

    m_offsetPied = new QDoubleSpinBox(g);
    m_offsetPied->setObjectName(QStringLiteral("EdOffsetPied"));
    // Two decimals, so a stored 1.234 is shown as 1.23, and confirming writes 1.23 back. One click
    // on the arrows moves by 0.1 cm, a millimetre.
    m_offsetPied->setDecimals(2);
    m_offsetPied->setRange(0, 20);
    m_offsetPied->setSingleStep(0.1);
    m_offsetPied->setMaximumWidth(90);
    auto *pied = new QHBoxLayout;
    pied->addWidget(etiquette(g, QStringLiteral("Remonter la zone reservée de :"), m_offsetPied));
    pied->addWidget(m_offsetPied);
    pied->addWidget(new QLabel(QStringLiteral("Cm"), g));
    pied->addStretch();
    v->addLayout(pied);

    m_tailleConditions = champ(g, QStringLiteral("EdsizeCGV"), QString());
    m_tailleConditions->setMaximumWidth(60);
    // Free text of at most four characters, enough for "10.5"; accept() has it converted by
    // configuration::tailleTexteCondition().
    m_tailleConditions->setMaxLength(4);
    auto *taille = new QHBoxLayout;
    QLabel *l = etiquette(g, QStringLiteral("Taille du texte des conditions de paiement (entre 7 et 12)"), m_tailleConditions);
    // Without wrapping, this long label would impose its full width on the left column.
    l->setWordWrap(true);
    taille->addWidget(l, 1);
    taille->addWidget(m_tailleConditions);
    v->addLayout(taille);
    return g;
}

QWidget *TFormConfigEtat::groupeConditions()
{
    QGroupBox *g = groupe(this, QStringLiteral("Impression des conditions de vente"), QStringLiteral("RgConditions"));
    auto *v = new QVBoxLayout(g);
    m_conditions = new QButtonGroup(g);
    // The position in this list is the number stored in ConditionVoulue: 0 for the last page, 1
    // for the first, 2 for both, 3 for all pages and 4 for none. Reordering the texts would change
    // the meaning of settings already saved.
    const QStringList choix{QStringLiteral("Sur la derniere page"), QStringLiteral("Sur la première page"),
                            QStringLiteral("Sur la première et la dernière page"), QStringLiteral("Sur toutes les pages"),
                            QStringLiteral("Ne pas imprimer")};
    for (int i = 0; i < choix.size(); ++i) {
        auto *r = new QRadioButton(choix[i], g);
        r->setObjectName(QStringLiteral("RgConditions%1").arg(i));
        r->setAccessibleName(choix[i]);
        // The explicit id matters: without it QButtonGroup would hand out negative numbers, which
        // accept() ignores.
        m_conditions->addButton(r, i);
        v->addWidget(r);
    }
    return g;
}

QWidget *TFormConfigEtat::groupeDevis()
{
    QGroupBox *g = groupe(this, QStringLiteral("Devis (lignes d'informations)"), QStringLiteral("GroupeLignesDevis"));
    auto *v = new QVBoxLayout(g);
    // These two fields have no label, so their accessible names are given directly.
    m_ligneDevis1 = champ(g, QStringLiteral("edt_LigneDevis1"), QStringLiteral("Devis, première ligne d'informations"));
    m_ligneDevis2 = champ(g, QStringLiteral("edt_LigneDevis2"), QStringLiteral("Devis, seconde ligne d'informations"));
    v->addWidget(m_ligneDevis1);
    v->addWidget(m_ligneDevis2);
    return g;
}

QWidget *TFormConfigEtat::groupeCouleurs()
{
    QGroupBox *g = groupe(this, QStringLiteral("Couleur d'impression du mot "), QStringLiteral("GroupeCouleursTypes"));
    auto *h = new QHBoxLayout(g);
    const auto pastille = [&](const QString &mot, const QString &nom) {
        auto *p = new PastilleCouleur(nom, QStringLiteral("Couleur d'impression du mot ") + mot, g);
        auto *l = new QLabel(mot, g);
        // The buddy is set by hand because etiquette() would replace the swatch's accessible name,
        // "Couleur d'impression du mot Devis", with the bare word "Devis".
        l->setBuddy(p);
        h->addWidget(l);
        h->addWidget(p);
        h->addSpacing(10);
        return p;
    };
    m_devis = pastille(QStringLiteral("Devis"), QStringLiteral("ShapeDevis"));
    m_facture = pastille(QStringLiteral("Facture"), QStringLiteral("ShapeFacture"));
    m_situation = pastille(QStringLiteral("Situation"), QStringLiteral("ShapeSituation"));
    h->addStretch();
    return g;
}

QWidget *TFormConfigEtat::groupePolices()
{
    // A plain container, because the caller adds one widget and there are two groups. Its margins
    // are zero so that they line up with the groups above.
    auto *w = new QWidget(this);
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    // The last two parameters are references to the member pointers: each call creates a swatch
    // and a drop-down and stores them straight in the members it was given.
    const auto ligne = [&](const QString &titre, const QString &nomCouleur, const QString &nomPolice, PastilleCouleur *&couleur, QComboBox *&police) {
        QGroupBox *g = groupe(w, titre, QStringLiteral("Groupe") + nomPolice);
        auto *h = new QHBoxLayout(g);
        couleur = new PastilleCouleur(nomCouleur, QStringLiteral("Couleur, ") + titre, g);
        // Left empty here; montreReglages() loads the fonts.
        police = new QComboBox(g);
        police->setObjectName(nomPolice);
        police->setAccessibleName(QStringLiteral("Police, ") + titre);
        police->setMinimumWidth(200);
        h->addWidget(couleur);
        h->addWidget(police, 1);
        v->addWidget(g);
    };
    ligne(QStringLiteral("Couleur et police du document"), QStringLiteral("ColorGrille"), QStringLiteral("cbbFonts"), m_couleurGrille, m_policeGrille);
    ligne(QStringLiteral("Couleur et police des montants en toutes lettres"), QStringLiteral("ColorMontant"), QStringLiteral("CbbFontsMontant"),
          m_couleurMontant, m_policeMontant);
    return w;
}

void TFormConfigEtat::montreReglages()
{
    const Reglages &r = m_reglages;
    for (const auto &[c, reglage] : std::as_const(m_cases))
        c->setChecked(r.*reglage);
    // A stored number outside 0 to 4 has no button: nothing is checked, and accept() then leaves
    // the number as it is.
    if (QAbstractButton *b = m_conditions->button(r.ConditionVoulue))
        b->setChecked(true);
    // The slider brings a height outside its range to the nearest limit, and accept() will store
    // that limit.
    m_interligne->setValue(r.HauteurLigne);
    // Not a duplicate of the slider's handler: valueChanged is silent when the value does not
    // change, so a height equal to the minimum would leave the label blank.
    m_valeurInterligne->setText(QString::number(m_interligne->value()));
    m_valeurInterligne->setAccessibleName(m_valeurInterligne->text());
    m_ligneDevis1->setText(r.LigneDevis1);
    m_ligneDevis2->setText(r.LigneDevis2);
    m_devis->setCouleur(r.Devis);
    m_facture->setCouleur(r.Facture);
    m_situation->setCouleur(r.Situation);
    m_offsetPied->setValue(r.OffsetPied);
    m_tailleConditions->setText(QString::number(r.SizeTxtCondition));
    m_couleurGrille->setCouleur(r.CouleurGrille);
    m_couleurMontant->setCouleur(r.CouleurMontant);
    // The drop-downs are refilled from the installed fonts, with the font of the settings kept
    // even when it is absent.
    remplitPolices(m_policeGrille, r.PoliceGrille);
    remplitPolices(m_policeMontant, r.PoliceMontant);
}

void TFormConfigEtat::accept()
{
    Reglages &r = m_reglages;
    for (const auto &[c, reglage] : std::as_const(m_cases))
        r.*reglage = c->isChecked();
    // -1 means that no choice is checked, and the stored one is kept.
    if (m_conditions->checkedId() >= 0)
        r.ConditionVoulue = m_conditions->checkedId();
    r.HauteurLigne = m_interligne->value();
    r.LigneDevis1 = m_ligneDevis1->text();
    r.LigneDevis2 = m_ligneDevis2->text();
    // The swatch returns the number it was given unless a colour was picked: a -1, drawn black,
    // goes back as -1 and does not become 0.
    r.Devis = m_devis->couleur();
    r.Facture = m_facture->couleur();
    r.Situation = m_situation->couleur();
    r.OffsetPied = m_offsetPied->value();
    // The typed text goes through the conversion rule shared from the configuration namespace, and
    // the result may differ from what the field shows.
    r.SizeTxtCondition = configuration::tailleTexteCondition(m_tailleConditions->text());
    r.CouleurGrille = m_couleurGrille->couleur();
    r.CouleurMontant = m_couleurMontant->couleur();
    // An empty list (no font installed at all) keeps the font of the settings.
    if (!m_policeGrille->currentText().isEmpty())
        r.PoliceGrille = m_policeGrille->currentText();
    // The text is also empty when the settings name no font, as choisitPolice() then selects
    // nothing; the setting stays empty until one is picked.
    if (!m_policeMontant->currentText().isEmpty())
        r.PoliceMontant = m_policeMontant->currentText();
    // Last, because it closes the window and makes exec() return to execute(), whose caller
    // expects the settings to be complete.
    QDialog::accept();
}

void TFormConfigEtat::showEvent(QShowEvent *event)
{
    restaurePlacement(this, false);
    QDialog::showEvent(event);
}

void TFormConfigEtat::done(int resultat)
{
    // Reached on confirmation and on cancel alike, so the window's placement is remembered even
    // when its settings are dropped.
    sauvePlacement(this, false);
    QDialog::done(resultat);
}
