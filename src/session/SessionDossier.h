#pragma once
#include "browse/IndexDossiers.h"
#include "dossier/Numerotation.h"
#include "editing/FicheClient.h"

#include <QString>
#include <optional>

class TDMGestion;
class TDocumentEdite;
struct Reglages;

// The open dossier and the sequences of the dossier commands that do not ask the user
// anything: create, open (and duplicate), save, close, close without saving, add and delete
// documents. The main window asks the questions, refreshes its frames and calls these; each
// step keeps the dossier file, the index and its locks in step.
class TSessionDossier
{
public:
    TSessionDossier(TDMGestion &gestion, IndexDossiers &index, TDocumentEdite &document, Reglages &reglages);

    bool ouvert() const { return m_ouvert; }
    // The dossier's name: the client's, or "SANSNOM" + workstation while it has none.
    const QString &nom() const { return m_nom; }
    // File name (no folder) of the open dossier once it has a name; empty otherwise.
    const QString &fichier() const { return m_fichier; }
    bool sansNom() const;

    // Whether the last save or close went through (the quit command reads it).
    bool fermetureAutorisee = true;

    // What went wrong in the last sequence, to show to the user (several lines possible).
    const QString &erreur() const { return m_erreur; }
    // What the last new or open sequence did on its own that the user should know (a dossier
    // kept under a recovered name), or empty.
    const QString &avis() const { return m_avis; }

    // The numbers the document-type dialog proposes: the next ones of the numbering file, or
    // past the numbers of this dossier's new documents that wait for their first save.
    numerotation::Proposition propositionNumeros();

    // New dossier: a fresh working file is created and opened, and the editor starts a new
    // document of that type with the number and conditions given. The number reaches the
    // numbering file at the document's first save, so that a document never saved leaves no
    // gap in the sequence.
    bool nouveau(const QString &type, const QString &numero, const QString &conditions);

    // Open the dossier file chosen in the selection window (mode 1: a copy). The row must
    // already have been accepted by the user when held elsewhere. A copy is refused (false,
    // with refusDuplication set) unless the dossier holds at most one quote or one invoice.
    bool ouvre(const QString &client, const QString &fichier, bool copie);
    bool refusDuplication() const { return m_refusDuplication; }

    // Save: safety copy, document and client stored, file written, index row updated (or the
    // dossier registered on its first save) and renamed when the client's name changed.
    // Refused when the client has no name.
    bool enregistre(const FicheClient &client, const QString &etat);
    // Close with saving (as save, then the dossier is closed) or, for a dossier without a
    // client's name the user chose to close anyway, without updating the index.
    bool ferme(const FicheClient &client, const QString &etat, bool sansNomAccepte = false);
    // Close without saving: the current document and client edits are lost; what was already
    // in the tree is written; this workstation's locks are released.
    bool fermeSansEnregistrer();

    // Stores the document being edited and switches editing off (before a new document).
    // False, with the editor left as it was, when the dossier refused it.
    bool quitteDocument();
    // Add a document: the document being edited is stored; the new one's number waits for its
    // first save, as for a new dossier. For a progress invoice with `derivee`, the next progress
    // invoice is created from the latest one. Returns the ID loaded in the editor (0 for a new
    // empty document).
    int ajouteDocument(const QString &type, const QString &numero, const QString &conditions, bool derivee);
    // Deletes the document being edited (only the editor is cleared when it was never stored).
    void supprimeDocument();

    // "Confirmez la suppression du Devis N° : 12 - Cuisine"
    QString questionSuppression() const;

private:
    // Before the unnamed working file is replaced: kept under a recovered name when it holds
    // a client's name (or cannot be read), deleted otherwise. False when it could not be kept.
    bool conserveSansNom();
    // A new document's number, given for good at the document's first save.
    struct NumeroEnAttente
    {
        QString type;
        QString numero;
        QString propose;  // what the dialog proposed for that type
        int id = 0;       // the document's ID once stored in the tree; 0 while only in the editor
    };
    void attendNumero(const QString &type, const QString &numero, int id);
    // The document in the editor was stored: its waiting number now belongs to its ID.
    void noteDocumentStocke();
    // Before the tree is written to a named dossier: every waiting number of a stored
    // document is given for good (and changed in the tree when another workstation took it).
    void attribueNumeros();

    void copieSecurite();
    // Stores the document being edited into the tree; false with the error when it cannot.
    bool stockeDocument();
    ResumeDossier resume(const QString &etat);
    bool metIndexAJour(const QString &client, const ResumeDossier &r, bool lier);
    // Every sequence starts without the error and the notice of the one before.
    void debut();
    void ajouteErreur(const QString &message);
    bool duplique();
    void fermeEtat();

    TDMGestion &m_gestion;
    IndexDossiers &m_index;
    TDocumentEdite &m_doc;
    Reglages &m_reglages;
    bool m_ouvert = false;
    QString m_nom;
    QString m_fichier;     // file name (no folder) of a named dossier
    QString m_erreur;
    QString m_avis;
    bool m_refusDuplication = false;
    QList<NumeroEnAttente> m_enAttente;
    numerotation::Proposition m_proposition;
};
