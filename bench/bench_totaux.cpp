// Typing in a very long quote must stay instant: the totals of a 5,000-line document, and
// the commit of one cell followed by the recomputation it triggers.
#include "core/Formats.h"
#include "core/Reglages.h"
#include "editing/DocumentEdite.h"

#include <benchmark/benchmark.h>

namespace {
constexpr int NbLignes = 5000;

void remplit(TDocumentEdite &d)
{
    std::vector<LigneDocument> lignes;
    lignes.reserve(NbLignes);
    for (int i = 0; i < NbLignes; ++i) {
        LigneDocument l;
        l.libelle = QStringLiteral("Fourniture et pose de plinthes en chêne, ligne %1").arg(i);
        l.quantite = 1 + i % 17 * 0.25;
        l.unite = QStringLiteral("ml");
        l.prix = 3.5 + i % 101 * 1.37;
        d.GridDoc().recalculeLigne(l);
        lignes.push_back(l);
    }
    d.GridDoc().remplace(std::move(lignes));
}

void BM_CalculTotaux(benchmark::State &state)
{
    Formats::definir(Formats::Choix::France);
    Reglages r;
    TDocumentEdite d(r);
    d.setTypeDocument(state.range(0) ? QStringLiteral("SI") : QStringLiteral("FA"));
    d.ActiveEdition(true);
    remplit(d);
    for (auto _ : state) {
        d.CalculTotaux();
        benchmark::DoNotOptimize(d.GridTotal().montant(GrilleTotaux::Reste));
    }
}
BENCHMARK(BM_CalculTotaux)->Arg(0)->Arg(1)->ArgName("situation")->Unit(benchmark::kMicrosecond);

void BM_SaisieCellule(benchmark::State &state)
{
    Formats::definir(Formats::Choix::France);
    Reglages r;
    TDocumentEdite d(r);
    d.ActiveEdition(true);
    remplit(d);
    int i = 0;
    for (auto _ : state) {
        // Commits a quantity in the middle of the quote; the totals follow.
        d.GridDoc().saisit(NbLignes / 2, GrilleDocument::ColQuantite, (i++ & 1) ? QStringLiteral("2,5") : QStringLiteral("3"));
        benchmark::DoNotOptimize(d.GridTotal().montant(GrilleTotaux::TTC));
    }
}
BENCHMARK(BM_SaisieCellule)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
