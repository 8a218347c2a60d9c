#pragma once
#include "ConnexionMail.h"
#include "EnvoiSmtp.h"
#include "MessageMime.h"

#include <QString>
#include <QStringList>
#include <optional>

class ChampsDocument;

// What the user asks of the mail window (or of the command line) for one document.
struct DemandeMail
{
    QString destinataires;   // as typed: addresses separated by commas
    QString objet;           // before the merge
    QString corps;
    QString pieceJointe;     // an extra file, or empty
    QString attestation;     // the reduced-VAT certificate file, or empty
    bool copie = false;      // "Recevoir une copie."
};

// A mail ready to go: the message and its envelope.
struct MailPret
{
    MessageMime message;
    QString expediteur;
    QStringList enveloppe;   // the recipients, and the sender when he wants a copy
    // The merge found unbalanced "<" ">": the texts went unchanged.
    bool fusionMalFormee = false;
};

namespace courriel {

// The addresses of a comma-separated list, trimmed, empty ones dropped.
QStringList adresses(const QString &liste);

// Checks the addresses, merges subject and message with the document fields and attaches
// the document's PDF, the extra file and the certificate. Nothing when something is wrong,
// with the French message for the user.
std::optional<MailPret> prepare(const DemandeMail &demande, const ChampsDocument &champs, const ConnexionMail &connexion,
                                const PieceJointe &document, QString *erreur);

// Why the message cannot be sent with these settings (no server), or empty. A message kept
// as a ".eml" file needs no server.
QString empechementEnvoi(const ConnexionMail &connexion);

// The connection settings as the sending needs them.
ParametresSmtp parametres(const ConnexionMail &connexion, const QString &motDePasse, int delai = 60);

// The name of the PDF attached: the document kind and number ("Facture FA0012.pdf").
QString nomPieceDocument(const QString &type, const QString &numero);

inline const QString FichierAttestationSimplifiee = QStringLiteral("Attestation_TVA_Reduite_Simplifiee.pdf");
inline const QString FichierAttestationNormale = QStringLiteral("Attestation_TVA_Reduite_Normale.pdf");

}
