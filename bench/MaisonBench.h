#pragma once
// The window benchmarks run offscreen, with their settings, window placements and exports in
// a folder of their own. Called before the application is made.
#include <QApplication>
#include <QTemporaryDir>
#include <QtGlobal>
#include <benchmark/benchmark.h>

inline void habiteMaison(const QTemporaryDir &maison)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("HOME", maison.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (maison.path() + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DOCUMENTS_DIR", (maison.path() + QStringLiteral("/Documents")).toUtf8());
}

// The whole main() of a window benchmark that needs nothing more.
inline int lanceBenchsFenetres(int argc, char **argv)
{
    QTemporaryDir maison;
    habiteMaison(maison);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
