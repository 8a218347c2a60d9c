/*
 * Holds the client directory in memory and moves it to and from its files. Two tables carry the
 * state: m_table is what the window edits, m_enregistree what was last read or written, and
 * modifie() compares them to decide whether sauveSiModifie() writes. Cards enter through
 * normalise(), whether they come from a file, the window or an import, which lets importe()
 * compare them cell by cell. Edits touch memory only, until one of the save methods is called.
 */
#include "RepertoireClients.h"

#include "ChampsFiche.h"
#include "browse/ExportTableur.h"
#include "core/AtomicFile.h"
#include "core/FichierEnregistrements.h"
#include "core/TexteVirgules.h"
#include "core/Utilitaires.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <numeric>

namespace {
// Joins the cells of a card into one key for importe(). Without it the cells "ab", "c" and "a",
// "bc" would both give "abc" and pass for the same card.
const QString separateurCle = QStringLiteral("\x1f");
} // namespace

const QStringList &RepertoireClients::entetes()
{
    // The order follows the enum Colonne, as do the widths below. The first title also serves
    // regularise() to recognise a header row.
    static const QStringList e{
        QStringLiteral("Titre"), QStringLiteral("Nom"), QStringLiteral("Téléphone"), QStringLiteral("Port"),
        QStringLiteral("Adresse"), QStringLiteral("Adr Suite"), QStringLiteral("CP"), QStringLiteral("commune"),
        QStringLiteral("Champ Libre"), QStringLiteral("Mail"), QStringLiteral("Suite Adresse"), QStringLiteral("N°TVA"),
    };
    return e;
}

const QList<int> &RepertoireClients::largeurs()
{
    static const QList<int> l{80, 150, 120, 80, 200, 100, 80, 100, 150, 120, 100, 100};
    return l;
}

RepertoireClients::RepertoireClients(const QString &cheminDatas)
    : m_dossier(cheminDatas)
    , m_table(tableVide())
    , m_enregistree(m_table)
{
}

TableSnapshot RepertoireClients::tableVide()
{
    TableSnapshot t;
    t.entetes = entetes();
    t.largeurs = largeurs();
    return t;
}

QStringList RepertoireClients::normalise(const QStringList &cellules)
{
    return champsFiche(cellules, NbColonnes);
}

TableSnapshot RepertoireClients::regularise(const TableSnapshot &lue)
{
    TableSnapshot t = tableVide();
    // A width that is missing, zero or negative in the file leaves the default one.
    for (int c = 0; c < NbColonnes && c < lue.largeurs.size(); ++c)
        if (lue.largeurs[c] > 0)
            t.largeurs[c] = lue.largeurs[c];
    // The free field's column has been widened since the first releases.
    t.largeurs[Libre] = std::max(t.largeurs[Libre], 150);
    // A table saved without its header row: what stands in the header's place is a card.
    QList<QStringList> lignes = lue.lignes;
    // Only the first cell is compared: anything but "Titre" there makes the row a card. It goes in
    // front, to keep the order of the file.
    if (!lue.entetes.isEmpty() && lue.entetes.first() != entetes().first())
        lignes.prepend(lue.entetes);
    t.lignes.reserve(lignes.size());
    for (const QStringList &l : std::as_const(lignes))
        if (!ficheVide(l))
            t.lignes.append(normalise(l));
    return t;
}

bool RepertoireClients::charge(QString *erreur)
{
    // Both tables are emptied before the reading, so a failed one leaves a directory that is empty
    // but not modified, and sauveSiModifie() does not write over the file that could not be read.
    m_table = tableVide();
    m_enregistree = m_table;
    if (!QFileInfo::exists(chemin()))
        return true;
    const std::optional<TableSnapshot> lue = TableSnapshot::lire(chemin(), erreur);
    if (!lue)
        return false;
    m_table = regularise(*lue);
    // A file that needed mending counts as changed: it is written back in order.
    m_enregistree = *lue;
    return true;
}

bool RepertoireClients::ouvre(QString *erreur)
{
    const QString ancien = m_dossier + nomFichierAncien();
    // The older file counts only while the new one is missing; once sauve() has written the new
    // one, later openings go straight to charge().
    if (QFileInfo::exists(chemin()) || !QFileInfo::exists(ancien))
        return charge(erreur);
    m_table = tableVide();
    m_enregistree = m_table;
    QByteArray octets;
    if (!readWholeFile(ancien, octets, erreur))
        return false;
    for (const QStringList &f : lisAncien(octets))
        ajoute(f);
    // m_enregistree is still empty here, so if the writing fails the cards taken over remain as a
    // change that sauveSiModifie() can try again.
    return sauve(erreur);
}

bool RepertoireClients::sauve(QString *erreur)
{
    QDir().mkpath(m_dossier);
    if (!m_table.ecrire(chemin(), erreur))
        return false;
    // Done only after a successful write; a failed one leaves modifie() true.
    m_enregistree = m_table;
    return true;
}

bool RepertoireClients::sauveSiModifie(QString *erreur)
{
    return !modifie() || sauve(erreur);
}

void RepertoireClients::ajoute(const QStringList &cellules)
{
    if (!ficheVide(cellules))
        m_table.lignes.append(normalise(cellules));
}

void RepertoireClients::remplace(int i, const QStringList &cellules)
{
    if (i >= 0 && i < nombre())
        m_table.lignes[i] = normalise(cellules);
}

void RepertoireClients::supprime(int i)
{
    if (i >= 0 && i < nombre())
        m_table.lignes.removeAt(i);
}

