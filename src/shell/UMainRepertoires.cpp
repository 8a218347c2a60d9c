// The client and supplier directories as the main window opens them, and the names of the
// client directory that the client header proposes while a name is typed.
#include "UMain.h"

#include "core/UDmFonction.h"
#include "directories/ModeleNomsClients.h"
#include "directories/ui/UFormFichierClient.h"
#include "directories/ui/UFormFichierFournisseurs.h"
#include "editing/ui/UFrameClient.h"
#include "session/SessionDossier.h"

#include <QAbstractProxyModel>
#include <QAbstractItemView>
#include <QCompleter>

void TFormMainORV::creeRepertoireClients()
{
    m_repertoireClients = new TFormFichierClient(this);
    connect(m_repertoireClients, &TFormFichierClient::ficheCopiee, this, [this](const FicheClient &fiche) {
        m_frameClient->charge(fiche);
        majFermerSansEnregistrer();
    });
    connect(m_frameClient, &TFrameclient::repertoireDemande, this, [this] {
        const FicheClient entete = m_frameClient->fiche();
        ouvreRepertoireClients(RepertoireClients::ouverturePourEntete(entete), entete);
    });

    m_nomsClients = new ModeleNomsClients(this);
    m_completeurClients = new QCompleter(m_nomsClients, this);
    m_completeurClients->setObjectName(QStringLiteral("CompleteurClients"));
    m_completeurClients->setCaseSensitivity(Qt::CaseInsensitive);
    m_completeurClients->setFilterMode(Qt::MatchContains);
    m_completeurClients->setMaxVisibleItems(12);
    // Wide enough for the name with its postcode and town, whatever the name field's width.
    m_completeurClients->popup()->setMinimumWidth(380);
    // A name chosen in the list brings the whole card, as "Copier" does.
    connect(m_completeurClients, qOverload<const QModelIndex &>(&QCompleter::activated), this, [this](const QModelIndex &index) {
        const auto *proxy = qobject_cast<const QAbstractProxyModel *>(m_completeurClients->completionModel());
        const QModelIndex source = proxy ? proxy->mapToSource(index) : index;
        if (source.isValid() && m_session->ouvert()) {
            m_frameClient->charge(RepertoireClients::ficheEntete(m_nomsClients->fiche(source.row())));
            majFermerSansEnregistrer();
        }
    });
    m_frameClient->setCompleteurNom(m_completeurClients);
    majNomsClients();
}

void TFormMainORV::majNomsClients()
{
    // The first reading of the directory may bring in the older file, as the window would.
    RepertoireClients repertoire(TDMFonction::instance().CheminDatas);
    repertoire.ouvre();
    m_nomsClients->setRepertoire(repertoire);
}

void TFormMainORV::ouvreRepertoireClients(RepertoireClients::Ouverture ouverture, const std::optional<FicheClient> &entete)
{
    m_repertoireClients->ouvre(ouverture, m_session->ouvert() ? entete : std::nullopt);
    m_nomsClients->setRepertoire(m_repertoireClients->repertoire());
}

void TFormMainORV::btn_ClientClick()
{
    ouvreRepertoireClients(RepertoireClients::Ouverture::Simple, std::nullopt);
}

void TFormMainORV::BtnFournisseursClick()
{
    TFormFichierfournisseurs fenetre(this);
    fenetre.exec();
}
