/*
 * Keeps one password in the system keyring, with a copy in memory as the fallback. Each access
 * builds a keyring job on the stack, lets attends run it to its end, then reads its error and
 * result. The memory copy is shared between threads under verrou, which is taken only once the job
 * is over.
 */
#include "MotDePasseMail.h"

#include "IniFile.h"

#include <QEventLoop>
#include <QMutex>
#include <qt6keychain/keychain.h>

namespace {
QMutex verrou;
// The reference goes to the shared string itself, so a caller holds verrou for as long as it uses
// it.
QString &motDeLaSession()
{
    static QString m;
    return m;
}

// Runs a keyring job to its end; the jobs answer through the event loop.
void attends(QKeychain::Job &job)
{
    QEventLoop boucle;
    QObject::connect(&job, &QKeychain::Job::finished, &boucle, &QEventLoop::quit);
    // Jobs delete themselves by default once finished; this one belongs to the caller's stack and
    // is still read after the loop.
    job.setAutoDelete(false);
    job.start();
    // The nested loop delivers the job's answer while keeping clicks and keys out, but timers and
    // other events still run.
    boucle.exec(QEventLoop::ExcludeUserInputEvents);
}
} // namespace

MotDePasseMail::Lecture MotDePasseMail::lit()
{
    Lecture l;
    QKeychain::ReadPasswordJob job(Service);
    job.setKey(Cle);
    attends(job);
    if (job.error() == QKeychain::NoError) {
        l.etat = Etat::Trouve;
        l.motDePasse = job.textData();
        return l;
    }
    if (job.error() != QKeychain::EntryNotFound) {
        l.etat = Etat::CoffreIndisponible;
        l.raison = job.errorString();
    }
    // A missing entry and a failed keyring both come here, and a session password turns either
    // into Trouve. After a failure, raison stays filled even then.
    QMutexLocker garde(&verrou);
    if (!motDeLaSession().isEmpty()) {
        l.etat = Etat::Trouve;
        l.motDePasse = motDeLaSession();
    }
    return l;
}

bool MotDePasseMail::ecrit(const QString &motDePasse, QString *raison)
{
    QKeychain::Error erreur = QKeychain::NoError;
    QString message;
    if (motDePasse.isEmpty()) {
        QKeychain::DeletePasswordJob job(Service);
        job.setKey(Cle);
        attends(job);
        // Removing an entry that does not exist counts as success.
        erreur = job.error() == QKeychain::EntryNotFound ? QKeychain::NoError : job.error();
        message = job.errorString();
    } else {
        QKeychain::WritePasswordJob job(Service);
        job.setKey(Cle);
        job.setTextData(motDePasse);
        attends(job);
        erreur = job.error();
        message = job.errorString();
    }
    {
        QMutexLocker garde(&verrou);
        // A success empties the session copy, so that an old password cannot come back from memory
        // once the keyring's entry is gone.
        motDeLaSession() = erreur == QKeychain::NoError ? QString() : motDePasse;
    }
    if (erreur != QKeychain::NoError && raison)
        *raison = message;
    return erreur == QKeychain::NoError;
}

void MotDePasseMail::retiens(const QString &motDePasse)
{
    QMutexLocker garde(&verrou);
    motDeLaSession() = motDePasse;
}

bool MotDePasseMail::migre(const QString &fichierSettings, QString *erreur)
{
    IniFile ini(fichierSettings);
    const QString section = QStringLiteral("Connect");
    if (!ini.contains(section, CleAncienne))
        return false;
    const QString ancien = ini.value(section, CleAncienne);
    // An empty old value is not written, since ecrit would take it as an order to delete the
    // keyring's entry.
    if (!ancien.isEmpty())
        ecrit(ancien);
    ini.removeKey(section, CleAncienne);
    // The result is also false when the key was absent, so only the message tells a failed save
    // from nothing to migrate.
    if (!ini.save(erreur))
        return false;
    return true;
}
