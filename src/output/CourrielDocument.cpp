/*
 * Turns a mail request into a message ready to send, and the mail settings into SMTP parameters.
 * The function prepare checks the addresses, merges the texts and attaches the files, giving up at
 * the first problem with a message for the user. It does not look at the server: empechementEnvoi
 * answers that separately, so a message can be prepared without one. The parametres function then
 * fills in what the settings leave open, and nomPieceDocument gives the PDF a usable file name.
 */
#include "CourrielDocument.h"

#include "FusionMail.h"
#include "UGenerateurEtat.h"
#include "core/AtomicFile.h"
#include "core/Utilitaires.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>

namespace courriel {

// The list "a, ,b," gives "a" and "b"; a list of blanks and commas gives an empty result, which
// prepare refuses.
QStringList adresses(const QString &liste)
{
    QStringList r;
    for (const QString &a : liste.split(QLatin1Char(',')))
        if (!a.trimmed().isEmpty())
            r << a.trimmed();
    return r;
}

namespace {
// Reads the whole file into memory before touching the message, so an unreadable file adds no
// part. The recipient sees the bare file name, not its folder.
bool ajouteFichier(MessageMime &m, const QString &chemin, QString *erreur)
{
    QByteArray contenu;
    if (!readWholeFile(chemin, contenu, erreur))
        return false;
    m.pieces.append({QFileInfo(chemin).fileName(), QMimeDatabase().mimeTypeForFile(chemin).name().toLatin1(), contenu});
    return true;
}
} // namespace

std::optional<MailPret> prepare(const DemandeMail &d, const ChampsDocument &champs, const ConnexionMail &c,
                                const PieceJointe &document, QString *erreur)
{
    // Stores the message if the caller wants one and returns the empty result, so each check can
    // fail in a single statement.
    const auto echec = [&](const QString &m) {
        if (erreur)
            *erreur = m;
        return std::nullopt;
    };
    const QStringList destinataires = adresses(d.destinataires);
    if (destinataires.isEmpty())
        return echec(QStringLiteral("Indiquez l'adresse mail du destinataire."));
    // One bad address refuses the whole mail, so it never goes to only some of the recipients.
    // These checks come before any file is read.
    for (const QString &a : destinataires)
        if (!util::adresseMailValide(a))
            return echec(QStringLiteral("L'adresse « %1 » n'est pas une adresse mail valide.").arg(a));
    if (!util::adresseMailValide(c.mail))
        return echec(QStringLiteral("Votre adresse mail (« %1 ») n'est pas valide : corrigez-la dans la configuration générale du programme.")
                         .arg(c.mail));
    if (!c.mailPublic.trimmed().isEmpty() && !util::adresseMailValide(c.mailPublic))
        return echec(QStringLiteral("L'adresse de réponse « %1 » n'est pas valide : corrigez-la dans la configuration générale du programme.")
                         .arg(c.mailPublic));

    MailPret r;
    const ResultatFusion objet = fusionneMail(d.objet, champs);
    const ResultatFusion corps = fusionneMail(d.corps, champs);
    // One flag covers both texts: a fault in either the subject or the message raises it, but does
    // not stop the preparation.
    r.fusionMalFormee = objet.malFormate || corps.malFormate;
    MessageMime &m = r.message;
    m.expediteur = c.mail.trimmed();
    m.reponseA = c.mailPublic.trimmed();
    m.destinataires = destinataires;
    // A subject is one line.
    m.objet = objet.texte.simplified();
    m.corps = corps.texte;
    m.prioriteHaute = c.priorite;
    // The document goes first among the attachments, before the optional files.
    m.pieces.append(document);
    // A chosen file that cannot be read cancels the mail rather than letting it leave incomplete.
    if (!d.pieceJointe.isEmpty() && !ajouteFichier(m, d.pieceJointe, erreur))
        return std::nullopt;
    if (!d.attestation.isEmpty() && !ajouteFichier(m, d.attestation, erreur))
        return std::nullopt;
    r.expediteur = m.expediteur;
    r.enveloppe = destinataires;
    // The sender's copy is added to the envelope only, so the message's own recipient list does
    // not show it. Comparing without regard to case avoids a second delivery when the sender is
    // already a recipient.
    if (d.copie && !destinataires.contains(m.expediteur, Qt::CaseInsensitive))
        r.enveloppe << m.expediteur;
    return r;
}

QString empechementEnvoi(const ConnexionMail &c)
{
    if (c.smtp.trimmed().isEmpty())
        return QStringLiteral("Aucun serveur d'envoi (SMTP) n'est configuré : indiquez-le dans la configuration générale du programme.");
    return {};
}

ParametresSmtp parametres(const ConnexionMail &c, const QString &motDePasse, int delai)
{
    ParametresSmtp p;
    p.serveur = c.smtp.trimmed();
    bool ok = false;
    const int port = c.port.trimmed().toInt(&ok);
    // "587" is used as it is; "abc", "0" or "70000" fall back to 465 with SSL and to 25 otherwise.
    p.port = ok && port > 0 && port < 65536 ? port : (c.ssl ? 465 : 25);
    // When both flags are set, SSL wins over STARTTLS.
    p.securite = c.ssl ? SecuriteSmtp::Ssl : c.tls ? SecuriteSmtp::StartTls : SecuriteSmtp::Aucune;
    // Without an account name, the sender's address is the login.
    if (!motDePasse.isEmpty())
        p.compte = c.compte.trimmed().isEmpty() ? c.mail.trimmed() : c.compte.trimmed();
    // With an empty password the account above is left unset as well, so a login never goes
    // without its password.
    p.motDePasse = motDePasse;
    p.certificat = c.certificat;
    p.delai = delai;
    return p;
}

QString nomPieceDocument(const QString &type, const QString &numero)
{
    // The outer trim removes the joining space when the kind or the number is missing.
    QString nom = (type.trimmed() + QLatin1Char(' ') + numero.trimmed()).trimmed();
    // Characters no file system takes.
    for (QChar &ch : nom)
        if (QStringLiteral("\\/:*?\"<>|").contains(ch) || ch.unicode() < 32)
            ch = QLatin1Char('_');
    // "Facture" with "FA/12" gives "Facture FA_12.pdf"; with both parts empty the name is
    // "Document.pdf".
    return (nom.isEmpty() ? QStringLiteral("Document") : nom) + QStringLiteral(".pdf");
}

}
