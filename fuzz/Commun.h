#pragma once
// What every fuzz target shares: an offscreen GUI application (fonts, PDF), a private folder
// in memory for the files the readers open, and the entry points libFuzzer calls.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace fuzz {

inline QTemporaryDir &dossier()
{
    // /dev/shm when it exists: the file of each run never reaches a disk.
    static QTemporaryDir d(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/ordival-fuzz-XXXXXX")
                                                                       : QDir::tempPath() + QStringLiteral("/ordival-fuzz-XXXXXX"));
    return d;
}

// The input as a file of that name in the private folder; its path.
inline QString fichier(const QString &nom, const uint8_t *donnees, size_t taille)
{
    const QString chemin = dossier().filePath(nom);
    QFile f(chemin);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(reinterpret_cast<const char *>(donnees), qint64(taille));
    return chemin;
}

inline void demarre()
{
    static int argc = 1;
    static char nom[] = "ordival-fuzz";
    static char *argv[] = {nom, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TZ", "UTC");
    static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace fuzz

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::demarre();
    return 0;
}
