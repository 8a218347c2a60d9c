#include "Fichiers.h"

#include "AtomicFile.h"
#include "ErreursSysteme.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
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
    // What QDir lists with the filter "*" + extension, Files | Hidden, by name, from one
    // readdir: only links (and entries of a file system that does not give their type) cost a
    // stat. QDir takes several times longer on a folder of ten thousand dossiers.
    QStringList noms;
    DIR *d = opendir(QFile::encodeName(dossier).constData());
    if (!d)
        return noms;
    while (const dirent *e = readdir(d)) {
        // A name that is not UTF-8 could not be opened again by its decoded form: left out.
        if (!QUtf8StringView(e->d_name).isValidUtf8())
            continue;
        const QString nom = QFile::decodeName(e->d_name);
        if (!nom.endsWith(extension, Qt::CaseInsensitive))
            continue;
        bool fichier = e->d_type == DT_REG;
        if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
            struct stat st;
            fichier = fstatat(dirfd(d), e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
        }
        if (fichier)
            noms.append(nom);
    }
    closedir(d);
    std::sort(noms.begin(), noms.end());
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
