#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <sys/types.h>

// The one way every whole file of the program is rewritten: a temporary file in the same
// folder, every write checked, flushed to the disk, then renamed over the target. A full disk,
// a crash or a kill never leaves half a file: the old one stays as it was until the new one
// is complete. A target that is a symbolic link is replaced by the file, never written
// through. Where no temporary file may be created, or the rename is refused (some network
// shares), the file is written in place and a failure is reported honestly.
// Returns false and fills error (a French sentence naming the file and the cause) on failure.
// A Cache file (one rebuilt from the others when it is missing or damaged, and checked when it
// is read) is renamed without waiting for the disk: after a power cut it may be found empty or
// torn, which its reader tells, and it is rebuilt.
enum class Durabilite { Disque, Cache };
bool writeFileAtomically(const QString &path, const QByteArray &data, QString *error = nullptr,
                         Durabilite durabilite = Durabilite::Disque);

// Reads a whole file. Returns false and fills error (French, naming the file) when it cannot
// be read, or when it is a link that leads out of the data folder (RacineDonnees.h).
bool readWholeFile(const QString &path, QByteArray &data, QString *error = nullptr);

// Reads the rest of an open file into data, taille (its size as stat gave it) sizing the
// buffer; 0, or the errno of a failed read (data then empty). The descriptor stays open.
int litDescripteur(int fd, qint64 taille, QByteArray &data);

// A file written in pieces (an entry extracted from an archive) with the same guarantees:
// nothing appears under the target's name until valide() has checked every write and the
// flush to the disk. Destroyed without valide(), it leaves no trace.
class FichierAtomique
{
public:
    explicit FichierAtomique(QString chemin, Durabilite durabilite = Durabilite::Disque);
    ~FichierAtomique();
    FichierAtomique(const FichierAtomique &) = delete;
    FichierAtomique &operator=(const FichierAtomique &) = delete;

    bool ouvre(QString *erreur = nullptr);
    bool ecrit(const char *octets, qsizetype taille, QString *erreur = nullptr);
    // Flushes, closes and renames over the target. With sansRemplacer, an existing target is
    // kept and valide() fails (the message says the file exists).
    bool valide(QString *erreur = nullptr, bool sansRemplacer = false);
    void abandonne();

    // errno of the last failure (0 when none).
    int erreurSysteme() const { return m_errno; }

private:
    bool echoue(int numero, QString *erreur);

    QString m_chemin;
    Durabilite m_durabilite;
    QByteArray m_temporaire;
    int m_fd = -1;
    int m_errno = 0;
};

// Gives the file source the second name cible, never over an existing file (errno EEXIST
// then): a hard link, both names staying; on a share without hard links, a rename after a
// check, the first name going.
bool lieSansRemplacer(const QByteArray &source, const QByteArray &cible);

// The system calls behind the writes, which the tests replace to play a full disk.
namespace atomicfile {
struct Systeme
{
    std::function<ssize_t(int fd, const void *octets, size_t taille)> write;
    std::function<int(int fd)> fsync;
};
Systeme &systeme();
// Back to the real calls.
void retablit();
} // namespace atomicfile
