// Bounded time on any input: a label wrapped for print, however long and whether or not it
// has blanks, takes a time in proportion to its length; a huge value in Settings.ini is read
// quickly. (Targets: a 5 MB label in under 2 s, a 20 MB settings value in under 1 s.)
#include "MainPolices.h"

#include "core/IniFile.h"
#include "core/Reglages.h"
#include "output/FontResolver.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A label of `taille` characters: one word, or words of seven letters.
QString libelle(qsizetype taille, bool blancs)
{
    QString t(taille, QLatin1Char('m'));
    if (blancs)
        for (qsizetype i = 7; i < taille; i += 8)
            t[i] = QLatin1Char(' ');
    return t;
}

void BM_CoupeLibelle(benchmark::State &state)
{
    const QString texte = libelle(state.range(0), state.range(1) != 0);
    const QFont police = FontResolver::font(FontSpec{QStringLiteral("Times New Roman"), 10});
    qsizetype lignes = 0;
    for (auto _ : state)
        lignes = TextMeasure::wrap(police, 9.0, texte).size();
    state.counters["lignes"] = double(lignes);
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CoupeLibelle)
    ->ArgNames({"caracteres", "blancs"})
    ->Args({320 * 1024, 0})
    ->Args({320 * 1024, 1})
    ->Args({5 * 1024 * 1024, 0})
    ->Args({5 * 1024 * 1024, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ReglagesValeurEnorme(benchmark::State &state)
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("Settings.ini"));
    QFile f(chemin);
    f.open(QIODevice::WriteOnly);
    f.write("[GeneralSettingsORV]\r\nHauteurLigne=18\r\nMotSousTotal=");
    f.write(QByteArray(state.range(0), 'x'));
    f.write("\r\nOffsetPied=1,5\r\n");
    f.close();
    for (auto _ : state) {
        IniFile ini(chemin);
        Reglages r;
        r.charge(ini, 45000);
        benchmark::DoNotOptimize(r.MotSousTotal.size());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReglagesValeurEnorme)->Arg(20 * 1024 * 1024)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

ORDIVAL_BENCHMARK_MAIN_POLICES()
