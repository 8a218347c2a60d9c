#pragma once
// The window benchmarks run offscreen, with their settings, window placements and exports in
// a folder of their own. Called before the application is made.
#include <QTemporaryDir>
#include <QtGlobal>

inline void habiteMaison(const QTemporaryDir &maison)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("HOME", maison.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (maison.path() + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DOCUMENTS_DIR", (maison.path() + QStringLiteral("/Documents")).toUtf8());
}
