#include "AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
QString failure(const QString &path, const QString &reason)
{
    return QStringLiteral("Impossible d'écrire le fichier %1 : %2").arg(QDir::toNativeSeparators(path), reason);
}

bool writeDirect(const QString &path, const QByteArray &data, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error) *error = failure(path, f.errorString());
        return false;
    }
    if (f.write(data) != data.size() || !f.flush()) {
        if (error) *error = failure(path, f.errorString());
        return false;
    }
    return true;
}
} // namespace

bool writeFileAtomically(const QString &path, const QByteArray &data, QString *error)
{
    QSaveFile f(path);
    // A folder where no temporary file may be created still gets its file.
    f.setDirectWriteFallback(true);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error) *error = failure(path, f.errorString());
        return false;
    }
    if (f.write(data) != data.size()) {
        const QString reason = f.errorString();
        f.cancelWriting();
        if (error) *error = failure(path, reason);
        return false;
    }
    if (f.commit())
        return true;
    // The data was written to the temporary file but the rename was refused: try in place.
    // A full disk fails here too, and is then reported.
    return writeDirect(path, data, error);
}

bool readWholeFile(const QString &path, QByteArray &data, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Impossible de lire le fichier %1 : %2").arg(QDir::toNativeSeparators(path), f.errorString());
        return false;
    }
    data = f.readAll();
    return true;
}
