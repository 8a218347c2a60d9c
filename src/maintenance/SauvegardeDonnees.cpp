/*
 * Lists the data folder, compresses it through libzip under a temporary name, reads the result
 * back and renames it into place. execute drives the steps: it writes the information file, takes
 * the inventory, has ecrit register every source and close the archive, then compares the
 * archive's totals with the inventory. File contents are read during zip_close, through
 * rappelSource, so the sources, the shared progress and the information file must stay alive until
 * then. Each failure after writing has begun removes the temporary files.
 */
#include "SauvegardeDonnees.h"

#include "ArchiveZip.h"
#include "core/ErreursSysteme.h"
#include "core/AtomicFile.h"
#include "core/FichierEnregistrements.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

using namespace archivezip;

namespace {

// Added after the extension, as in "nom.KMR.ordival-tmp". The cleanup pattern and the exclusion in
// inventaire both depend on this form.
const QString suffixeTemporaire = QStringLiteral(".ordival-tmp");

// Shared by the file sources of one archive: the progress, the cancel question and the name
// of the file that failed.
struct Avancement
{
    qint64 fait = 0;
    qint64 total = 0;
    // These point to the public callbacks of the SauvegardeDonnees object, which may be empty
    // std::function values; both the pointer and the function are tested before a call.
    const std::function<void(qint64, qint64)> *progression = nullptr;
    const std::function<bool()> *annule = nullptr;
    QString fichierEnErreur;
};

// A file read in pieces while libzip compresses it: never whole in memory, and every byte
// read counts towards the progress.
struct SourceFichier
{
    // Open just between the OPEN and CLOSE commands, so a large folder does not hold one file
    // handle for each source.
    QFile fichier;
    qint64 taille = 0;
    QDateTime modification;
    Avancement *avancement = nullptr;
    zip_error_t erreur;
};

// Keeps the error for libzip to fetch with ZIP_SOURCE_ERROR. A cancellation records no file name,
// as no file is at fault, and ecrit then names the temporary archive.
zip_int64_t echecSource(SourceFichier *s, int code, int systeme)
{
    zip_error_set(&s->erreur, code, systeme);
    if (code != ZIP_ER_CANCELLED)
        s->avancement->fichierEnErreur = s->fichier.fileName();
    return -1;
}

// libzip calls this with one command at a time and `etat` as the state of the file. The meaning of
// `donnees` and of the returned value changes with the command; -1 signals failure.
zip_int64_t rappelSource(void *etat, void *donnees, zip_uint64_t longueur, zip_source_cmd_t commande)
{
    auto *s = static_cast<SourceFichier *>(etat);
    switch (commande) {
    case ZIP_SOURCE_OPEN:
        if (!s->fichier.open(QIODevice::ReadOnly))
            return echecSource(s, ZIP_ER_OPEN, errno);
        return 0;
    case ZIP_SOURCE_READ: {
        const Avancement &a = *s->avancement;
        // Asked before each read, so a cancellation takes effect within one block even in a very
        // large file.
        if (a.annule && *a.annule && (*a.annule)())
            return echecSource(s, ZIP_ER_CANCELLED, 0);
        const qint64 lu = s->fichier.read(static_cast<char *>(donnees), qint64(longueur));
        if (lu < 0)
            return echecSource(s, ZIP_ER_READ, errno);
        // `a` refers to the same object, so the callback below sees the count just increased.
        s->avancement->fait += lu;
        if (a.progression && *a.progression)
            (*a.progression)(a.fait, a.total);
        return lu;
    }
    case ZIP_SOURCE_CLOSE:
        s->fichier.close();
        return 0;
    // Gives the size noted by the inventory, not a fresh one. The valid bits tell libzip which
    // fields were filled in.
    case ZIP_SOURCE_STAT: {
        auto *st = static_cast<zip_stat_t *>(donnees);
        zip_stat_init(st);
        st->size = zip_uint64_t(s->taille);
        st->mtime = time_t(s->modification.toSecsSinceEpoch());
        st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&s->erreur, donnees, longueur);
    // This ends the life of s. It must not use avancement: on an early return from ecrit, that
    // local is destroyed before the archive declared above it.
    case ZIP_SOURCE_FREE:
        zip_error_fini(&s->erreur);
        delete s;
        return 0;
    // The list ends with -1. No seek command is declared, so libzip can read the file just from
    // start to end.
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        zip_error_set(&s->erreur, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// Once the source exists it owns s, and the FREE command deletes it. If creation fails, no such
// command comes, so s is released here.
zip_source_t *sourceFichier(zip_t *z, const QString &chemin, qint64 taille, Avancement *avancement)
{
    auto *s = new SourceFichier;
    s->fichier.setFileName(chemin);
    s->taille = taille;
    s->modification = QFileInfo(chemin).lastModified();
    s->avancement = avancement;
    zip_error_init(&s->erreur);
    zip_source_t *source = zip_source_function(z, rappelSource, s);
    if (!source) {
        zip_error_fini(&s->erreur);
        delete s;
    }
    return source;
}

QString echec(const QString &raison, const QString &fichier = {})
{
    QString texte = QStringLiteral("Erreur lors de la sauvegarde : %1").arg(raison);
    if (!fichier.isEmpty())
        texte += QStringLiteral(" (%1)").arg(QDir::toNativeSeparators(fichier));
    return texte;
}

// "InfosBackup.txt" lives in the data folder only while the archive is written.
class InfosTemporaires
{
public:
    explicit InfosTemporaires(QString chemin) : m_chemin(std::move(chemin)) {}
    // Runs on each way out of execute once the object exists, whether the backup succeeded or
    // failed.
    ~InfosTemporaires() { QFile::remove(m_chemin); }
    // A copy would delete the file when the first of the two objects was destroyed.
    InfosTemporaires(const InfosTemporaires &) = delete;
    InfosTemporaires &operator=(const InfosTemporaires &) = delete;

private:
    QString m_chemin;
};

} // namespace

// The path is made absolute once, because inventaire compares absolute file paths with that of the
// archive.
SauvegardeDonnees::SauvegardeDonnees(Source source) : m_source(std::move(source))
{
    m_source.cheminDonnees = QDir::cleanPath(QDir(m_source.cheminDonnees).absolutePath());
}

// The time stops at the minute, so two calls within one minute give the same name, and execute
// replaces an archive of that name.
QString SauvegardeDonnees::nomParDefaut(const QString &nomProgramme, const QDateTime &quand)
{
    return QStringLiteral("Sauvegarde_") + nomProgramme + QLatin1Char('_') + quand.toString(QStringLiteral("yyyy_MM_dd_hh_mm"));
}

// For ORV on 14 December 2026 the first line is "Sauvegarde des données de : ORV en date du :
// 14/12/2026". Lines end in CRLF and the bytes are Windows-1252, where "é" takes one byte.
QByteArray SauvegardeDonnees::texteInfos(const QString &nomProgramme, const QString &version, const QDate &jour)
{
    const QString texte = QStringLiteral("Sauvegarde des données de : ") + nomProgramme + QStringLiteral(" en date du : ")
        + jour.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("\r\n") + nomProgramme + QStringLiteral("\r\n")
        + version + QStringLiteral("\r\n");
    return cp1252::encode(texte);
}

// An empty result means the name is accepted. It is judged after trimming, as execute trims it
// too, so a name made of spaces is refused as empty.
QString SauvegardeDonnees::refusNom(const QString &nom)
{
    const QString n = nom.trimmed();
    if (n.isEmpty())
        return QStringLiteral("le nom de la sauvegarde est vide");
    if (n.contains(QLatin1Char('/')) || n.contains(QLatin1Char('\\')) || n == QLatin1String("..") || n == QLatin1String(".")
        || n.contains(QChar(0)))
        return QStringLiteral("le nom de la sauvegarde ne peut pas contenir de « / » ni de « \\ »");
    return {};
}

int SauvegardeDonnees::nettoieTemporaires(const QString &dossierCible)
{
    int supprimes = 0;
    const QDir dossier(dossierCible);
    // The final star also catches the files libzip creates by adding characters to the archive's
    // name. The pattern covers the leftovers of any archive in the folder, so two backups must not
    // write there at the same time. Hidden files are included because a name may begin with a dot.
    const QStringList restes = dossier.entryList({QStringLiteral("*") + extension() + suffixeTemporaire + QStringLiteral("*")},
                                                 QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &nom : restes)
        supprimes += QFile::remove(dossier.filePath(nom)) ? 1 : 0;
    return supprimes;
}

int SauvegardeDonnees::purgeCopiesSecurite(const QString &cheminBackup, const QDate &aujourdhui)
{
    int supprimees = 0;
    const QDir dossier(cheminBackup);
    for (const QFileInfo &copie : dossier.entryInfoList({QStringLiteral("*.zzz")}, QDir::Files)) {
        // A copy is never modified after it is written: its modification date is its creation date.
        const QDate creee = copie.lastModified().date();
        // A copy dated 90 days away stays and one dated 91 days away goes, whether in the past or
        // the future. An invalid date gives a distance of 0, so the copy stays.
        if (std::abs(creee.daysTo(aujourdhui)) > 90 && QFile::remove(copie.filePath()))
            ++supprimees;
    }
    return supprimees;
}

SauvegardeDonnees::Inventaire SauvegardeDonnees::inventaire(const QString &cible, const QString &temporaire) const
{
    Inventaire contenu;
    const QDir racine(m_source.cheminDonnees);
    // Links are neither followed nor stored: a link may lead out of the data folder.
    QDirIterator it(m_source.cheminDonnees, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString relatif = racine.relativeFilePath(info.filePath());
        // Tested first, because isDir and isFile follow a link and would describe its target.
        if (info.isSymLink()) {
            contenu.liens.append(relatif);
        } else if (info.isDir()) {
            // The slash marks a folder entry, and the restore recognises folders by it. Storing
            // them keeps empty folders in the backup.
            contenu.dossiers.append(relatif + QLatin1Char('/'));
        } else if (info.isFile()) {
            // The archive being written (and what libzip writes beside it) never goes into itself.
            if (info.absoluteFilePath() == cible || info.absoluteFilePath().startsWith(temporaire))
                continue;
            contenu.fichiers.append({info.absoluteFilePath(), relatif, info.size()});
            contenu.octets += info.size();
        }
    }
    // The iterator promises no order; sorting gives the same content the same order, with "a/"
    // ahead of "a/b/".
    std::sort(contenu.dossiers.begin(), contenu.dossiers.end());
    std::sort(contenu.fichiers.begin(), contenu.fichiers.end(), [](const Fichier &a, const Fichier &b) { return a.entree < b.entree; });
    std::sort(contenu.liens.begin(), contenu.liens.end());
    return contenu;
}

// `erreur` must not be null here. execute passes its own string when its caller gave none.
bool SauvegardeDonnees::ecrit(const QString &temporaire, const Inventaire &contenu, QString *erreur)
{
    int code = 0;
    Zip z(zip_open(QFile::encodeName(temporaire).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code));
    if (!z) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        *erreur = echec(erreurs::zip(&e), temporaire);
        zip_error_fini(&e);
        return false;
    }
    Avancement avancement;
    avancement.total = contenu.octets;
    avancement.progression = &progression;
    avancement.annule = &annule;
    for (const QString &dossier : contenu.dossiers) {
        if (zip_dir_add(z.get(), dossier.toUtf8().constData(), ZIP_FL_ENC_UTF_8) < 0) {
            *erreur = echec(texteErreur(z.get()), dossier);
            return false;
        }
    }
    // This loop just registers the files, and their contents stay unread until the archive is
    // closed.
    for (const Fichier &f : contenu.fichiers) {
        zip_source_t *source = sourceFichier(z.get(), f.chemin, f.taille, &avancement);
        const zip_int64_t index = source ? zip_file_add(z.get(), f.entree.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // The archive owns the source once zip_file_add succeeds; after a failure it still
            // belongs to this function.
            if (source)
                zip_source_free(source);
            *erreur = echec(texteErreur(z.get()), f.chemin);
            return false;
        }
        // Level 1 is the fastest deflate setting, at the price of a larger archive.
        if (zip_set_file_compression(z.get(), zip_uint64_t(index), ZIP_CM_DEFLATE, 1) < 0) {
            *erreur = echec(texteErreur(z.get()), f.chemin);
            return false;
        }
    }
    // The whole archive is compressed and written here.
    if (zip_close(z.get()) < 0) {
        // A source that failed has left its file name; otherwise the fault lies with the archive
        // itself.
        const QString fichier = avancement.fichierEnErreur.isEmpty() ? temporaire : avancement.fichierEnErreur;
        *erreur = echec(texteErreur(z.get()), fichier);
        return false;
    }
    // A successful zip_close has already freed the handle, so z must let go of it or it would be
    // freed twice. After a failed close the handle is still valid and z keeps it.
    z.release();
    return true;
}

std::optional<BilanSauvegarde> SauvegardeDonnees::execute(const QString &dossierCible, const QString &nom, QString *erreur)
{
    QString ignoree;
    QString &raison = erreur ? *erreur : ignoree;
    if (const QString refus = refusNom(nom); !refus.isEmpty()) {
        raison = echec(refus);
        return std::nullopt;
    }
    if (!QFileInfo(dossierCible).isDir()) {
        raison = echec(QStringLiteral("le dossier de destination n'existe pas"), dossierCible);
        return std::nullopt;
    }
    if (!QFileInfo(m_source.cheminDonnees).isDir()) {
        raison = echec(QStringLiteral("le dossier des données n'existe pas"), m_source.cheminDonnees);
        return std::nullopt;
    }
    const QString cible = QDir(QDir(dossierCible).absolutePath()).filePath(nom.trimmed() + extension());
    const QString temporaire = cible + suffixeTemporaire;
    // Done before the inventory, so leftovers in a target inside the data folder are not stored as
    // data.
    nettoieTemporaires(dossierCible);

    const QString infos = QDir(m_source.cheminDonnees).filePath(nomInfos());
    QString e;
    // Written before the inventory so that it is listed, counted and stored like any other file.
    if (!writeFileAtomically(infos, texteInfos(m_source.nomProgramme, m_source.version, QDate::currentDate()), &e)) {
        raison = echec(e, infos);
        return std::nullopt;
    }
    // Needs a name: an unnamed temporary would delete the file at once, before ecrit reads it.
    const InfosTemporaires effaceInfos(infos);

    Inventaire contenu = inventaire(cible, temporaire);
    BilanSauvegarde bilan;
    // Taken before the settings file is added, so its size stays out of this figure but enters the
    // total checked later.
    bilan.tailleDonnees = contenu.octets;
    bilan.liensIgnores = contenu.liens;
    if (!m_source.settingsIni.isEmpty() && QFileInfo(m_source.settingsIni).isFile()) {
        const qint64 taille = QFileInfo(m_source.settingsIni).size();
        contenu.fichiers.append({m_source.settingsIni, nomSettings(), taille});
        contenu.octets += taille;
    }
    if (!ecrit(temporaire, contenu, &raison)) {
        nettoieTemporaires(dossierCible);
        return std::nullopt;
    }
    const std::optional<Contenu> verifie = archivezip::verifie(temporaire, &e);
    // With 12 files and 5000 bytes listed, an archive showing 11 files or 4990 bytes is rejected,
    // even if it could be read without error.
    if (!verifie || verifie->fichiers != contenu.fichiers.size() || verifie->octets != contenu.octets) {
        raison = echec(verifie ? QStringLiteral("l'archive relue ne contient pas tous les fichiers") : e, temporaire);
        nettoieTemporaires(dossierCible);
        return std::nullopt;
    }
    // std::rename replaces an existing archive on POSIX systems, where QFile::rename would refuse.
    // Until this succeeds, the earlier archive keeps its name and content.
    if (!synchronise(temporaire) || std::rename(QFile::encodeName(temporaire).constData(), QFile::encodeName(cible).constData()) != 0) {
        raison = echec(QString::fromLocal8Bit(std::strerror(errno)), cible);
        nettoieTemporaires(dossierCible);
        return std::nullopt;
    }
    // The result is ignored, since the archive already has its final name and the backup has
    // succeeded.
    synchronise(QFileInfo(cible).absolutePath());
    bilan.archive = cible;
    bilan.fichiers = verifie->fichiers;
    bilan.octets = verifie->octets;
    bilan.tailleArchive = QFileInfo(cible).size();
    return bilan;
}
