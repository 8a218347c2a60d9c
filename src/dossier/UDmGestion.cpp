/*
 * One dossier at a time is held as a tree and moved between memory and its file. Binding only
 * notes a path; activation loads it, and deactivation writes back what changed and empties the
 * tree. The path loaded is kept apart from the path bound, so binding another file while a dossier
 * is open does not redirect its save. Around this, the code builds file names, queries the tree
 * and hands numbering on with the data folder. A pointer shared by all instances gives access to
 * the current one.
 */
#include "UDmGestion.h"

#include "core/AtomicFile.h"
#include "core/UDmFonction.h"

#include <QDir>
#include <QFileInfo>

namespace {
TDMGestion *courante = nullptr;

QString avecSeparateur(QString chemin)
{
    // An empty path stays empty: a lone "/" would mean the root of the file system.
    if (!chemin.isEmpty() && !chemin.endsWith(QLatin1Char('/')))
        chemin += QLatin1Char('/');
    return chemin;
}

QString deuxChiffres(int v)
{
    return QString::number(v).rightJustified(2, QLatin1Char('0'));
}

QString texteHeure(const QTime &t, QChar separateur)
{
    return deuxChiffres(t.hour()) + separateur + deuxChiffres(t.minute()) + separateur + deuxChiffres(t.second());
}

// Characters that Windows (a shared data root often sits on a Windows share) or any other
// file system refuses in a name.
bool refuse(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F || QStringView(u"/\\:*?\"<>|").contains(c);
}

// Cuts a text to at most that many UTF-8 bytes without splitting a character.
QString coupeOctets(const QString &texte, qsizetype maximum)
{
    qsizetype octets = 0;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const char32_t c = texte[i].unicode();
        const bool paire = texte[i].isHighSurrogate() && i + 1 < texte.size();
        // UTF-8 length of the character: a surrogate pair takes 4 bytes, "é" takes 2. With 179
        // bytes counted and a maximum of 180, an "é" would make 181, so the text is cut before it.
        const qsizetype n = paire ? 4 : c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        if (octets + n > maximum)
            return texte.left(i);
        octets += n;
        if (paire)
            ++i;
    }
    return texte;
}
} // namespace

TDMGestion::TDMGestion(const TDMFonction &f)
    : TDMGestion(Dossiers{f.CheminDossiers, f.CheminDatas, f.CheminBackup, f.IdentifiantPoste})
{
}

TDMGestion::TDMGestion(const Dossiers &dossiers)
    : m_dossiers(dossiers)
{
    m_dossiers.dossiers = avecSeparateur(m_dossiers.dossiers);
    m_dossiers.datas = avecSeparateur(m_dossiers.datas);
    courante = this;
}

TDMGestion::~TDMGestion()
{
    // When a newer instance has taken over, destroying this one must leave that newer one current.
    if (courante == this)
        courante = nullptr;
}

TDMGestion &TDMGestion::instance()
{
    Q_ASSERT(courante);
    return *courante;
}

bool TDMGestion::existe()
{
    return courante != nullptr;
}

void TDMGestion::lie(const QString &chemin)
{
    m_chemin = chemin;
}

bool TDMGestion::active(QString *erreur)
{
    // The file is not read again here, so changes made to it on disk since the load are not seen.
    if (m_actif && m_chemin == m_cheminCharge)
        return true;
    if (m_chemin.isEmpty()) {
        if (erreur)
            *erreur = QStringLiteral("Aucun fichier de dossier n'est désigné.");
        return false;
    }
    // The new file is read into a local tree before the open dossier is closed, so a failed read
    // or a failed save of the old one leaves m_document and m_cheminCharge as they were.
    DocumentXml lu;
    QString avertissement;
    if (!chargeDossier(lu, m_chemin, erreur, &avertissement))
        return false;
    // Another dossier still open is written back to its own file first.
    if (m_actif && !desactive(erreur))
        return false;
    m_document = std::move(lu);
    m_cheminCharge = m_chemin;
    m_actif = true;
    m_avertissement = avertissement;
    return true;
}

bool TDMGestion::desactive(QString *erreur)
{
    if (!m_actif)
        return true;
    if (m_document.modifie() && !m_document.enregistre(m_cheminCharge, erreur))
        return false;
    // Nodes obtained earlier from racine() point into the tree dropped here and must not be used
    // afterwards. m_chemin stays bound, so a later active() reopens the same file.
    m_document = DocumentXml();
    m_cheminCharge.clear();
    m_actif = false;
    return true;
}

NoeudDossier TDMGestion::racine()
{
    return m_actif ? NoeudDossier(m_document) : NoeudDossier();
}

QString TDMGestion::nomSansNom() const
{
    return QStringLiteral("SANSNOM") + m_dossiers.poste;
}

QString TDMGestion::cheminSansNom() const
{
    return m_dossiers.dossiers + nomPourFichier(nomSansNom()) + QStringLiteral(".xml");
}

