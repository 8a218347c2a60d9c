#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QTextStream;

// One command of ordival-cli. Each command lives in its own file and registers itself
// with a static Commande::Enregistrement.
struct Commande
{
    QString nom;
    QString resume;  // one line for the general help
    QString aide;    // the command's --help text
    // Runs with the arguments after the command name. Returns the exit status:
    // 0 success, 1 the work failed (one-line reason on stderr), 2 wrong usage.
    std::function<int(const QStringList &arguments)> execute;
    // Runs without the data folder (it reads nothing of it); every other command refuses to
    // run, creating nothing, until the data folder exists.
    bool sansDonnees = false;
    // The command draws nothing (no font, no PDF): it runs in a plain core application,
    // which starts and ends in a fraction of the time of a GUI one.
    bool sansInterface = false;

    struct Enregistrement
    {
        explicit Enregistrement(Commande c);
    };
    static const QList<Commande> &toutes();
};

// Output helpers: UTF-8 on stdout and stderr.
QTextStream &sortie();
QTextStream &erreurs();
// Prints "ordival-cli: message" on stderr and returns the status.
int echec(const QString &message, int code = 1);

// A progress bar on stderr, drawn only when stderr is a terminal.
class Progression
{
public:
    explicit Progression(const QString &libelle);
    ~Progression();
    void avance(qint64 fait, qint64 total);

private:
    QString m_libelle;
    bool m_terminal;
    int m_dernier = -1;
};
