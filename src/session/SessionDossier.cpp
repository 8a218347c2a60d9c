/*
 * Runs the dossier commands as fixed sequences over the gestion's tree, the editor, the index and
 * the list of waiting numbers. While a dossier is open its tree stays active; desactive writes it
 * out, so whatever must reach the file is put in the tree first. A save therefore goes through
 * editor, waiting numbers, client, file and index, then activates the tree again. Failures are
 * gathered as text in m_erreur, and the name and file name held here tell whether the dossier is
 * registered in the index yet.
 */
#include "SessionDossier.h"

#include "dossier/UDmGestion.h"
#include "core/Reglages.h"
#include "core/UDmFonction.h"
#include "editing/DocumentEdite.h"
#include "editing/DocumentsDossier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Only references are kept, so the four objects must outlive the session.
TSessionDossier::TSessionDossier(TDMGestion &gestion, IndexDossiers &index, TDocumentEdite &document, Reglages &reglages)
    : m_gestion(gestion)
    , m_index(index)
    , m_doc(document)
    , m_reglages(reglages)
{
}

// The name itself is the marker: nouveau and duplique set the gestion's placeholder name, and
// metIndexAJour replaces it once the index has accepted the client's name.
bool TSessionDossier::sansNom() const
{
    return m_nom == m_gestion.nomSansNom();
}

void TSessionDossier::debut()
{
    m_erreur.clear();
    m_avis.clear();
}

// Failures add up, one per line, because a sequence can go on after the first one. An empty
// message is skipped so that it leaves no blank line.
void TSessionDossier::ajouteErreur(const QString &message)
{
    if (message.isEmpty())
        return;
    if (!m_erreur.isEmpty())
        m_erreur += QLatin1Char('\n');
    m_erreur += message;
}

// Starts from the numbering file's proposal and moves it past the numbers still waiting in this
// dossier, which that file does not hold yet. If the file proposes 12 while a new quote already
// waits with 12, and the number after it is 13, the proposal becomes 13.
numerotation::Proposition TSessionDossier::propositionNumeros()
{
    numerotation::Proposition p = numerotation::propose(m_gestion.dossiers().datas);
    for (const NumeroEnAttente &n : std::as_const(m_enAttente)) {
        QString &cible = numerotation::cle(n.type) == numerotation::cle(QStringLiteral("DE")) ? p.devis : p.facture;
        const QString apres = numerotation::suivant(n.numero);
        bool a = false, b = false;
        // The comparison is numeric, since as text "99" would sort after "100". A value that is
        // not a whole number clears a or b, and the proposal then stays as it was.
        if (apres.trimmed().toLongLong(&a) > cible.trimmed().toLongLong(&b) && a && b)
            cible = apres;
    }
    // Kept for attendNumero, which records what was proposed beside what was chosen.
    m_proposition = p;
    return p;
}

// Relies on the last result of propositionNumeros for the proposed number. A type whose key
// differs from that of DE takes the invoice proposal. An id of 0 means the document is only in the
// editor.
void TSessionDossier::attendNumero(const QString &type, const QString &numero, int id)
{
    const QString propose = numerotation::cle(type) == numerotation::cle(QStringLiteral("DE")) ? m_proposition.devis : m_proposition.facture;
    m_enAttente.append({type, numero, propose, id});
}

void TSessionDossier::noteDocumentStocke()
{
    // Only entries still at 0 are filled; those already tied to a stored document keep their ID.
    for (NumeroEnAttente &n : m_enAttente) {
        if (n.id == 0)
            n.id = m_doc.idDocument;
    }
}

// Runs after the document is stored, so that its entry has an ID, and before desactive, so that a
// changed number is written with the rest of the tree.
void TSessionDossier::attribueNumeros()
{
    const NoeudDossier racine = m_gestion.racine();
    for (const NumeroEnAttente &n : std::as_const(m_enAttente)) {
        if (n.id < 1) // never stored: nothing of it reaches the file
            continue;
        QString e;
        // The answer may differ from the number asked for. No answer is a failure, which is
        // reported without stopping the entries that follow.
        const std::optional<QString> donne = numerotation::attribue(m_gestion.dossiers().datas, n.type, n.numero, n.propose, &e);
        if (!donne) {
            ajouteErreur(e);
            continue;
        }
        if (*donne == n.numero)
            continue;
        const NoeudDocument d = documents::trouve(racine, n.id);
        if (!d.estNul())
            d.setNumero(*donne);
        // The editor holds its own copy of the number, so it is changed along with the tree and
        // the header's listeners are told.
        if (m_doc.idDocument == n.id) {
            m_doc.numero = *donne;
            emit m_doc.enteteModifie();
        }
    }
    m_enAttente.clear();
}

