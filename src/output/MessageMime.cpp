/*
 * Builds the bytes of an Internet mail from its fields. The helpers in mime each encode one kind
 * of content: dates, header text, body text, attachments and file names. MessageMime::octets
 * strings their results together in header, body, attachment order, and the version without
 * arguments supplies the current date and random identifiers to the other. Given the same
 * arguments, the longer version yields the same bytes.
 */
#include "MessageMime.h"

#include <QRandomGenerator>
#include <QTimeZone>
#include <QUuid>

namespace mime {

namespace {
// True when the text can stand in a header unencoded. Line breaks and other control characters
// except tab are refused, so a subject holding a line break is encoded instead of splitting its
// header.
bool ascii(const QString &t)
{
    for (QChar c : t)
        if (c.unicode() > 126 || (c.unicode() < 32 && c != QLatin1Char('\t')))
            return false;
    return true;
}

// Where a UTF-8 sequence may be cut: before a byte that does not continue a character.
qsizetype coupure(const QByteArray &utf8, qsizetype debut, qsizetype max)
{
    qsizetype fin = std::min(utf8.size(), debut + max);
    // Continuation bytes look like 10xxxxxx. If the cut falls on the A9 of "é" (C3 A9), it moves
    // back one byte so the whole character goes into the next word. At the end of the text there
    // is no byte to test.
    while (fin < utf8.size() && fin > debut && (uchar(utf8[fin]) & 0xC0) == 0x80)
        --fin;
    return fin;
}
} // namespace

QByteArray dateRfc5322(const QDateTime &date)
{
    static const char *jours[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char *mois[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Offset in minutes; sign, hours and minutes are written separately. -210 gives "-", 210 / 60
    // = 3 and 210 % 60 = 30, so "-0330".
    const int decalage = date.offsetFromUtc() / 60;
    const QDate d = date.date();
    const QTime t = date.time();
    // dayOfWeek runs from 1 (Monday) to 7 and month from 1 to 12, hence the -1. The date must be
    // valid, since an invalid one gives 0 for both.
    return QByteArray(jours[d.dayOfWeek() - 1]) + ", " + QByteArray::number(d.day()) + ' ' + mois[d.month() - 1] + ' '
        + QByteArray::number(d.year()) + ' ' + t.toString(QStringLiteral("HH:mm:ss")).toLatin1() + ' '
        + (decalage < 0 ? '-' : '+') + QByteArray::number(std::abs(decalage) / 60).rightJustified(2, '0')
        + QByteArray::number(std::abs(decalage) % 60).rightJustified(2, '0');
}

QByteArray motsEncodes(const QString &texte, int dejaSurLaLigne)
{
    // 998 is the longest line the mail standard allows, without CR LF. Longer ASCII text is
    // encoded too, because encoded words can be folded.
    if (ascii(texte) && dejaSurLaLigne + texte.size() <= 998)
        return texte.toLatin1();
    // "=?UTF-8?B?" + "?=" take 12 of the 75 characters: 63 left, 45 bytes of base64 input;
    // a folded line starts with one blank.
    const QByteArray utf8 = texte.toUtf8();
    QByteArray r;
    // The first word shares its line with the header's name.
    qsizetype taille = std::max(3, (63 - dejaSurLaLigne) / 4 * 3);
    // After "Subject: " (9 characters) the first word takes (63 - 9) / 4 * 3 = 39 bytes; later
    // ones take 45. Since 45 exceeds the longest UTF-8 character, the loop advances even if the
    // first cut found no room.
    for (qsizetype i = 0; i < utf8.size(); taille = 45) {
        const qsizetype fin = coupure(utf8, i, taille);
        if (!r.isEmpty())
            r += "\r\n ";
        r += "=?UTF-8?B?" + utf8.mid(i, fin - i).toBase64() + "?=";
        i = fin;
    }
    return r;
}

QByteArray quotedPrintable(const QString &texte)
{
    QString t = texte;
    // CR LF must be replaced before lone CR; the other way round, each CR LF would become two line
    // breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QByteArray r;
    const QList<QByteArray> lignes = t.toUtf8().split('\n');
    for (qsizetype n = 0; n < lignes.size(); ++n) {
        const QByteArray &ligne = lignes[n];
        QByteArray sortie;
        int longueur = 0;
        for (qsizetype i = 0; i < ligne.size(); ++i) {
            const uchar c = uchar(ligne[i]);
            // A blank or tab at the end of a line is written as =20 or =09, since trailing white
            // space can be lost on the way.
            const bool dernier = i + 1 == ligne.size();
            QByteArray morceau;
            // A leading dot is encoded so no server or client ever takes it for the end of data.
            if ((c >= 33 && c <= 126 && c != '=' && !(c == '.' && i == 0)) || ((c == ' ' || c == '\t') && !dernier))
                morceau = QByteArray(1, char(c));
            else
                morceau = '=' + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
            // 75 keeps one column free for the "=" of a soft break; the last piece of a line needs
            // none and may reach column 76. An encoded byte such as =C3 is one piece, so it is not
            // split.
            if (longueur + morceau.size() > (dernier ? 76 : 75)) {
                sortie += "=\r\n";
                longueur = 0;
            }
            sortie += morceau;
            longueur += int(morceau.size());
        }
        r += sortie;
        if (n + 1 < lignes.size())
            r += "\r\n";
    }
    return r + "\r\n";
}

QByteArray base64EnLignes(const QByteArray &octets)
{
    const QByteArray b = octets.toBase64();
    QByteArray r;
    // Two line-end bytes for every 76 characters is 1/38 of the size; the extra 2 cover a shorter
    // last line.
    r.reserve(b.size() + b.size() / 38 + 2);
    for (qsizetype i = 0; i < b.size(); i += 76)
        r += b.mid(i, 76) + "\r\n";
    return r;
}

QByteArray parametreNom(const QByteArray &parametre, const QString &nom)
{
    // A quote or backslash would need escaping inside the quoted form, so such names take the
    // percent-encoded one, as "é.pdf" does: filename*=UTF-8''%C3%A9.pdf.
    if (ascii(nom) && !nom.contains(QLatin1Char('"')) && !nom.contains(QLatin1Char('\\')))
        return parametre + "=\"" + nom.toLatin1() + '"';
    return parametre + "*=UTF-8''" + nom.toUtf8().toPercentEncoding("!#$&+-.^_`|~");
}

} // namespace mime

namespace {
QByteArray adresses(const QStringList &liste)
{
    // One address per line: the blank after CR LF marks a folded header, which keeps long lists
    // from making one very long line.
    QByteArrayList r;
    for (const QString &a : liste)
        r << a.trimmed().toUtf8();
    return r.join(",\r\n ");
}

// The "name" of Content-Type in the encoded words older mail programs read.
QByteArray nomType(const QString &nom)
{
    // motsEncodes returns plain ASCII untouched, so the "=?" prefix tells whether encoding took
    // place. The 10 leaves room for the folding blank, name=" and the closing quote.
    const QByteArray m = mime::motsEncodes(nom, 10);
    if (m.startsWith("=?"))
        return "name=\"" + m + '"';
    return mime::parametreNom("name", nom);
}
} // namespace

QByteArray MessageMime::octets(const QDateTime &date, const QByteArray &identifiant, const QByteArray &separation) const
{
    QByteArray m;
    m += "Date: " + mime::dateRfc5322(date) + "\r\n";
    m += "From: " + expediteur.trimmed().toUtf8() + "\r\n";
    if (!reponseA.trimmed().isEmpty())
        m += "Reply-To: " + reponseA.trimmed().toUtf8() + "\r\n";
    m += "To: " + adresses(destinataires) + "\r\n";
    m += "Subject: " + mime::motsEncodes(objet, 9) + "\r\n";
    m += "Message-ID: <" + identifiant + ">\r\n";
    if (prioriteHaute)
        m += "X-Priority: 1\r\nImportance: High\r\n";
    m += "MIME-Version: 1.0\r\n";
    // Holds its own headers, the blank line and the body, so the same block can either complete
    // the message's headers or serve as the first part of a multipart.
    const QByteArray texte = "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
        + mime::quotedPrintable(corps);
    if (pieces.isEmpty())
        return m + texte;
    // The boundary must not occur in any part. The generated one contains "=_", which neither
    // quoted-printable nor base64 can produce.
    m += "Content-Type: multipart/mixed; boundary=\"" + separation + "\"\r\n\r\n";
    m += "This is a multi-part message in MIME format.\r\n";
    m += "--" + separation + "\r\n" + texte;
    for (const PieceJointe &p : pieces) {
        m += "--" + separation + "\r\n";
        m += "Content-Type: " + (p.type.isEmpty() ? QByteArray("application/octet-stream") : p.type) + ";\r\n " + nomType(p.nom) + "\r\n";
        m += "Content-Transfer-Encoding: base64\r\n";
        m += "Content-Disposition: attachment;\r\n " + mime::parametreNom("filename", p.nom) + "\r\n\r\n";
        m += mime::base64EnLignes(p.contenu);
    }
    m += "--" + separation + "--\r\n";
    return m;
}

QByteArray MessageMime::octets() const
{
    const QByteArray hasard = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    // Everything after the first "@". When the sender is written as a name followed by an address
    // in angle brackets, a closing ">" remains and is removed.
    QString domaine = expediteur.section(QLatin1Char('@'), 1).trimmed();
    domaine.remove(QLatin1Char('>'));
    if (domaine.isEmpty())
        domaine = QStringLiteral("ordival.invalid");
    return octets(QDateTime::currentDateTime(), hasard + '@' + domaine.toUtf8(),
                  "=_ordival_" + QByteArray::number(QRandomGenerator::global()->generate64(), 36));
}
