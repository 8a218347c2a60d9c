#pragma once
// Every test runs in a home of its own: HOME and the XDG folders point into a temporary
// folder, so the program's settings, documents and data root never touch the real ones.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDebug>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtGlobal>

class TestHome
{
public:
    TestHome()
    {
        const QString h = m_dir.path();
        qputenv("HOME", h.toUtf8());
        qputenv("XDG_CONFIG_HOME", (h + QStringLiteral("/.config")).toUtf8());
        qputenv("XDG_DATA_HOME", (h + QStringLiteral("/.local/share")).toUtf8());
        qputenv("XDG_CACHE_HOME", (h + QStringLiteral("/.cache")).toUtf8());
        qputenv("XDG_DOCUMENTS_DIR", (h + QStringLiteral("/Documents")).toUtf8());
        qputenv("XDG_RUNTIME_DIR", (h + QStringLiteral("/run")).toUtf8());
        QDir(h).mkpath(QStringLiteral("run"));
        QFile::setPermissions(h + QStringLiteral("/run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QDir(h).mkpath(QStringLiteral("Documents"));
    }
    QString path() const { return m_dir.path(); }
    QString documents() const { return m_dir.path() + QStringLiteral("/Documents/"); }
    QString settingsIni() const { return m_dir.path() + QStringLiteral("/.config/Ordival/Settings.ini"); }

private:
    QTemporaryDir m_dir;
};

// A file's bytes, or nothing when it cannot be read.
inline QByteArray contenuFichier(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes a fixture file whole, making its folder; false when it could not be.
inline bool ecritFichier(const QString &chemin, const QByteArray &octets)
{
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(octets) == octets.size();
}

// What one run of the build's ordival-cli gave; statut is -1 when it crashed or did not end
// within a minute.
struct SortieCli
{
    int statut = -1;
    QString sortie;
    QString erreurs;
};

// The standard output of a tool the tests read files with (pdftotext, unzip ...); its
// errors in the test log.
inline QString sortieOutil(const QString &programme, const QStringList &arguments)
{
    QProcess p;
    p.start(programme, arguments);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        qWarning() << programme << arguments << p.readAllStandardError();
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline SortieCli lanceCli(const QStringList &arguments)
{
    QProcess p;
    p.start(QStringLiteral(ORDIVAL_PROGRAM_DIR "/ordival-cli"), arguments);
    SortieCli s;
    if (!p.waitForFinished(60000))
        return s;
    if (p.exitStatus() == QProcess::NormalExit)
        s.statut = p.exitCode();
    s.sortie = QString::fromUtf8(p.readAllStandardOutput());
    s.erreurs = QString::fromUtf8(p.readAllStandardError());
    return s;
}
