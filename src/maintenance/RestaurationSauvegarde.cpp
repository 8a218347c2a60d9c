/*
 * Reads ZIP entries through libzip and writes them to disk in two ways: a full restore builds a
 * new folder and swaps it in by renaming, while a restore by file name replaces single files in
 * place. Both begin with liste, which turns each stored name into a relative path or a refusal,
 * then reopen the archive and address its entries by their position in that list. Both copy
 * through extrait, and neither writes until the refusals that concern it have been examined.
 */
#include "RestaurationSauvegarde.h"

#include "ArchiveZip.h"
#include "core/ErreursSysteme.h"
#include "SauvegardeDonnees.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <sys/stat.h>

using namespace archivezip;

namespace {

QString echec(const QString &raison, const QString &fichier = {})
{
    QString texte = QStringLiteral("Erreur lors de la restauration : %1").arg(raison);
    if (!fichier.isEmpty())
        texte += QStringLiteral(" (%1)").arg(QDir::toNativeSeparators(fichier));
    return texte;
}

// For an entry made on Unix, the upper 16 bits of the external attributes hold the file mode. With
// 0xA1FF0000 the shift gives 0xA1FF, and masking with S_IFMT leaves 0xA000, which is S_IFLNK.
// Other systems lay these bits out differently, hence the test on systeme.
bool estLien(zip_t *z, zip_uint64_t i)
{
    zip_uint8_t systeme = 0;
    zip_uint32_t attributs = 0;
    if (zip_file_get_external_attributes(z, i, 0, &systeme, &attributs) < 0)
        return false;
    return systeme == ZIP_OPSYS_UNIX && ((attributs >> 16) & S_IFMT) == S_IFLNK;
}

// Writes entry i into `sortie` (a plain file, or a QSaveFile that the caller commits).
bool extrait(zip_t *z, zip_uint64_t i, QFileDevice &sortie, const QString &chemin, const QDateTime &modification, qint64 &fait,
             qint64 total, const std::function<void(qint64, qint64)> &progression, QString *erreur)
{
    // From here on erreur is written without a null test, so callers must pass a valid pointer.
    // With a QSaveFile the truncation applies to its temporary file, not to the destination.
    if (!sortie.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *erreur = echec(sortie.errorString(), chemin);
        return false;
    }
    zip_file_t *f = zip_fopen_index(z, i, 0);
    if (!f) {
        *erreur = echec(texteErreur(z), chemin);
        return false;
    }
    QByteArray tampon(256 * 1024, Qt::Uninitialized);
    zip_int64_t lu = 0;
    bool ecrit = true;
    // Ends on 0 at the end of the entry, on a negative count when libzip fails, or on a short
    // write. The counter belongs to the caller, so it runs on from one file to the next.
    while (ecrit && (lu = zip_fread(f, tampon.data(), zip_uint64_t(tampon.size()))) > 0) {
        ecrit = sortie.write(tampon.constData(), lu) == lu;
        fait += lu;
        if (progression)
            progression(fait, total);
    }
    // The error text has to be taken before zip_fclose, which frees f.
    const QString raisonZip = erreurs::zip(zip_file_get_error(f));
    zip_fclose(f);
    // Buffered bytes may still fail to reach the disk, for example when it is full; flushing here
    // turns that into an error instead of a truncated file reported as good.
    if (lu < 0 || !ecrit || !sortie.flush()) {
        *erreur = echec(lu < 0 ? raisonZip : sortie.errorString(), chemin);
        return false;
    }
    // Set after the flush, because a later write would move the modification time to the present.
    if (modification.isValid())
        sortie.setFileTime(modification, QFileDevice::FileModificationTime);
    return true;
}

bool extraitFichier(zip_t *z, zip_uint64_t i, const QString &chemin, const QDateTime &modification, qint64 &fait, qint64 total,
                    const std::function<void(qint64, qint64)> &progression, QString *erreur)
{
    // A plain QFile is enough: execute extracts into a working folder that it deletes whole on
    // failure.
    QFile sortie(chemin);
    return extrait(z, i, sortie, chemin, modification, fait, total, progression, erreur);
}

} // namespace

