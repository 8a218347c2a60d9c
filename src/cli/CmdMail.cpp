/*
 * Composes one document of a dossier as a PDF, merges a mail template with its fields and either
 * writes the mail to a file or sends it by SMTP. lisArguments fills a Demande; mail then loads the
 * dossier, prepares the document, composes the PDF in a temporary folder, reads it back as an
 * attachment and builds the message. Only the sending path needs the password and adds a trace
 * line. Steps that can fail share one erreur text, and an ErreurDossier exception also ends in
 * echec.
 */
#include "Commande.h"
#include "DocumentCli.h"

#include "core/AtomicFile.h"
#include "core/IniFile.h"
#include "core/MotDePasseMail.h"
#include "core/UDmFonction.h"
#include "dossier/DocumentXml.h"
#include "editing/DocumentEdite.h"
#include "output/ConnexionMail.h"
#include "output/CourrielDocument.h"
#include "output/DocumentPdf.h"
#include "output/FusionMail.h"
#include "output/ModelesMail.h"
#include "reminders/ClassCourrier.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <optional>

namespace {

// What the command line asked for. An optional left empty means the option was not given, so mail
// can tell a missing --template from a chosen one and fall back on the saved setting.
struct Demande
{
    QString dossier;
    std::optional<int> id;
    QString destinataires;
    std::optional<int> modele;
    QString pieceJointe;
    QString eml;
    QString attestation;           // "normale", "simplifiee" or empty
    std::optional<bool> copie;     // the setting "EtreEnCopie" when not given
    int delai = 60;
    OptionsComposition options;
};

// Fills d and returns an empty text on success, else the message for the user. An option handled
// here and given twice keeps its last value; a second dossier path is refused as unexpected.
QString lisArguments(const QStringList &a, Demande &d)
{
    for (int i = 0; i < a.size(); ++i) {
        const QString &o = a[i];
        // False on the last argument: an option such as --to with nothing after it then skips its
        // own branch, and a[++i] cannot run past the end of the list.
        const bool valeur = i + 1 < a.size();
        bool ok = true;
        if (o == QLatin1String("--doc") && valeur) {
            d.id = a[++i].toInt(&ok);
            if (!ok)
                return QStringLiteral("--doc attend un identifiant de document");
        } else if (o == QLatin1String("--to") && valeur) {
            d.destinataires = a[++i];
        } else if (o == QLatin1String("--template") && valeur) {
            d.modele = a[++i].toInt(&ok);
            // Refuses text that is no number, 0 and whatever lies above Nombre, so a template
            // number from the command line is in range when it is used later.
            if (!ok || *d.modele < 1 || *d.modele > ModelesMail::Nombre)
                return QStringLiteral("--template attend un numéro de modèle de 1 à 5");
        } else if (o == QLatin1String("--attach") && valeur) {
            d.pieceJointe = a[++i];
        } else if (o == QLatin1String("--eml") && valeur) {
            d.eml = a[++i];
        } else if (o == QLatin1String("--vat-certificate") && valeur) {
            d.attestation = a[++i];
            if (d.attestation != QLatin1String("normale") && d.attestation != QLatin1String("simplifiee"))
                return QStringLiteral("--vat-certificate attend « normale » ou « simplifiee »");
        } else if (o == QLatin1String("--copy")) {
            d.copie = true;
        } else if (o == QLatin1String("--no-copy")) {
            d.copie = false;
        } else if (o == QLatin1String("--timeout") && valeur) {
            d.delai = a[++i].toInt(&ok);
            if (!ok || d.delai < 1)
                return QStringLiteral("--timeout attend un nombre de secondes");
        } else if (d.options.lis(a, i)) {
        } else if (!o.startsWith(QLatin1Char('-')) && d.dossier.isEmpty()) {
            // Placed after the options: only the first argument without a leading dash becomes the
            // dossier path.
            d.dossier = o;
        } else {
            return QStringLiteral("argument inattendu : %1").arg(o);
        }
    }
    if (d.dossier.isEmpty())
        return QStringLiteral("mail attend le chemin d'un dossier");
    if (!d.id)
        return QStringLiteral("indiquez le document avec --doc ID");
    if (d.destinataires.trimmed().isEmpty())
        return QStringLiteral("indiquez le ou les destinataires avec --to");
    return {};
}

// The password: the environment's for scripts, else the keyring's (or the session's).
std::optional<QString> motDePasse(const TDMFonction &f, const ConnexionMail &c, QString *erreur)
{
    // migre comes before lit, and also before the variable is looked at, so it runs on each call.
    MotDePasseMail::migre(f.cheminSettingsIni());
    // Being set is what counts: a variable set to an empty text still wins over the keyring and
    // gives an empty password.
    if (qEnvironmentVariableIsSet("ORDIVAL_SMTP_PASSWORD"))
        return qEnvironmentVariable("ORDIVAL_SMTP_PASSWORD");
    const MotDePasseMail::Lecture l = MotDePasseMail::lit();
    if (l.etat == MotDePasseMail::Etat::Trouve)
        return l.motDePasse;
    // Without an account name a missing password is no error: the empty text lets the sending go
    // on, while nullopt below stops it with a message.
    if (c.compte.trimmed().isEmpty())
        return QString();
    *erreur = l.etat == MotDePasseMail::Etat::CoffreIndisponible
        ? QStringLiteral("le mot de passe du compte « %1 » n'est pas disponible : aucun trousseau du système ne répond (%2) ; "
                         "donnez-le par la variable ORDIVAL_SMTP_PASSWORD")
              .arg(c.compte, l.raison)
        : QStringLiteral("aucun mot de passe n'est enregistré pour le compte « %1 » : saisissez-le dans la configuration "
                         "ou donnez-le par la variable ORDIVAL_SMTP_PASSWORD")
              .arg(c.compte);
    return std::nullopt;
}

int mail(const QStringList &arguments)
{
    Demande d;
    if (const QString e = lisArguments(arguments, d); !e.isEmpty())
        return echec(e, 2);

    const TDMFonction &f = TDMFonction::instance();
    DocumentXml xml;
    QString erreur;
    if (!litDossier(xml, d.dossier, &erreur))
        return echec(erreur);
    const NoeudDossier dossier(xml);

    try {
        PreparationDocument preparation(d.options, dossier);
        // An unknown id is a plain failure, while an option that does not suit the document is a
        // usage error with code 2. Both are settled before charge is called.
        if (preparation.typeDocument(*d.id).isEmpty())
            return echec(QStringLiteral("aucun document d'identifiant %1 dans ce dossier").arg(*d.id));
        if (const QString e = preparation.incompatibilite(*d.id); !e.isEmpty())
            return echec(e, 2);
        if (!preparation.charge(&erreur))
            return echec(erreur);
        // A working copy: what composing changes in it stays out of f.reglages.
        Reglages reglages = f.reglages;
        TDocumentEdite doc(reglages);
        EntreesEtat entrees;
        if (!preparation.prepare(*d.id, doc, entrees, &erreur))
            return echec(erreur);

        // The template, made from Mail.TXT the first time.
        IniFile ini(f.cheminSettingsIni());
        const ModelesMail modeles(f.CheminDatas);
        // A failure here is only a warning: the template may still be readable, and lit below
        // reports on its own if it is not.
        if (!modeles.prepare(nullptr, &erreur))
            erreurs() << "ordival-cli: " << erreur << Qt::endl;
        const int numero = d.modele.value_or(ConnexionMail::numeroModele(ini));
        QString erreurModele;
        // An unreadable template gives a warning and a default-built ModeleMail, so the command
        // goes on.
        const ModeleMail modele = modeles.lit(numero, &erreurModele).value_or(ModeleMail{});
        if (!erreurModele.isEmpty())
            erreurs() << "ordival-cli: " << erreurModele << Qt::endl;
        // Needed because the template warning above may have left text in erreur, and the test
        // after composeDocumentPdf would take it for a failure of the PDF.
        erreur.clear();

        // The document as the preview shows it after an option change.
        QTemporaryDir temporaire;
        const QString nomPiece = courriel::nomPieceDocument(entrees.champs.valeur(ChampsDocument::CodeTitreImpression), doc.numero);
        // The folder and the PDF in it go when temporaire is destroyed, so the file is read into
        // memory below. Its name is also the one given to the attachment.
        const QString pdf = temporaire.filePath(nomPiece);
        TGenerateurEtat generateur;
        composeDocumentPdf(generateur, entrees, preparation.client(), pdf, &erreur);
        if (!erreur.isEmpty())
            return echec(erreur);
        PieceJointe document{nomPiece, QByteArrayLiteral("application/pdf"), {}};
        if (!readWholeFile(pdf, document.contenu, &erreur))
            return echec(erreur);

        DemandeMail demande;
        demande.destinataires = d.destinataires;
        demande.objet = modele.objet;
        demande.corps = modele.corps;
        demande.pieceJointe = d.pieceJointe;
        // The file name is joined with no separator, which relies on CheminProgramme ending with
        // one.
        if (!d.attestation.isEmpty())
            demande.attestation = f.CheminProgramme
                + (d.attestation == QLatin1String("normale") ? courriel::FichierAttestationNormale : courriel::FichierAttestationSimplifiee);
        demande.copie = d.copie.value_or(f.reglages.EtreEnCopie);
        const ConnexionMail connexion = ConnexionMail::lit(ini);
        const std::optional<MailPret> pret = courriel::prepare(demande, entrees.champs, connexion, document, &erreur);
        if (!pret)
            return echec(erreur);
        // Misplaced merge marks only cause a warning; the mail is still written or sent.
        if (pret->fusionMalFormee)
            erreurs() << "ordival-cli: " << messagesmail::ChevronsMalPlaces << Qt::endl;
        const QByteArray message = pret->message.octets();

        // With --eml the command ends before the server check, the password and the trace, so
        // writing the file needs none of them.
        if (!d.eml.isEmpty()) {
            if (!writeFileAtomically(d.eml, message, &erreur))
                return echec(erreur);
            sortie() << QDir::toNativeSeparators(d.eml) << " : " << doc.nomType() << ' ' << doc.numero.trimmed() << Qt::endl;
            return 0;
        }

        // Asked before the password, so a connection that cannot send is reported without turning
        // to the keyring.
        if (const QString empechement = courriel::empechementEnvoi(connexion); !empechement.isEmpty())
            return echec(empechement);
        const std::optional<QString> mdp = motDePasse(f, connexion, &erreur);
        if (!mdp)
            return echec(erreur);
        Progression barre(QStringLiteral("Envoi"));
        const ResultatEnvoi r = EnvoiSmtp::envoie(courriel::parametres(connexion, *mdp, d.delai), pret->expediteur, pret->enveloppe,
                                                  message, [&](qint64 fait, qint64 total) {
                                                      barre.avance(fait, total);
                                                      return true;
                                                  });
        // Line breaks in the message become spaces, which keeps the error on one line.
        if (!r.envoye())
            return echec(QString(r.message).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        const FicheClient &client = preparation.client();
        // The mail has already gone, so a trace that cannot be written is only a warning and the
        // exit code stays 0: a failure code could lead a script to send the mail twice.
        if (!TCourrier::ajouteLigne(f.CheminDatas + TCourrier::nomFichier(),
                                    TCourrier::motifMail(doc.nomType(), doc.numero, client.titre, client.nom),
                                    QDateTime::currentDateTime(), &erreur))
            erreurs() << "ordival-cli: mail envoyé, mais la trace n'a pas pu être enregistrée : " << erreur << Qt::endl;
        sortie() << "Mail envoyé à " << pret->message.destinataires.join(QStringLiteral(", ")) << " : " << doc.nomType() << ' '
                 << doc.numero.trimmed() << Qt::endl;
        return 0;
    } catch (const ErreurDossier &e) {
        return echec(e.message());
    }
}

const Commande::Enregistrement enregistrement({
    QStringLiteral("mail"),
    QStringLiteral("envoie un document par mail (ou l'écrit en .eml)"),
    QStringLiteral("Usage : ordival-cli mail DOSSIER --doc ID --to ADRESSE[,ADRESSE] [options]\n\n"
                   "Compose le document d'identifiant ID en PDF comme l'aperçu, prépare le mail du\n"
                   "modèle choisi (champs du dossier fusionnés) et l'envoie par le serveur SMTP de\n"
                   "la configuration ; ajoute la ligne « Envoi par mail » à la trace.\n"
                   "Le mot de passe vient du trousseau du système ou de la variable\n"
                   "ORDIVAL_SMTP_PASSWORD, jamais de la ligne de commande.\n\n"
                   "Options :\n"
                   "  --template N         modèle Mail1.TXT à Mail5.TXT (par défaut celui du réglage)\n"
                   "  --attach FICHIER     pièce jointe supplémentaire\n"
                   "  --vat-certificate normale|simplifiee\n"
                   "                       joint l'attestation de TVA réduite du dossier du programme\n"
                   "  --copy, --no-copy    recevoir une copie (par défaut le réglage « Etre en copie »)\n"
                   "  --eml FICHIER.eml    écrit le mail dans ce fichier au lieu de l'envoyer\n"
                   "  --timeout SECONDES   délai d'attente des réponses du serveur (60 par défaut)\n")
        + OptionsComposition::aide() + QStringLiteral("\nCode de sortie : 0 réussite, 1 échec, 2 mauvais usage."),
    mail,
});

} // namespace
