// The search window on a full data root: what the user waits for from "Recherches et stats"
// to the result window showing every invoice (window made and shown, document table brought
// up to date on its thread, search, result model, first paint), and a click on a column
// header of that result (the column's keys, the sort, the repaint). Offscreen; the corpus
// comes from bench/make-corpus.
//
//   bench/make-corpus ROOT 10000
//   build/bench/bench_recherche ROOT [benchmark options]
#include "MaisonBench.h"
#include "browse/Recherche.h"
#include "browse/TableDocuments.h"
#include "browse/ui/ModeleResultat.h"
#include "browse/ui/URecherches.h"
#include "browse/ui/UResultatStat.h"
#include "core/UDmFonction.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

QString g_dossiers;

// The window shown, its table read, "Afficher" pressed and the result painted.
void jusquAuResultat(TFormRecherche &fenetre)
{
    fenetre.show();
    while (!fenetre.tablePrete())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    fenetre.Btn_ResultatsClick();
    QCoreApplication::processEvents();
    fenetre.resultat()->repaint();
}

// The table file up to date, as on every opening but the first after dossiers changed.
void BM_RechercheTableAJour(benchmark::State &state)
{
    int lignes = 0;
    for (auto _ : state) {
        auto fenetre = std::make_unique<TFormRecherche>();
        jusquAuResultat(*fenetre);
        lignes = fenetre->resultat()->modele()->rowCount();
        // Closing the window is not part of the wait.
        state.PauseTiming();
        fenetre.reset();
        state.ResumeTiming();
    }
    state.counters["lignes"] = lignes;
}
// Process time: the table is read on a thread of its own.
BENCHMARK(BM_RechercheTableAJour)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

// No table file: every dossier read (the first opening, or after a restore).
void BM_RechercheTableNeuve(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(g_dossiers + TableDocuments::nomFichier());
        state.ResumeTiming();
        auto fenetre = std::make_unique<TFormRecherche>();
        jusquAuResultat(*fenetre);
        state.PauseTiming();
        fenetre.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RechercheTableNeuve)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

// The steps of the same path, one by one on this thread: the table read and brought up to
// date, the search, the result window filled and painted, the search window made and shown.
void BM_Etapes(benchmark::State &state)
{
    double table = 0, tri = 0, resultat = 0, fenetre = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        TableDocuments::Rapport rapport;
        TableDocuments documents = TableDocuments::actualiseFichier(g_dossiers, rapport);
        table += t.nsecsElapsed() / 1e6;
        t.restart();
        const CriteresRecherche criteres = CriteresRecherche::parDefaut();
        const QList<qsizetype> retenues = Recherche(criteres).retenues(documents);
        const ResultatRecherche r = Recherche::resultat(documents, retenues, TDMFonction::instance().ColonnesResultat, criteres.colonnes);
        tri += t.nsecsElapsed() / 1e6;
        t.restart();
        auto resultatAffiche = std::make_unique<TFormResultatStat>();
        resultatAffiche->affiche(r);
        resultatAffiche->show();
        QCoreApplication::processEvents();
        resultatAffiche->repaint();
        resultat += t.nsecsElapsed() / 1e6;
        t.restart();
        auto recherche = std::make_unique<TFormRecherche>();
        recherche->show();
        QCoreApplication::processEvents();
        recherche->repaint();
        fenetre += t.nsecsElapsed() / 1e6;
        // What the user never waits for: the windows and the table let go.
        state.PauseTiming();
        while (!recherche->tablePrete())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        recherche.reset();
        resultatAffiche.reset();
        documents = {};
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["table_ms"] = table / n;
    state.counters["recherche_ms"] = tri / n;
    state.counters["resultat_ms"] = resultat / n;
    state.counters["fenetre_ms"] = fenetre / n;
}
BENCHMARK(BM_Etapes)->Unit(benchmark::kMillisecond);

// A click on a column header of the result: keys, sort and repaint, each way in turn.
void BM_TriColonne(benchmark::State &state)
{
    const int colonne = int(state.range(0));
    TFormRecherche fenetre;
    jusquAuResultat(fenetre);
    TFormResultatStat *resultat = fenetre.resultat();
    QTableView *grille = resultat->grille();
    bool descendant = false;
    for (auto _ : state) {
        grille->sortByColumn(colonne, descendant ? Qt::DescendingOrder : Qt::AscendingOrder);
        grille->viewport()->repaint();
        descendant = !descendant;
    }
    state.SetLabel(resultat->modele()->headerData(colonne, Qt::Horizontal).toString().toStdString());
    state.counters["lignes"] = resultat->modele()->rowCount();
    fenetre.hide();
}
BENCHMARK(BM_TriColonne)->DenseRange(0, 10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir maison;
    habiteMaison(maison);
    QApplication app(argc, argv);

    QString racine;
    if (argc > 1 && argv[1][0] != '-')
        racine = QString::fromLocal8Bit(argv[1]);
    if (racine.isEmpty() || !QFileInfo::exists(racine + QStringLiteral("/Ordival/Dossiers"))) {
        std::fprintf(stderr, "Usage : bench_recherche RACINE (un corpus de bench/make-corpus)\n");
        return 2;
    }
    TDMFonction::Options options;
    options.racine = racine;
    TDMFonction fonction(options);
    g_dossiers = fonction.CheminDossiers;
    // The table brought up to date once, so that the first measure finds it as every later one.
    TableDocuments::Rapport rapport;
    TableDocuments::actualiseFichier(g_dossiers, rapport);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
