/*
 * Shows a document as composed pages and sends them to a printer, a PDF file or a mail callback.
 * prepare() stores the source, resets the options, loads styles and fields, then compose() records
 * the pages into a sink shared by the view and the outputs. Changing an option composes again from
 * the same source. Once an output starts, its handler hides the window, does the work and ends
 * with done(). ecritPdfDirect() writes a PDF without going through the view.
 */
#include "UPreviewDocument.h"
#include "ImpressionDocument.h"
#include "VuePages.h"

#include "core/Messagerie.h"
#include "core/ui/Placement.h"
#include "core/ui/RaisonInactif.h"
#include "dossier/UDmGestion.h"
#include "editing/DocumentEdite.h"
#include "output/DocumentPdf.h"
#include "output/PdfOutput.h"
#include "output/RecordingPageSink.h"
#include "output/TamponPaye.h"
#include "output/UnitStyle.h"
#include "reminders/ClassCourrier.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The busy cursor for the length of a block.
struct CurseurOccupe
{
    // Qt stacks override cursors, so each set needs exactly one restore; the destructor guarantees
    // it on early returns too.
    CurseurOccupe() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CurseurOccupe() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TFormPreviewDossier::TFormPreviewDossier(const QString &cheminImages, QWidget *parent)
    : QDialog(parent)
    , m_tampon(new TamponPaye(this))
    , m_cheminImages(cheminImages)
{
    setObjectName(QStringLiteral("FormPreviewDossier"));
    setWindowTitle(QStringLiteral("Previsualisation de l'état"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    construit();

    // Returns an empty string when the user cancels, which Bt_PDFClick() takes as "write nothing".
    // The dialog hangs on parentWidget() because the preview itself is hidden by then.
    choisitFichierPdf = [this](const QString &propose) {
        QFileDialog d(parentWidget(), QStringLiteral("Enregistrer le document en PDF"), propose, QStringLiteral("fichier PDF (*.pdf)"));
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setDefaultSuffix(QStringLiteral("pdf"));
        d.selectFile(propose);
        return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().first() : QString();
    };
    dialogueImpression = [this](QPrinter &printer, int pages) { return impression::dialogue(printer, pages, parentWidget()); };
    imprimantes = [] { return impression::imprimantes(); };
    m_tampon->telechargeSiAbsent(m_cheminImages);
}

TFormPreviewDossier::~TFormPreviewDossier() = default;

void TFormPreviewDossier::construit()
{
    m_vue = new VuePages(this);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    v->addWidget(barreOutils());
    v->addWidget(m_vue, 1);
    // Connected once the toolbar is built, since majNavigation() writes to its buttons and labels.
    connect(m_vue, &VuePages::affichageChange, this, &TFormPreviewDossier::majNavigation);
    setTabOrder(m_vue, m_prior);
}

// Null until the first compose(). Each composition replaces the sink, so the pointer should not be
// kept across an option change.
const RecordingPageSink *TFormPreviewDossier::pages() const
{
    return m_pages.get();
}

OptionsEtat TFormPreviewDossier::options() const
{
    OptionsEtat o;
    o.prixMasques = m_prixDevis->isChecked();
    o.tamponPaye = m_paye->isChecked();
    o.prixNet = m_prixNet->isChecked();
    // The typed title counts only while the rename button is down; otherwise the title stays
    // empty, which optionChangee() reads as "use the document type".
    if (m_btRenommer->isChecked())
        o.titreImpression = m_renommer->currentText().trimmed();
    o.enteteAlternatif = m_changerEntete->isChecked();
    return o;
}

// The document and the styles are passed as plain pointers: m_source and m_styles must stay in
// place while the generator runs.
EntreesEtat TFormPreviewDossier::entrees() const
{
    EntreesEtat e;
    e.document = m_source.document;
    e.champs = m_champs;
    e.reglages = m_source.reglages;
    e.styles = m_styles.get();
    e.cheminDatas = m_source.cheminDatas;
    e.cheminImages = m_source.cheminImages;
    e.options = options();
    e.pagesPrecedentes = m_nombrePages;
    return e;
}

void TFormPreviewDossier::prepareAffichage()
{
    // Every showing starts from the defaults, whatever the last one chose.
    m_prepare = true;
    // Dereferenced unchecked: the source must carry a document. While m_prepare is true
    // optionChangee() returns at once, so resetting the controls cannot compose with the previous
    // document's styles and fields.
    const TDocumentEdite &doc = *m_source.document;
    const bool devis = doc.nomType() == QStringLiteral("Devis");
    m_prixDevis->setChecked(false);
    m_prixDevis->setText(QStringLiteral("Masquer"));
    m_prixDevis->setAccessibleName(m_prixDevis->text());
    m_paye->setChecked(false);
    m_prixNet->setChecked(false);
    m_btRenommer->setChecked(false);
    m_changerEntete->setChecked(false);
    m_entrepriseACompleter = false;

    m_imprimer->setVisible(m_mode == Imprimante);
    m_pdf->setVisible(m_mode == Pdf);
    m_mail->setVisible(m_mode == Mail);
    if (ouvreMail)
        raisonInactif::attache(m_mail, {});
    else
        raisonInactif::aVenir(m_mail);
    m_mail->setEnabled(bool(ouvreMail));
    m_barrePrix->setVisible(devis);
    // The paid stamp is offered only for documents other than a "Devis", and only if its image is
    // on disk. The file is looked up again at each showing.
    m_paye->setVisible(!devis && QFileInfo(m_source.cheminImages + TamponPaye::nomFichier()).isFile());
    m_barreEntete->setVisible(QFileInfo(m_source.cheminDatas + QStringLiteral("PageDeGarde2.xml")).isFile());

    m_styles = std::make_unique<TStyle>(m_source.cheminDatas + TStyle::nomFichier());
    m_styles->cree();
    m_champs = ChampsDocument(doc, m_source.client, m_source.reglages);
    m_renommer->setCurrentText(doc.nomType());
    // No total is known yet, so the first composition receives 0 as the previous page count.
    m_nombrePages = 0;
    m_prepare = false;
    m_vue->setPage(1);
    compose();
}

// A fresh sink is filled while the view still holds the old one, and swapped in at the end.
// entrees() is read before m_nombrePages changes: a first pass that yields 3 pages hands 3 to the
// next. The flag for incomplete company details is cumulative; prepareAffichage() clears it.
void TFormPreviewDossier::compose()
{
    auto pages = std::make_shared<RecordingPageSink>();
    const ResultatEtat r = m_generateur.Genere(entrees(), *pages);
    m_entrepriseACompleter = m_entrepriseACompleter || r.entrepriseACompleter;
    m_erreurEntete->setText(r.erreurEntete);
    m_erreurEntete->setAccessibleName(r.erreurEntete);
    m_pages = pages;
    m_nombrePages = pages->pageCount();
    m_vue->setPages(m_pages);
}

void TFormPreviewDossier::optionChangee()
{
    if (m_prepare || !m_source.document)
        return;
    // The print title is also the document field the mail merge reads.
    const QString titre = options().titreImpression;
    // A title of blanks is trimmed to nothing and falls back to the type, for instance "Devis".
    m_champs.setValeur(ChampsDocument::CodeTitreImpression, titre.isEmpty() ? m_source.document->nomType() : titre);
    compose();
}

// On page 3 of 3, going back is enabled and going forward is not. With no pages the label is
// blank. The zoom limits rely on paliers() being non-empty and in ascending order.
void TFormPreviewDossier::majNavigation()
{
    const int page = m_vue->page();
    const int total = m_vue->nombrePages();
    m_prior->setEnabled(page > 1);
    m_next->setEnabled(page < total);
    m_numeroPage->setText(total > 0 ? QStringLiteral("Page %1 / %2").arg(page).arg(total) : QString());
    m_numeroPage->setAccessibleName(m_numeroPage->text());
    m_zoom100->setText(QStringLiteral("%1%").arg(m_vue->zoom()));
    m_zoom100->setAccessibleName(m_zoom100->text());
    m_zoomPlus->setEnabled(m_vue->zoom() < VuePages::paliers().last());
    m_zoomMoins->setEnabled(m_vue->zoom() > VuePages::paliers().first());
}

void TFormPreviewDossier::prepare(Mode mode, const SourceApercu &source)
{
    CurseurOccupe occupe;
    m_mode = mode;
    m_source = source;
    prepareAffichage();
}

// The busy cursor ends with prepare(), before exec() starts waiting for the user.
void TFormPreviewDossier::montre(Mode mode, const SourceApercu &source)
{
    prepare(mode, source);
    exec();
}

// Called after the output has succeeded: a failure here is reported but does not undo it.
void TFormPreviewDossier::ajouteTrace(const QString &motif)
{
    QString erreur;
    if (!TCourrier::ajouteLigne(m_source.cheminDatas + TCourrier::nomFichier(), motif, QDateTime::currentDateTime(), &erreur))
        Messagerie::courante().erreur(QStringLiteral("La trace du document n'a pas pu être enregistrée : %1").arg(erreur));
}

void TFormPreviewDossier::Bt_ImprimerClick()
{
    // Tested before hiding, so that without a printer the preview stays open after the message.
    if (imprimantes().isEmpty()) {
        Messagerie::courante().erreur(impression::messageAucuneImprimante());
        return;
    }
    hide();
    {
        CurseurOccupe occupe;
        QPrinter printer(QPrinter::HighResolution);
        impression::preparePapier(printer, m_nombrePages);
        // The dialog needs a normal cursor. The guard's cursor is popped by hand and pushed back
        // afterwards, so that its destructor still finds one to restore.
        QApplication::restoreOverrideCursor();
        const bool confirme = dialogueImpression(printer, m_nombrePages);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (confirme) {
            const TDocumentEdite &doc = *m_source.document;
            printer.setDocName(m_source.client.nom.trimmed());
            const int copies = printer.copyCount();
            // Composed again: the page numbers now read "n/N".
            compose();
            // Worked out after the new composition, which refreshes both m_nombrePages and the
            // sink that is printed.
            const auto [premiere, derniere] = impression::plage(printer, m_nombrePages);
            QString erreur;
            if (impression::imprime(printer, *m_pages, premiere, derniere, &erreur))
                ajouteTrace(TCourrier::motifImpression(copies, doc.nomType(), doc.numero, m_source.client.titre, m_source.client.nom));
            else
                Messagerie::courante().erreur(erreur);
        }
    }
    // Also reached after a cancelled dialog or a failed print, so Accepted does not mean that
    // something was printed.
    done(Accepted);
}

void TFormPreviewDossier::Bt_PDFClick()
{
    hide();
    {
        const TDocumentEdite &doc = *m_source.document;
        QString nom = TDMGestion::nomPourFichier(m_source.client.nom.trimmed());
        // Without a usable client name, the file is named from the document type and number.
        if (nom.isEmpty())
            nom = TDMGestion::nomPourFichier(doc.nomType() + QLatin1Char(' ') + doc.numero.trimmed());
        QString chemin = choisitFichierPdf(m_source.cheminExports + nom + QStringLiteral(".pdf"));
        if (!chemin.isEmpty()) {
            // The test ignores case: "offre.PDF" is kept, "offre" becomes "offre.pdf".
            if (!chemin.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
                chemin += QStringLiteral(".pdf");
            CurseurOccupe occupe;
            QString erreur;
            // The pages on screen, exactly as they are shown.
            if (writePdf(chemin, PdfInfo{m_source.client.nom.trimmed()}, *m_pages, &erreur))
                ajouteTrace(TCourrier::motifPdf(doc.nomType(), doc.numero, m_source.client.titre, m_source.client.nom));
            else
                Messagerie::courante().erreur(erreur);
        }
    }
    done(Accepted);
}

void TFormPreviewDossier::btn_MailClick()
{
    if (!ouvreMail)
        return;
    hide();
    // The callback receives this window, hidden but with its source and pages still in place;
    // done() waits for it to return.
    ouvreMail(*this);
    done(Accepted);
}

// Works on local inputs with default options and leaves m_source and m_pages alone. The styles
// live on the stack, so they must outlast the write that uses their address. The company flag is
// overwritten here, not accumulated as in compose(). Success means an empty problem text, and
// erreur may be null.
bool TFormPreviewDossier::ecritPdfDirect(const SourceApercu &source, const QString &chemin, QString *erreur)
{
    TStyle styles(source.cheminDatas + TStyle::nomFichier());
    styles.cree();
    EntreesEtat e;
    e.document = source.document;
    e.reglages = source.reglages;
    e.champs = ChampsDocument(*source.document, source.client, source.reglages);
    e.styles = &styles;
    e.cheminDatas = source.cheminDatas;
    e.cheminImages = source.cheminImages;
    QString probleme;
    const ResultatEtat r = ecritDocumentPdf(m_generateur, e, source.client, chemin, &probleme);
    m_entrepriseACompleter = r.entrepriseACompleter;
    if (erreur)
        *erreur = probleme;
    return probleme.isEmpty();
}

void TFormPreviewDossier::showEvent(QShowEvent *event)
{
    restaurePlacementInitial(this, QSize(1180, 720));
    QDialog::showEvent(event);
    // Puts the keyboard on the pages rather than on a toolbar control.
    m_vue->setFocus();
}

// The placement is saved before the base class closes the window and ends exec().
void TFormPreviewDossier::done(int resultat)
{
    sauvePlacement(this, true);
    QDialog::done(resultat);
}
