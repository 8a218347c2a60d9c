#pragma once
#include "core/Aide.h"
#include "directories/RepertoireClients.h"
#include "output/UGenerateurEtat.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class Ruban;
class QMenu;
class QScrollArea;
class TDMGestion;
class IndexDossiers;
class TDocumentEdite;
class TSessionDossier;
class TextesConditions;
class TFrameDocument;
class TFrameListeDocument;
class TFrameclient;
class TFormAfficherInfo;
class TFormSaisieValeur;
class TFormSelection;
class TFormRecherche;
class TFormSelectiondossier;
class TALERTE;
class TCourrier;
class TFormAlerte;
class TFormAfficheAlerte;
class VerificationAlertes;
class TFormFichierClient;
class ModeleNomsClients;
class QCompleter;
class TStyle;
class TFormPreviewDossier;
struct SourceApercu;

// The main window: the command ribbon above the document list, the client header and the
// document editor of the open dossier. It runs the dossier commands and hands documents to
// the output, and holds the secondary windows.
class TFormMainORV : public QMainWindow
{
    Q_OBJECT
public:
    explicit TFormMainORV(QWidget *parent = nullptr);
    ~TFormMainORV() override;

    // Brings the window to the front, restoring it when minimised (a second start asked for it).
    void viensDevant();

    Ruban *ruban() const { return m_ruban; }
    TFrameDocument *frameDocument() const { return m_frameDocument; }
    TFrameListeDocument *frameListe() const { return m_frameListe; }
    TFrameclient *frameClient() const { return m_frameClient; }
    TSessionDossier &session() const { return *m_session; }
    TDocumentEdite &document() const { return *m_document; }
    TALERTE &alertes() const { return *m_alertes; }
    TCourrier &traces() const { return *m_traces; }
    TFormAlerte *fenetreAlerte() const { return m_winAlerte; }
    TFormAfficheAlerte *fenetreAfficheAlerte() const { return m_winAfficheAlerte; }

    // What the document-type dialog answered: the type code and the number chosen.
    struct ChoixDocument
    {
        QString type;
        QString numero;
    };
    // The dialogs the commands open; tests replace them with their own answers.
    std::function<std::optional<ChoixDocument>()> choisitTypeDocument;
    // The dossier to open (file name in the dossier folder) and whether to open a copy of it;
    // nullopt when nothing is to be opened. By default the dossier selection window.
    struct ChoixDossier
    {
        QString fichier;
        bool copie = false;
    };
    std::function<std::optional<ChoixDossier>()> choisitDossier;
    // The company details window (header page setup).
    std::function<void()> configureEntreprise;
    // Called every 30 seconds: the reminders check what is due (by default the post-it due check).
    std::function<void()> verifiePostIt;
    // Where the preview window writes a PDF, empty when cancelled (by default its save dialog).
    std::function<QString(const QString &propose)> choisitFichierPdf;
    // The preview window, through which the three output commands go.
    TFormPreviewDossier *apercu() const { return m_apercu; }

