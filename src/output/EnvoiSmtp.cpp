/*
 * Sends one message over SMTP with libcurl and turns the outcome into a state and a French
 * sentence for the user. envoie builds the server's address, the envelope and the options, then
 * blocks in curl_easy_perform. During that call libcurl asks for the message's bytes, reports
 * progress and passes on its dialogue with the server through callbacks that all share one
 * Echange, local to envoie. Once the transfer is over, resultat reads the curl code together with
 * the refusal noted in that Echange, because the code alone does not say which command the server
 * refused.
 */
#include "EnvoiSmtp.h"

#include <QDir>
#include <QUrl>
#include <curl/curl.h>
#include <memory>

namespace {

// State of a single sending, handed to the callbacks as their user pointer. message and
// progression are borrowed from envoie's caller and must stay valid for the whole transfer.
struct Echange
{
    const QByteArray *message = nullptr;
    qsizetype lu = 0;
    const EnvoiSmtp::Progression *progression = nullptr;
    QByteArray reponse;           // the reply being read, all its lines
    QByteArray commande;          // the last command we sent
    // Starts true so that the first line received opens a new reply.
    bool reponseComplete = true;
    // The first refusal of the server (a reply of code 400 and up) and the command it
    // answered: what went wrong, even when the closing QUIT came after it.
    QByteArray refus;
    QByteArray commandeRefusee;
    QByteArray derniereReponse;
};

// Fills libcurl's buffer from the position lu and moves it forward. With 100000 bytes and a buffer
// of 65536, the calls return 65536, then 34464, then 0, which libcurl takes as the end of the
// message.
size_t lecture(char *tampon, size_t taille, size_t nombre, void *donnees)
{
    auto *e = static_cast<Echange *>(donnees);
    const qsizetype reste = e->message->size() - e->lu;
    const qsizetype n = std::min<qsizetype>(reste, qsizetype(taille * nombre));
    memcpy(tampon, e->message->constData() + e->lu, size_t(n));
    e->lu += n;
    return size_t(n);
}

// A non-zero return makes curl_easy_perform stop with CURLE_ABORTED_BY_CALLBACK, which resultat
// reports as Annule. libcurl's own counters are ignored: the figures given are the message bytes
// handed over so far and the message size. An empty std::function is tested first, since calling
// one throws.
int progression(void *donnees, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto *e = static_cast<Echange *>(donnees);
    if (e->progression && *e->progression && !(*e->progression)(e->lu, e->message->size()))
        return 1;
    return 0;
}

// Keeps the server's last reply and our last command for the messages of a failure.
int trace(CURL *, curl_infotype type, char *donnees, size_t taille, void *utilisateur)
{
    auto *e = static_cast<Echange *>(utilisateur);
    const QByteArray t(donnees, qsizetype(taille));
    if (type == CURLINFO_HEADER_IN) {
        // The previous reply is dropped only when a new one begins, so the lines of a multi-line
        // reply add up.
        if (e->reponseComplete)
            e->reponse.clear();
        e->reponse += t;
        // "250-..." continues, "250 ..." ends a reply.
        e->reponseComplete = t.size() < 4 || t[3] != '-';
        if (e->reponseComplete) {
            e->derniereReponse = e->reponse;
            // Replies starting with 4 or 5 are SMTP's temporary and permanent refusals. If RCPT TO
            // gets "550 ...", that reply and command are kept; the "221 ..." answering QUIT then
            // changes derniereReponse only.
            if (e->refus.isEmpty() && !e->reponse.isEmpty() && e->reponse[0] >= '4' && e->reponse[0] <= '5') {
                e->refus = e->reponse;
                e->commandeRefusee = e->commande;
            }
        }
    } else if (type == CURLINFO_HEADER_OUT) {
        // The message body arrives under another type, so it does not replace the last command.
        e->commande = t.trimmed();
    }
    return 0;
}

// Puts a reply of several lines on one line for display: "550-Unknown user" and "550 Try again"
// give "550-Unknown user 550 Try again". trimmed() also removes the CR left by the split.
QString reponseLisible(const QByteArray &r)
{
    QStringList lignes;
    for (const QByteArray &l : r.split('\n'))
        if (!l.trimmed().isEmpty())
            lignes << QString::fromUtf8(l.trimmed());
    return lignes.join(QLatin1Char(' '));
}

// Owns the recipient list. libcurl does not copy the list given to CURLOPT_MAIL_RCPT, so it must
// outlive the transfer; a null list is accepted by curl_slist_free_all.
struct Liste
{
    curl_slist *l = nullptr;
    ~Liste() { curl_slist_free_all(l); }
};

// Runs curl_global_init from a constructor, so that a function-local static does it exactly once,
// even when two threads send their first mail together.
struct InitialisationCurl
{
    InitialisationCurl() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

// Chooses the state and the sentence from the curl code first, then from the refused command.
// Success and cancelling return early, so the server's reply is not added to their sentences.
// erreurCurl must not be null, but may be empty.
ResultatEnvoi resultat(CURLcode code, const Echange &e, const ParametresSmtp &p, const char *erreurCurl)
{
    using Etat = ResultatEnvoi::Etat;
    ResultatEnvoi r;
    r.reponseServeur = reponseLisible(e.refus.isEmpty() ? e.derniereReponse : e.refus);
    const QString serveur = QStringLiteral("« %1 » (port %2)").arg(p.serveur).arg(p.port);
    // Upper case for the prefix tests only; the recipient shown to the user is cut from the
    // untouched command.
    const QByteArray commande = e.commandeRefusee.toUpper();
    switch (code) {
    case CURLE_OK:
        r.etat = Etat::Envoye;
        r.message = QStringLiteral("Le mail a été envoyé.");
        return r;
    case CURLE_COULDNT_RESOLVE_HOST:
        r.etat = Etat::ServeurInjoignable;
        r.message = QStringLiteral("Le serveur d'envoi %1 est introuvable : vérifiez son nom dans la configuration.").arg(serveur);
        break;
    case CURLE_COULDNT_CONNECT:
        r.etat = Etat::ServeurInjoignable;
        r.message = QStringLiteral("Impossible de se connecter au serveur d'envoi %1.").arg(serveur);
        break;
    case CURLE_LOGIN_DENIED:
        r.etat = Etat::IdentificationRefusee;
        r.message = QStringLiteral("Le serveur %1 a refusé l'identification du compte « %2 » : vérifiez le compte et le mot de passe.")
                        .arg(serveur, p.compte);
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        r.etat = Etat::CertificatRefuse;
        r.message = QStringLiteral("Le certificat du serveur %1 n'est pas reconnu : la connexion n'est pas sûre et le mail n'a pas été "
                                   "envoyé. Pour un serveur privé, indiquez son certificat dans la configuration.")
                        .arg(serveur);
        break;
    case CURLE_USE_SSL_FAILED:
        r.etat = Etat::ChiffrementAbsent;
        r.message = QStringLiteral("Le serveur %1 ne propose pas de connexion chiffrée (TLS).").arg(serveur);
        break;
    case CURLE_OPERATION_TIMEDOUT:
        r.etat = Etat::DelaiDepasse;
        r.message = QStringLiteral("Le serveur %1 ne répond pas (pas de réponse en %2 secondes).").arg(serveur).arg(p.delai);
        break;
    case CURLE_ABORTED_BY_CALLBACK:
        r.etat = Etat::Annule;
        r.message = QStringLiteral("Envoi annulé : le mail n'est pas parti.");
        return r;
    default:
        // Codes without a case of their own land here, and the server's reply decides. 530 asks
        // for a login and is tested before the commands: given in answer to MAIL FROM, it would
        // otherwise be shown as a refused sender.
        if (e.refus.startsWith("530")) {
            r.etat = Etat::IdentificationRefusee;
            r.message = QStringLiteral("Le serveur %1 demande une identification : indiquez le compte et le mot de passe dans la configuration.")
                            .arg(serveur);
        } else if (commande.startsWith("RCPT TO:")) {
            r.etat = Etat::DestinataireRefuse;
            // Skips the 8 characters of "RCPT TO:" and removes the angle brackets around the
            // address.
            const QString adresse = QString::fromUtf8(e.commandeRefusee.mid(8)).remove(QLatin1Char('<')).remove(QLatin1Char('>')).trimmed();
            r.message = QStringLiteral("Le serveur a refusé le destinataire « %1 ».").arg(adresse);
        } else if (commande.startsWith("MAIL FROM:")) {
            r.etat = Etat::Autre;
            r.message = QStringLiteral("Le serveur a refusé l'adresse d'expéditeur.");
        } else if (commande.startsWith("AUTH")) {
            r.etat = Etat::IdentificationRefusee;
            r.message = QStringLiteral("Le serveur %1 a refusé l'identification du compte « %2 ».").arg(serveur, p.compte);
        } else {
            // A failed TLS handshake shares the state of a refused certificate, but keeps the
            // general sentence with libcurl's explanation.
            r.etat = code == CURLE_SSL_CONNECT_ERROR ? Etat::CertificatRefuse : Etat::Autre;
            r.message = QStringLiteral("L'envoi du mail par le serveur %1 a échoué : %2.")
                            .arg(serveur, QString::fromUtf8(*erreurCurl ? erreurCurl : curl_easy_strerror(code)));
        }
    }
    // The server's own words when it refused something; a list of its extensions says nothing.
    if (!e.refus.isEmpty())
        r.message += QStringLiteral("\nRéponse du serveur : %1").arg(r.reponseServeur);
    return r;
}

} // namespace

// Blocks until the mail is sent, refused, cancelled or timed out; suivi is called from inside this
// call. Addresses are expected bare, as the angle brackets are added here.
ResultatEnvoi EnvoiSmtp::envoie(const ParametresSmtp &p, const QString &expediteur, const QStringList &destinataires,
                                const QByteArray &message, const Progression &suivi)
{
    static InitialisationCurl initialisation;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        // etat keeps its default, Autre.
        ResultatEnvoi r;
        r.message = QStringLiteral("L'envoi du mail n'a pas pu commencer (mémoire insuffisante).");
        return r;
    }
    CURL *c = curl.get();
    const bool ssl = p.securite == SecuriteSmtp::Ssl;
    // The host as typed, IPv6 in brackets; nothing else of the settings reaches the address.
    QUrl url;
    // smtps starts TLS with the first byte; smtp starts in clear, and CURLOPT_USE_SSL below
    // decides about STARTTLS.
    url.setScheme(ssl ? QStringLiteral("smtps") : QStringLiteral("smtp"));
    url.setHost(p.serveur.trimmed());
    url.setPort(p.port);
    url.setPath(QStringLiteral("/localhost"));  // the name given in EHLO
    const QByteArray adresse = url.toEncoded();

