// The dossier and document commands of the main window: each asks what it must, runs the
// sequence of the dossier session and refreshes the frames.
#include "UMain.h"

#include "core/ui/Ruban.h"
#include "core/ui/UAfficherInfo.h"
#include "browse/ui/UBalance.h"
#include "browse/ui/UExport.h"
#include "browse/ui/URecherches.h"
#include "browse/ui/USelectDossier.h"
#include "catalogue/TextesConditions.h"
#include "catalogue/ui/UCatalogue.h"
#include "catalogue/ui/UFormSelection.h"
#include "catalogue/ui/UChoixModele.h"
#include "catalogue/ui/USaisieValeur.h"
#include "catalogue/ui/UTexteMessage.h"
#include "core/Messagerie.h"
#include "core/UDmFonction.h"
#include "dossier/Numerotation.h"
#include "session/SessionDossier.h"
#include "dossier/UDmGestion.h"
#include "editing/DocumentEdite.h"
#include "editing/DocumentsDossier.h"
#include "editing/ListeDocuments.h"
#include "editing/ui/UFrameClient.h"
#include "editing/ui/UFrameDocument.h"
#include "editing/ui/UFrameListeDocument.h"
#include "maintenance/ui/UReindexer.h"
#include "output/ui/UPreviewDocument.h"

#include <QFileInfo>

namespace {
TDMFonction &fonction()
{
    return TDMFonction::instance();
}
} // namespace

// The numbers offered are read from the session before the dialog opens. A quote takes its number
// from one field, while an invoice and a situation both take numeroFacture(), so these two share a
// numbering. A tag other than the three gives nullopt, which means no choice was made.
std::optional<TFormMainORV::ChoixDocument> TFormMainORV::dialogueTypeDocument()
{
    const numerotation::Proposition p = m_session->propositionNumeros();
    TFormChoixModele dialogue(this);
    dialogue.proposeNumeros(p.devis, p.facture);
    // The dialog ends with the tag of the button pressed (3, 1 or 2), not with Accepted.
    dialogue.exec();
    switch (dialogue.tag()) {
    case TFormChoixModele::Devis: return ChoixDocument{QStringLiteral("DE"), dialogue.numeroDevis()};
    case TFormChoixModele::Facture: return ChoixDocument{QStringLiteral("FA"), dialogue.numeroFacture()};
    case TFormChoixModele::Situation: return ChoixDocument{QStringLiteral("SI"), dialogue.numeroFacture()};
    default: return std::nullopt;
    }
}

// The error and the notice are independent: one session call may leave both, and the error is then
// shown first. This is why the commands also call it after a success, and why it stays silent when
// both texts are empty.
void TFormMainORV::montreErreurSession()
{
    if (!m_session->erreur().isEmpty())
        Messagerie::courante().erreur(m_session->erreur());
    if (!m_session->avis().isEmpty())
        Messagerie::courante().information(m_session->avis());
}

// Rebuilds the list from the dossier tree as it stands at the call, so it has to come after the
// session has stored, added or removed a document. Run earlier, the list would show the previous
// state.
void TFormMainORV::rafraichitListe(bool effaceEntete)
{
    m_frameListe->remplit(TDMGestion::instance().racine());
    if (effaceEntete)
        m_document->videEntete();
}

void TFormMainORV::BT_Dossier_NouveauClick()
{
    const std::optional<ChoixDocument> choix = choisitTypeDocument();
    if (!choix)
        return;
    // The session creates the dossier together with its first document, using the chosen type and
    // number. On a refusal the method stops after the messages, and the frames keep what they
    // showed.
    const bool cree = m_session->nouveau(choix->type, choix->numero, m_frameDocument->premiereCondition(choix->type));
    montreErreurSession();
    if (!cree)
        return;
    etatDossier(true);
    // An empty card wipes whatever client the header held before, and the empty state two lines
    // below does the same for the list.
    m_frameClient->charge(FicheClient{});
    m_frameListe->remplit(TDMGestion::instance().racine());
    m_frameListe->setEtat(QString());
    m_frameClient->setDeplie(true);
    m_frameClient->focusCivilite();
    majFermerSansEnregistrer();
}

