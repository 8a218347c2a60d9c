// The dossier index at its size of use (10 000 rows): loading it, and one operation of the
// dossier commands (a load-change-save under the shared lock), which the user waits for at
// every open and save of a dossier.
//
//   build/bench/bench_index [benchmark options]
//
// The rebuild on a corpus is measured against xmllint by bench/reindex-xmllint.
#include "browse/IndexDossiers.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {
const int nombreLignes = 10000;
QTemporaryDir *dossier = nullptr;

QString nomFichier(int i)
{
    return IndexDossiers::nomFichier(QStringLiteral("Client %1").arg(i), QStringLiteral("19/02/2022 10:05:33"));
}

void prepare()
{
    TableSnapshot t = IndexDossiers::tableVide();
    for (int i = 0; i < nombreLignes; ++i)
        t.lignes.append({QStringLiteral("Client %1").arg(i), QStringLiteral("19/02/2022 10:05:33"), QStringLiteral("20/02/2022 11:00:00"),
                         QStringLiteral("En cours"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("Dispo"),
                         QStringLiteral("D-%1; D-%2; F-%3; ").arg(i).arg(i + 1).arg(i + 2)});
    if (!t.ecrire(dossier->filePath(QStringLiteral("Grille.dtx")))) {
        std::fprintf(stderr, "index impossible à écrire\n");
        std::exit(1);
    }
}

void BM_ChargeIndex(benchmark::State &state)
{
    IndexDossiers index(dossier->path(), QStringLiteral("00-00-00-00-00-00"));
    for (auto _ : state) {
        if (!index.charge())
            state.SkipWithError("lecture impossible");
        benchmark::DoNotOptimize(index.nombreLignes());
    }
    state.SetItemsProcessed(state.iterations() * nombreLignes);
}
BENCHMARK(BM_ChargeIndex)->Unit(benchmark::kMillisecond);

// Opening a dossier then closing it without saving: lock its row, release it.
void BM_VerrouillePuisLibere(benchmark::State &state)
{
    IndexDossiers index(dossier->path(), QStringLiteral("00-00-00-00-00-00"));
    int i = 0;
    for (auto _ : state) {
        if (!index.verrouille(nomFichier(i++ % nombreLignes)) || !index.libere())
            state.SkipWithError("opération refusée");
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_VerrouillePuisLibere)->Unit(benchmark::kMillisecond);

// Saving an open dossier: its row takes the new state, counts and numbers.
void BM_MetAJour(benchmark::State &state)
{
    IndexDossiers index(dossier->path(), QStringLiteral("00-00-00-00-00-00"));
    const ResumeDossier resume{QStringLiteral("Facturé"), 2, 1, 1, QStringLiteral("D-1; D-2; F-3; S-4; ")};
    int i = 0;
    for (auto _ : state) {
        if (!index.metAJour(resume, nomFichier(i++ % nombreLignes)))
            state.SkipWithError("opération refusée");
    }
}
BENCHMARK(BM_MetAJour)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir d;
    dossier = &d;
    prepare();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
