#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// A file carried by a mail.
struct PieceJointe
{
    QString nom;            // the name the recipient sees, accents allowed
    QByteArray type;        // MIME type, "application/pdf"
    QByteArray contenu;
};

// A mail as the mail window composes it, turned into the bytes of an Internet message
// (MIME, UTF-8 throughout). The same bytes go to the server and to a saved ".eml" file.
struct MessageMime
{
    QString expediteur;          // address of the "From" line
    QString reponseA;            // "Reply-To", optional
    QStringList destinataires;   // the "To" line
    QString objet;
    QString corps;               // plain text; any line ending
    bool prioriteHaute = false;
    QList<PieceJointe> pieces;

    // The whole message, lines ending in CR LF. `date` and `identifiant` (without the angle
    // brackets) make the "Date" and "Message-ID" lines; `separation` is the multipart boundary.
    QByteArray octets(const QDateTime &date, const QByteArray &identifiant, const QByteArray &separation) const;
    // The same with the date now, a fresh random identifier and boundary.
    QByteArray octets() const;
};

namespace mime {
// "Tue, 15 Dec 2026 05:07:09 +0100": English names, whatever the user's language.
QByteArray dateRfc5322(const QDateTime &date);
// The text as is when it is plain ASCII, else UTF-8 encoded words of at most 75 characters
// each, folded onto lines of their own for a header named `nomEnTete`.
QByteArray motsEncodes(const QString &texte, int dejaSurLaLigne);
// Quoted-printable of UTF-8 text, lines ending in CR LF and at most 76 characters.
QByteArray quotedPrintable(const QString &texte);
// Base64 cut into lines of 76 characters, each ending in CR LF.
QByteArray base64EnLignes(const QByteArray &octets);
// A file name parameter: name="..." when ASCII, else the RFC 2231 form name*=UTF-8''...
QByteArray parametreNom(const QByteArray &parametre, const QString &nom);
}
