/*
 * Lists archived dossiers and brings them back among the current ones. They come from two places,
 * entries of one zip package (source 'Z') and loose XML files in the archive folder (source 'N'),
 * and both become the same record, which the listing hands out and the unarchiving takes back.
 * Unarchiving holds a lock named after the package, first finishes interrupted work, then follows
 * the route of the source. The zip route goes through a journal file in the dossier folder,
 * because the package and that folder cannot be changed in one step; the journal left on disk
 * tells a later run what remains to be done.
 */
#include "ArchivesDossiers.h"

#include "ContenuDossier.h"
#include "IndexDossiers.h"
#include "core/AtomicFile.h"
#include "core/ErreursSysteme.h"
#include "core/Fichiers.h"
#include "core/RacineDonnees.h"
#include "core/UDmFonction.h"
#include "core/VerrouFichier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>
#include <cerrno>
#include <limits>
#include <memory>
#include <zip.h>
#include <zlib.h>

namespace {
// Discards instead of closing: any early return drops pending deletions and leaves the package as
// it was on disk. Changes are written only by an explicit zip_close.
struct FermeZip
{
    void operator()(zip_t *z) const { zip_discard(z); }
};
using Zip = std::unique_ptr<zip_t, FermeZip>;

QString messageZip(zip_error_t *e)
{
    return erreurs::zip(e);
}

Zip ouvre(const QString &chemin, int options, QString *erreur)
{
    if (const QString refus = racinedonnees::refusLecture(chemin); !refus.isEmpty()) {
        if (erreur)
            *erreur = refus;
        return nullptr;
    }
    int code = 0;
    // Cleared so that an old errno is not reported as the cause of this failure.
    errno = 0;
    zip_t *z = zip_open(QFile::encodeName(chemin).constData(), options, &code);
    if (!z && erreur) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        // errno is copied at once, before the clean-up and the building of the message can
        // overwrite it. It means something only for libzip's system errors, hence 0 otherwise.
        const int systeme = zip_error_system_type(&e) == ZIP_ET_SYS ? errno : 0;
        zip_error_fini(&e);
        *erreur = QStringLiteral("L'archive %1 ne peut pas être ouverte : %2.").arg(QDir::toNativeSeparators(chemin), erreurs::zip(code, systeme));
    }
    return Zip(z);
}

// Entry names of old packages carry no code page mark: UTF-8 when they read as such,
// otherwise the Windows code page they were written in.
QString nomEntree(zip_t *z, zip_uint64_t i)
{
    // The raw bytes are asked for, since libzip would otherwise guess an encoding and convert the
    // name itself.
    const char *brut = zip_get_name(z, i, ZIP_FL_ENC_RAW);
    if (!brut)
        return {};
    const QByteArray octets(brut);
    // Stateless, so a sequence cut at the end counts as an error too. For example the Windows byte
    // C8 (È) followed by "V" is not valid UTF-8, and the name falls through to the decoder below.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString nom = utf8.decode(octets);
    if (!utf8.hasError())
        return nom;
    QStringDecoder windows("windows-1252");
    // Latin-1 is the last resort when Qt has no such decoder; it differs only for bytes 80 to 9F.
    return windows.isValid() ? QString(windows.decode(octets)) : QString::fromLatin1(octets);
}

// The indexes of the entries of that name (an old package may hold one twice).
QList<zip_uint64_t> entreesNommees(zip_t *z, const QString &nom)
{
    // All the matches are returned because an extraction must remove every one: a copy left behind
    // would make reprend believe that the package was never rewritten.
    QList<zip_uint64_t> entrees;
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        if (nomEntree(z, zip_uint64_t(i)) == nom)
            entrees.append(zip_uint64_t(i));
    }
    return entrees;
}

// A package entry is only ever a plain file name of the archive folder.
bool nomSimple(const QString &nom)
{
    // Names are appended to a folder path, so separators, "." and ".." are refused, as are the
    // colon of Windows drives and a null character, which would cut the path short in C calls.
    // "a..b.xml" is still accepted.
    return !nom.isEmpty() && !nom.contains(QLatin1Char('/')) && !nom.contains(QLatin1Char('\\')) && nom != QLatin1String("..")
        && nom != QLatin1String(".") && !nom.contains(QLatin1Char(':')) && !nom.contains(QChar(0));
}

