// The main window's first activation, and the hand-over of a document to the output.
#include "UMain.h"

#include "catalogue/ui/USaisieValeur.h"
#include "core/Messagerie.h"
#include "core/UDmFonction.h"
#include "editing/DocumentEdite.h"
#include "editing/ui/UFrameDocument.h"

#include <QLineEdit>

namespace {
TDMFonction &fonction()
{
    return TDMFonction::instance();
}
} // namespace

// Welcomes a user who has no usual VAT rate yet: advice, optional company set-up, then the rate.
// The flag is lowered before any dialog opens, so it is already down if the window is activated
// again meanwhile.
void TFormMainORV::premiereActivation()
{
    TDMFonction &f = fonction();
    f.PremiereActivation = false;
    // Zero is a valid rate; only a negative Tva means that none was chosen.
    if (f.reglages.Tva >= 0)
        return;
    Messagerie::Tache t;
    t.titre = QStringLiteral("BIENVENUE");
    t.instruction = QStringLiteral("Conseils pour bien débuter");
    t.contenu = QStringLiteral("1/ Ouvrez les devis et factures fournis en exemples pour évaluer rapidement les possibilités du logiciel.\n\n"
                               "2/ Vos devis et factures ne quittent JAMAIS votre entreprise. Pensez à faire des sauvergardes régulièrement avec l'option OUTILS->SAUVEGARDES\n\n"
                               "3/ Souhaitez-vous créer votre page d'entête d'entreprise maintenant ?");
    t.boutons = {QStringLiteral("Oui, maintenant"), QStringLiteral("Non, plus tard")};
    t.defaut = 1;
    // Answer 0 is the first button, "Oui, maintenant". configureEntreprise is tested because it
    // may be unset.
    if (Messagerie::courante().tache(t) == 0 && configureEntreprise)
        configureEntreprise();
    TFormSaisieValeur dialogue(this);
    dialogue.setObjectName(QStringLiteral("FormSaisieTvaAccueil"));
    dialogue.setMinimumWidth(340);
    // Without an answer the optional is empty and Tva stays negative. The grid below is
    // initialised in both cases, after the rate so that it can take it into account.
    if (const std::optional<double> tva = dialogue.demande(QStringLiteral("Pour finir, quel TVA utilisez-vous le plus souvent ?"), QStringLiteral("%"), 20))
        f.reglages.Tva = *tva;
    m_document->InitGrille();
}

void TFormMainORV::ecritPdf()
{
}
