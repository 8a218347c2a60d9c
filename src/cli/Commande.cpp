/*
 * Holds the list of commands, the two output streams and the progress bar that the commands share.
 * Static objects fill the list before main reads it; errors and progress go to stderr, so stdout
 * carries only results.
 */
#include "Commande.h"

#include <QTextStream>
#include <cstdio>
#include <unistd.h>

namespace {
QList<Commande> &registre()
{
    // Built at the first call, so a static Enregistrement in another file can append whatever the
    // initialisation order.
    static QList<Commande> r;
    return r;
}
} // namespace

Commande::Enregistrement::Enregistrement(Commande c)
{
    registre().append(std::move(c));
}

const QList<Commande> &Commande::toutes()
{
    return registre();
}

QTextStream &sortie()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream &erreurs()
{
    static QTextStream s(stderr);
    return s;
}

int echec(const QString &message, int code)
{
    sortie().flush();
    erreurs() << "ordival-cli: " << message << Qt::endl;
    return code;
}

Progression::Progression(const QString &libelle)
    : m_libelle(libelle)
    , m_terminal(isatty(fileno(stderr)))
{
}

Progression::~Progression()
{
    if (m_terminal && m_dernier >= 0)
        erreurs() << Qt::endl;
}

void Progression::avance(qint64 fait, qint64 total)
{
    if (!m_terminal || total <= 0)
        return;
    const int pourcent = int(fait * 100 / total);
    if (pourcent == m_dernier)
        return;
    m_dernier = pourcent;
    const int largeur = 30;
    // 1 of 3 gives 33 %, hence 9 '#' and 21 '.'.
    const int plein = pourcent * largeur / 100;
    erreurs() << '\r' << m_libelle << " [" << QString(plein, QLatin1Char('#')) << QString(largeur - plein, QLatin1Char('.'))
              << "] " << pourcent << " %" << Qt::flush;
}
