/*
 * Keeps the index of the dossiers, a table with one row per dossier, in step with the dossier
 * files of the folder. Client and creation stamp identify a row and give its file name; the lock
 * cell holds the name of the workstation that has the dossier open. Changes go through modifie,
 * which takes the index's lock, reads the file again, applies the change to a copy and saves it,
 * or through remplace, which writes a whole new table. Row numbers refer to the table last read,
 * so a change can shift them.
 */
#include "IndexDossiers.h"

#include "core/Fichiers.h"
#include "core/UDmFonction.h"
#include "core/VerrouFichier.h"
#include "dossier/UDmGestion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>

namespace {
QString compte(int n)
{
    return QString::number(n);
}

// Only client and creation count: a row stays the same dossier when its state, its lock or its
// position has changed, which lets trouve find it again after a reload.
bool memeDossier(const QStringList &a, const QStringList &b)
{
    return a.value(IndexDossiers::ColClient) == b.value(IndexDossiers::ColClient)
        && a.value(IndexDossiers::ColCreation) == b.value(IndexDossiers::ColCreation);
}

// The row's file name under either form, to compare with a name the caller holds.
bool estLeFichier(const QStringList &ligne, const QString &fichier)
{
    const QString client = ligne.value(IndexDossiers::ColClient);
    const QString creation = ligne.value(IndexDossiers::ColCreation);
    return IndexDossiers::nomsPossibles(client, creation).contains(fichier);
}

} // namespace

IndexDossiers::IndexDossiers()
    : IndexDossiers(TDMFonction::instance().CheminDossiers, TDMFonction::instance().IdentifiantPoste)
{
}

// Paths are built as m_dossiers + name, hence the final slash added when it is missing. The index
// file is not read here: the table has headings and no rows until charge or a change reads it.
IndexDossiers::IndexDossiers(const QString &cheminDossiers, const QString &poste)
    : m_dossiers(QDir::fromNativeSeparators(cheminDossiers))
    , m_poste(poste)
    , m_table(tableVide())
{
    if (!m_dossiers.endsWith(QLatin1Char('/')))
        m_dossiers += QLatin1Char('/');
}

// The working file of a dossier that has no client yet. The workstation's name is part of it, to
// keep apart the unnamed dossiers of stations sharing the folder; ajoute renames it once the
// client is known.
QString IndexDossiers::fichierSansNom() const
{
    return TDMGestion::nomPourFichier(QStringLiteral("SANSNOM") + m_poste) + QStringLiteral(".xml");
}

// An empty text for a row or column outside the table, as value() gives a default instead of
// failing.
QString IndexDossiers::cellule(int ligne, int colonne) const
{
    return m_table.lignes.value(ligne).value(colonne);
}

QString IndexDossiers::messageIndexVide()
{
    return QStringLiteral("Si vos devis et factures sont absents. Lancez une reindexation depuis Aide -> Dépannages courants option 4");
}

// Headings and widths must both cover NombreColonnes, because normalise takes from here whatever a
// table lacks. The lock column has width 0, which ordonne and metAJour set again.
TableSnapshot IndexDossiers::tableVide()
{
    TableSnapshot t;
    t.entetes = {QStringLiteral("Clients"), QStringLiteral("Crée le"), QStringLiteral("Modifié le"), QStringLiteral("Etat"),
                 QStringLiteral("D"), QStringLiteral("F"), QStringLiteral("S"), QStringLiteral("User"), QStringLiteral("Numeros")};
    t.largeurs = {200, 120, 120, 200, 30, 30, 30, 0, 250};
    return t;
}

// After this, every row has at least NombreColonnes cells, which the direct l[Col...] accesses of
// the other methods rely on.
void IndexDossiers::normalise(TableSnapshot &table)
{
    // Older indexes have eight columns: "Numeros" comes in empty on every row.
    const TableSnapshot vide = tableVide();
    // The current size is the index of the first missing heading: with eight present, entetes[8],
    // "Numeros", is added.
    while (table.entetes.size() < NombreColonnes)
        table.entetes.append(vide.entetes[table.entetes.size()]);
    while (table.largeurs.size() < NombreColonnes)
        table.largeurs.append(vide.largeurs[table.largeurs.size()]);
    for (QStringList &ligne : table.lignes) {
        while (ligne.size() < NombreColonnes)
            ligne.append(QString());
    }
}

