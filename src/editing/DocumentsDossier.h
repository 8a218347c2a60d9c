#pragma once
#include <QString>

class NoeudDossier;
class NoeudDocument;

// Queries on the documents of a dossier tree shared by the editor, the dossier commands,
// the index and the search.
namespace documents {

// "Devis", "Facture" or "Situation" for a type code; any other code is shown as it is.
QString nomType(const QString &code);

// A document whose ID does not read is left out of these queries: it is never found, never
// derived from, and a new ID is counted without it.
// 1 + the highest document ID of the dossier, or 1 when it has none.
int NouvelIdDocument(const NoeudDossier &dossier);
// The highest ID among the progress invoices ("SI"), 0 when there is none.
int DerniereSituation(const NoeudDossier &dossier);
// The document with that ID, or a null node.
NoeudDocument trouve(const NoeudDossier &dossier, int id);
// Appends the progress invoice that follows the one with ID `source` (lines copied with
// their progress as already billed) and returns its ID; 0 when the source does not exist.
// Throws ErreurDossier, the dossier unchanged, when a progress of the source does not read.
int CreeSituationSuivante(const NoeudDossier &dossier, int source);
// "D-125; F-88; ": first letter of each type, "-", the trimmed number and "; ", appended
// while the text is shorter than 500 characters.
QString resumeNumeros(const NoeudDossier &dossier);
// Appends one document of type `type` and number `numero` to such a text; false, the text
// unchanged, once it is full.
bool ajouteAuResume(QString &resume, const QString &type, const QString &numero);

} // namespace documents
