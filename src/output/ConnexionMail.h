#pragma once
#include <QString>

class IniFile;

// The mail connection of section "Connect" of "Settings.ini". Unlike the other settings,
// these keys are written to the file at once when the settings window is confirmed.
// The password is not a key of the file: it belongs to the secret store.
struct ConnexionMail
{
    static inline const QString Section = QStringLiteral("Connect");

    QString mail;         // "Mail": the sender's address
    QString port = QStringLiteral("25");  // "Port": digits only
    QString smtp;         // "Smtp": the server
    QString compte;       // "Compte": the login
    QString mailPublic;   // "MailPublic": reply address, optional
    bool priorite = false;  // "priorite"
    bool ssl = false;       // "SSL": TLS from the first byte
    bool tls = false;       // "TLS": STARTTLS
    // "Certificat": a certificate file trusted besides the system's, for a private server.
    QString certificat;

    // Reads the keys; "Port" is "25" when absent or empty, the flags "0".
    static ConnexionMail lit(const IniFile &ini);
    // Writes the keys, trimmed.
    void ecrit(IniFile &ini) const;

    bool operator==(const ConnexionMail &) const = default;

    // "MessageMail": the mail window's template, 1 to 5 (1 when absent or out of range).
    // Kept apart from the connection: the mail window writes it, the settings window never.
    static int numeroModele(const IniFile &ini);
    static void setNumeroModele(IniFile &ini, int numero);
};
