/*
 * Asks for one number with its unit in a modal dialog. prepare() loads caption, unit and starting
 * value; accept() copies the field into m_valeur, so valeur() keeps the starting value until OK is
 * pressed. demande() chains these steps and gives nothing on cancel.
 */
#include "USaisieValeur.h"
#include "core/ui/Placement.h"

#include "ChampValeurUnite.h"
#include "core/ui/BoutonsOkAnnuler.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormSaisieValeur::TFormSaisieValeur(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormSaisieValeur"));
    setWindowTitle(QStringLiteral("Saisie de valeur"));

    m_legende = new QLabel(this);
    m_legende->setObjectName(QStringLiteral("LabelLegende"));
    m_legende->setWordWrap(true);
    m_champ = new ChampValeurUnite(this);
    m_champ->setObjectName(QStringLiteral("EdValeur"));
    QFont grand = m_champ->font();
    grand.setPointSizeF(grand.pointSizeF() * 1.25);
    m_champ->setFont(grand);
    m_legende->setBuddy(m_champ);

    QDialogButtonBox *boutons = boutonsOkAnnuler(this);

    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(14, 12, 14, 12);
    colonne->setSpacing(8);
    colonne->addWidget(m_legende);
    colonne->addWidget(m_champ);
    colonne->addSpacing(4);
    colonne->addWidget(boutons);
    // Gives the dialog a usable state before any caller prepares it, and a caption for the size
    // hint below to measure.
    prepare(QString(), QStringLiteral("%"), 0);
    resize(280, sizeHint().height());
}

// An empty caption falls back to the general title, which also serves as the field's accessible
// name.
void TFormSaisieValeur::prepare(const QString &legende, const QString &unite, double valeur)
{
    const QString titre = legende.isEmpty() ? QStringLiteral("Saisie de valeur") : legende;
    setWindowTitle(titre);
    m_legende->setText(titre);
    m_champ->setAccessibleName(titre);
    m_champ->setUnite(unite);
    m_valeur = valeur;
    m_champ->setValeur(valeur);
}

QLineEdit *TFormSaisieValeur::champValeur() const
{
    return m_champ;
}

const QString &TFormSaisieValeur::unite() const
{
    return m_champ->unite();
}

std::optional<double> TFormSaisieValeur::demande(const QString &legende, const QString &unite, double valeur)
{
    prepare(legende, unite, valeur);
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return m_valeur;
}

void TFormSaisieValeur::accept()
{
    // Read before the base call, which closes the dialog and lets demande() return m_valeur.
    m_valeur = m_champ->valeur();
    QDialog::accept();
}

void TFormSaisieValeur::showEvent(QShowEvent *event)
{
    restaurePlacement(this, false);
    m_champ->metEnForme();
    m_champ->setFocus(Qt::OtherFocusReason);
    // With everything selected, the first key typed replaces the proposed value.
    m_champ->selectAll();
    QDialog::showEvent(event);
}

// OK and Cancel both end here, so the placement is saved either way.
void TFormSaisieValeur::done(int resultat)
{
    sauvePlacement(this, false);
    QDialog::done(resultat);
}
