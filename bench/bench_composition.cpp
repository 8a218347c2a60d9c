// Composing a long invoice must stay quick: a 100-page invoice (2,400 lines) composed
// into a page description, and composed then written as PDF the way ordival-cli pdf and the
// preview do it (a first composition to count the pages, a second one into the PDF).
#include "FactureLongue.h"
#include "MainPolices.h"

#include "core/Formats.h"
#include "core/Reglages.h"
#include "editing/DocumentEdite.h"
#include "output/PageDeGarde.h"
#include "output/PdfOutput.h"
#include "output/RecordingPageSink.h"
#include "output/UGenerateurEtat.h"
#include "output/UnitStyle.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// 48 lots of fifty lines: each lot is one title, 48 priced lines and one sub-total.
constexpr int NbLignes = 2400;

// A letterhead like the installed one: texts, lines, a rounded frame and the client fields.
PageDeGarde entete()
{
    PageDeGarde p;
    // A non-zero champ makes a field element whose text comes from libelleChamp, and t is then
    // ignored; this is why the field calls below pass {}. Zero makes a fixed text.
    const auto texte = [&](const QString &t, int gauche, int haut, int taille, int champ = 0) {
        ElementPageDeGarde e;
        e.genre = champ ? GenreElement::Champ : GenreElement::Texte;
        e.codeElement = champ ? QStringLiteral("Champ") : QStringLiteral("Texte");
        e.texte = champ ? PageDeGarde::libelleChamp(champ) : t;
        e.codeChamp = champ;
        e.gauche = gauche;
        e.haut = haut;
        e.largeur = 300;
        e.hauteur = 20;
        e.taille = taille;
        p.ajoute(e);
    };
    texte(QStringLiteral("SARL DUPUIS BÂTIMENT"), 34, 34, 20);
    for (int i = 0; i < 6; ++i)
        texte(QStringLiteral("Ligne d'adresse %1").arg(i), 34, 90 + 17 * i, 10);
    // Fields 1 to 6 sit at heights 120 to 220, so with their height of 20 they end at 240, within
    // the frame drawn below from 100 to 250.
    for (int c = 1; c <= 6; ++c)
        texte({}, 400, 100 + 20 * c, 10, c);
    texte({}, 450, 34, 10, 12);
    texte({}, 600, 970, 8, 13);
    ElementPageDeGarde cadre;
    cadre.genre = GenreElement::Shape;
    cadre.codeElement = QStringLiteral("Shape");
    cadre.gauche = 390;
    cadre.haut = 100;
    cadre.largeur = 300;
    cadre.hauteur = 150;
    cadre.bordsArrondis = true;
    p.ajoute(cadre);
    ElementPageDeGarde trait;
    trait.genre = GenreElement::Ligne;
    trait.codeElement = QStringLiteral("Ligne");
    trait.gauche = 34;
    trait.haut = 950;
    trait.largeur = 646;
    trait.hauteur = 4;
    p.ajoute(trait);
    return p;
}

// The document is built on reglages, so reglages has to be declared before it. entrees keeps the
// addresses of document, page and styles: a copied Fixture would still point into the first one.
struct Fixture
{
    Reglages reglages;
    TDocumentEdite document{reglages};
    PageDeGarde page = entete();
    TStyle styles;
    EntreesEtat entrees;

    Fixture()
    {
        Formats::definir(Formats::Choix::France);
        document.setTypeDocument(QStringLiteral("FA"));
        remplitFacture(document, NbLignes);
        // ajoute() takes no argument: courant has to be set before each call, once for the titles
        // and once for the sub-totals that remplitFacture creates.
        styles.courant = StyleLigne::titre();
        styles.ajoute();
        styles.courant = StyleLigne::sousTotal();
        styles.ajoute();
        entrees.document = &document;
        entrees.champs = ChampsDocument(document, FicheClient{QStringLiteral("M."), QStringLiteral("DUPONT")}, reglages);
        entrees.entete = &page;
        entrees.styles = &styles;
        entrees.reglages = reglages;
    }
};

void BM_CompositionEnregistree(benchmark::State &state)
{
    Fixture f;
    TGenerateurEtat g;
    int pages = 0;
    for (auto _ : state) {
        // A new sink for each pass, so that pageCount() covers one composition only; the generator
        // is reused.
        RecordingPageSink s;
        pages = g.Genere(f.entrees, s).pages;
        benchmark::DoNotOptimize(s.pageCount());
    }
    state.counters["pages"] = pages;
    // The counter is multiplied by the iterations and divided by the time: 100 pages composed 10
    // times in 2 s give 500 pages/s.
    state.counters["pages/s"] = benchmark::Counter(pages, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CompositionEnregistree)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CompositionPdf(benchmark::State &state)
{
    Fixture f;
    TGenerateurEtat g;
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("facture.pdf"));
    int pages = 0;
    for (auto _ : state) {
        RecordingPageSink premiere;
        // The count from the first pass has to be in entrees before the second pass starts,
        // because the PDF is composed from the same entries.
        f.entrees.pagesPrecedentes = g.Genere(f.entrees, premiere).pages;
        QString erreur;
        // writePdf supplies the sink and the lambda composes into it, so the time covers both the
        // layout and the writing of the file.
        if (!writePdf(chemin, PdfInfo{QStringLiteral("DUPONT")}, [&](PageSink &s) { pages = g.Genere(f.entrees, s).pages; },
                      &erreur))
            state.SkipWithError(erreur.toUtf8().constData());
    }
    state.counters["pages"] = pages;
    state.counters["pages/s"] = benchmark::Counter(pages, benchmark::Counter::kIsIterationInvariantRate);
    // Each iteration writes to the same path, so this is the size of one PDF. It is read here
    // because the temporary folder goes away when the function returns.
    state.counters["Ko"] = double(QFileInfo(chemin).size()) / 1024;
}
BENCHMARK(BM_CompositionPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

ORDIVAL_BENCHMARK_MAIN_POLICES()