bool estDossier(const QString &nom)
{
    return nom.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive);
}

bool existe(const QString &chemin)
{
    // A dangling link is a name taken too.
    return QFileInfo::exists(chemin) || QFileInfo(chemin).isSymLink();
}

QString megaoctets(qint64 octets)
{
    // QString::number writes a point whatever the locale, so it can be replaced by the French
    // comma: 1572864 bytes give "1,5".
    return QString::number(double(octets) / (1024 * 1024), 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Streams one entry to a file of its own, its CRC and size checked, never whole in memory.
bool extraitEntree(zip_t *z, zip_uint64_t i, const QString &chemin, qint64 tailleMax, QString *raison)
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z, i, 0, &st) != 0) {
        *raison = messageZip(zip_get_error(z));
        return false;
    }
    // Sets the reason and returns false, so it can serve both as a return value and as the new
    // state of the loop.
    const auto tropGrand = [&](qint64 taille) {
        *raison = QStringLiteral("il fait %1 Mo, plus que les %2 Mo que peut faire un dossier (réglage TailleMaxDossier)")
                      .arg(megaoctets(taille), megaoctets(tailleMax));
        return false;
    };
    // The announced size refuses a large entry before anything is written. The clamp keeps a huge
    // unsigned size from turning negative in the message.
    if ((st.valid & ZIP_STAT_SIZE) && st.size > zip_uint64_t(tailleMax))
        return tropGrand(qint64(std::min<zip_uint64_t>(st.size, zip_uint64_t(std::numeric_limits<qint64>::max()))));
    zip_file_t *f = zip_fopen_index(z, i, 0);
    if (!f) {
        *raison = messageZip(zip_get_error(z));
        return false;
    }
    FichierAtomique sortie(chemin);
    QByteArray tampon(1 << 16, Qt::Uninitialized);
    uLong crc = crc32(0L, Z_NULL, 0);
    qint64 total = 0;
    bool ok = sortie.ouvre(raison);
    while (ok) {
        const zip_int64_t n = zip_fread(f, tampon.data(), zip_uint64_t(tampon.size()));
        if (n < 0) {
            *raison = messageZip(zip_file_get_error(f));
            ok = false;
        } else if (n == 0) {
            break;
        } else if ((total += n) > tailleMax) {
            // The bytes really read are counted as well, because the announced size may be absent
            // or wrong. With a limit of 100000, a first block of 65536 is written and a second
            // full one, making 131072, stops the loop unwritten.
            ok = tropGrand(total);
        } else {
            crc = crc32(crc, reinterpret_cast<const Bytef *>(tampon.constData()), uInt(n));
            ok = sortie.ecrit(tampon.constData(), qsizetype(n), raison);
        }
    }
    zip_fclose(f);
    // Each check applies only if the package states the value. A wrong length is reported as a CRC
    // error too.
    if (ok && (((st.valid & ZIP_STAT_CRC) && crc != st.crc) || ((st.valid & ZIP_STAT_SIZE) && zip_uint64_t(total) != st.size))) {
        *raison = erreurs::zip(ZIP_ER_CRC);
        ok = false;
    }
    // The output is validated only when everything before succeeded.
    return ok && sortie.valide(raison);
}

// A file that cannot be read counts as different, so a missing target never passes for a finished
// copy.
bool memeContenu(const QString &a, const QString &b)
{
    QByteArray x, y;
    return readWholeFile(a, x) && readWholeFile(b, y) && x == y;
}
} // namespace

ArchivesDossiers::ArchivesDossiers()
    : ArchivesDossiers(TDMFonction::instance().CheminArchives, TDMFonction::instance().CheminDossiers)
{
}