// A missing file counts as an empty index and succeeds. A file that cannot be read fails and
// leaves the table held as it was.
bool IndexDossiers::charge(QString *erreur)
{
    if (!QFileInfo::exists(chemin())) {
        m_table = tableVide();
        return true;
    }
    std::optional<TableSnapshot> lue = TableSnapshot::lire(chemin(), erreur);
    if (!lue)
        return false;
    normalise(*lue);
    m_table = std::move(*lue);
    return true;
}

bool IndexDossiers::sauve(QString *erreur)
{
    // Always under the index's lock: a temporary copy of the index found now is one that a
    // writer killed half-way left behind.
    fichiers::supprimeTemporaires(chemin());
    return m_table.ecrire(chemin(), erreur);
}

// The index is read again under the lock, so that the change applies to what other workstations
// have written since. The change answers true to have its table saved. False without a reason
// means there was nothing to write, and counts as success; false with a reason is a refusal,
// passed on through erreur. In both cases what it did to the copy is dropped.
bool IndexDossiers::modifie(const Changement &changement, QString *erreur)
{
    VerrouFichier verrou(chemin());
    if (!verrou.prend(erreur) || !charge(erreur))
        return false;
    // The change is made on a copy: the table held stays the file's until the save succeeds.
    TableSnapshot table = m_table;
    QString raison;
    if (!changement(table, &raison)) {
        if (erreur)
            *erreur = raison;
        return raison.isEmpty();
    }
    // After the swap, table holds the former rows, ready to be put back if the save fails.
    std::swap(m_table, table);
    if (sauve(erreur))
        return true;
    m_table = std::move(table);
    return false;
}

// Empties the index only; the dossier files stay in the folder.
bool IndexDossiers::reinitialise(QString *erreur)
{
    return remplace(tableVide(), erreur);
}

// Unlike modifie, this does not read the old index first, so it also works when that file is
// unreadable. complete runs under the lock, just before the writing and before missing columns are
// added. After the save the file is read back, so the table held is what the disk gives.
bool IndexDossiers::remplace(const TableSnapshot &table, QString *erreur, const std::function<void(TableSnapshot &)> &complete)
{
    VerrouFichier verrou(chemin());
    if (!verrou.prend(erreur))
        return false;
    // Written over the old index in one step: a failed write leaves the old one in place.
    TableSnapshot nouvelle = table;
    if (complete)
        complete(nouvelle);
    normalise(nouvelle);
    std::swap(m_table, nouvelle);
    if (sauve(erreur))
        return charge(erreur);
    m_table = std::move(nouvelle);
    return false;
}

bool IndexDossiers::ordonne(const QList<QStringList> &ordre, QString *erreur)
{
    QHash<QString, int> rang;
    // The line break keeps the two parts distinct: "AB" with "C" and "A" with "BC" give different
    // keys. If a pair appears twice in ordre, its last position counts.
    for (int i = 0; i < ordre.size(); ++i)
        rang.insert(ordre[i].value(0) + QLatin1Char('\n') + ordre[i].value(1), i);
    return modifie([&](TableSnapshot &t, QString *) {
        const auto rangDe = [&](const QStringList &l) {
            // Rows that ordre does not know, such as one added meanwhile by another workstation,
            // get -1 and come first, in their existing order. With ordre B, A and the rows A, N,
            // B, the result is N, B, A.
            return rang.value(l[ColClient] + QLatin1Char('\n') + l[ColCreation], -1);
        };
        std::stable_sort(t.lignes.begin(), t.lignes.end(), [&](const QStringList &a, const QStringList &b) { return rangDe(a) < rangDe(b); });
        t.largeurs[ColVerrou] = 0;
        return true;
    }, erreur);
}

