/*
 * Produces a document's PDF in two passes and records it in the letter log. The first pass draws
 * into a recording sink just to count the pages, and the second draws the real file knowing that
 * count. Only ecritDocumentPdf adds the log line, and only after the file was written without
 * error.
 */
#include "DocumentPdf.h"

#include "PdfOutput.h"
#include "RecordingPageSink.h"
#include "editing/DocumentEdite.h"
#include "reminders/ClassCourrier.h"

#include <QDateTime>

ResultatEtat composeDocumentPdf(TGenerateurEtat &generateur, EntreesEtat entrees, const FicheClient &client,
                                const QString &chemin, QString *erreur)
{
    RecordingPageSink premiere;
    // The inputs are taken by value, so storing the count here does not alter the caller's copy.
    entrees.pagesPrecedentes = generateur.Genere(entrees, premiere).pages;
    ResultatEtat resultat;
    const PdfInfo info{client.nom.trimmed()};
    if (!writePdf(chemin, info, [&](PageSink &s) { resultat = generateur.Genere(entrees, s); }, erreur))
        resultat.pages = 0;
    return resultat;
}

ResultatEtat ecritDocumentPdf(TGenerateurEtat &generateur, EntreesEtat entrees, const FicheClient &client,
                              const QString &chemin, QString *erreur)
{
    // A local text is needed because the caller may pass no error pointer, and an empty text is
    // what marks success here.
    QString e;
    ResultatEtat resultat = composeDocumentPdf(generateur, entrees, client, chemin, &e);
    if (!e.isEmpty()) {
        if (erreur)
            *erreur = e;
        return resultat;
    }
    const TDocumentEdite &doc = *entrees.document;
    const QString motif = TCourrier::motifPdf(doc.nomType(), doc.numero, client.titre, client.nom);
    // A failed log entry does not undo the PDF: the page count stays as it is and only the message
    // reports the problem.
    if (!TCourrier::ajouteLigne(entrees.cheminDatas + TCourrier::nomFichier(), motif, QDateTime::currentDateTime(), &e) && erreur)
        *erreur = QStringLiteral("PDF écrit, mais la trace n'a pas pu être enregistrée : %1").arg(e);
    return resultat;
}
