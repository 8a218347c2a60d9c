// The main window's first activation, and the hand-over of a document to the output.
#include "UMain.h"

#include "catalogue/ui/USaisieValeur.h"
#include "core/Messagerie.h"
#include "core/UDmFonction.h"
#include "core/Utilitaires.h"
#include "core/ui/Ruban.h"
#include "editing/DocumentEdite.h"
#include "session/SessionDossier.h"
#include "dossier/UDmGestion.h"
#include "editing/ui/UFrameClient.h"
#include "editing/ui/UFrameDocument.h"
#include "maintenance/ui/UBackup.h"
#include "output/ui/UPreviewDocument.h"
#include "output/UnitStyle.h"

#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QStatusBar>

namespace {
// Runs the prompts of the first activation and packs the window's current state for the output.
// The activation goes from the backup reminder to the welcome advice, the company details and the
// VAT question, and stops after the reminder once a VAT rate is set. For output, a snapshot source
// is built from the document, the client header and the settings, then given to the preview, which
// writes the PDF. All of it reads the shared TDMFonction instance, whose settings also receive the
// VAT answer.
TDMFonction &fonction()
{
    return TDMFonction::instance();
}
} // namespace

void TFormMainORV::rappelSauvegarde()
{
    TDMFonction &f = fonction();
    // An empty result means that no reminder is due; otherwise the value is the number of days
    // quoted in the message.
    const std::optional<int> jours = f.reglages.joursSansSauvegarde(numeroJour(QDate::currentDate()));
    if (!jours)
        return;
    Messagerie::Tache t;
    t.titre = QStringLiteral("Alerte sauvegarde");
    t.instruction = QStringLiteral("ATTENTION, vous devez réaliser une sauvegarde de sécurité sans tarder...");
    t.contenu = QStringLiteral("La dernière sauvegarde a été faite il y a %1 jours.").arg(*jours);
    t.boutons = {QStringLiteral("Oui"), QStringLiteral("Non")};
    t.defaut = 1;
    t.avertissement = true;
    t.libelleDetails = QStringLiteral("En savoir plus...");
    t.libelleMasquerDetails = QStringLiteral("Fermer");
    t.details = QStringLiteral("Vos devis et vos factures sont des documents vitaux pour votre entreprise.\n"
                               "Pensez a les sauvegarder régulièrement sur une clé USB ou sur un disque externe. \n"
                               "Avoir réalisé régulièrement des sauvegardes est pour vous  la seule garantie de pouvoir restaurer "
                               "la totalité de vos données en cas de défaillance.");
    // The answer is the index in `boutons`: 0 is "Oui". Any other result leaves without starting a
    // backup. The backup window is told whether a dossier is open.
    if (Messagerie::courante().tache(t) == 0)
        TFormBackup::lance(this, m_session->ouvert());
}

void TFormMainORV::premiereActivation()
{
    TDMFonction &f = fonction();
    // Cleared before the first dialog opens, so the flag already reads false while the prompts are
    // on screen.
    f.PremiereActivation = false;
    rappelSauvegarde();
    // A negative rate means none was chosen yet. Zero is a valid choice: 0 or 20 ends here, -1
    // goes on to the welcome.
    if (f.reglages.Tva >= 0)
        return;
    Messagerie::Tache t;
    t.titre = QStringLiteral("BIENVENUE");
    t.instruction = QStringLiteral("Conseils pour bien débuter");
    // The advice names only commands that work: until the backup window exists, the copy by
    // hand that its help page explains.
    const bool sauvegarde = m_ruban->bouton(QStringLiteral("btnSauve"))->isEnabled();
    // The parentheses around the choice are needed, since + binds tighter than ?:. The folder path
    // fills the %1 of the second wording only.
    t.contenu = QStringLiteral("1/ Ouvrez les devis et factures fournis en exemples pour évaluer rapidement les possibilités du logiciel.\n\n")
        + (sauvegarde ? QStringLiteral("2/ Vos devis et factures ne quittent JAMAIS votre entreprise. Pensez à faire des sauvergardes régulièrement avec l'option OUTILS->SAUVEGARDES\n\n")
                      : QStringLiteral("2/ Vos devis et factures ne quittent JAMAIS votre entreprise. Pensez à copier régulièrement le dossier %1 "
                                       "sur une clé USB ou un disque externe : le bouton Aide du groupe Sauvegarde (page Outils) explique comment.\n\n")
                            .arg(QDir::toNativeSeparators(f.CheminDonnees)))
        + QStringLiteral("3/ Souhaitez-vous créer votre page d'entête d'entreprise maintenant ?");
    t.boutons = {QStringLiteral("Oui, maintenant"), QStringLiteral("Non, plus tard")};
    t.defaut = 1;
    // `configureEntreprise` is tested because calling an empty std::function throws.
    if (Messagerie::courante().tache(t) == 0 && configureEntreprise)
        configureEntreprise();
    TFormSaisieValeur dialogue(this);
    dialogue.setObjectName(QStringLiteral("FormSaisieTvaAccueil"));
    dialogue.setMinimumWidth(340);
    // A cancelled dialog gives no value, so the rate stays negative and the welcome is shown again
    // at the next call.
    if (const std::optional<double> tva = dialogue.demande(QStringLiteral("Pour finir, quel TVA utilisez-vous le plus souvent ?"), QStringLiteral("%"), 20))
        f.reglages.Tva = *tva;
    // Comes after the rate is stored, and runs even when the question was cancelled.
    m_document->InitGrille();
}

SourceApercu TFormMainORV::sourceApercu() const
{
    const TDMFonction &f = fonction();
    SourceApercu s;
    // Ownership stays with the window: the source must not outlive `m_document`.
    s.document = m_document.get();
    s.client = m_frameClient->fiche();
    s.reglages = f.reglages;
    s.cheminDatas = f.CheminDatas;
    s.cheminImages = f.CheminImages;
    s.cheminExports = f.CheminExports;
    return s;
}

void TFormMainORV::ecritPdfDirect(const QString &chemin)
{
    QString erreur;
    // On failure the message is shown and nothing else happens: no file is opened and the company
    // details are not asked for.
    if (!m_apercu->ecritPdfDirect(sourceApercu(), chemin, &erreur)) {
        Messagerie::courante().erreur(erreur);
        return;
    }
    util::ouvreDocument(chemin);
    proposeInfosEntreprise();
}

void TFormMainORV::proposeInfosEntreprise()
{
    // The order of the tests matters: the question appears only while the preview reports
    // incomplete details, and the details window opens only after a yes.
    if (m_apercu->entrepriseACompleter()
        && Messagerie::courante().confirmationOuiNon(QStringLiteral("Souhaitez-vous saisir vos informations d'entreprise pour la prochaine prévisualisation ?"))
        && configureEntreprise)
        configureEntreprise();
}
