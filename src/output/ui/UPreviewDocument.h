#pragma once
#include "core/Reglages.h"
#include "editing/FicheClient.h"
#include "output/UGenerateurEtat.h"

#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPrinter;
class QToolButton;
class QWidget;
class RecordingPageSink;
class TamponPaye;
class TStyle;
class TDocumentEdite;
class VuePages;

// What the preview shows: the editor's document (prices normalised and totals computed by
// the caller), its client, the settings and the folders.
struct SourceApercu
{
    const TDocumentEdite *document = nullptr;
    FicheClient client;
    Reglages reglages;
    QString cheminDatas;    // with its final "/"
    QString cheminImages;   // with its final "/"
    QString cheminExports;  // with its final "/"
};

// The preview window ("Previsualisation de l'état"): the document as it will print, a few
// output options, and the way out to the printer, a PDF file or the mail window, one of the
// three per showing. Made once with the main window and shown modally for each output.
class TFormPreviewDossier : public QDialog
{
    Q_OBJECT
public:
    enum Mode { Imprimante = 1, Pdf = 2, Mail = 3 };

    // cheminImages: where the stamp picture is looked for (and fetched when missing).
    explicit TFormPreviewDossier(const QString &cheminImages, QWidget *parent = nullptr);
    ~TFormPreviewDossier() override;

    // Shows the document modally in the mode; returns when the window is closed.
    void montre(Mode mode, const SourceApercu &source);
    // What montre() does before showing: the options reset, the pages composed and rendered.
    void prepare(Mode mode, const SourceApercu &source);
    // The last composition met the company-name placeholder "Votre entreprise".
    bool entrepriseACompleter() const { return m_entrepriseACompleter; }

    // Direct PDF, without showing the window: composed with the options of a fresh showing,
    // then again with "n/N" page numbers; the trace line follows. False with the message.
    bool ecritPdfDirect(const SourceApercu &source, const QString &chemin, QString *erreur);

    Mode mode() const { return m_mode; }
    OptionsEtat options() const;
    const ChampsDocument &champs() const { return m_champs; }
    // The page description on screen and the page count found by the last composition.
    const RecordingPageSink *pages() const;
    int nombrePages() const { return m_nombrePages; }
    VuePages *vue() const { return m_vue; }

    // The dialogs and the hand-over this window opens; tests answer for the user.
    // The PDF file to write (the proposal in the exports folder), empty when cancelled.
    std::function<QString(const QString &propose)> choisitFichierPdf;
    // The print dialog on the printer set for pages 1..pageCount; false when cancelled.
    std::function<bool(QPrinter &, int pageCount)> dialogueImpression;
    // The printers installed.
    std::function<QStringList()> imprimantes;
    // The mail window, run modally with this window as its owner. Unset: "Mail" is off.
    std::function<void(TFormPreviewDossier &)> ouvreMail;

    void Bt_ImprimerClick();
    void Bt_PDFClick();
    void btn_MailClick();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int resultat) override;

private:
    void construit();
    QWidget *barreOutils();
    void prepareAffichage();
    // Composes with the current options into a new description shown in the page view.
    void compose();
    EntreesEtat entrees() const;
    void majNavigation();
    void optionChangee();
    void ajouteTrace(const QString &motif);

    TGenerateurEtat m_generateur;
    SourceApercu m_source;
    std::unique_ptr<TStyle> m_styles;
    ChampsDocument m_champs;
    std::shared_ptr<RecordingPageSink> m_pages;
    TamponPaye *m_tampon;
    QString m_cheminImages;
    Mode m_mode = Imprimante;
    int m_nombrePages = 0;
    bool m_entrepriseACompleter = false;
    bool m_prepare = false;

    VuePages *m_vue = nullptr;
    QLabel *m_numeroPage = nullptr;
    QLabel *m_erreurEntete = nullptr;
    QToolButton *m_prior = nullptr;
    QToolButton *m_next = nullptr;
    QToolButton *m_zoomPlus = nullptr;
    QToolButton *m_zoomMoins = nullptr;
    QToolButton *m_zoom100 = nullptr;
    QToolButton *m_imprimer = nullptr;
    QToolButton *m_pdf = nullptr;
    QToolButton *m_mail = nullptr;
    QWidget *m_barrePrix = nullptr;
    QToolButton *m_prixDevis = nullptr;
    QCheckBox *m_paye = nullptr;
    QCheckBox *m_prixNet = nullptr;
    QComboBox *m_renommer = nullptr;
    QToolButton *m_btRenommer = nullptr;
    QWidget *m_barreEntete = nullptr;
    QToolButton *m_changerEntete = nullptr;
};
