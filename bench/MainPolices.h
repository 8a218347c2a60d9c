/*
 * Gives a benchmark source its whole main() as one macro, placed once at file scope. The platform
 * is chosen first, then the application is built, then the benchmarks run while it is alive.
 */
#pragma once
// main() of the benchmarks that measure text: fonts need a GUI application; nothing is shown.
#include <QGuiApplication>
#include <benchmark/benchmark.h>

// QGuiApplication picks its platform plugin in its constructor, so the variable must be set before
// it. A non-empty value from the environment is kept. Initialize takes its own options out of
// argv.
#define ORDIVAL_BENCHMARK_MAIN_POLICES()                                                                               \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                                            \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                                                   \
        QGuiApplication app(argc, argv);                                                                               \
        benchmark::Initialize(&argc, argv);                                                                            \
        benchmark::RunSpecifiedBenchmarks();                                                                           \
        benchmark::Shutdown();                                                                                         \
        return 0;                                                                                                      \
    }