    // e and erreur are given to libcurl by address, so they must still exist while it runs.
    Echange e;
    e.message = &message;
    e.progression = &suivi;
    char erreur[CURL_ERROR_SIZE] = {};
    Liste rcpt;
    // curl_slist_append copies the string, so the temporary may go at the end of the statement; it
    // returns the head of the list, which has to be stored again.
    for (const QString &d : destinataires)
        rcpt.l = curl_slist_append(rcpt.l, (QLatin1Char('<') + d.trimmed() + QLatin1Char('>')).toUtf8().constData());
    const QByteArray from = (QLatin1Char('<') + expediteur.trimmed() + QLatin1Char('>')).toUtf8();
    const QByteArray compte = p.compte.toUtf8();
    const QByteArray motDePasse = p.motDePasse.toUtf8();
    const QByteArray certificat = QDir::toNativeSeparators(p.certificat).toUtf8();

    curl_easy_setopt(c, CURLOPT_URL, adresse.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.l);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, &lecture);
    curl_easy_setopt(c, CURLOPT_READDATA, &e);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(message.size()));
    // Progress is off by default in libcurl: without this 0, progression would not be called and
    // the user could not cancel.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &progression);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &e);
    // libcurl calls the debug function only in verbose mode; without it no refusal would be
    // recorded for resultat.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &trace);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &e);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, erreur);
    // Keeps libcurl from using signals for its timeouts, which do not mix with threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // delai limits the connection, the wait for a reply and, below, a stalled transfer, but not
    // the total time. With 60, a large message on a slow line goes on as long as it does not stay
    // under 1 byte per second for 60 seconds.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(p.delai));
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(p.delai));
    // A connection that stalls while the message goes out.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(p.delai));
    // CURLUSESSL_ALL fails with CURLE_USE_SSL_FAILED when no TLS is offered, reported as
    // ChiffrementAbsent; CURLUSESSL_TRY goes on in clear.
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(p.securite == SecuriteSmtp::StartTls || ssl ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 requires the certificate to carry the name of the host connected to.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!p.certificat.trimmed().isEmpty()) {
        // The user's certificate, and the system's ones as well.
        curl_easy_setopt(c, CURLOPT_CAINFO, certificat.constData());
        curl_easy_setopt(c, CURLOPT_CAPATH, "/etc/ssl/certs");
    }
    // Without a user name libcurl does not log in; a server that insists answers 530, which
    // resultat explains.
    if (!p.compte.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, compte.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, motDePasse.constData());
    }
    const CURLcode code = curl_easy_perform(c);
    return resultat(code, e, p, erreur);
}
