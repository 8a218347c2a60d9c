/*
 * Turns numeric failure codes into French clauses, through one switch for errno values and another
 * for libzip codes. The libzip switch calls the errno one to add the system cause in brackets, for
 * the codes that come from a system call. The overload taking libzip's error structure unpacks it
 * into those two numbers first. No state is kept, and a code without a case still gives a text
 * holding its number.
 */
#include "ErreursSysteme.h"

#include <cerrno>
#include <zip.h>

namespace erreurs {

// Works from the number alone: it doesn't read errno, so the caller must pass the value before
// another call changes it. Codes that mean the same thing to the user share one text, and the
// number is then not shown.
QString systeme(int numero)
{
    switch (numero) {
    case 0: return QStringLiteral("le système n'a pas donné la raison de l'échec");
    case ENOSPC: return QStringLiteral("il n'y a plus de place sur le disque");
    case EDQUOT: return QStringLiteral("le quota d'espace disque est atteint");
    case EFBIG: return QStringLiteral("le fichier dépasse la taille permise");
    // EACCES (permissions of the file or a folder) and EPERM (operation not allowed) call for the
    // same answer from the user, hence one text.
    case EACCES:
    case EPERM: return QStringLiteral("accès refusé");
    case EROFS: return QStringLiteral("le disque est en lecture seule");
    case ENOENT: return QStringLiteral("le fichier ou le dossier n'existe pas");
    case ENOTDIR: return QStringLiteral("une partie du chemin n'est pas un dossier");
    case EISDIR: return QStringLiteral("c'est un dossier et non un fichier");
    case EEXIST: return QStringLiteral("le fichier existe déjà");
    case ENOTEMPTY: return QStringLiteral("le dossier n'est pas vide");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("le fichier est occupé par un autre programme");
    case EIO: return QStringLiteral("erreur matérielle de lecture ou d'écriture sur le disque");
    case ENAMETOOLONG: return QStringLiteral("le nom du fichier est trop long");
    case ELOOP: return QStringLiteral("trop de liens symboliques dans le chemin");
    case EMFILE:
    case ENFILE: return QStringLiteral("trop de fichiers sont ouverts");
    case ENOMEM: return QStringLiteral("la mémoire est insuffisante");
    case EXDEV: return QStringLiteral("le fichier ne peut pas être déplacé d'un disque à un autre");
    case EINVAL: return QStringLiteral("nom de fichier ou opération non valable");
    case EINTR: return QStringLiteral("l'opération a été interrompue");
    // On Linux EWOULDBLOCK has the same value as EAGAIN, so a second label for it would not
    // compile there.
    case EAGAIN: return QStringLiteral("la ressource est momentanément indisponible");
    // Likewise EOPNOTSUPP equals ENOTSUP on Linux: this label covers both.
    case ENOTSUP: return QStringLiteral("opération non prise en charge par ce disque");
    case ESTALE: return QStringLiteral("le partage réseau n'est plus accessible");
    // Connection failures reach a file operation when the folder is on a network share, so the
    // text speaks of the share.
    case ETIMEDOUT:
    case EHOSTUNREACH:
    case ENETUNREACH:
    case ENETDOWN:
    case ECONNRESET:
    case ECONNREFUSED: return QStringLiteral("le partage réseau ne répond pas");
    case ENXIO:
    case ENODEV: return QStringLiteral("le périphérique n'est pas disponible");
    // The number is the only clue left for an unlisted error: 38 gives "erreur système n° 38".
    default: return QStringLiteral("erreur système n° %1").arg(numero);
    }
}

// numeroSysteme is used only by the cases that go through avecSysteme; the others ignore it, since
// their code already says everything.
QString zip(int code, int numeroSysteme)
{
    // Adds the system cause in brackets when there is one. ZIP_ER_WRITE with ENOSPC gives "erreur
    // d'écriture (il n'y a plus de place sur le disque)"; with 0 the text stays bare, which avoids
    // a bracket saying that no reason was given.
    const auto avecSysteme = [&](const QString &texte) {
        return numeroSysteme != 0 ? texte + QStringLiteral(" (") + systeme(numeroSysteme) + QLatin1Char(')') : texte;
    };
    switch (code) {
    case ZIP_ER_OK: return QStringLiteral("la bibliothèque ZIP n'a pas donné la raison de l'échec");
    case ZIP_ER_MULTIDISK: return QStringLiteral("les archives en plusieurs volumes ne sont pas prises en charge");
    case ZIP_ER_RENAME: return avecSysteme(QStringLiteral("le fichier temporaire n'a pas pu être renommé"));
    case ZIP_ER_CLOSE: return avecSysteme(QStringLiteral("l'archive n'a pas pu être fermée"));
    case ZIP_ER_SEEK: return avecSysteme(QStringLiteral("erreur de positionnement dans l'archive"));
    case ZIP_ER_READ: return avecSysteme(QStringLiteral("erreur de lecture"));
    case ZIP_ER_WRITE: return avecSysteme(QStringLiteral("erreur d'écriture"));
    // "sa" refers to the element or file that the caller names before the colon.
    case ZIP_ER_CRC: return QStringLiteral("sa somme de contrôle (CRC) est fausse : le contenu est endommagé");
    case ZIP_ER_ZIPCLOSED: return QStringLiteral("l'archive a été fermée");
    case ZIP_ER_NOENT: return QStringLiteral("l'élément n'existe pas");
    case ZIP_ER_EXISTS: return QStringLiteral("l'élément existe déjà");
    case ZIP_ER_OPEN: return avecSysteme(QStringLiteral("le fichier ne peut pas être ouvert"));
    case ZIP_ER_TMPOPEN: return avecSysteme(QStringLiteral("le fichier temporaire n'a pas pu être créé"));
    // No system cause here: the detail libzip attaches to ZIP_ER_ZLIB is a zlib code, which would
    // be misread as an errno.
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA: return QStringLiteral("les données compressées sont endommagées");
    case ZIP_ER_MEMORY: return QStringLiteral("la mémoire est insuffisante");
    case ZIP_ER_CHANGED: return QStringLiteral("l'élément a été modifié");
    case ZIP_ER_COMPNOTSUPP: return QStringLiteral("méthode de compression non prise en charge");
    case ZIP_ER_EOF: return QStringLiteral("l'archive s'arrête trop tôt (fichier tronqué)");
    case ZIP_ER_INVAL: return QStringLiteral("demande non valable");
    case ZIP_ER_NOZIP: return QStringLiteral("ce n'est pas une archive ZIP");
    case ZIP_ER_INTERNAL: return QStringLiteral("erreur interne de la bibliothèque ZIP");
    case ZIP_ER_INCONS: return QStringLiteral("l'archive est incohérente (endommagée)");
    case ZIP_ER_REMOVE: return avecSysteme(QStringLiteral("le fichier n'a pas pu être supprimé"));
    case ZIP_ER_DELETED: return QStringLiteral("l'élément a été supprimé");
    case ZIP_ER_ENCRNOTSUPP: return QStringLiteral("méthode de chiffrement non prise en charge");
    case ZIP_ER_RDONLY: return QStringLiteral("l'archive est en lecture seule");
    case ZIP_ER_NOPASSWD: return QStringLiteral("un mot de passe est nécessaire");
    case ZIP_ER_WRONGPASSWD: return QStringLiteral("le mot de passe est faux");
    case ZIP_ER_OPNOTSUPP: return QStringLiteral("opération non prise en charge");
    case ZIP_ER_INUSE: return QStringLiteral("l'archive est encore utilisée");
    case ZIP_ER_TELL: return avecSysteme(QStringLiteral("erreur de position dans l'archive"));
    case ZIP_ER_CANCELLED: return QStringLiteral("l'opération a été annulée");
    // A code added by a later libzip lands here, with its number and its system cause if it has
    // one.
    default: return avecSysteme(QStringLiteral("erreur de la bibliothèque ZIP n° %1").arg(code));
    }
}

QString zip(const zip_error *erreur)
{
    // The second number in the structure is an errno only when the type is ZIP_ET_SYS. For a zlib
    // error it is a zlib code such as -3, so 0 is passed instead and no false cause is shown.
    return zip(zip_error_code_zip(erreur), zip_error_system_type(erreur) == ZIP_ET_SYS ? zip_error_code_system(erreur) : 0);
}

} // namespace erreurs