// The previous tree is released first, then the unnamed path is freed, filled with an empty
// dossier, bound and activated. The session counts as open only once all of these have succeeded.
bool TSessionDossier::nouveau(const QString &type, const QString &numero, const QString &conditions)
{
    debut();
    m_enAttente.clear();
    QString e;
    const QString chemin = m_gestion.cheminSansNom();
    if (m_gestion.estActif() && !m_gestion.desactive(&e)) {
        ajouteErreur(e);
        return false;
    }
    // Must come before creeDossierVide, which uses the same path: an unnamed dossier left there
    // may still hold a client's work.
    if (!conserveSansNom())
        return false;
    if (!TDMGestion::creeDossierVide(chemin, QStringLiteral("Dossier"), &e)) {
        ajouteErreur(e);
        return false;
    }
    m_gestion.lie(chemin);
    if (!m_gestion.active(&e)) {
        ajouteErreur(e);
        return false;
    }
    // The placeholder name with an empty file name makes the first save register the dossier
    // instead of updating an index row.
    m_nom = m_gestion.nomSansNom();
    m_fichier.clear();
    m_ouvert = true;
    m_doc.prepareNouveau(type, numero, conditions);
    attendNumero(type, numero, 0);
    return true;
}

// Locks the row, binds the file and activates its tree. For a copy, duplique does its work in
// between and leaves the copy bound but inactive, so both cases end with the same activation.
bool TSessionDossier::ouvre(const QString &client, const QString &fichier, bool copie)
{
    debut();
    m_refusDuplication = false;
    m_enAttente.clear();
    if (client.isEmpty())
        return false;
    QString e;
    // A lock that cannot be taken is reported but does not stop the opening.
    if (!m_index.verrouille(fichier, &e))
        ajouteErreur(e);
    m_nom = client;
    m_fichier = fichier;
    // The two parts are simply joined, so the folder must end with a separator.
    m_gestion.lie(m_gestion.dossiers().dossiers + fichier);
    if (copie && !duplique())
        return false;
    if (!m_gestion.active(&e)) {
        ajouteErreur(e);
        m_index.libere();
        m_nom.clear();
        m_fichier.clear();
        return false;
    }
    m_ouvert = true;
    return true;
}

// Expects the source to be bound and its row locked by ouvre. The source is activated only to
// count its documents; the file is then copied to the unnamed path, and the copy is renumbered and
// dated.
bool TSessionDossier::duplique()
{
    QString e;
    const QString copie = m_gestion.cheminSansNom();
    // The copy goes to the unnamed path, and QFile::copy refuses to overwrite an existing file, so
    // that path has to be freed first.
    if (!conserveSansNom()) {
        m_index.libere();
        return false;
    }
    if (!m_gestion.active(&e)) {
        ajouteErreur(e);
        m_index.libere();
        return false;
    }
    const int devis = m_gestion.CompteDocuments(QStringLiteral("DE"));
    const int factures = m_gestion.CompteDocuments(QStringLiteral("FA"));
    const int situations = m_gestion.CompteDocuments(QStringLiteral("SI"));
    // One quote alone or one invoice alone passes, and so does a dossier with none of the three
    // types. One quote plus one invoice is refused, as is a single progress invoice.
    if (situations > 0 || devis > 1 || factures > 1 || (devis == 1 && factures == 1)) {
        m_refusDuplication = true;
        ajouteErreur(QStringLiteral("La duplication n'est possible qu'avec les dossiers ne contenant qu'un seul devis ou une seule fatcure"));
        m_gestion.desactive();
        m_index.libere();
        return false;
    }
    const QString source = m_gestion.chemin();
    m_gestion.desactive();
    if (!QFile::copy(source, copie)) {
        ajouteErreur(QStringLiteral("Impossible de copier le dossier vers %1").arg(QDir::toNativeSeparators(copie)));
        m_index.libere();
        return false;
    }
    // The source is no longer needed once copied, so its row is given back before the copy is
    // worked on.
    m_index.libere();
    m_nom = m_gestion.nomSansNom();
    m_fichier.clear();
    m_gestion.lie(copie);
    if (!m_gestion.active(&e)) {
        ajouteErreur(e);
        return false;
    }
    // The copy takes the next numbers and today's date.
    NoeudDossier racine = m_gestion.racine();
    if (racine.DocumentS().count() > 0) {
        const NoeudDocument premier = racine.DocumentS().item(0);
        const QString datas = m_gestion.dossiers().datas;
        const numerotation::Proposition p = numerotation::propose(datas);
        bool entier = false;
        // The parsed value is not used: the conversion only checks that the proposal is a whole
        // number. Unlike in nouveau, the number is recorded at once and does not wait for a first
        // save.
        if (devis == 1) {
            p.devis.trimmed().toLongLong(&entier);
            if (entier) {
                premier.setNumero(p.devis.trimmed());
                numerotation::enregistre(datas, QStringLiteral("DE"), p.devis.trimmed());
            }
        } else if (factures == 1) {
            p.facture.trimmed().toLongLong(&entier);
            if (entier) {
                premier.setNumero(p.facture.trimmed());
                numerotation::enregistre(datas, QStringLiteral("FA"), p.facture.trimmed());
            }
        }
        premier.setDate(QDateTime::currentDateTime());
    }
    // The copy opens like any dossier: its tree is written and read again.
    if (!m_gestion.desactive(&e))
        ajouteErreur(e);
    return true;
}

