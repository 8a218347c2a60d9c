#include "Fichiers.h"

#include "AtomicFile.h"
#include "ErreursSysteme.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace fichiers {

bool copie(const QString &source, const QString &cible)
{
    if (!QFileInfo(source).isFile())
        return false;
    if (QFileInfo::exists(cible) && !QFile::remove(cible))
        return false;
    return QFile::copy(source, cible);
}

bool copieDossier(const QString &source, const QString &cible)
{
    QDir src(source);
    if (!src.exists() || !QDir().mkpath(cible))
        return false;
    bool ok = true;
    QDirIterator it(source, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString chemin = it.next();
        const QString relatif = src.relativeFilePath(chemin);
        const QString destination = QDir(cible).filePath(relatif);
        if (it.fileInfo().isDir())
            ok = QDir().mkpath(destination) && ok;
        else if (!QFileInfo::exists(destination))
            ok = QFile::copy(chemin, destination) && ok;
    }
    return ok;
}

QStringList avecExtension(const QString &dossier, const QString &extension)
{
    QStringList noms;
    const QFileInfoList infos = QDir(dossier).entryInfoList({QLatin1Char('*') + extension}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo &fi : infos)
        noms << fi.fileName();
    return noms;
}

bool renomme(const QString &source, const QString &cible, QString *raison)
{
    const QByteArray de = QFile::encodeName(source);
    if (!lieSansRemplacer(de, QFile::encodeName(cible))) {
        if (raison)
            *raison = erreurs::systeme(errno);
        return false;
    }
    // A hard link leaves the first name to remove (a share without them renamed it already).
    struct stat st;
    if (::lstat(de.constData(), &st) == 0)
        ::unlink(de.constData());
    return true;
}

void supprimeTemporaires(const QString &fichier)
{
    const QFileInfo fi(fichier);
    QDir dossier = fi.absoluteDir();
    const QString prefixe = fi.fileName() + QLatin1Char('.');
    const QStringList restes = dossier.entryList({prefixe + QStringLiteral("??????")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &nom : restes) {
        const QStringView suffixe = QStringView(nom).mid(prefixe.size());
        const bool six = std::all_of(suffixe.begin(), suffixe.end(), [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 128; });
        if (six)
            dossier.remove(nom);
    }
}

bool temps(const QString &chemin, Temps &t)
{
    const QFileInfo fi(chemin);
    if (!fi.exists())
        return false;
    t.creation = fi.birthTime().isValid() ? fi.birthTime() : fi.metadataChangeTime();
    t.acces = fi.lastRead();
    t.ecriture = fi.lastModified();
    return true;
}

} // namespace fichiers