QString TDMGestion::estampille(const QDateTime &quand)
{
    // The stamp is put together by hand so that it does not follow the locale of the workstation,
    // since it becomes part of file names.
    const QDate d = quand.date();
    return deuxChiffres(d.day()) + QLatin1Char('/') + deuxChiffres(d.month()) + QLatin1Char('/')
        + QString::number(d.year()).rightJustified(4, QLatin1Char('0')) + QLatin1Char(' ') + texteHeure(quand.time(), QLatin1Char(':'));
}

QString TDMGestion::nomFichierDossier(const QString &client, const QString &estampille)
{
    QString stamp = estampille;
    // This must come before nomPourFichier, which would turn "/" and ":" into "_" instead of "-".
    stamp.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char(':'), QLatin1Char('-'));
    return nomPourFichier(client) + QStringLiteral("###") + nomPourFichier(stamp) + QStringLiteral(".xml");
}

QString TDMGestion::cheminDossier(const QString &client, const QString &estampille) const
{
    return m_dossiers.dossiers + nomFichierDossier(client, estampille);
}

QString TDMGestion::nomPourFichier(const QString &texte)
{
    QString nom;
    nom.reserve(texte.size());
    for (const QChar c : texte.trimmed())
        nom += refuse(c) ? QLatin1Char('_') : c;
    // "###" separates the client from the stamp: the name may hold no such run, nor end
    // with "#" that would run into the separator.
    while (nom.contains(QStringLiteral("###")))
        nom.replace(QStringLiteral("###"), QStringLiteral("##"));
    while (nom.endsWith(QLatin1Char('#')))
        nom.chop(1);
    // Windows drops trailing dots and blanks; a leading dot hides the file elsewhere.
    nom = coupeOctets(nom, 180);
    // Done after the cut, because cutting at 180 bytes can leave a dot or a blank at the end.
    while (nom.endsWith(QLatin1Char('.')) || nom.endsWith(QLatin1Char(' ')))
        nom.chop(1);
    if (nom.startsWith(QLatin1Char('.')))
        nom[0] = QLatin1Char('_');
    // A text with nothing left, such as "..." or "#", still needs a name, or the file would be
    // called by its extension alone.
    return nom.isEmpty() ? QStringLiteral("_") : nom;
}

bool TDMGestion::creeDossierVide(const QString &chemin, const QString &racine, QString *erreur)
{
    return writeFileAtomically(chemin, DocumentXml::fichierVide(racine), erreur);
}

int TDMGestion::CompteDocuments(const QString &typeDoc)
{
    int n = 0;
    if (m_actif)
        for (const NoeudDocument &d : racine().DocumentS())
            if (d.TypeDoc() == typeDoc)
                ++n;
    return n;
}

int TDMGestion::CompteImportations()
{
    return m_actif ? racine().ImportationS().count() : 0;
}

bool TDMGestion::SupprimeElement(const QString &element, const QString &id)
{
    // Without an open dossier there is nothing to remove, and false is returned as for an element
    // not found.
    if (!m_actif)
        return false;
    const QByteArray nom = element.toUtf8();
    const QByteArray valeur = id.toUtf8();
    pugi::xml_node racine = m_document.racine();
    for (pugi::xml_node c = racine.child(nom.constData()); c; c = c.next_sibling(nom.constData())) {
        // The comparison is on text, not on numbers: "03" does not match "3". A missing attribute
        // reads as empty text.
        if (valeur == c.attribute("ID").value()) {
            racine.remove_child(c);
            // The node is removed directly through pugixml, which knows nothing of the modified
            // flag; without this line deactivation would not save the removal.
            m_document.setModifie(true);
            return true;
        }
    }
    return false;
}

numerotation::Proposition TDMGestion::propositionNumeros() const
{
    return numerotation::propose(m_dossiers.datas);
}

bool TDMGestion::enregistreNumero(const QString &typeDoc, const QString &numero, QString *erreur) const
{
    return numerotation::enregistre(m_dossiers.datas, typeDoc, numero, erreur);
}

QString TDMGestion::cheminCopieSecurite(const QString &nomDossier, const QTime &heure) const
{
    // The backup folder gets its separator here because the constructor leaves it as given. The
    // name holds the time but no date: "DURAND" at 10:05:33 gives "DURAND-10-05-33.zzz", the same
    // on another day.
    return avecSeparateur(m_dossiers.backup) + nomPourFichier(nomDossier) + QLatin1Char('-') + texteHeure(heure, QLatin1Char('-'))
        + QStringLiteral(".zzz");
}

bool TDMGestion::ecritCopieSecurite(const QString &nomDossier, const TableSnapshot &lignes, QString *erreur,
                                    const QDateTime &quand) const
{
    if (m_dossiers.backup.isEmpty() || !QFileInfo(m_dossiers.backup).isDir())
        return true;
    return lignes.ecrire(cheminCopieSecurite(nomDossier, quand.time()), erreur);
}
