// The price catalogue at 500 rubrics and 20,000 prestations, offscreen: both files read, the
// catalogue window built and painted, and a click on a rubric of 1,000 prestations in the line
// selection window (the file read again and the list filled and painted).
//
//   build/bench/bench_catalogue [benchmark options]
#include "catalogue/CataloguePrix.h"
#include "catalogue/ui/UCatalogue.h"
#include "catalogue/ui/UFormSelection.h"
#include "core/Reglages.h"
#include "editing/DocumentEdite.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

constexpr int nombreRubriques = 500;
constexpr int nombrePrestations = 20000;
constexpr int rubriqueChargee = 1000;  // prestations of the first rubric

struct Banc
{
    QTemporaryDir dossier;
    QString chemin = dossier.path() + QLatin1Char('/');

    // The first rubric holds 1,000 prestations (every twentieth), the others share the rest.
    Banc()
    {
        CataloguePrix c(chemin);
        for (int r = 0; r < nombreRubriques; ++r)
            c.titres().ajoute(QStringLiteral("Rubrique %1 : travaux de second œuvre").arg(r + 1));
        for (int i = 0; i < nombrePrestations; ++i) {
            Prestation p;
            p.rubrique = i % (nombrePrestations / rubriqueChargee) == 0 ? 1 : 2 + i % (nombreRubriques - 1);
            p.texte = QStringLiteral("Fourniture et pose de plaque de plâtre BA13 sur ossature, lot %1").arg(i);
            p.prix = Prestation::prixStocke(10 + (i % 977) * 0.37);
            p.unite = QStringLiteral("m²");
            p.quantite = 1 + i % 7;
            c.prestations().ajoute(p);
        }
        c.sauve();
    }
};

Banc &banc()
{
    static Banc b;
    return b;
}

void BM_ChargementFichiers(benchmark::State &state)
{
    CataloguePrix c(banc().chemin);
    for (auto _ : state)
        benchmark::DoNotOptimize(c.charge());
    state.counters["prestations"] = double(c.prestations().prestations().size());
}
BENCHMARK(BM_ChargementFichiers)->Unit(benchmark::kMillisecond);

// "Catalogue des prix": the window made (both files read, the tree built), shown and painted.
void BM_FenetreCatalogue(benchmark::State &state)
{
    for (auto _ : state) {
        TFormCatalogue fenetre(banc().chemin);
        QTimer::singleShot(0, &fenetre, [&fenetre] {
            fenetre.arbre()->viewport()->repaint();
            fenetre.accept();
        });
        fenetre.exec();
    }
}
BENCHMARK(BM_FenetreCatalogue)->Unit(benchmark::kMillisecond);

// A click on the rubric of 1,000 prestations in the selection window, list painted.
void BM_SelectionRubrique(benchmark::State &state)
{
    Reglages reglages;
    TDocumentEdite document(reglages);
    TFormSelection fenetre(document, banc().chemin);
    fenetre.dossier = [] { return NoeudDossier(); };
    fenetre.show();
    QTreeWidgetItem *catalogue = fenetre.arbre()->topLevelItem(0);
    for (auto _ : state) {
        fenetre.arbre()->setCurrentItem(catalogue);  // lists nothing
        fenetre.arbre()->setCurrentItem(catalogue->child(0));
        fenetre.liste()->viewport()->repaint();
    }
    state.counters["lignes"] = fenetre.liste()->topLevelItemCount();
}
BENCHMARK(BM_SelectionRubrique)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir maison;
    qputenv("HOME", maison.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (maison.path() + QStringLiteral("/.config")).toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