void TFormMainORV::BT_Dossier_OuvrirClick()
{
    // The chooser is a replaceable function: the selection window is installed only when nothing
    // was set beforehand. Once installed it serves the later calls too, and it creates its window
    // at the first use and then keeps it.
    if (!choisitDossier) {
        choisitDossier = [this]() -> std::optional<ChoixDossier> {
            if (!m_selection) {
                m_selection = new TFormSelectiondossier(this);
                m_selection->reindexation = &TFormReindexer::lance;
            }
            // Accepting the window is not enough: a selection with an empty client name also
            // counts as no choice.
            if (m_selection->exec() != QDialog::Accepted || m_selection->selection().client.isEmpty())
                return std::nullopt;
            // Mode 1 asks for a copy of the dossier; with another mode the dossier itself is
            // opened.
            return ChoixDossier{m_selection->selection().fichier, m_selection->selection().mode == 1};
        };
    }
    if (const std::optional<ChoixDossier> choix = choisitDossier())
        ouvreDossier(choix->fichier, choix->copie);
}

// Looks the file up in a freshly loaded index to find its client and its lock, then lets the
// session open it and fills the frames. A file absent from the index keeps the free lock set here,
// so it is opened without the question about another user.
void TFormMainORV::ouvreDossier(const QString &fichier, bool copie)
{
    IndexDossiers &index = *m_index;
    index.charge();
    QString client;
    QString verrou = IndexDossiers::libre();
    // The loop does not stop at the first match: if two rows named the same file, the last one
    // would decide.
    for (int l = 0; l < index.nombreLignes(); ++l) {
        if (index.fichierExistant(l) == fichier) {
            client = index.cellule(l, IndexDossiers::ColClient);
            verrou = index.cellule(l, IndexDossiers::ColVerrou);
        }
    }
    // Without a client from the index, the name comes from the file name. If that cannot be split,
    // the base name is used up to its last dot, so "Martin.2.xml" would give "Martin.2".
    if (client.isEmpty()) {
        const auto parties = IndexDossiers::decoupe(fichier);
        client = parties ? parties->first : QFileInfo(fichier).completeBaseName();
    }
    // The lock only warns. Answering yes goes on to the session, and answering no leaves before
    // the session or the frames have been touched.
    if (verrou != IndexDossiers::libre()
        && !Messagerie::courante().avertissementOuiNon(QStringLiteral(
            "Ce dossier est soit ouvert sur un ordinateur de votre réseau ou mal fermé lors de sa dernière utilisation. Souhaitez-vous toutefois l'ouvrir")))
        return;
    // A refused duplication is told as plain information, while other failures go through the
    // usual error and notice. Either way the frames are left alone.
    if (!m_session->ouvre(client, fichier, copie)) {
        if (m_session->refusDuplication())
            Messagerie::courante().information(m_session->erreur());
        else
            montreErreurSession();
        return;
    }
    montreErreurSession();
    etatDossier(true);
    // Documents that shared an ID were given their own: said once, saved with the dossier.
    if (!TDMGestion::instance().avertissementChargement().isEmpty())
        Messagerie::courante().avertissement(TDMGestion::instance().avertissementChargement());
    const NoeudDossier racine = TDMGestion::instance().racine();
    m_frameClient->charge(FicheClient::depuis(racine.Client()));
    m_frameListe->remplit(racine);
    m_frameListe->setEtat(racine.Client().Etat());
    setWindowTitle(QStringLiteral("Ordival - ") + m_session->nom());
    // The number of documents decides what comes next: with none the user is asked to add one, a
    // single one is opened at once, and with two or more the list is unfolded for a choice.
    const int nombre = m_frameListe->nombreDocuments();
    if (nombre == 0) {
        BT_AjouterDocumentClick();
    } else if (nombre == 1) {
        const auto &ligne = m_frameListe->modele().ligne(0);
        m_frameListe->selectionne(ligne.id);
        ouvreDocumentListe(ligne.code, ligne.id);
    } else {
        m_frameListe->setDeplie(true);
    }
    // Keeps the label width at 100 or more: 60 becomes 100, 250 stays 250. The corrected value
    // goes back into the shared settings, so it must be set before the grid applies them on the
    // next line.
    fonction().reglages.LargeurLibelle = std::max(100, fonction().reglages.LargeurLibelle);
    m_frameDocument->appliqueReglagesGrille();
    fermerSansEnregistrerRemis(true);
}

