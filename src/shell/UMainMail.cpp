// The preview's "Mail": the mail window on the document shown, its PDF attachment being the
// pages of the preview as they are on screen, options included.
#include "UMain.h"

#include "core/AtomicFile.h"
#include "editing/DocumentEdite.h"
#include "editing/ui/UFrameClient.h"
#include "output/CourrielDocument.h"
#include "output/PdfOutput.h"
#include "output/ui/UPreviewDocument.h"
#include "output/ui/Umail.h"

#include <QTemporaryDir>

// The client and document fields are copied once, before the mail window opens. The attachment is
// different: only the function that makes it is handed over, and it reads the preview's pages each
// time it is called.
void TFormMainORV::ouvreMail(TFormPreviewDossier &apercu)
{
    const FicheClient client = m_frameClient->fiche();
    DocumentMail document;
    document.champs = apercu.champs();
    document.mailClient = client.mail.trimmed();
    document.type = m_document->nomType();
    document.numero = m_document->numero;
    document.titreClient = client.titre;
    document.nomClient = client.nom;
    const QString nom = courriel::nomPieceDocument(document.champs.valeur(ChampsDocument::CodeTitreImpression), m_document->numero);
    // The preview is captured by reference, so it must outlive the mail window; the file name and
    // title are captured by value. A failure gives nullopt, and erreur may be null.
    document.pdf = [&apercu, nom, titre = client.nom.trimmed()](QString *erreur) -> std::optional<PieceJointe> {
        const RecordingPageSink *pages = apercu.pages();
        QTemporaryDir dossier;
        if (!pages || !dossier.isValid()) {
            if (erreur)
                *erreur = QStringLiteral("Le document n'a pas pu être mis en PDF : pas de dossier temporaire où l'écrire.");
            return std::nullopt;
        }
        // The temporary folder disappears when this function returns, so the PDF is read
        // completely into the attachment before that.
        const QString chemin = dossier.filePath(QStringLiteral("document.pdf"));
        PieceJointe piece{nom, QByteArrayLiteral("application/pdf"), {}};
        // The file is read back only if it was written, and erreur is passed to both steps so that
        // the one that fails can explain itself.
        if (!writePdf(chemin, PdfInfo{titre}, *pages, erreur) || !readWholeFile(chemin, piece.contenu, erreur))
            return std::nullopt;
        return piece;
    };
    TFormMail fenetre(std::move(document), &apercu);
    connect(&fenetre, &TFormMail::aideDemandee, this, [this](int sujet) { aide(aide::Sujet(sujet)); });
    fenetre.exec();
}
