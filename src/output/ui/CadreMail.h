#pragma once
#include "output/ConnexionMail.h"

#include <QGroupBox>

class QCheckBox;
class QLineEdit;

// The mail connection group of the settings window (section "Connect" of the settings file,
// and the "EtreEnCopie" option).
class CadreMail : public QGroupBox
{
    Q_OBJECT
public:
    explicit CadreMail(QWidget *parent = nullptr);

    void montre(const ConnexionMail &connexion, bool etreEnCopie);
    // The connection as typed; what the group does not show (the certificate) is kept from
    // the one shown.
    ConnexionMail connexion() const;
    bool etreEnCopie() const;
    QString motDePasse() const;

private:
    ConnexionMail m_montree;
    QLineEdit *m_mail, *m_port, *m_motDePasse, *m_smtp, *m_compte, *m_mailPublic;
    QCheckBox *m_priorite, *m_ssl, *m_tls, *m_copie;
};