QString IndexDossiers::nomFichier(const QString &client, const QString &creation)
{
    return TDMGestion::nomFichierDossier(client, creation);
}

// The form with points in the date: 12/03/2024 becomes 12.03.2024 before the name is built.
QString IndexDossiers::nomFichierPoints(const QString &client, const QString &creation)
{
    QString stamp = creation;
    stamp.replace(QLatin1Char('/'), QLatin1Char('.'));
    return TDMGestion::nomFichierDossier(client, stamp);
}

// The order is a priority: fichierExistant and fichierParmi return the first name that matches, so
// the current form comes before the older ones.
QStringList IndexDossiers::nomsPossibles(const QString &client, const QString &creation)
{
    QStringList noms = {nomFichier(client, creation), nomFichierPoints(client, creation)};
    // Files named by older releases, under a name the cleaning would now change ("S.A."
    // before the separator), as long as that name is a plain file name of the folder.
    QString stamp = creation;
    // For 12/03/2024 10:05:09, stamp becomes 12-03-2024 10-05-09 and points 12.03.2024 10-05-09.
    // The client is left as it stands, so a client with a slash in it gives no further name.
    stamp.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char(':'), QLatin1Char('-'));
    QString points = creation;
    points.replace(QLatin1Char('/'), QLatin1Char('.')).replace(QLatin1Char(':'), QLatin1Char('-'));
    for (const QString &brut : {client + QStringLiteral("###") + stamp + QStringLiteral(".xml"), client + QStringLiteral("###") + points + QStringLiteral(".xml")}) {
        const bool simple = !brut.contains(QLatin1Char('/')) && !brut.contains(QLatin1Char('\\')) && !brut.contains(QChar(0));
        if (simple && !noms.contains(brut))
            noms.append(brut);
    }
    return noms;
}

QString IndexDossiers::fichierExistant(int ligne) const
{
    const QString client = cellule(ligne, ColClient);
    const QString creation = cellule(ligne, ColCreation);
    for (const QString &nom : nomsPossibles(client, creation)) {
        if (QFileInfo(m_dossiers + nom).isFile())
            return nom;
    }
    return {};
}

// The same search as fichierExistant, but in a set of names the caller already has, without going
// to the disk for each row.
QString IndexDossiers::fichierParmi(int ligne, const QSet<QString> &noms) const
{
    for (const QString &nom : nomsPossibles(cellule(ligne, ColClient), cellule(ligne, ColCreation)))
        if (noms.contains(nom))
            return nom;
    return {};
}

// Cuts at the last "###", so a client that contains the separator stays whole: "A###B###12-03-2024
// 10-05-09.xml" gives "A###B" and "12-03-2024 10-05-09". Without a separator there is no result,
// which callers must check or exclude before using it.
std::optional<std::pair<QString, QString>> IndexDossiers::decoupe(const QString &fichier)
{
    const qsizetype diese = fichier.lastIndexOf(QStringLiteral("###"));
    if (diese < 0)
        return std::nullopt;
    QString reste = fichier.mid(diese + 3);
    if (reste.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive))
        reste.chop(4);
    return std::make_pair(fichier.left(diese), reste);
}

// Keeps only the digits, then sets them out again with the separators asked for. Twelve digits
// mean a year of two: "12-03-24 10-05-09" gives 12, 03, 24, then 10, 05, 09. Any other count is
// cut as if the year had four.
QString IndexDossiers::texteCreation(const QString &horodatage, QChar separateurDate, QChar separateurHeure)
{
    QString chiffres;
    for (const QChar c : horodatage) {
        if (c.unicode() >= '0' && c.unicode() <= '9')
            chiffres += c;
    }
    const int an = chiffres.size() == 12 ? 2 : 4;
    return chiffres.mid(0, 2) + separateurDate + chiffres.mid(2, 2) + separateurDate + chiffres.mid(4, an) + QLatin1Char(' ')
        + chiffres.mid(4 + an, 2) + separateurHeure + chiffres.mid(6 + an, 2) + separateurHeure + chiffres.mid(8 + an, 2);
}