// Backslashes count as separators, so "a\.\b//c" gives "a/b/c", while "a/../b", "/a" and "C:a"
// give an empty string. A trailing slash is lost, which is why liste looks for it in the stored
// name.
QString RestaurationSauvegarde::cheminSur(const QString &nom)
{
    QString n = nom;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    static const QRegularExpression lecteur(QStringLiteral("^[A-Za-z]:"));
    if (n.isEmpty() || n.startsWith(QLatin1Char('/')) || lecteur.match(n).hasMatch() || n.contains(QChar(0)))
        return {};
    QStringList parties;
    for (const QString &partie : n.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (partie == QLatin1String(".."))
            return {};
        if (partie != QLatin1String("."))
            parties.append(partie);
    }
    return parties.join(QLatin1Char('/'));
}

// The whole relative path is compared, so a "Settings.ini" inside a subfolder is still restored as
// data.
bool RestaurationSauvegarde::horsDonnees(const QString &chemin)
{
    return chemin == SauvegardeDonnees::nomInfos() || chemin == SauvegardeDonnees::nomSettings();
}

// cleanPath drops a trailing slash; without that, the suffix would name something inside the
// folder instead of a sibling.
QString RestaurationSauvegarde::nomMisDeCote(const QString &dossier, const QDateTime &quand)
{
    return QDir::cleanPath(dossier) + QStringLiteral("-avant-restauration-") + quand.toString(QStringLiteral("yyyy_MM_dd_hh_mm_ss"));
}

std::optional<QList<EntreeSauvegarde>> RestaurationSauvegarde::liste(const QString &archive, QString *erreur)
{
    Zip z = ouvreLecture(archive, erreur);
    if (!z)
        return std::nullopt;
    QList<EntreeSauvegarde> entrees;
    const zip_int64_t n = zip_get_num_entries(z.get(), 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        if (zip_stat_index(z.get(), zip_uint64_t(i), 0, &st) < 0) {
            if (erreur)
                *erreur = echec(texteErreur(z.get()), archive);
            return std::nullopt;
        }
        EntreeSauvegarde e;
        e.nom = QString::fromUtf8(st.name);
        e.dossier = e.nom.endsWith(QLatin1Char('/'));
        e.taille = (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : 0;
        if (st.valid & ZIP_STAT_MTIME)
            e.modification = QDateTime::fromSecsSinceEpoch(st.mtime);
        e.chemin = cheminSur(e.nom);
        if (estLien(z.get(), zip_uint64_t(i)))
            e.refus = QStringLiteral("lien symbolique");
        else if (e.chemin.isEmpty())
            e.refus = QStringLiteral("chemin hors du dossier de restauration");
        // A link can have an acceptable path, so it is cleared here: an empty path and a refusal
        // then go together for callers.
        if (!e.refus.isEmpty())
            e.chemin.clear();
        // Each entry is appended, refused ones included, so an index in this list is also the
        // entry's index in the archive. Both restores rely on that.
        entrees.append(e);
    }
    return entrees;
}

std::optional<int> RestaurationSauvegarde::extraitNommes(const QString &archive, const QString &dossierDonnees,
                                                         const QString &nomFichier, QString *erreur)
{
    QString ignoree;
    QString &raison = erreur ? *erreur : ignoree;
    const std::optional<QList<EntreeSauvegarde>> entrees = liste(archive, &raison);
    if (!entrees)
        return std::nullopt;
    QList<qsizetype> choisies;
    for (qsizetype i = 0; i < entrees->size(); ++i) {
        const EntreeSauvegarde &e = entrees->at(i);
        // The name is cut after the last slash, then after the last backslash, so
        // "Images\Page.bmp" matches "page.bmp".
        if (e.dossier || e.nom.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1).compare(nomFichier, Qt::CaseInsensitive) != 0)
            continue;
        if (!e.refus.isEmpty()) {
            raison = echec(QStringLiteral("l'archive contient une entrée refusée, rien n'a été restauré : %1 (%2)").arg(e.nom, e.refus));
            return std::nullopt;
        }
        choisies.append(i);
    }
    Zip z = ouvreLecture(archive, &raison);
    if (!z)
        return std::nullopt;
    // Older backups protected their entries with the archive's name without its extension.
    const QString nom = QFileInfo(archive).fileName();
    // "Ancien.KMR" gives "Ancien". The bound on the length keeps chopped valid for a name shorter
    // than four characters.
    zip_set_default_password(z.get(), nom.chopped(std::min<qsizetype>(4, nom.size())).toUtf8().constData());
    const QString cible = QDir::cleanPath(QDir(dossierDonnees).absolutePath());
    for (const qsizetype i : choisies) {
        const EntreeSauvegarde &e = entrees->at(i);
        const QString chemin = cible + QLatin1Char('/') + e.chemin;
        if (!QDir().mkpath(QFileInfo(chemin).absolutePath())) {
            raison = echec(QStringLiteral("le dossier ne peut pas être créé"), QFileInfo(chemin).absolutePath());
            return std::nullopt;
        }
        // Leaving the loop before commit discards the temporary file, and the existing file at
        // this path stays. Files committed in earlier turns remain replaced.
        QSaveFile sortie(chemin);
        qint64 fait = 0;
        if (!extrait(z.get(), zip_uint64_t(i), sortie, chemin, e.modification, fait, e.taille, {}, &raison))
            return std::nullopt;
        if (!sortie.commit()) {
            raison = echec(sortie.errorString(), chemin);
            return std::nullopt;
        }
    }
    return int(choisies.size());
}