// Switches the editor to another document of the open dossier. The one being edited is stored
// first, and if that fails the switch is dropped, so its changes stay on screen.
void TFormMainORV::ouvreDocumentListe(const QString &code, int id)
{
    NoeudDossier racine = TDMGestion::instance().racine();
    const bool editait = m_document->edition();
    if (!rangeDocumentEdite())
        return;
    // Storing the previous document refilled the list, so the wanted row is selected again. When
    // nothing was being edited the list was not refilled and needs no new selection.
    if (editait)
        m_frameListe->selectionne(id);
    m_document->setTypeDocument(code);
    QString erreur;
    const bool charge = m_document->ChargeDocument(racine, id, &erreur);
    // A document that did not load is not edited: nothing of it could be stored back.
    m_document->ActiveEdition(charge);
    // The header and the page are brought up to date even after a failed load, and the error
    // message comes last, over a window already in its final state.
    m_frameDocument->afficheEntete();
    m_ruban->activePage(m_ruban->page(1));
    if (!charge)
        Messagerie::courante().erreur(erreur);
}

// Returns true when no edited document stands in the way, either because there was none or because
// it has been stored. A false result means the user has already been told why, so callers simply
// return.
bool TFormMainORV::rangeDocumentEdite()
{
    if (!m_document->edition())
        return true;
    // The entry in progress is ended before the session takes the document; otherwise the value
    // still being typed could be left out.
    m_frameDocument->termineSaisie();
    if (!m_session->quitteDocument()) {
        montreErreurSession();
        return false;
    }
    rafraichitListe(false);
    return true;
}

// The edited document is stored first because the balance is computed from the dossier tree, not
// from the editor. The retention and prorata settings are passed along with it.
void TFormMainORV::BT_BalanceClick()
{
    if (!m_session->ouvert() || !rangeDocumentEdite())
        return;
    const NoeudDossier racine = TDMGestion::instance().racine();
    const Reglages &r = fonction().reglages;
    TFormBalance fenetre(Balance(racine, r.RetGar, r.cptProrata), this);
    fenetre.exec();
}

void TFormMainORV::Bt_SauverClick()
{
    m_frameDocument->termineSaisie();
    const FicheClient client = m_frameClient->fiche();
    // A name made only of blanks counts as missing. Clearing fermetureAutorisee records that a
    // closing waiting on this save may not go on.
    if (client.nom.trimmed().isEmpty()) {
        m_session->fermetureAutorisee = false;
        Messagerie::courante().avertissement(QStringLiteral("Pour enregistrer un document, vous devez d'abord saisir un nom de client."));
        return;
    }
    m_info->montre(QStringLiteral("Enregistrement en cours"));
    const bool ok = m_session->enregistre(client, m_frameListe->etat());
    // The list, the title and the close command follow only a successful save. The refill comes
    // before the selection, since a row selected earlier would belong to the old list content.
    if (ok) {
        rafraichitListe(false);
        m_frameListe->selectionne(m_document->idDocument);
        setWindowTitle(QStringLiteral("Ordival - ") + m_session->nom());
        fermerSansEnregistrerRemis(false);
    }
    // Reached after a failure as well, so the "in progress" panel does not stay on screen.
    m_info->cacheApres(500);
    montreErreurSession();
}

// Puts the window back in its state without a dossier, for both ways of closing. It acts on the
// window alone, so the session has to be closed beforehand.
void TFormMainORV::apresFermeture()
{
    m_frameListe->vide();
    m_frameClient->efface();
    m_frameClient->setActif(false);
    etatDossier(false);
    setWindowTitle(QStringLiteral("Ordival"));
    fermerSansEnregistrerRemis(false);
}