// Reads the table as last loaded and locks nothing. A row outside the table gives an untouched
// Selection, without a message; a row whose file is gone gives a message and an empty file name.
IndexDossiers::Selection IndexDossiers::selectionne(int ligne, int mode) const
{
    Selection s;
    if (ligne < 0 || ligne >= nombreLignes())
        return s;
    s.fichier = fichierExistant(ligne);
    if (s.fichier.isEmpty()) {
        s.verrou = libre();
        s.message = QStringLiteral("Dossier Introuvable. Contactez la maintenance pour tenter de le récuperer !");
        return s;
    }
    s.client = cellule(ligne, ColClient);
    s.verrou = cellule(ligne, ColVerrou);
    s.mode = mode;
    return s;
}

// metAJour, when given no file name, later finds the open dossier by the workstation name written
// here.
bool IndexDossiers::verrouille(const QString &fichier, QString *erreur)
{
    return modifie([&](TableSnapshot &t, QString *) {
        for (QStringList &l : t.lignes) {
            if (estLeFichier(l, fichier))
                l[ColVerrou] = m_poste;
        }
        return true;
    }, erreur);
}

std::optional<QString> IndexDossiers::ajoute(const QString &client, const ResumeDossier &resume, QString *erreur)
{
    if (client.trimmed().isEmpty()) {
        if (erreur)
            *erreur = QStringLiteral("Un dossier sans nom de client ne peut pas être enregistré.");
        // The refusal also frees the rows this workstation held, as the other failures below do.
        // No erreur is passed, so the message above stays.
        libere();
        return std::nullopt;
    }
    QString fichier;
    const bool fait = modifie([&](TableSnapshot &t, QString *raison) {
        // Two dossiers of one client named in the same second (on two workstations, or a
        // clock set back) must not share a file: the stamp moves on to a free second.
        QDateTime moment = horloge();
        QString stamp = TDMGestion::estampille(moment);
        // If the file for 10:05:09 exists, 10:05:10 is tried, and so on. The row gets the same
        // moved stamp, since it must lead to the file.
        while (QFileInfo::exists(m_dossiers + nomFichier(client, stamp))) {
            moment = moment.addSecs(1);
            stamp = TDMGestion::estampille(moment);
        }
        // Kept outside the change, so that the code after modifie knows which file to rename back
        // if the index could not be saved.
        fichier = nomFichier(client, stamp);
        QString cause;
        if (!fichiers::renomme(m_dossiers + fichierSansNom(), m_dossiers + fichier, &cause)) {
            *raison = QStringLiteral("Impossible de renommer le dossier %1 en %2 : %3.").arg(fichierSansNom(), fichier, cause);
            return false;
        }
        // The row holds the client as the file name has it, so the name leads back to the file.
        t.lignes.prepend({decoupe(fichier)->first, stamp, stamp, resume.etat, compte(resume.devis), compte(resume.factures),
                          compte(resume.situations), libre(), resume.numeros});
        // Saving a new dossier also ends this workstation's hold on any other, in the same write
        // as the new row.
        for (QStringList &l : t.lignes) {
            if (l[ColVerrou] == m_poste)
                l[ColVerrou] = libre();
        }
        return true;
    }, erreur);
    if (fait && QFileInfo::exists(m_dossiers + fichier))
        return fichier;
    // The dossier stays the working file when its row could not be written.
    if (!fichier.isEmpty() && QFileInfo::exists(m_dossiers + fichier) && !QFileInfo::exists(m_dossiers + fichierSansNom()))
        QFile::rename(m_dossiers + fichier, m_dossiers + fichierSansNom());
    // The unlocking done in the change was lost with it, so it is done again on its own.
    libere();
    return std::nullopt;
}

QString IndexDossiers::nomRecupere(int numero)
{
    return QStringLiteral("RECUP_") + QString::number(numero);
}

