/*
 * Converts the mail settings between an IniFile section and a ConnexionMail value. Texts are
 * trimmed in both directions, and flags are stored as "1" or "0". The writing methods change the
 * IniFile they are given but do not save it, so the caller has to.
 */
#include "ConnexionMail.h"

#include "core/IniFile.h"

namespace {
// Reading and writing share these key names, so a change of spelling here would leave the values
// already stored under the old key unread.
const QString Mail = QStringLiteral("Mail");
const QString Port = QStringLiteral("Port");
const QString Smtp = QStringLiteral("Smtp");
const QString Compte = QStringLiteral("Compte");
const QString MailPublic = QStringLiteral("MailPublic");
const QString Priorite = QStringLiteral("priorite");
const QString Ssl = QStringLiteral("SSL");
const QString Tls = QStringLiteral("TLS");
const QString Certificat = QStringLiteral("Certificat");
const QString MessageMail = QStringLiteral("MessageMail");

// Only "1" counts as set; a missing key, "0" or "true" all read as false.
bool drapeau(const IniFile &ini, const QString &cle)
{
    return ini.value(ConnexionMail::Section, cle).trimmed() == QLatin1String("1");
}
} // namespace

ConnexionMail ConnexionMail::lit(const IniFile &ini)
{
    ConnexionMail c;
    c.mail = ini.value(Section, Mail).trimmed();
    const QString p = ini.value(Section, Port).trimmed();
    // Only an empty port is replaced. A text that is no number is kept as it stands and dealt with
    // later by courriel::parametres.
    c.port = p.isEmpty() ? QStringLiteral("25") : p;
    c.smtp = ini.value(Section, Smtp).trimmed();
    c.compte = ini.value(Section, Compte).trimmed();
    c.mailPublic = ini.value(Section, MailPublic).trimmed();
    c.priorite = drapeau(ini, Priorite);
    c.ssl = drapeau(ini, Ssl);
    c.tls = drapeau(ini, Tls);
    c.certificat = ini.value(Section, Certificat).trimmed();
    return c;
}

void ConnexionMail::ecrit(IniFile &ini) const
{
    const auto bit = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    ini.setValue(Section, Mail, mail.trimmed());
    ini.setValue(Section, Port, port.trimmed());
    ini.setValue(Section, Smtp, smtp.trimmed());
    ini.setValue(Section, Compte, compte.trimmed());
    ini.setValue(Section, MailPublic, mailPublic.trimmed());
    ini.setValue(Section, Priorite, bit(priorite));
    ini.setValue(Section, Ssl, bit(ssl));
    ini.setValue(Section, Tls, bit(tls));
    // An empty certificate is written only over an existing key, to clear the old path; otherwise
    // the file does not gain an empty entry.
    if (!certificat.trimmed().isEmpty() || ini.contains(Section, Certificat))
        ini.setValue(Section, Certificat, certificat.trimmed());
}

int ConnexionMail::numeroModele(const IniFile &ini)
{
    bool ok = false;
    const int n = ini.value(Section, MessageMail).trimmed().toInt(&ok);
    // "3" gives 3, while "7", "abc" and an empty value all give 1.
    return ok && n >= 1 && n <= 5 ? n : 1;
}

void ConnexionMail::setNumeroModele(IniFile &ini, int numero)
{
    // The number is stored unchecked, since the range is applied on reading: a stored 9 comes back
    // as 1.
    ini.setValue(Section, MessageMail, QString::number(numero));
}