// True means the unnamed path is free for a new file, whether nothing was there, a nameless
// dossier was deleted or a named one was moved to a recovered entry.
bool TSessionDossier::conserveSansNom()
{
    const QString chemin = m_gestion.cheminSansNom();
    if (!QFileInfo::exists(chemin))
        return true;
    // A client's name in it means its first registration in the index failed: the user
    // believes it saved. It is kept as a recovered dossier; only a nameless one goes.
    DocumentXml xml;
    QString client;
    const bool lu = xml.charge(chemin);
    if (lu)
        operationDossier([&] { client = NoeudDossier(xml).Client().Nom().trimmed(); });
    // A failed removal still counts as success when the file is gone, since only the free path
    // matters.
    if (lu && client.isEmpty())
        return QFile::remove(chemin) || !QFileInfo::exists(chemin);
    QString e;
    // A file that cannot be read is kept too, with an empty summary in the index.
    const std::optional<QString> recupere = m_index.recupereSansNom(lu ? ResumeDossier::du(NoeudDossier(xml)) : ResumeDossier(), &e);
    const QString qui = client.isEmpty() ? QStringLiteral("Le dossier sans nom de ce poste") : QStringLiteral("Le dossier de ") + client;
    if (!recupere) {
        ajouteErreur(qui + QStringLiteral(", resté sans enregistrement, n'a pas pu être conservé : ") + e);
        return false;
    }
    // This is a notice and not an error: the sequence that called goes on.
    m_avis = qui + QStringLiteral(", resté sans enregistrement, est conservé sous le nom ")
        + IndexDossiers::decoupe(*recupere)->first + QStringLiteral(" : retrouvez-le dans la sélection des dossiers.");
    return true;
}

// The first row of the grid's texts gives the headings and the others the lines; value(0) yields
// an empty list for an empty grid. A failure is reported but does not hold back the save.
void TSessionDossier::copieSecurite()
{
    TableSnapshot t;
    const QList<QStringList> textes = m_doc.GridDoc().textes();
    t.entetes = textes.value(0);
    t.largeurs = QList<int>{m_reglages.LargeurLibelle, 70, 45, 70, 80, 40, 80, 120, 40};
    t.lignes = textes.mid(1);
    QString e;
    if (!m_gestion.ecritCopieSecurite(m_nom, t, &e))
        ajouteErreur(e);
}

// Reads the live tree, so it must be called before desactive. The state comes from the caller and
// replaces the one in the summary.
ResumeDossier TSessionDossier::resume(const QString &etat)
{
    ResumeDossier r = ResumeDossier::du(m_gestion.racine());
    r.etat = etat.trimmed();
    return r;
}

