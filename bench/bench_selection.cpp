// The dossier selection window on a full data root: what the user waits for when "Selection"
// opens it (index read, table model, first paint) and when a column header is clicked (sort
// keys of that column, sort, repaint). Offscreen; the corpus comes from bench/make-corpus.
//
//   bench/make-corpus ROOT 10000
//   build/bench/bench_selection ROOT [benchmark options]
//   ORDIVAL_CORPUS=ROOT build/bench/bench_selection
#include "MaisonBench.h"
#include "browse/IndexDossiers.h"
#include "browse/ui/ModeleTableTexte.h"
#include "browse/ui/USelectDossier.h"
#include "core/UDmFonction.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

void affiche(QWidget &fenetre)
{
    fenetre.show();
    QCoreApplication::processEvents();
    fenetre.repaint();
}

// The first "Selection" of a run: the window is made (index read) and shown (read again,
// model reset, painted).
void BM_CreeEtMontre(benchmark::State &state)
{
    for (auto _ : state) {
        TFormSelectiondossier fenetre;
        affiche(fenetre);
        benchmark::DoNotOptimize(fenetre.vue()->rowCount());
        fenetre.hide();
    }
}
BENCHMARK(BM_CreeEtMontre)->Unit(benchmark::kMillisecond);

// Every later "Selection": the kept window shown again.
void BM_Montre(benchmark::State &state)
{
    TFormSelectiondossier fenetre;
    for (auto _ : state) {
        affiche(fenetre);
        benchmark::DoNotOptimize(fenetre.vue()->rowCount());
        fenetre.hide();
    }
    state.counters["lignes"] = fenetre.vue()->rowCount();
}
BENCHMARK(BM_Montre)->Unit(benchmark::kMillisecond);

// A click on a column header: the column's keys are worked out (first sort of that column
// since the list was shown), the rows sorted and the view repainted.
void BM_TriColonne(benchmark::State &state)
{
    const int colonne = int(state.range(0));
    TFormSelectiondossier fenetre;
    affiche(fenetre);
    auto *modele = static_cast<ModeleTableTexte *>(fenetre.vue()->sourceModel());
    const TableSnapshot table = modele->table();
    bool descendant = false;
    for (auto _ : state) {
        state.PauseTiming();
        fenetre.vue()->sort(-1);
        modele->setTable(table);
        state.ResumeTiming();
        fenetre.grille()->sortByColumn(colonne, descendant ? Qt::DescendingOrder : Qt::AscendingOrder);
        fenetre.grille()->viewport()->repaint();
        descendant = !descendant;
    }
    state.SetLabel(table.entetes.value(colonne).toStdString());
    fenetre.grille()->sortByColumn(-1, Qt::AscendingOrder);
    fenetre.hide();
}
BENCHMARK(BM_TriColonne)->DenseRange(0, 6)->Arg(8)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir maison;
    habiteMaison(maison);
    QApplication app(argc, argv);

    QString racine = qEnvironmentVariable("ORDIVAL_CORPUS");
    if (argc > 1 && argv[1][0] != '-')
        racine = QString::fromLocal8Bit(argv[1]);
    if (racine.isEmpty() || !QFileInfo::exists(racine + QStringLiteral("/Ordival/Dossiers/Grille.dtx"))) {
        std::fprintf(stderr, "Usage : bench_selection RACINE (un corpus de bench/make-corpus, avec Ordival/Dossiers/Grille.dtx)\n");
        return 2;
    }
    TDMFonction::Options options;
    options.racine = racine;
    TDMFonction fonction(options);
    // The run reads the corpus's index; the sort order is not written back into it.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