std::optional<BilanRestauration> RestaurationSauvegarde::execute(const QString &archive, const QString &dossierDonnees, QString *erreur)
{
    QString ignoree;
    QString &raison = erreur ? *erreur : ignoree;
    const std::optional<QList<EntreeSauvegarde>> entrees = liste(archive, &raison);
    if (!entrees)
        return std::nullopt;
    qint64 total = 0;
    // A separate pass, so that a refusal on the last entry is found before the first is extracted.
    for (const EntreeSauvegarde &e : *entrees) {
        if (!e.refus.isEmpty()) {
            raison = echec(QStringLiteral("l'archive contient une entrée refusée, rien n'a été restauré : %1 (%2)").arg(e.nom, e.refus));
            return std::nullopt;
        }
        total += e.taille;
    }
    Zip z = ouvreLecture(archive, &raison);
    if (!z)
        return std::nullopt;

    const QString cible = QDir::cleanPath(QDir(dossierDonnees).absolutePath());
    // A sibling of the target is on the same file system as a rule, so the final step is a rename
    // and not a copy.
    const QString nouveau = cible + QStringLiteral(".restauration-en-cours");
    // An interrupted restore may have left this folder; its files must not mix with the new ones.
    QDir(nouveau).removeRecursively();
    if (!QDir().mkpath(nouveau)) {
        raison = echec(QStringLiteral("le dossier ne peut pas être créé"), nouveau);
        return std::nullopt;
    }
    BilanRestauration bilan;
    bilan.dossier = cible;
    qint64 fait = 0;
    for (qsizetype i = 0; i < entrees->size(); ++i) {
        const EntreeSauvegarde &e = entrees->at(i);
        if (e.chemin.isEmpty() || horsDonnees(e.chemin))
            continue;
        const QString chemin = nouveau + QLatin1Char('/') + e.chemin;
        // The parent folder is created for each file, since an archive may hold "a/b.txt" without
        // an entry for "a/".
        const bool ok = e.dossier ? QDir().mkpath(chemin)
                                  : (QDir().mkpath(QFileInfo(chemin).absolutePath())
                                     && extraitFichier(z.get(), zip_uint64_t(i), chemin, e.modification, fait, total, progression, &raison));
        if (!ok) {
            if (e.dossier)
                raison = echec(QStringLiteral("le dossier ne peut pas être créé"), chemin);
            QDir(nouveau).removeRecursively();
            return std::nullopt;
        }
        if (!e.dossier) {
            ++bilan.fichiers;
            bilan.octets += e.taille;
        }
    }
    const QDir existant(cible);
    if (existant.exists()) {
        // Hidden and system entries count as content, so a folder holding just a hidden file is
        // set aside, not removed. An empty one is removed to free its name for the rename.
        if (existant.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            QDir().rmdir(cible);
        } else {
            bilan.ancien = nomMisDeCote(cible, QDateTime::currentDateTime());
            if (!QDir().rename(cible, bilan.ancien)) {
                raison = echec(QStringLiteral("le dossier des données ne peut pas être mis de côté"), cible);
                QDir(nouveau).removeRecursively();
                return std::nullopt;
            }
        }
    }
    // If the new folder cannot take the name, the former one gets it back, so the program still
    // finds its data.
    if (!QDir().rename(nouveau, cible)) {
        if (!bilan.ancien.isEmpty())
            QDir().rename(bilan.ancien, cible);
        raison = echec(QStringLiteral("le dossier restauré ne peut pas prendre sa place"), nouveau);
        return std::nullopt;
    }
    return bilan;
}
