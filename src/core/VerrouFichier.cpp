/*
 * Guards a file across processes and workstations by the existence of a ".lock" file beside it.
 * prend() repeats essaie() until the lock file is created, the wait runs out or creation keeps
 * failing; rend(), also called by the destructor, gives it back. While the lock is held, a thread
 * in bat() keeps changing the file's content, and a waiting process takes a content that stays the
 * same for perimeMs as abandoned. m_arret guards m_arrete, the stop signal between rend() and that
 * thread.
 */
#include "VerrouFichier.h"

#include "ErreursSysteme.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
QByteArray identiteMachine()
{
    const QByteArray id = QSysInfo::machineUniqueId();
    return id.isEmpty() ? QSysInfo::machineHostName().toUtf8() : id;
}

// existe means that the file could be opened, so an unreadable file counts as absent.
QByteArray contenu(const QString &chemin, bool *existe)
{
    QFile f(chemin);
    *existe = f.open(QIODevice::ReadOnly);
    return *existe ? f.readAll() : QByteArray();
}

// Milliseconds since the first call, on a clock local to the process. It never gives a negative
// value, which leaves -1 free to mean "nothing seen" in m_vuDepuis.
qint64 maintenant()
{
    static QElapsedTimer horloge;
    if (!horloge.isValid())
        horloge.start();
    return horloge.elapsed();
}
} // namespace

VerrouFichier::VerrouFichier(const QString &cheminProtege)
    : m_chemin(cheminProtege + QStringLiteral(".lock"))
{
    // Machine, process and a random token: the token tells our lock from a later one.
    m_signature = identiteMachine() + '\n' + QByteArray::number(QCoreApplication::applicationPid()) + '\n'
        + QByteArray::number(QRandomGenerator::global()->generate64(), 16) + '\n';
}

VerrouFichier::~VerrouFichier()
{
    rend();
}

bool VerrouFichier::prend(QString *erreur)
{
    const qint64 debut = maintenant();
    int refus = 0;
    for (;;) {
        m_refus.clear();
        if (essaie())
            return true;
        // No lock file, yet none can be made: a missing or read-only folder, a full disk. A few
        // tries tell that from a lock file removed by its holder at the wrong moment.
        refus = m_refus.isEmpty() ? 0 : refus + 1;
        // Only consecutive refusals count: an attempt that finds a readable lock file resets the
        // number to 0.
        if (refus >= 3) {
            if (erreur)
                *erreur = QStringLiteral("Impossible de créer le fichier %1 : %2")
                              .arg(QDir::toNativeSeparators(m_chemin),
                                   QFileInfo(QFileInfo(m_chemin).absolutePath()).isDir() ? m_refus + QLatin1Char('.') : QStringLiteral("le dossier n'existe pas."));
            return false;
        }
        // Checked after an attempt, so at least one is made however short the wait.
        if (maintenant() - debut >= attenteMs) {
            if (erreur)
                *erreur = QStringLiteral("Le fichier %1 est en cours d'enregistrement par un autre poste. Réessayez dans un instant.")
                              .arg(QDir::toNativeSeparators(m_chemin.chopped(5)));
            return false;
        }
        // Short pauses with some spread, so two waiting workstations do not wake together.
        QThread::msleep(QRandomGenerator::global()->bounded(5, 25));
    }
}

bool VerrouFichier::essaie()
{
    if (m_pris)
        return true;
    const QByteArray nom = QFile::encodeName(m_chemin);
    // O_EXCL makes creation fail when the file exists, so of several processes trying together
    // only one gets the lock.
    const int fd = ::open(nom.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
        const QByteArray premier = m_signature + "0\n";
        const bool ecrit = ::write(fd, premier.constData(), size_t(premier.size())) == premier.size();
        // Saved at once, because close() may change errno.
        const int numero = errno;
        const bool ferme = ::close(fd) == 0;
        if (!ecrit || !ferme) {
            m_refus = erreurs::systeme(ecrit ? errno : numero);
            ::unlink(nom.constData());
            return false;
        }
        m_pris = true;
        {
            // An earlier rend() left the flag true, and the new thread would stop at its first
            // wait.
            std::lock_guard garde(m_arret);
            m_arrete = false;
        }
        m_battement = std::thread([this] { bat(); });
        return true;
    }
    const int numero = errno;
    bool existe = false;
    const QByteArray autre = contenu(m_chemin, &existe);
    // Set only when there is no readable lock file; prend() takes a non-empty m_refus as a failure
    // to create and not as a lock held elsewhere.
    if (!existe)
        m_refus = erreurs::systeme(numero);
    if (existe && estPerime(autre)) {
        // Removed only if it is still the one judged stale, never a lock taken meanwhile.
        const QByteArray encore = contenu(m_chemin, &existe);
        if (existe && encore == autre)
            QFile::remove(m_chemin);
        // The next lock file met starts a new observation.
        m_vuDepuis = -1;
    }
    return false;
}

void VerrouFichier::bat()
{
    const QByteArray nom = QFile::encodeName(m_chemin);
    std::unique_lock garde(m_arret);
    for (quint64 battement = 1;; ++battement) {
        // The mutex is free during the wait and held during the rewrite, so rend() cannot set the
        // flag in the middle of one.
        if (m_reveil.wait_for(garde, std::chrono::milliseconds(battementMs), [this] { return m_arrete; }))
            return;
        // Only our own lock file is rewritten; the count only grows, so no byte is left over.
        bool existe = false;
        if (!contenu(m_chemin, &existe).startsWith(m_signature))
            return;
        const QByteArray texte = m_signature + QByteArray::number(battement) + '\n';
        // Opened without O_CREAT, so a beat cannot bring back a lock file that has been removed.
        const int fd = ::open(nom.constData(), O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        [[maybe_unused]] const ssize_t n = ::pwrite(fd, texte.constData(), size_t(texte.size()), 0);
        ::close(fd);
    }
}

bool VerrouFichier::estPerime(const QByteArray &autre)
{
    const QList<QByteArray> champs = autre.split('\n');
    // A file just created and still empty splits into a single field, so it skips this test and is
    // judged by time.
    if (champs.size() >= 3 && champs[0] == identiteMachine()) {
        bool ok = false;
        const qint64 pid = champs[1].toLongLong(&ok);
        // Signal 0 only probes the process. ESRCH alone proves that it is gone; a refusal for lack
        // of rights means that it exists. The test pid > 0 matters because kill() takes 0 and
        // negative numbers as process groups.
        if (ok && pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
            return true;
    }
    // Any change, such as a new beat count, restarts the delay. Only this process's clock is used,
    // so the clocks of the workstations need not agree.
    if (m_vuDepuis < 0 || autre != m_vu) {
        m_vu = autre;
        m_vuDepuis = maintenant();
        return false;
    }
    return maintenant() - m_vuDepuis >= perimeMs;
}

void VerrouFichier::rend()
{
    if (!m_pris)
        return;
    m_pris = false;
    {
        std::lock_guard garde(m_arret);
        m_arrete = true;
    }
    m_reveil.notify_all();
    // Joined before the removal, so no beat is still writing when the file goes.
    if (m_battement.joinable())
        m_battement.join();
    bool existe = false;
    // A lock file that no longer carries our signature belongs to another holder and stays.
    if (contenu(m_chemin, &existe).startsWith(m_signature))
        QFile::remove(m_chemin);
}