void TFormMainORV::BT_Dossier_FermerClick()
{
    // With no dossier open there is nothing to store, and the closing is allowed at once.
    if (!m_session->ouvert()) {
        m_session->fermetureAutorisee = true;
        return;
    }
    m_frameDocument->termineSaisie();
    const FicheClient client = m_frameClient->fiche();
    bool sansNomAccepte = false;
    if (client.nom.trimmed().isEmpty()) {
        Messagerie::Tache t;
        t.titre = QStringLiteral("Attention !");
        t.instruction = QStringLiteral("Ce document n'a pas encore de nom de client et ne pourra donc pas être enregistré!\n  \nQue voulez-vous faire ?");
        t.pied = QStringLiteral("En annulant, vous pourrez aller saisir le nom du client et ainsi enregistrer le document.");
        t.boutons = {QStringLiteral("Fermer SANS enregistrer"), QStringLiteral("Annuler")};
        t.defaut = 1;
        t.avertissement = true;
        // The answer is the index of the button: 0 closes without saving, and another result keeps
        // the dossier open. The default is 1, so pressing Enter by habit loses nothing.
        if (Messagerie::courante().tache(t) != 0) {
            m_session->fermetureAutorisee = false;
            return;
        }
        sansNomAccepte = true;
    } else {
        m_info->montre(QStringLiteral("Enregistrement en cours"));
    }
    // sansNomAccepte tells the session that the user agreed to lose an unnamed dossier. The window
    // is emptied only if the session reports success; after a failure the user keeps the data on
    // screen.
    const bool ok = m_session->ferme(client, m_frameListe->etat(), sansNomAccepte);
    if (ok)
        apresFermeture();
    if (!sansNomAccepte)
        m_info->cacheApres(500);
    montreErreurSession();
}

void TFormMainORV::BT_Fermer_Sans_EnregClick()
{
    // The question is asked only when something has changed. A refusal returns with the dossier
    // still open.
    if (m_modifie && !fonction().confirme(QStringLiteral("Fermer sans enregistrer les modifications ?")))
        return;
    m_session->fermeSansEnregistrer();
    apresFermeture();
    montreErreurSession();
}

void TFormMainORV::BT_AjouterDocumentClick()
{
    // The type is asked before the edited document is put away, so cancelling the dialog leaves
    // the editor as it was.
    const std::optional<ChoixDocument> choix = choisitTypeDocument();
    if (!choix)
        return;
    m_frameDocument->termineSaisie();
    if (!m_session->quitteDocument()) {
        montreErreurSession();
        return;
    }
    rafraichitListe(false);
    bool derivee = false;
    // The question makes sense only if an earlier situation exists to derive from. For the first
    // situation, and for quotes and invoices, derivee stays false without asking.
    if (choix->type == QStringLiteral("SI") && documents::DerniereSituation(TDMGestion::instance().racine()) > 0)
        derivee = Messagerie::courante().confirmationOuiNon(QStringLiteral("Souhaitez-vous créer automatiquement la situation ?"));
    const int id = m_session->ajouteDocument(choix->type, choix->numero, m_frameDocument->premiereCondition(choix->type), derivee);
    rafraichitListe(false);
    // An id of 0 or less names no new document, so no row is selected. The session's messages are
    // still shown at the end.
    if (id > 0)
        m_frameListe->selectionne(id);
    m_frameDocument->afficheEntete();
    m_frameDocument->focusTitre();
    montreErreurSession();
}

void TFormMainORV::BT_SupprimerDocumentClick()
{
    if (!m_document->edition())
        return;
    m_frameDocument->lisEntete();
    if (!Messagerie::courante().confirmationOkAnnuler(m_session->questionSuppression()))
        return;
    m_session->supprimeDocument();
    rafraichitListe(false);
    majFermerSansEnregistrer();
}

void TFormMainORV::btn_MessageClick()
{
    TFormTexteMessage fenetre(*m_textes, TextesConditions::cheminParDefaut(), this);
    fenetre.exec();
}