// A registered dossier has its row updated, then renamed if the client's name changed; an unnamed
// one is added. The name and file name change only after the index has accepted, so a failed
// registration leaves sansNom true and the next save tries again.
bool TSessionDossier::metIndexAJour(const QString &client, const ResumeDossier &r, bool lier)
{
    QString e;
    if (!sansNom()) {
        if (!m_index.metAJour(r, m_fichier, &e))
            ajouteErreur(e);
        if (m_nom != client) {
            const std::optional<QString> nouveau = m_index.renomme(m_fichier, client, &e);
            if (!nouveau) {
                ajouteErreur(e);
                return false;
            }
            m_fichier = *nouveau;
            m_nom = client;
        }
    } else {
        const std::optional<QString> nouveau = m_index.ajoute(client, r, &e);
        if (!nouveau) {
            ajouteErreur(e);
            return false;
        }
        m_fichier = *nouveau;
        m_nom = client;
    }
    // Wanted by a save, which reopens the dossier under its current file name; a close has no
    // further use for the binding.
    if (lier)
        m_gestion.lie(m_gestion.dossiers().dossiers + m_fichier);
    return true;
}

// Each step that can refuse comes before the next one commits: a nameless client or an unstored
// document stops the save before the file is written.
bool TSessionDossier::enregistre(const FicheClient &client, const QString &etat)
{
    debut();
    if (!m_ouvert)
        return false;
    if (client.nom.trimmed().isEmpty()) {
        ajouteErreur(QStringLiteral("Pour enregistrer un document, vous devez d'abord saisir un nom de client."));
        fermetureAutorisee = false;
        return false;
    }
    copieSecurite();
    if (!stockeDocument()) {
        fermetureAutorisee = false;
        return false;
    }
    attribueNumeros();
    client.stocke(m_gestion.racine().Client(), etat);
    // Taken now because the tree is gone after desactive, while the index is updated only once the
    // file is written.
    const ResumeDossier r = resume(etat);
    QString e;
    if (!m_gestion.desactive(&e)) {
        // The dossier stays open with everything in it; nothing was lost.
        ajouteErreur(e);
        fermetureAutorisee = false;
        return false;
    }
    const bool indexe = metIndexAJour(client.nom.trimmed(), r, true);
    // Reopened even when the index refused, so that the user can go on working and save again.
    if (!m_gestion.active(&e))
        ajouteErreur(e);
    fermetureAutorisee = indexe;
    return indexe;
}

// Resets the session's own state only; the callers have already dealt with the tree and the index.
void TSessionDossier::fermeEtat()
{
    m_enAttente.clear();
    m_ouvert = false;
    m_nom.clear();
    m_fichier.clear();
    m_doc.ActiveEdition(false);
}

// With a client's name it follows the same steps as enregistre but leaves the tree inactive.
// Without one it stops until the caller passes sansNomAccepte.
bool TSessionDossier::ferme(const FicheClient &client, const QString &etat, bool sansNomAccepte)
{
    debut();
    if (!m_ouvert) {
        fermetureAutorisee = true;
        return true;
    }
    QString e;
    if (client.nom.trimmed().isEmpty()) {
        // Returns without an error text: the refusal only means that the user has to be asked.
        if (!sansNomAccepte) {
            fermetureAutorisee = false;
            return false;
        }
        if (!stockeDocument()) {
            fermetureAutorisee = false;
            return false;
        }
        // An unnamed dossier closed this way is never indexed: its numbers stay free.
        if (!sansNom())
            attribueNumeros();
        if (!m_gestion.desactive(&e)) {
            ajouteErreur(e);
            fermetureAutorisee = false;
            return false;
        }
        // The index row is not updated, but a named dossier is free again for everyone.
        if (!sansNom() && !m_index.libere(&e))
            ajouteErreur(e);
        fermeEtat();
        fermetureAutorisee = true;
        return true;
    }
    copieSecurite();
    if (!stockeDocument()) {
        fermetureAutorisee = false;
        return false;
    }
    attribueNumeros();
    client.stocke(m_gestion.racine().Client(), etat);
    const ResumeDossier r = resume(etat);
    if (!m_gestion.desactive(&e)) {
        ajouteErreur(e);
        fermetureAutorisee = false;
        return false;
    }
    // The file is already written, so an index failure is reported but the dossier still closes.
    metIndexAJour(client.nom.trimmed(), r, false);
    fermeEtat();
    fermetureAutorisee = true;
    return true;
}

