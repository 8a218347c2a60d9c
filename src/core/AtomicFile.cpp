#include "AtomicFile.h"

#include "ErreursSysteme.h"
#include "RacineDonnees.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace atomicfile {
Systeme &systeme()
{
    static Systeme s{::write, ::fsync};
    return s;
}

void retablit()
{
    systeme() = Systeme{::write, ::fsync};
}
} // namespace atomicfile

namespace {
QString messageEcriture(const QString &chemin, int numero)
{
    return QStringLiteral("Impossible d'écrire le fichier %1 : %2.").arg(QDir::toNativeSeparators(chemin), erreurs::systeme(numero));
}

// Every byte, through short writes and interruptions. errno is set on failure.
bool ecritTout(int fd, const char *p, qsizetype n)
{
    while (n > 0) {
        const ssize_t w = atomicfile::systeme().write(fd, p, size_t(std::min<qsizetype>(n, qsizetype(1) << 30)));
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (w == 0) { // no progress: the disk takes nothing more
            errno = ENOSPC;
            return false;
        }
        p += w;
        n -= w;
    }
    return true;
}

// The folder's own entry reaches the disk too, so the rename survives a power cut.
void synchroniseDossier(const QByteArray &fichier)
{
    const qsizetype barre = fichier.lastIndexOf('/');
    const QByteArray dossier = barre > 0 ? fichier.left(barre) : QByteArray(barre == 0 ? "/" : ".");
    const int fd = ::open(dossier.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        atomicfile::systeme().fsync(fd);
        ::close(fd);
    }
}

bool estLien(const QByteArray &chemin)
{
    struct stat st;
    return ::lstat(chemin.constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Where no temporary file can be made or renamed: the file itself, rewritten in place. Never
// through a link, and only once the temporary file (and the room it took) is gone.
bool ecritSurPlace(const QString &path, const QByteArray &data, Durabilite durabilite, QString *error)
{
    const QByteArray nom = QFile::encodeName(path);
    const int fd = ::open(nom.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (error)
            *error = messageEcriture(path, errno == ELOOP ? EACCES : errno);
        return false;
    }
    bool ok = ecritTout(fd, data.constData(), data.size()) && ::ftruncate(fd, off_t(data.size())) == 0
        && (durabilite == Durabilite::Cache || atomicfile::systeme().fsync(fd) == 0);
    int numero = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        numero = errno;
    }
    if (!ok && error)
        *error = messageEcriture(path, numero);
    return ok;
}

// The rename refusals of network shares, where writing in place is still possible.
bool renommageRefuse(int numero)
{
    return numero == EACCES || numero == EPERM || numero == EBUSY || numero == EXDEV || numero == ENOTSUP || numero == EINVAL;
}
} // namespace

bool lieSansRemplacer(const QByteArray &source, const QByteArray &cible)
{
    // A hard link is only made where the name is free, in one step.
    if (::link(source.constData(), cible.constData()) == 0)
        return true;
    if (errno != EPERM && errno != ENOTSUP && errno != ENOSYS) // not a share without hard links
        return false;
    struct stat st;
    if (::lstat(cible.constData(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(source.constData(), cible.constData()) == 0;
}

FichierAtomique::FichierAtomique(QString chemin, Durabilite durabilite)
    : m_chemin(std::move(chemin))
    , m_durabilite(durabilite)
{
}

FichierAtomique::~FichierAtomique()
{
    abandonne();
}

bool FichierAtomique::echoue(int numero, QString *erreur)
{
    m_errno = numero;
    if (erreur)
        *erreur = messageEcriture(m_chemin, numero);
    abandonne();
    return false;
}

bool FichierAtomique::ouvre(QString *erreur)
{
    abandonne();
    m_errno = 0;
    const QByteArray cible = QFile::encodeName(m_chemin);
    // Created with the usual rights (the umask applies), then given those of the file replaced.
    for (int essai = 0; essai < 100; ++essai) {
        QByteArray suffixe(6, '\0');
        static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        for (char &c : suffixe)
            c = alphabet[QRandomGenerator::global()->bounded(62)];
        m_temporaire = cible + '.' + suffixe;
        m_fd = ::open(m_temporaire.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0)
            break;
        if (errno != EEXIST) {
            m_temporaire.clear();
            return echoue(errno, erreur);
        }
    }
    if (m_fd < 0) {
        m_temporaire.clear();
        return echoue(EEXIST, erreur);
    }
    struct stat st;
    if (::stat(cible.constData(), &st) == 0 && S_ISREG(st.st_mode))
        ::fchmod(m_fd, st.st_mode & 07777);
    return true;
}

bool FichierAtomique::ecrit(const char *octets, qsizetype taille, QString *erreur)
{
    if (m_fd < 0)
        return echoue(EBADF, erreur);
    if (!ecritTout(m_fd, octets, taille))
        return echoue(errno, erreur);
    return true;
}

bool FichierAtomique::valide(QString *erreur, bool sansRemplacer)
{
    if (m_fd < 0)
        return echoue(EBADF, erreur);
    // Some file systems only report a full disk at the flush or at the close.
    const bool disque = m_durabilite == Durabilite::Disque;
    if (disque && atomicfile::systeme().fsync(m_fd) != 0)
        return echoue(errno, erreur);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        return echoue(errno, erreur);
    const QByteArray cible = QFile::encodeName(m_chemin);
    int resultat = 0;
    if (sansRemplacer) {
        const bool lie = lieSansRemplacer(m_temporaire, cible);
        if (lie && QFileInfo::exists(QFile::decodeName(m_temporaire)))
            ::unlink(m_temporaire.constData());
        resultat = lie ? 0 : -1;
    } else {
        resultat = ::rename(m_temporaire.constData(), cible.constData());
    }
    if (resultat != 0)
        return echoue(errno, erreur);
    m_temporaire.clear();
    if (disque)
        synchroniseDossier(cible);
    return true;
}

void FichierAtomique::abandonne()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporaire.isEmpty()) {
        ::unlink(m_temporaire.constData());
        m_temporaire.clear();
    }
}

bool writeFileAtomically(const QString &path, const QByteArray &data, QString *error, Durabilite durabilite)
{
    FichierAtomique fichier(path, durabilite);
    QString raison;
    if (!fichier.ouvre(&raison)) {
        // A folder where no temporary file may be created still gets its file.
        const int numero = fichier.erreurSysteme();
        if ((numero == EACCES || numero == EPERM) && QFileInfo(path).isFile() && !estLien(QFile::encodeName(path)))
            return ecritSurPlace(path, data, durabilite, error);
        if (error)
            *error = raison;
        return false;
    }
    if (fichier.ecrit(data.constData(), data.size(), &raison) && fichier.valide(&raison))
        return true;
    // The data was complete in the temporary file but the rename was refused: try in place.
    if (renommageRefuse(fichier.erreurSysteme()) && !estLien(QFile::encodeName(path)) && QFileInfo(path).isFile())
        return ecritSurPlace(path, data, durabilite, error);
    if (error)
        *error = raison;
    return false;
}

bool readWholeFile(const QString &path, QByteArray &data, QString *error)
{
    data.clear();
    if (const QString refus = racinedonnees::refusLecture(path); !refus.isEmpty()) {
        if (error)
            *error = refus;
        return false;
    }
    const auto echec = [&](int numero) {
        if (error)
            *error = QStringLiteral("Impossible de lire le fichier %1 : %2.").arg(QDir::toNativeSeparators(path), erreurs::systeme(numero));
        data.clear();
        return false;
    };
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return echec(errno);
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        const int numero = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        return echec(numero);
    }
    const int numero = litDescripteur(fd, st.st_size, data);
    ::close(fd);
    return numero == 0 || echec(numero);
}

int litDescripteur(int fd, qint64 taille, QByteArray &data)
{
    // The size is a hint: the file may grow or shrink while it is read.
    qsizetype lus = 0;
    data.resize(std::max<qsizetype>(qsizetype(taille), 0) + 1);
    for (;;) {
        if (lus == data.size())
            data.resize(data.size() * 2);
        const ssize_t n = ::read(fd, data.data() + lus, size_t(data.size() - lus));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int numero = errno;
            data.clear();
            return numero;
        }
        if (n == 0)
            break;
        lus += n;
    }
    data.truncate(lus);
    return 0;
}