void TFormMainORV::btn_CatalogueClick()
{
    // The command is disabled while the catalogue is open and enabled again at the end. The inner
    // block destroys the window before chargeCatalogue() reads the catalogue again for the
    // selection window.
    m_ruban->activeCommande(QStringLiteral("btn_Catalogue"), false);
    {
        TFormCatalogue fenetre(fonction().CheminCatalogue, this);
        // The window is also the context of the connection, so the lambda holding a reference to
        // it cannot be called once it is gone.
        connect(&fenetre, &TFormCatalogue::exportDemande, &fenetre,
                [&fenetre](const TableTypee &table) { TFormExport::exporteCatalogue(table, &fenetre); });
        fenetre.exec();
    }
    m_winSelection->chargeCatalogue();
    m_ruban->activeCommande(QStringLiteral("btn_Catalogue"), true);
}

TFormRecherche *TFormMainORV::fenetreRecherche() const
{
    return m_recherche;
}

void TFormMainORV::Btn_RecherchesClick()
{
    // Not modal: the main window stays usable, and the result opens its dossiers in it.
    if (!m_recherche) {
        m_recherche = new TFormRecherche(this);
        m_recherche->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_recherche, &TFormRecherche::dossierChoisi, this, &TFormMainORV::ouvreDossierRecherche);
    }
    m_recherche->show();
    m_recherche->raise();
    m_recherche->activateWindow();
}

void TFormMainORV::ouvreDossierRecherche(const QString &fichier)
{
    if (m_session->ouvert()) {
        // A dossier that has no file yet has an empty path, and the first test keeps it from being
        // taken for the one requested. When the requested dossier is already open, the window just
        // comes forward.
        if (!m_session->fichier().isEmpty() && m_session->fichier() == fichier) {
            viensDevant();
            return;
        }
        Messagerie::Tache t;
        t.titre = QStringLiteral("Ouvrir un autre dossier");
        t.instruction = QStringLiteral("Le dossier « %1 » est ouvert.").arg(m_session->nom());
        t.contenu = QStringLiteral("Il doit être fermé pour ouvrir le dossier choisi dans le résultat de la recherche.");
        t.boutons = {QStringLiteral("Enregistrer et fermer"), QStringLiteral("Fermer SANS enregistrer"), QStringLiteral("Annuler")};
        t.defaut = 2;
        switch (Messagerie::courante().tache(t)) {
        case 0:
            BT_Dossier_FermerClick();
            // Saving and closing can fail or be cancelled, for example over a missing client name.
            // The dossier is then still open and the requested one is not loaded.
            if (m_session->ouvert())
                return;
            break;
        case 1:
            BT_Fermer_Sans_EnregClick();
            break;
        default:
            return;
        }
    }
    ouvreDossier(fichier, false);
    // If the opening failed or was declined, the search window stays as it is, so another result
    // can be picked.
    if (!m_session->ouvert())
        return;
    // The dossier is what the user wants to see now; the search goes, as after a selection.
    if (m_recherche && !m_recherche->enEdition())
        m_recherche->close();
    viensDevant();
}

void TFormMainORV::BT_envoyerClick(int tag)
{
    if (!m_document->edition()) {
        Messagerie::courante().avertissement(QStringLiteral("Pas de document(devis ou facture) d'affiché !\r\nCommencez par en selectionner un dans la liste des documents"));
        return;
    }
    m_frameDocument->termineSaisie();
    // Prices are normalised before the totals are computed, so that the totals rest on the same
    // figures that will be printed.
    m_document->NormalisePrix();
    m_document->CalculTotaux();
    // With tag 1 and the VersPDF setting, the PDF is written straight to TmpPDF.pdf in the data
    // folder and the preview is skipped. Other tags are converted to the preview mode of the same
    // value.
    if (tag == 1 && fonction().reglages.VersPDF) {
        ecritPdfDirect(fonction().CheminDatas + QStringLiteral("TmpPDF.pdf"));
        return;
    }
    // Passed on only when it is set, so an empty function does not replace the one the preview may
    // already have.
    if (choisitFichierPdf)
        m_apercu->choisitFichierPdf = choisitFichierPdf;
    m_apercu->montre(TFormPreviewDossier::Mode(tag), sourceApercu());
    proposeInfosEntreprise();
}
