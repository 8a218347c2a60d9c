#pragma once
#include <QByteArray>
#include <QString>
#include <condition_variable>
#include <mutex>
#include <thread>

// A short exclusive hold on a file shared by several workstations, taken around each
// load-change-save so that two saves at the same moment never lose each other's changes.
// The hold is a lock file beside the target ("Grille.dtx.lock"), created exclusively, which
// works on network shares where advisory locks do not. A lock file left by a crash is taken
// over once it has stayed unchanged for a few seconds as seen by this workstation's own clock
// (the file times of a share may come from a clock set otherwise), or at once when it names a
// process of this computer that no longer runs. While held, the lock file is rewritten every
// second, so that a long hold (a large archive rewritten) is never taken for a stale one.
class VerrouFichier
{
public:
    explicit VerrouFichier(const QString &cheminProtege);
    ~VerrouFichier();
    VerrouFichier(const VerrouFichier &) = delete;
    VerrouFichier &operator=(const VerrouFichier &) = delete;

    // Tries for at most attenteMs, retrying after short pauses. False with a French message
    // when another holder kept the file for the whole wait.
    bool prend(QString *erreur = nullptr);
    void rend();
    bool estPris() const { return m_pris; }

    QString cheminVerrou() const { return m_chemin; }

    // Tunings, kept small: a hold lasts one load-change-save.
    int attenteMs = 10000;
    int perimeMs = 5000;
    int battementMs = 1000;

private:
    bool essaie();
    bool estPerime(const QByteArray &contenu);
    void bat();

    QString m_chemin;
    QByteArray m_signature;
    QString m_refus; // why the last try could not create the lock file, when it was absent
    bool m_pris = false;
    // The foreign lock being watched for staleness and since when (monotonic ms).
    QByteArray m_vu;
    qint64 m_vuDepuis = -1;
    // The heartbeat that keeps the held lock file changing.
    std::thread m_battement;
    std::mutex m_arret;
    std::condition_variable m_reveil;
    bool m_arrete = false;
};
