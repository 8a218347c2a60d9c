// The preview window with a 112-page invoice, offscreen, on the real window:
// - opening: the options reset, the pages composed, the first page drawn and painted;
// - turning a page (drawn the first time it is shown);
// - one zoom step (the page drawn again at the new resolution).
//
//   build/bench/bench_apercu [benchmark options]
#include "FactureLongue.h"
#include "MaisonBench.h"
#include "core/Formats.h"
#include "core/Reglages.h"
#include "output/ui/UPreviewDocument.h"
#include "output/ui/VuePages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int NbLignes = 2400;

struct Apercu
{
    QTemporaryDir donnees;
    Reglages reglages;
    TDocumentEdite document{reglages};
    std::unique_ptr<TFormPreviewDossier> fenetre;
    SourceApercu source;

    Apercu()
    {
        Formats::definir(Formats::Choix::France);
        QDir(donnees.path()).mkpath(QStringLiteral("Datas"));
        QDir(donnees.path()).mkpath(QStringLiteral("Images"));
        QFile::copy(QStringLiteral(ORDIVAL_TEMPLATE "/Datas/PageDeGarde.xml"), donnees.filePath(QStringLiteral("Datas/PageDeGarde.xml")));
        QFile::copy(QStringLiteral(ORDIVAL_TEMPLATE "/Images/paye.bmp"), donnees.filePath(QStringLiteral("Images/paye.bmp")));
        document.setTypeDocument(QStringLiteral("FA"));
        remplitFacture(document, NbLignes);
        source.document = &document;
        source.client.titre = QStringLiteral("M.");
        source.client.nom = QStringLiteral("DUPONT");
        source.reglages = reglages;
        source.cheminDatas = donnees.filePath(QStringLiteral("Datas/"));
        source.cheminImages = donnees.filePath(QStringLiteral("Images/"));
        source.cheminExports = donnees.path() + QLatin1Char('/');
        fenetre = std::make_unique<TFormPreviewDossier>(source.cheminImages);
        fenetre->resize(1366, 740);
    }

    void ouvre()
    {
        fenetre->prepare(TFormPreviewDossier::Imprimante, source);
        fenetre->show();
        benchmark::DoNotOptimize(fenetre->vue()->viewport()->grab());
    }
};

void BM_Ouvrir112Pages(benchmark::State &state)
{
    Apercu a;
    for (auto _ : state) {
        a.ouvre();
        state.PauseTiming();
        a.fenetre->hide();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["pages"] = a.fenetre->nombrePages();
}
BENCHMARK(BM_Ouvrir112Pages)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TournerUnePage(benchmark::State &state)
{
    Apercu a;
    a.ouvre();
    VuePages *vue = a.fenetre->vue();
    int page = 1;
    for (auto _ : state) {
        // Forward through the document: every page is drawn for the first time.
        page = page % a.fenetre->nombrePages() + 1;
        vue->setPage(page);
        // The page drawn at the zoom (once: the paint below finds it drawn), then painted.
        benchmark::DoNotOptimize(vue->imagePage(vue->page()));
        benchmark::DoNotOptimize(vue->viewport()->grab());
    }
}
BENCHMARK(BM_TournerUnePage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UnPasDeZoom(benchmark::State &state)
{
    Apercu a;
    a.ouvre();
    VuePages *vue = a.fenetre->vue();
    bool plus = true;
    for (auto _ : state) {
        // 100 % and 125 % in turn, the cache emptied: the page is drawn again each time.
        state.PauseTiming();
        vue->videCache();
        state.ResumeTiming();
        plus ? vue->zoomPlus() : vue->zoomMoins();
        plus = !plus;
        // The page drawn at the zoom (once: the paint below finds it drawn), then painted.
        benchmark::DoNotOptimize(vue->imagePage(vue->page()));
        benchmark::DoNotOptimize(vue->viewport()->grab());
    }
}
BENCHMARK(BM_UnPasDeZoom)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return lanceBenchsFenetres(argc, argv);
}