void RepertoireClients::trieParNom()
{
    // The sort keys are computed once per card, and row numbers are sorted rather than cards, so
    // that cles stays aligned with m_table.lignes while comparing. The stable sort keeps namesakes
    // in their order.
    const qsizetype n = m_table.lignes.size();
    QStringList cles;
    cles.reserve(n);
    for (const QStringList &l : std::as_const(m_table.lignes))
        cles.append(util::cleTri(l.value(Nom)));
    std::vector<qsizetype> ordre(static_cast<size_t>(n));
    std::iota(ordre.begin(), ordre.end(), 0);
    std::stable_sort(ordre.begin(), ordre.end(), [&](qsizetype a, qsizetype b) { return cles[a] < cles[b]; });
    QList<QStringList> triees;
    triees.reserve(n);
    for (qsizetype i : ordre)
        triees.append(m_table.lignes[i]);
    m_table.lignes = std::move(triees);
}

void RepertoireClients::setLargeur(int colonne, int largeur)
{
    if (colonne >= 0 && colonne < NbColonnes && largeur > 0)
        m_table.largeurs[colonne] = largeur;
}

RepertoireClients::BilanImport RepertoireClients::importe(const QList<QStringList> &fiches)
{
    QSet<QString> presentes;
    presentes.reserve(nombre() + fiches.size());
    for (const QStringList &l : std::as_const(m_table.lignes))
        presentes.insert(l.join(separateurCle));
    BilanImport bilan;
    for (const QStringList &f : fiches) {
        // Normalised before the comparison, as the stored cards are; otherwise a trailing blank
        // would make a known card look new.
        const QStringList n = normalise(f);
        if (ficheVide(n))
            continue;
        if (presentes.contains(n.join(separateurCle))) {
            ++bilan.presentes;
            continue;
        }
        // The new card joins the set as well, so a second copy of it in the same import counts as
        // already present.
        presentes.insert(n.join(separateurCle));
        m_table.lignes.append(n);
        ++bilan.ajoutees;
    }
    // The sort runs even when no card was added, and row numbers held by a caller may no longer
    // fit afterwards.
    trieParNom();
    return bilan;
}

QStringList RepertoireClients::cellules(const FicheClient &f)
{
    // The order must be that of the enum Colonne, where adresse3 comes after mail and not after
    // adresse2.
    return normalise({f.titre, f.nom, f.telephone, f.portable, f.adresse1, f.adresse2, f.codePostal, f.commune, f.libre,
                      f.mail, f.adresse3, f.tva});
}

FicheClient RepertoireClients::ficheEntete(const QStringList &c)
{
    FicheClient f;
    f.titre = c.value(Titre);
    // The name may differ from the stored one after this: "Durand, Paul" arrives with two blanks
    // in place of the comma and blank.
    f.nom = nomPourEntete(c.value(Nom));
    f.telephone = c.value(Telephone);
    f.portable = c.value(Portable);
    f.adresse1 = c.value(Adresse1);
    f.adresse2 = c.value(Adresse2);
    f.codePostal = c.value(CodePostal);
    f.commune = c.value(Commune);
    f.libre = c.value(Libre);
    f.mail = c.value(Mail);
    f.adresse3 = c.value(Adresse3);
    f.tva = c.value(TVA);
    return f;
}

QString RepertoireClients::nomPourEntete(const QString &nom)
{
    static const QString interdits = QStringLiteral("<>[]/?,;\\#:(){}@|=$£%§¤µ²€\"");
    QString n = nom;
    // Replaced character for character, so the length stays the same; trimming is left to the
    // caller.
    for (QChar &c : n)
        if (interdits.contains(c))
            c = QLatin1Char(' ');
    return n;
}

TableTypee RepertoireClients::tableTypee() const
{
    TableTypee t = ExportTableur::depuisSnapshot(m_table);
    // The header titles become the column keys, so renaming one also changes the name scripts use.
    t.cles = entetes();
    return t;
}

QByteArray RepertoireClients::texteSauvegarde(const QList<QStringList> &fiches)
{
    QString texte;
    // normalise() takes the line breaks out of the cells, which is what keeps a card on one line.
    for (const QStringList &f : fiches)
        texte += virgules::texte(normalise(f)) + QStringLiteral("\r\n");
    return cp1252::encode(texte);
}

bool RepertoireClients::ecritCopieSauvegarde(const QString &cheminDatas, QString *erreur)
{
    // A separate directory is read from disk, so changes not yet saved in an open window are not
    // in the copy. When "ListeClient.dtx" does not exist, charge() succeeds with no card and the
    // copy is written empty.
    RepertoireClients r(cheminDatas);
    if (!r.charge(erreur))
        return false;
    QDir().mkpath(cheminDatas);
    return writeFileAtomically(cheminDatas + nomFichierSauvegarde(), texteSauvegarde(r.table().lignes), erreur);
}

QList<QStringList> RepertoireClients::lisAncien(const QByteArray &octets)
{
    // CR LF comes first among the choices, so that it counts as one line end.
    static const QRegularExpression finLigne(QStringLiteral("\r\n|\n|\r"));
    QList<QStringList> fiches;
    for (const QString &ligne : cp1252::decodeTexte(octets).split(finLigne)) {
        if (ligne.trimmed().isEmpty())
            continue;
        QStringList champs = virgules::liste(ligne);
        // A short line is filled up before the swap, which needs both positions to exist: "Durand"
        // alone becomes an empty title followed by "Durand".
        while (champs.size() < NbColonnes)
            champs.append(QString());
        // The older file puts the name before the title.
        champs.swapItemsAt(Titre, Nom);
        fiches.append(champs.mid(0, NbColonnes));
    }
    return fiches;
}
