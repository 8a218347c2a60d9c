#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// How the connection to the mail server is secured.
enum class SecuriteSmtp {
    // No choice made: STARTTLS is still used whenever the server offers it.
    Aucune,
    // "TLS": STARTTLS required; the mail is not sent when the server does not offer it.
    StartTls,
    // "SSL": TLS from the first byte (port 465 usually).
    Ssl,
};

struct ParametresSmtp
{
    QString serveur;
    int port = 25;
    SecuriteSmtp securite = SecuriteSmtp::Aucune;
    QString compte;          // empty: no login
    QString motDePasse;
    // A certificate file trusted besides the system's ones (a private server's own).
    QString certificat;
    // Seconds without an answer from the server before giving up.
    int delai = 60;
};

struct ResultatEnvoi
{
    enum class Etat { Envoye, ServeurInjoignable, IdentificationRefusee, DestinataireRefuse, CertificatRefuse,
                      ChiffrementAbsent, DelaiDepasse, Annule, Autre };
    Etat etat = Etat::Autre;
    // A French sentence for the user, with the server's own words when it gave any.
    QString message;
    // The last reply of the server, as it gave it.
    QString reponseServeur;

    bool envoye() const { return etat == Etat::Envoye; }
};

// Sends an Internet message over SMTP (libcurl). Certificates are always checked.
class EnvoiSmtp
{
public:
    // Bytes sent so far and in all; false cancels the sending.
    using Progression = std::function<bool(qint64 fait, qint64 total)>;

    static ResultatEnvoi envoie(const ParametresSmtp &parametres, const QString &expediteur, const QStringList &destinataires,
                                const QByteArray &message, const Progression &progression = {});
};
