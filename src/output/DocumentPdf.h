#pragma once
#include "UGenerateurEtat.h"

#include <QString>

// Writes the composed document as a PDF file, as the output does after one option change:
// composed once to count the pages, then again with page numbers "n/N" into the PDF. Then
// the trace line "Génération d'un PDF - ..." is added to "Traces.dtx" of entrees.cheminDatas.
// entrees.pagesPrecedentes is set here. Returns the composition's result; `erreur` says why
// the PDF or its trace line could not be written.
ResultatEtat ecritDocumentPdf(TGenerateurEtat &generateur, EntreesEtat entrees, const FicheClient &client,
                              const QString &chemin, QString *erreur);

// The same PDF without the trace line (the mail attaches it and traces the sending).
// The pages count is 0 when the file could not be written (`erreur` says why).
ResultatEtat composeDocumentPdf(TGenerateurEtat &generateur, EntreesEtat entrees, const FicheClient &client,
                                const QString &chemin, QString *erreur);