// The size limit comes from the program's settings when the functions module exists and from
// default settings otherwise, so the class also works without it.
ArchivesDossiers::ArchivesDossiers(const QString &cheminArchives, const QString &cheminDossiers)
    : tailleMax(TDMFonction::existe() ? TDMFonction::instance().reglages.tailleMaxDossier() : Reglages().tailleMaxDossier())
    , m_archives(QDir::fromNativeSeparators(cheminArchives))
    , m_dossiers(QDir::fromNativeSeparators(cheminDossiers))
{
    // Paths are built by plain concatenation everywhere below, which needs the final slash.
    if (!m_archives.endsWith(QLatin1Char('/')))
        m_archives += QLatin1Char('/');
    if (!m_dossiers.endsWith(QLatin1Char('/')))
        m_dossiers += QLatin1Char('/');
}

std::optional<DossierArchive> ArchivesDossiers::depuisNom(const QString &nom, QChar source)
{
    // The last marker is taken, so a client name may itself contain "###". The 23 characters after
    // it cover date, time and extension: "FUZZ###01-01-2020 10-00-00.xml" gives the client "FUZZ"
    // and 19 + 4 characters. A name without the marker is not a dossier.
    const qsizetype diese = nom.lastIndexOf(QStringLiteral("###"));
    if (diese < 0)
        return std::nullopt;
    DossierArchive d;
    d.client = nom.left(diese);
    d.date = IndexDossiers::texteCreation(nom.mid(diese + 3, 23), QLatin1Char('-'), QLatin1Char('-'));
    d.source = source;
    // The name is kept unchanged, since it is what finds the entry or file again.
    d.entree = nom;
    return d;
}

QList<DossierArchive> ArchivesDossiers::liste(QString *erreur) const
{
    {
        // Put right what an interrupted unarchive left, unless another one is under way.
        VerrouFichier verrou(m_archives + nomPaquet());
        verrou.attenteMs = 2000;
        // Without the lock only the recovery is skipped; the list is still built.
        if (verrou.prend())
            reprend();
    }
    QList<DossierArchive> liste;
    const QString paquet = m_archives + nomPaquet();
    if (QFileInfo::exists(paquet)) {
        // A package that cannot be opened fills erreur, yet the loose files are still listed, so a
        // caller can receive both a list and an error.
        if (Zip z = ouvre(paquet, ZIP_RDONLY, erreur)) {
            const zip_int64_t n = zip_get_num_entries(z.get(), 0);
            for (zip_int64_t i = 0; i < n; ++i) {
                const QString nom = nomEntree(z.get(), zip_uint64_t(i));
                if (!estDossier(nom))
                    continue;
                if (const auto d = depuisNom(nom, QLatin1Char('Z')))
                    liste.prepend(*d);
            }
        }
    }
    const QStringList fichiers = QDir(m_archives).entryList({QStringLiteral("*.xml")}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &nom : fichiers) {
        // Prepending reverses the order: package entries a, b and files c, d come out as d, c, b,
        // a.
        if (const auto d = depuisNom(nom, QLatin1Char('N')))
            liste.prepend(*d);
    }
    return liste;
}

TableSnapshot ArchivesDossiers::table(const QList<DossierArchive> &liste)
{
    TableSnapshot t;
    t.entetes = {QStringLiteral("Nom"), QStringLiteral("Date"), QString()};
    // The third column has no heading and no width; it carries the source letter along with the
    // row.
    t.largeurs = {200, 150, 0};
    for (const DossierArchive &d : liste)
        t.lignes.append({d.client, d.date, QString(d.source)});
    return t;
}

bool ArchivesDossiers::desarchive(const DossierArchive &dossier, IndexDossiers &index, QString *erreur) const
{
    // The file takes the name the new index row leads to, whatever its archived name was.
    const QString nom = IndexDossiers::nomFichier(dossier.client, dossier.date);
    // Held until the return, so that the existence test and the move are not interleaved with
    // another unarchiving.
    VerrouFichier verrou(m_archives + nomPaquet());
    if (!verrou.prend(erreur))
        return false;
    // Must precede the existence test: finishing an interrupted run may put this very dossier in
    // place.
    reprend();
    if (existe(m_dossiers + nom)) {
        if (erreur)
            *erreur = QStringLiteral("Le dossier %1 du %2 est déjà dans la liste des dossiers (%3) : il n'est pas désarchivé, "
                                     "pour ne pas remplacer le dossier en cours.")
                          .arg(dossier.client, dossier.date, nom);
        return false;
    }
    const bool fait = dossier.source == QLatin1Char('Z') ? extrait(dossier, nom, erreur) : desarchiveFichier(dossier, nom, erreur);
    if (!fait)
        return false;
    // The row added by this unarchive, in the table the caller shows.
    return index.charge(erreur);
}

