/*
 * Decides whether a file of the data folder may be read, by looking at where a symbolic link
 * leads. definit records the folder in two forms under a mutex, and refusLecture compares link and
 * target with them.
 */
#include "RacineDonnees.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <sys/stat.h>

namespace racinedonnees {

namespace {
struct Racine
{
    // The final "/" keeps a neighbour such as "Ordival2/" from matching the prefix "Ordival".
    QString lexicale;  // cleaned absolute path, ending with "/"
    QString reelle;    // the same with every link resolved
};

QMutex verrou;
Racine racine;

QString avecSeparateur(QString chemin)
{
    if (!chemin.endsWith(QLatin1Char('/')))
        chemin += QLatin1Char('/');
    return chemin;
}
} // namespace

void definit(const QString &dossierDonnees)
{
    QMutexLocker garde(&verrou);
    if (dossierDonnees.isEmpty()) {
        racine = {};
        return;
    }
    const QString absolu = QDir::cleanPath(QFileInfo(dossierDonnees).absoluteFilePath());
    // Empty when the folder does not exist yet; the lexical path then serves for both forms.
    const QString reel = QFileInfo(absolu).canonicalFilePath();
    racine = {avecSeparateur(absolu), avecSeparateur(reel.isEmpty() ? absolu : reel)};
}

QString dossier()
{
    QMutexLocker garde(&verrou);
    return racine.lexicale;
}

QString refusLecture(const QString &chemin)
{
    Racine r;
    {
        // Copied so that the file system is queried without holding the lock.
        QMutexLocker garde(&verrou);
        r = racine;
    }
    if (r.lexicale.isEmpty())
        return {};
    // Only the final name is checked, with one lstat: the program's files are read by the
    // thousand in a search.
    struct stat st;
    if (::lstat(QFile::encodeName(chemin).constData(), &st) != 0 || !S_ISLNK(st.st_mode))
        return {};
    const QString absolu = QDir::cleanPath(QFileInfo(chemin).absoluteFilePath());
    if (!absolu.startsWith(r.lexicale))
        return {};
    const QString cible = QFileInfo(absolu).canonicalFilePath();
    // A dangling link has no target to read. The resolved root is needed when the data folder is
    // itself reached through a link.
    if (cible.isEmpty() || cible.startsWith(r.reelle) || cible.startsWith(r.lexicale))
        return {};
    return QStringLiteral("Le fichier %1 est un lien vers %2, hors du dossier des données : il n'est pas lu.")
        .arg(QDir::toNativeSeparators(chemin), QDir::toNativeSeparators(cible));
}

} // namespace racinedonnees
