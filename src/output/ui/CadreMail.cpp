/*
 * Shows a mail connection in a group of fields and reads it back. montre() fills the controls and
 * keeps the whole connection it was given; connexion() starts from that kept copy and overwrites
 * the fields edited here, so it relies on an earlier montre(). The password travels apart:
 * montre() empties its field and motDePasse() returns what was typed since.
 */
#include "CadreMail.h"

#include "ControlesReglages.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>

using namespace controles;

CadreMail::CadreMail(QWidget *parent)
    : QGroupBox(QStringLiteral("Envoi des documents par email"), parent)
{
    setObjectName(QStringLiteral("GroupeMail"));
    setAccessibleName(title());
    // The accessible names start empty: etiquette() sets them below from the label texts.
    m_mail = champ(this, QStringLiteral("EdMailProp"), QString());
    m_port = champ(this, QStringLiteral("EdPort"), QString());
    // Up to five digits or nothing: "587" can be typed, "58a" cannot.
    m_port->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), m_port));
    m_port->setMaximumWidth(70);
    m_motDePasse = champ(this, QStringLiteral("EdMDP"), QString());
    m_motDePasse->setEchoMode(QLineEdit::Password);
    m_smtp = champ(this, QStringLiteral("EdSmtp"), QString());
    m_compte = champ(this, QStringLiteral("Ed_compte"), QString());
    m_mailPublic = champ(this, QStringLiteral("ED_MailPublic"), QString());
    // The port stays out of this loop: its maximum width of 70 would conflict with a minimum of
    // 190.
    for (QLineEdit *e : {m_mail, m_smtp, m_compte, m_motDePasse, m_mailPublic})
        e->setMinimumWidth(190);
    m_priorite = caseACocher(this, QStringLiteral("Priorité Haute"), QStringLiteral("CB_Priorite"));
    m_ssl = caseACocher(this, QStringLiteral("SSL"), QStringLiteral("CbSSL"));
    m_tls = caseACocher(this, QStringLiteral("TLS"), QStringLiteral("CB_TLS"));
    m_copie = caseACocher(this, QStringLiteral("Etre en copie"), QStringLiteral("CbEtreEnCopie"));

    auto *f = new QFormLayout(this);
    f->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    f->addRow(etiquette(this, QStringLiteral("Email"), m_mail), m_mail);
    f->addRow(etiquette(this, QStringLiteral("Serveur SMTP"), m_smtp), m_smtp);
    f->addRow(etiquette(this, QStringLiteral("N° de Port "), m_port), m_port);
    f->addRow(etiquette(this, QStringLiteral("Compte"), m_compte), m_compte);
    f->addRow(etiquette(this, QStringLiteral("Mot de passe"), m_motDePasse), m_motDePasse);
    f->addRow(etiquette(this, QStringLiteral("@ de réponse (facultatif)"), m_mailPublic), m_mailPublic);
    auto *cases = new QHBoxLayout;
    for (QCheckBox *c : {m_ssl, m_tls, m_priorite})
        cases->addWidget(c);
    cases->addStretch();
    f->addRow(cases);
    f->addRow(m_copie);
}

void CadreMail::montre(const ConnexionMail &c, bool etreEnCopie)
{
    m_montree = c;
    m_mail->setText(c.mail);
    m_port->setText(c.port);
    m_smtp->setText(c.smtp);
    m_compte->setText(c.compte);
    m_mailPublic->setText(c.mailPublic);
    m_priorite->setChecked(c.priorite);
    m_ssl->setChecked(c.ssl);
    m_tls->setChecked(c.tls);
    // Not part of ConnexionMail, hence the separate argument and getter.
    m_copie->setChecked(etreEnCopie);
    // Emptied at each display, so that a non-empty field means a new password was typed.
    m_motDePasse->clear();
}

ConnexionMail CadreMail::connexion() const
{
    // Starting from an empty connection would lose the values that have no control here.
    ConnexionMail c = m_montree;
    c.mail = m_mail->text().trimmed();
    c.port = m_port->text().trimmed();
    c.smtp = m_smtp->text().trimmed();
    c.compte = m_compte->text().trimmed();
    c.mailPublic = m_mailPublic->text().trimmed();
    c.priorite = m_priorite->isChecked();
    c.ssl = m_ssl->isChecked();
    c.tls = m_tls->isChecked();
    return c;
}

bool CadreMail::etreEnCopie() const
{
    return m_copie->isChecked();
}

QString CadreMail::motDePasse() const
{
    // Not trimmed, unlike the other texts: a space can belong to a password.
    return m_motDePasse->text();
}