bool TSessionDossier::fermeSansEnregistrer()
{
    debut();
    if (!m_ouvert)
        return true;
    TDMFonction *f = TDMFonction::existe() ? &TDMFonction::instance() : nullptr;
    // Raised so that leaving the editor does not store the edit. It stays up until after
    // fermeEtat, which switches editing off once more.
    if (f)
        f->Abandon = true;
    m_doc.ActiveEdition(false);
    // The document being edited is dropped with its number; the documents stored in the tree
    // before are written below, so their numbers are given now.
    if (!sansNom())
        attribueNumeros();
    QString e;
    if (!m_index.libere(&e))
        ajouteErreur(e);
    // What the tree already holds (a deleted document, a derived progress invoice) is written.
    if (!m_gestion.desactive(&e))
        ajouteErreur(e);
    fermeEtat();
    fermetureAutorisee = true;
    if (f)
        f->Abandon = false;
    return true;
}

// The current document must be stored first; if that fails, nothing is added. A derived progress
// invoice is created in the tree and loaded, while other documents start blank in the editor.
int TSessionDossier::ajouteDocument(const QString &type, const QString &numero, const QString &conditions, bool derivee)
{
    debut();
    QString e;
    if (!quitteDocument())
        return 0;
    NoeudDossier racine = m_gestion.racine();
    if (type == QStringLiteral("SI") && derivee) {
        int id = 0;
        if (!operationDossier([&] { id = documents::CreeSituationSuivante(racine, documents::DerniereSituation(racine)); }, &e)) {
            ajouteErreur(QStringLiteral("La situation n'a pas pu être créée automatiquement : ") + e);
            return 0;
        }
        // An id of 0 means nothing was derived, and the code falls through to a blank document.
        if (id > 0) {
            m_doc.setTypeDocument(QStringLiteral("SI"));
            if (!m_doc.ChargeDocument(racine, id, &e)) {
                ajouteErreur(e);
                m_doc.ActiveEdition(false);
                return id;
            }
            m_doc.numero = numero;
            m_doc.ActiveEdition(true);
            emit m_doc.enteteModifie();
            // This document is already in the tree, so its number waits under its real ID.
            attendNumero(type, numero, id);
            return id;
        }
    }
    m_doc.prepareNouveau(type, numero, conditions);
    attendNumero(type, numero, 0);
    return 0;
}

bool TSessionDossier::quitteDocument()
{
    if (!m_doc.edition())
        return true;
    if (!stockeDocument())
        return false;
    // Only after a successful store, otherwise the typed text would be lost.
    m_doc.ActiveEdition(false);
    return true;
}

// With no edit in progress there is nothing to store, which counts as success. The waiting number
// is tied to the document afterwards, because its ID is read from the editor once stored.
bool TSessionDossier::stockeDocument()
{
    if (!m_doc.edition())
        return true;
    QString e;
    if (operationDossier([&] { m_doc.SauveDocument(m_gestion.racine()); }, &e)) {
        noteDocumentStocke();
        return true;
    }
    // The editor keeps what the user typed; the dossier stays open.
    ajouteErreur(QStringLiteral("Le document n'a pas pu être rangé dans le dossier : ") + e);
    return false;
}

void TSessionDossier::supprimeDocument()
{
    // A new document deleted before its first save takes its number with it.
    const int id = std::max(m_doc.idDocument, 0);
    // A negative ID was raised to 0 just above, so a document never stored matches the entries
    // waiting at 0.
    m_enAttente.removeIf([id](const NumeroEnAttente &n) { return n.id == id; });
    if (m_doc.idDocument >= 1)
        m_gestion.SupprimeElement(QStringLiteral("DocumentS"), QString::number(m_doc.idDocument));
    // Never stored again: a later save would bring the deleted document back.
    TDMFonction *f = TDMFonction::existe() ? &TDMFonction::instance() : nullptr;
    if (f)
        f->Abandon = true;
    m_doc.ActiveEdition(false);
    if (f)
        f->Abandon = false;
}

// The article follows the gender of the type's name: "du" for a quote, "de la" for the others.
QString TSessionDossier::questionSuppression() const
{
    const QString type = m_doc.typeDocument();
    return QStringLiteral("Confirmez la suppression ") + (type == QStringLiteral("DE") ? QStringLiteral("du ") : QStringLiteral("de la "))
        + m_doc.nomType() + QStringLiteral(" N° : ") + m_doc.numero + QStringLiteral(" - ") + m_doc.titre;
}