bool ArchivesDossiers::desarchiveFichier(const DossierArchive &dossier, const QString &nom, QString *erreur) const
{
    const QString source = m_archives + dossier.entree;
    const auto echec = [&](const QString &raison) {
        if (erreur)
            *erreur = QStringLiteral("Le dossier archivé %1 n'a pas pu être copié dans le dossier des dossiers : %2 Il reste dans les archives.")
                          .arg(dossier.entree, raison);
        return false;
    };
    if (!nomSimple(dossier.entree))
        return echec(QStringLiteral("son nom sortirait du dossier des archives."));
    // Checked before the file is read whole into memory. A missing file has size 0 here and is
    // reported by the read that follows.
    if (QFileInfo(source).size() > tailleMax)
        return echec(QStringLiteral("il fait %1 Mo, plus que les %2 Mo que peut faire un dossier (réglage TailleMaxDossier).")
                         .arg(megaoctets(QFileInfo(source).size()), megaoctets(tailleMax)));
    QByteArray octets;
    QString raison;
    if (!readWholeFile(source, octets, &raison))
        return echec(raison);
    FichierAtomique cible(m_dossiers + nom);
    if (!cible.ouvre(&raison) || !cible.ecrit(octets.constData(), octets.size(), &raison) || !cible.valide(&raison, true))
        return echec(raison);
    // The archived file goes only after the copy is validated, so a failure up to that point
    // leaves it in the archives.
    QFile::remove(source);
    IndexDossiers index(m_dossiers, QString());
    // The client is read back from the file name just built, so the index row matches the file.
    // This relies on decoupe accepting what nomFichier produces.
    return index.ajouteDesarchive(IndexDossiers::decoupe(nom)->first, dossier.date, erreur);
}

bool ArchivesDossiers::extrait(const DossierArchive &dossier, const QString &nom, QString *erreur) const
{
    const QString paquet = m_archives + nomPaquet();
    const auto echec = [&](const QString &raison) {
        if (erreur)
            *erreur = QStringLiteral("Le dossier %1 n'a pas pu être extrait de %2 : %3.").arg(dossier.entree, nomPaquet(), raison);
        return false;
    };
    if (!nomSimple(dossier.entree))
        return echec(QStringLiteral("son nom sortirait du dossier des dossiers"));
    // Read again under the lock: another workstation may have taken the entry out meanwhile.
    QString raison;
    Zip z = ouvre(paquet, 0, &raison);
    if (!z)
        return echec(raison);
    const QList<zip_uint64_t> entrees = entreesNommees(z.get(), dossier.entree);
    if (entrees.isEmpty())
        return echec(QStringLiteral("il n'est plus dans l'archive"));
    // The journal is named after the entry, which lets reprend find the entry from the file name
    // alone.
    const QString journal = m_dossiers + dossier.entree + suffixeJournal();
    if (!extraitEntree(z.get(), entrees.first(), journal, tailleMax, &raison))
        return echec(raison);
    // Only marked here; the package on disk changes at zip_close.
    for (const zip_uint64_t i : entrees)
        zip_delete(z.get(), i);
    // On failure the handle stays ours and the discard frees it. On success libzip has already
    // freed it, so it must be released below or it would be freed twice.
    if (zip_close(z.get()) != 0) {
        // The package keeps the entry: the dossier stays there alone.
        raison = messageZip(zip_get_error(z.get()));
        QFile::remove(journal);
        return echec(QStringLiteral("l'archive n'a pas pu être réécrite sans lui (%1)").arg(raison));
    }
    (void)z.release();
    IndexDossiers index(m_dossiers, QString());
    return termine(dossier.entree, index, erreur);
}

