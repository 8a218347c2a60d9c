/*
 * Opens zip archives read-only, proves them readable by decompressing their file entries, and
 * forces written data to the disk. verifie goes through ouvreLecture and owns the result as a Zip,
 * so the archive is discarded on every return path. Failures come back as a null handle, nullopt
 * or false, with a French message where the caller passed a string for it.
 */
#include "ArchiveZip.h"

#include "core/ErreursSysteme.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace archivezip {

QString texteErreur(zip_t *z)
{
    return erreurs::zip(zip_get_error(z));
}

Zip ouvreLecture(const QString &chemin, QString *erreur)
{
    int code = 0;
    zip_t *z = zip_open(QFile::encodeName(chemin).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!z && erreur) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        // For these two codes the cause is a system error, which zip_error_init_with_code cannot
        // know; errno supplies it for the message.
        if (code == ZIP_ER_OPEN || code == ZIP_ER_READ)
            e.sys_err = errno;
        *erreur = QStringLiteral("L'archive %1 ne peut pas être lue : %2").arg(QDir::toNativeSeparators(chemin), erreurs::zip(&e));
        zip_error_fini(&e);
    }
    return Zip(z);
}

bool synchronise(const QString &chemin)
{
    const int fd = ::open(QFile::encodeName(chemin).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // EINVAL means that this kind of file or file system does not support fsync, so it counts as
    // success. errno is read before close can change it.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return ok;
}

} // namespace archivezip

namespace archivezip {

std::optional<Contenu> verifie(const QString &chemin, QString *erreur)
{
    Zip z = ouvreLecture(chemin, erreur);
    if (!z)
        return std::nullopt;
    Contenu contenu;
    QByteArray tampon(256 * 1024, Qt::Uninitialized);
    const zip_int64_t n = zip_get_num_entries(z.get(), 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char *nom = zip_get_name(z.get(), zip_uint64_t(i), 0);
        const QString entree = QString::fromUtf8(nom ? nom : "");
        if (entree.endsWith(QLatin1Char('/')))
            continue;
        zip_file_t *f = zip_fopen_index(z.get(), zip_uint64_t(i), 0);
        zip_int64_t lu = f ? 0 : -1;
        qint64 total = 0;
        // libzip compares the CRC only once the end of the entry is reached, hence reading until
        // 0. A negative result, from a failed read or a failed opening, marks the archive as
        // damaged.
        while (f && (lu = zip_fread(f, tampon.data(), zip_uint64_t(tampon.size()))) > 0)
            total += lu;
        // Taken before zip_fclose, because the error structure belongs to the open entry. If the
        // entry did not open, the archive itself holds the reason.
        const QString raison = f ? erreurs::zip(zip_file_get_error(f)) : texteErreur(z.get());
        if (f)
            zip_fclose(f);
        if (lu < 0) {
            if (erreur)
                *erreur = QStringLiteral("L'archive %1 est abîmée : %2 (%3)").arg(QDir::toNativeSeparators(chemin), raison, entree);
            return std::nullopt;
        }
        ++contenu.fichiers;
        contenu.octets += total;
    }
    return contenu;
}

} // namespace archivezip