    // The commands of the ribbon.
    void BT_Dossier_NouveauClick();
    void BT_Dossier_OuvrirClick();
    void BT_Dossier_FermerClick();
    void BT_BalanceClick();
    void Bt_SauverClick();
    void BT_Fermer_Sans_EnregClick();
    void BT_AjouterDocumentClick();
    void BT_SupprimerDocumentClick();
    void BT_envoyerClick(int tag);
    void btn_MessageClick();
    void btnPostItClick();
    void Bt_tracesClick();
    void btn_CatalogueClick();
    // "Programme": the program settings window; what it confirms applies at once.
    void BtnConfigProgClick();
    // The style list the page composition uses (read again after the style window).
    const TStyle &styles() const { return *m_styles; }
    TFormSelection *fenetreSelection() const { return m_winSelection; }
    // Shows the search window (made at the first use, gone when the user closes it).
    void Btn_RecherchesClick();
    TFormRecherche *fenetreRecherche() const;
    // Opens a dossier chosen in the search result. A dossier already open is closed first,
    // as the user answers: saved, not saved, or kept (then nothing is opened).
    void ouvreDossierRecherche(const QString &fichier);
    void btn_ClientClick();
    void BtnFournisseursClick();
    TFormFichierClient *repertoireClients() const { return m_repertoireClients; }
    QCompleter *completeurClients() const { return m_completeurClients; }
    // Opens a dossier file of the dossier folder (what the selection window hands over).
    void ouvreDossier(const QString &fichier, bool copie);
    // The first activation: the backup reminder, then welcome and VAT question on a first run.
    void premiereActivation();
    // At the first activation: the reminder when the last backup is more than 15 days old.
    void rappelSauvegarde();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void creeRuban();
    QMenu *creeMenuAide();
    void etatDossier(bool ouvert);
    // Something changed in the open dossier: the close-without-saving command follows.
    void majFermerSansEnregistrer();
    // The dossier was just opened, saved or closed: nothing to drop yet.
    void fermerSansEnregistrerRemis(bool actif);
    void ouvreDocumentListe(const QString &code, int id);
    void rafraichitListe(bool effaceEntete);
    // The document being edited goes back into the dossier and editing stops; false, with
    // the error shown and the document still edited, when the dossier refused it.
    bool rangeDocumentEdite();
    void apresFermeture();
    void montreErreurSession();
    // The post-it list and the trace list loaded from the data folder, the post-it windows
    // and the due check.
    void creeRappels();
    std::optional<ChoixDocument> dialogueTypeDocument();
    // The maintenance screen (Ctrl + "Aide"), on the document being edited.
    void ouvreMaintenance();
    void aide(aide::Sujet sujet);
    // The client directory and the name completer of the client header built on it.
    void creeRepertoireClients();
    void ouvreRepertoireClients(RepertoireClients::Ouverture ouverture, const std::optional<FicheClient> &entete);
    void majNomsClients();
    // The confirmed settings reach the open windows: theme, list bands, line breaks in the
    // labels, the column and totals labels, the client's VAT label.
    void appliqueReglages();
    // Reads the style file again; the editor's style menu and styled lines follow.
    void rechargeStyles();
    // The direct PDF mode: the document written to `chemin` and opened at once.
    void ecritPdfDirect(const QString &chemin);
    SourceApercu sourceApercu() const;
    // After an output: the company details are still the placeholder's.
    void proposeInfosEntreprise();
    // The preview's "Mail": the mail window on the document shown.
    void ouvreMail(TFormPreviewDossier &apercu);

    std::unique_ptr<TDMGestion> m_gestion;
    std::unique_ptr<IndexDossiers> m_index;
    std::unique_ptr<TDocumentEdite> m_document;
    std::unique_ptr<TSessionDossier> m_session;
    std::unique_ptr<TextesConditions> m_textes;
    std::unique_ptr<TStyle> m_styles;
    std::unique_ptr<TALERTE> m_alertes;
    std::unique_ptr<TCourrier> m_traces;
    std::unique_ptr<VerificationAlertes> m_verification;
    TFormAlerte *m_winAlerte = nullptr;
    TFormAfficheAlerte *m_winAfficheAlerte = nullptr;
    Ruban *m_ruban = nullptr;
    TFrameListeDocument *m_frameListe = nullptr;
    TFrameclient *m_frameClient = nullptr;
    TFrameDocument *m_frameDocument = nullptr;
    QScrollArea *m_zoneTravail = nullptr;
    TFormAfficherInfo *m_info = nullptr;
    TFormSaisieValeur *m_saisieValeur = nullptr;
    TFormSelection *m_winSelection = nullptr;
    TFormSelectiondossier *m_selection = nullptr;
    QPointer<TFormRecherche> m_recherche;
    TFormFichierClient *m_repertoireClients = nullptr;
    ModeleNomsClients *m_nomsClients = nullptr;
    QCompleter *m_completeurClients = nullptr;
    TFormPreviewDossier *m_apercu = nullptr;
    bool m_placementRestaure = false;
    bool m_premiereActivationFaite = false;
    // A key was typed or a line changed since the dossier was opened or saved.
    bool m_modifie = false;
};