// Second half of a zip extraction, run by extrait or later by reprend. The package has lost the
// entry by now, so the journal is kept on every failure.
bool ArchivesDossiers::termine(const QString &entree, IndexDossiers &index, QString *erreur) const
{
    const QString journal = m_dossiers + entree + suffixeJournal();
    const std::optional<DossierArchive> d = depuisNom(entree, QLatin1Char('Z'));
    if (!d)
        return false;
    const QString nom = IndexDossiers::nomFichier(d->client, d->date);
    const QString cible = m_dossiers + nom;
    // Identical content means an earlier run got this far, and the step is skipped, which makes
    // the method repeatable.
    if (!memeContenu(journal, cible) && !lieSansRemplacer(QFile::encodeName(journal), QFile::encodeName(cible))) {
        if (erreur)
            *erreur = QStringLiteral("Le dossier %1 a été extrait de %2 mais n'a pas pu prendre le nom %3 : %4. Il est gardé sous le nom %5.")
                          .arg(entree, nomPaquet(), nom, erreurs::systeme(errno), QFileInfo(journal).fileName());
        return false;
    }
    if (!index.ajouteDesarchive(IndexDossiers::decoupe(nom)->first, d->date, erreur))
        return false;
    // Last on purpose: while the index row is missing, the journal makes the next run try again.
    QFile::remove(journal);
    return true;
}

// Callers hold the package lock; otherwise the journal of an extraction under way could be taken
// for an abandoned one.
void ArchivesDossiers::reprend() const
{
    // The temporary copies of a package rewrite that was killed.
    fichiers::supprimeTemporaires(m_archives + nomPaquet());
    // The trailing star also catches temporary files of a journal, whose names continue after the
    // suffix.
    const QStringList journaux = QDir(m_dossiers).entryList({QLatin1Char('*') + suffixeJournal() + QStringLiteral("*")}, QDir::Files | QDir::Hidden);
    if (journaux.isEmpty())
        return;
    QSet<QString> dansLePaquet;
    const QString paquet = m_archives + nomPaquet();
    // With no package the set stays empty, and every complete journal is carried through.
    if (QFileInfo::exists(paquet)) {
        Zip z = ouvre(paquet, ZIP_RDONLY, nullptr);
        if (!z) // unreadable: nothing can be decided
            return;
        const zip_int64_t n = zip_get_num_entries(z.get(), 0);
        for (zip_int64_t i = 0; i < n; ++i)
            dansLePaquet.insert(nomEntree(z.get(), zip_uint64_t(i)));
    }
    IndexDossiers index(m_dossiers, QString());
    for (const QString &journal : journaux) {
        if (!journal.endsWith(suffixeJournal())) { // a journal whose own writing was killed
            // Cuts the name just after the suffix to get back the journal's own name, from which
            // its temporaries are found.
            fichiers::supprimeTemporaires(m_dossiers + journal.left(journal.lastIndexOf(suffixeJournal()) + suffixeJournal().size()));
            continue;
        }
        const QString entree = journal.chopped(suffixeJournal().size());
        if (dansLePaquet.contains(entree))
            QFile::remove(m_dossiers + journal); // killed before the package lost it: nothing happened
        else
            termine(entree, index, nullptr);     // killed after: what was left to do
    }
}

std::optional<TableSnapshot> ArchivesDossiers::detail(const DossierArchive &dossier, QString *erreur) const
{
    if (dossier.source == QLatin1Char('Z')) {
        if (erreur)
            *erreur = QStringLiteral("Ancien format d'archive. Le détail n'est pas disponible");
        return std::nullopt;
    }
    // The record's name is checked before it is joined to the archive path, as for unarchiving.
    if (!nomSimple(dossier.entree)) {
        if (erreur)
            *erreur = QStringLiteral("Le dossier archivé %1 est introuvable.").arg(dossier.entree);
        return std::nullopt;
    }
    return contenudossier::lis(m_archives + dossier.entree, erreur);
}