std::optional<QString> IndexDossiers::recupereSansNom(const ResumeDossier &resume, QString *erreur)
{
    int numero = 0;
    // The "###" in the pattern ends the number: RECUP_1 does not match the files of RECUP_10. With
    // RECUP_0 and RECUP_1 present, RECUP_2 is taken.
    while (!QDir(m_dossiers).entryList({nomRecupere(numero) + QStringLiteral("###*")}, QDir::Files).isEmpty())
        ++numero;
    return ajoute(nomRecupere(numero), resume, erreur);
}

// The dossier is the one named by fichier or, when that is empty, whichever row this workstation
// has locked. The save closes it: its lock is freed, along with any other lock of this
// workstation.
bool IndexDossiers::metAJour(const ResumeDossier &resume, const QString &fichier, QString *erreur)
{
    const QString maintenant = TDMGestion::estampille(horloge());
    return modifie([&](TableSnapshot &t, QString *) {
        for (QStringList &l : t.lignes) {
            const bool cible = fichier.isEmpty() ? l[ColVerrou] == m_poste : estLeFichier(l, fichier);
            if (cible) {
                l[ColModification] = maintenant;
                l[ColEtat] = resume.etat;
                l[ColDevis] = compte(resume.devis);
                l[ColFactures] = compte(resume.factures);
                l[ColSituations] = compte(resume.situations);
                l[ColNumeros] = resume.numeros;
            }
            if (cible || l[ColVerrou] == m_poste)
                l[ColVerrou] = libre();
        }
        t.largeurs[ColVerrou] = 0;
        return true;
    }, erreur);
}

std::optional<QString> IndexDossiers::renomme(const QString &ancienFichier, const QString &nouveauClient, QString *erreur)
{
    // The new name keeps the stamp of the old one. The creation cell is not touched, so client and
    // creation still lead to the file.
    const QString nouveau = nomFichier(nouveauClient, decoupe(ancienFichier).value_or(std::pair<QString, QString>()).second);
    const bool fait = modifie([&](TableSnapshot &t, QString *raison) {
        bool trouve = false;
        for (QStringList &l : t.lignes) {
            if (!estLeFichier(l, ancienFichier))
                continue;
            trouve = true;
            l[ColClient] = decoupe(nouveau)->first;
            l[ColVerrou] = libre();
        }
        if (!trouve) {
            // Renaming the file alone would leave a dossier the index cannot lead to.
            *raison = QStringLiteral("Le dossier %1 ne figure pas dans l'index des dossiers : il n'est pas renommé. "
                                     "Reconstruisez l'index (Selection, bouton Reindexation), puis enregistrez de nouveau.")
                          .arg(ancienFichier);
            // Returning false also discards the client names and locks changed above, which were
            // only in the copy.
            return false;
        }
        // Same file name, so nothing to rename on disk; true still saves the row with its lock
        // freed.
        if (nouveau == ancienFichier)
            return true;
        // Never over another dossier's file.
        if (QFileInfo::exists(m_dossiers + nouveau)) {
            *raison = QStringLiteral("Le dossier %1 existe déjà : %2 n'est pas renommé.").arg(nouveau, ancienFichier);
            return false;
        }
        QString cause;
        if (!fichiers::renomme(m_dossiers + ancienFichier, m_dossiers + nouveau, &cause)) {
            *raison = QStringLiteral("Impossible de renommer le dossier %1 en %2 : %3.").arg(ancienFichier, nouveau, cause);
            return false;
        }
        return true;
    }, erreur);
    if (!fait)
        return std::nullopt;
    return nouveau;
}

bool IndexDossiers::libere(QString *erreur)
{
    return modifie([&](TableSnapshot &t, QString *) {
        bool change = false;
        for (QStringList &l : t.lignes) {
            if (l[ColVerrou] == m_poste) {
                l[ColVerrou] = libre();
                change = true;
            }
        }
        // False when no row was locked by this workstation: the index is then not rewritten, and
        // modifie still reports success.
        return change;
    }, erreur);
}

// Frees the rows whichever workstation locked them, unlike libere, which frees only its own.
bool IndexDossiers::deverrouilleTout(QString *erreur)
{
    return modifie([&](TableSnapshot &t, QString *) {
        for (QStringList &l : t.lignes)
            l[ColVerrou] = libre();
        return true;
    }, erreur);
}

bool IndexDossiers::ajouteDesarchive(const QString &client, const QString &creation, QString *erreur)
{
    const QString fichier = nomFichier(client, creation);
    return modifie([&](TableSnapshot &t, QString *) {
        // One row per file, whatever happened before (an unarchive finished after a kill).
        if (std::any_of(t.lignes.cbegin(), t.lignes.cend(), [&](const QStringList &l) { return estLeFichier(l, fichier); }))
            return false;
        // State, counts and numbers are not known here; they stay empty until metAJour fills them.
        t.lignes.prepend({client, creation, QString(), QString(), QString(), QString(), QString(), libre(), QString()});
        return true;
    }, erreur);
}

int IndexDossiers::trouve(const QStringList &ligne) const
{
    for (int i = 0; i < nombreLignes(); ++i) {
        if (memeDossier(m_table.lignes[i], ligne))
            return i;
    }
    return -1;
}

IndexDossiers::Bilan IndexDossiers::supprime(int ligne)
{
    return retire(ligne, false, QString());
}

IndexDossiers::Bilan IndexDossiers::archive(int ligne, const QString &cheminArchives)
{
    return retire(ligne, true, cheminArchives);
}

IndexDossiers::Bilan IndexDossiers::retire(int ligne, bool archivage, const QString &cheminArchives)
{
    Bilan bilan;
    if (ligne < 0 || ligne >= nombreLignes()) {
        bilan.issue = Issue::Introuvable;
        return bilan;
    }
    // Copied before modifie, which reloads the table: the number ligne may then point at another
    // dossier.
    const QStringList choisie = m_table.lignes[ligne];
    QString fichier;
    QString erreur;
    const bool fait = modifie([&](TableSnapshot &t, QString *raison) {
        // The row as the file holds it now: another workstation may have moved or locked it.
        const int i = trouve(choisie);
        // trouve and fichierExistant search m_table, which modifie has just loaded and of which t
        // is still an exact copy, so i is valid in both. No reason is given here, so modifie
        // returns true; that is why the issue is tested as well after it.
        if (i < 0) {
            bilan.issue = Issue::Introuvable;
            return false;
        }
        if (t.lignes[i][ColVerrou] != libre()) {
            bilan.issue = Issue::Verrouille;
            *raison = archivage ? QStringLiteral("Fichier locké archivage impossible!,voir la documentation sur le fonctionnement réseau")
                                : QStringLiteral("Fichier locké suppression impossible!,voir la documentation sur le fonctionnement réseau");
            return false;
        }
        // When deleting, a missing file is no obstacle: the row alone is removed. An archiving
        // needs the file and is refused without it.
        fichier = fichierExistant(i);
        if (archivage) {
            if (fichier.isEmpty()) {
                bilan.issue = Issue::Introuvable;
                *raison = QStringLiteral("Fichier d'archive introuvable !");
                return false;
            }
            const QString archives = QDir::fromNativeSeparators(cheminArchives) + QLatin1Char('/');
            // The copy is made before the row is removed, so a failure here leaves both the row
            // and the file in place.
            if (!QDir().mkpath(archives) || !fichiers::copie(m_dossiers + fichier, archives + fichier)) {
                bilan.issue = Issue::Echec;
                *raison = QStringLiteral("La copie du dossier %1 dans les archives a échoué : le dossier est conservé.").arg(fichier);
                return false;
            }
        }
        t.lignes.removeAt(i);
        return true;
    }, &erreur);
    if (!fait || bilan.issue != Issue::Fait) {
        // modifie failed without the change naming an issue: the lock, the reading or the saving
        // went wrong.
        if (bilan.issue == Issue::Fait)
            bilan.issue = Issue::Echec;
        bilan.message = erreur;
        return bilan;
    }
    // The file goes only once the index no longer lists it.
    if (!fichier.isEmpty())
        QFile::remove(m_dossiers + fichier);
    return bilan;
}
