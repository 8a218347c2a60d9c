// Loading and saving dossiers of a corpus (bench/make-corpus), and whole-table snapshots.
//
//   build/bench/bench_dossier [benchmark options] ROOT      ROOT holds Ordival/Dossiers/
//   build/bench/bench_dossier [benchmark options] FILE.xml  one dossier only
//   ORDIVAL_CORPUS=ROOT build/bench/bench_dossier           the same through the environment
//
// bench/compare-xmllint runs the loading benchmarks beside xmllint on the same files.
#include "core/Formats.h"
#include "core/TableSnapshot.h"
#include "dossier/UDmGestion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// Filled once by trouveCorpus before the benchmarks run, then only read. The benchmarks take
// fichiers modulo its size, so it must not be empty: main() stops before running them if it is.
QStringList fichiers;
qint64 octetsCorpus = 0;
QString dossierCorpus;

// The same folder serves for all three paths, so dossierCorpus is enough to build a TDMGestion.
TDMGestion::Dossiers dossiersDe(const QString &dossier)
{
    return {dossier, dossier, dossier, QStringLiteral("00-00-00-00-00-00")};
}

// The open sequence of the program: bind, activate (read and parse), deactivate (nothing
// written, nothing changed).
void charge(TDMGestion &g, const QString &chemin)
{
    g.lie(chemin);
    QString erreur;
    // A dossier that cannot be opened ends the whole program: a failed load would otherwise count
    // as a very quick one.
    if (!g.active(&erreur)) {
        std::fprintf(stderr, "%s\n", qPrintable(erreur));
        std::exit(1);
    }
    benchmark::DoNotOptimize(g.racine().noeud());
    g.desactive();
}

void BM_ChargeDossier(benchmark::State &state)
{
    TDMGestion g(dossiersDe(dossierCorpus));
    qsizetype i = 0;
    qint64 octets = 0;
    for (auto _ : state) {
        // One dossier per iteration, in turn. The number of iterations need not be a multiple of
        // the number of files, so the bytes are added file by file instead of being derived from
        // octetsCorpus.
        const QString &f = fichiers[i++ % fichiers.size()];
        charge(g, f);
        octets += QFileInfo(f).size();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(octets);
}
BENCHMARK(BM_ChargeDossier)->Unit(benchmark::kMicrosecond);

void BM_ChargeTousLesDossiers(benchmark::State &state)
{
    TDMGestion g(dossiersDe(dossierCorpus));
    for (auto _ : state)
        for (const QString &f : std::as_const(fichiers))
            charge(g, f);
    state.counters["fichiers"] = double(fichiers.size());
    // Mean time per file in microseconds. The rate is files / 1e6 × iterations / seconds, then
    // inverted: 200 files read 10 times in 4 s give 0.0002 × 10 / 4 = 0.0005, so 2000 µs.
    state.counters["par_fichier_us"] = benchmark::Counter(double(fichiers.size()) / 1e6,
                                                          benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // Each iteration reads the whole corpus, so the total is exact here.
    state.SetBytesProcessed(state.iterations() * octetsCorpus);
}
BENCHMARK(BM_ChargeTousLesDossiers)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening a document in the editor reads every value of it through the typed accessors.
void BM_ChargeEtLitDossier(benchmark::State &state)
{
    TDMGestion g(dossiersDe(dossierCorpus));
    qsizetype i = 0;
    // The sum has no meaning; it makes use of every number read, and is handed to DoNotOptimize
    // after the loop so that the reads are not dropped.
    double somme = 0;
    for (auto _ : state) {
        g.lie(fichiers[i++ % fichiers.size()]);
        g.active();
        const NoeudDossier d = g.racine();
        benchmark::DoNotOptimize(d.Client().Nom());
        for (const NoeudDocument &doc : d.DocumentS()) {
            benchmark::DoNotOptimize(doc.Titre());
            somme += doc.TotalHT() + doc.TauxTVA() + doc.Acomptes() + doc.RetenueTaux() + doc.ProrataTaux();
            for (const NoeudLigneDoc &l : doc.LignesDoc()) {
                benchmark::DoNotOptimize(l.Libelle());
                benchmark::DoNotOptimize(l.Unite());
                somme += l.Quantite() * l.PU() + l.AvanceMois() + l.AvanceDebut();
            }
        }
        g.desactive();
    }
    benchmark::DoNotOptimize(somme);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ChargeEtLitDossier)->Unit(benchmark::kMicrosecond);

// Saving: one value changed, the tree written (ISO-8859-15) and renamed over the file.
void BM_EnregistreDossier(benchmark::State &state)
{
    QTemporaryDir dir;
    // At most 100 dossiers are held in memory, parsed before the loop so that reading them is not
    // timed. With fewer files, the vector has one entry per file.
    std::vector<DocumentXml> documents(std::min<qsizetype>(fichiers.size(), 100));
    for (std::size_t k = 0; k < documents.size(); ++k)
        documents[k].charge(fichiers[qsizetype(k)]);
    // Every save goes to this one file in the temporary folder: the corpus is left as it was, and
    // from the second save on, the target already exists.
    const QString cible = dir.filePath(QStringLiteral("DURAND###19-02-2022 10-05-33.xml"));
    std::size_t i = 0;
    int n = 0;
    for (auto _ : state) {
        DocumentXml &doc = documents[i++ % documents.size()];
        // n grows at each iteration, so a document never gets the value it already holds, even
        // when its turn comes again.
        NoeudDossier(doc).Client().setEtat(QString::number(++n));
        if (!doc.enregistre(cible))
            state.SkipWithError("écriture impossible");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EnregistreDossier)->Unit(benchmark::kMicrosecond);

// The same without the disk: serialising and transcoding only.
void BM_SerialiseDossier(benchmark::State &state)
{
    std::vector<DocumentXml> documents(std::min<qsizetype>(fichiers.size(), 100));
    for (std::size_t k = 0; k < documents.size(); ++k)
        documents[k].charge(fichiers[qsizetype(k)]);
    std::size_t i = 0;
    qint64 octets = 0;
    // Adding up the sizes uses the result and also gives the bytes for the throughput.
    for (auto _ : state)
        octets += documents[i++ % documents.size()].octets().size();
    state.SetBytesProcessed(octets);
}
BENCHMARK(BM_SerialiseDossier)->Unit(benchmark::kMicrosecond);

// A dossier index of 10 000 rows, written and read whole.
TableSnapshot grille()
{
    // Headings, widths and the cells of each row go by position, nine of each: a column added to
    // one has to be added to the others. The last cell agrees with the counts before it: row 5 has
    // "D-5; F-10; F-11; ", one D and two F.
    TableSnapshot t;
    t.entetes = {QStringLiteral("Clients"), QStringLiteral("Crée le"), QStringLiteral("Modifié le"), QStringLiteral("Etat"), QStringLiteral("D"),
                 QStringLiteral("F"), QStringLiteral("S"), QStringLiteral("User"), QStringLiteral("Numeros")};
    t.largeurs = {200, 120, 120, 200, 30, 30, 30, 0, 250};
    for (int i = 0; i < 10000; ++i)
        t.lignes.append({QStringLiteral("LEFÈVRE Hélène %1").arg(i), QStringLiteral("19/02/2022 10:05:33"), QStringLiteral("01/03/2022 18:00:00"),
                         QStringLiteral("Attente de réponse"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("Dispo"),
                         QStringLiteral("D-%1; F-%2; F-%3; ").arg(i).arg(i * 2).arg(i * 2 + 1)});
    return t;
}

void BM_TableEcriture(benchmark::State &state)
{
    QTemporaryDir dir;
    // Built once outside the loop, so only the writing is timed; each pass writes over the same
    // file.
    const TableSnapshot t = grille();
    for (auto _ : state)
        t.ecrire(dir.filePath(QStringLiteral("Grille.dtx")));
    state.SetItemsProcessed(state.iterations() * t.lignes.size());
}
BENCHMARK(BM_TableEcriture)->Unit(benchmark::kMillisecond);

void BM_TableLecture(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString chemin = dir.filePath(QStringLiteral("Grille.dtx"));
    grille().ecrire(chemin);
    for (auto _ : state)
        benchmark::DoNotOptimize(TableSnapshot::lire(chemin));
    // The number of rows made by grille(), repeated here because the table is not kept: change
    // both together.
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_TableLecture)->Unit(benchmark::kMillisecond);

// Takes a file or a folder and fills the three globals. Returns false when no dossier is found,
// which includes a path that does not exist.
bool trouveCorpus(const QString &chemin)
{
    const QFileInfo info(chemin);
    if (info.isFile()) {
        fichiers = {info.absoluteFilePath()};
        // The final slash is kept in every branch, since file names are appended directly to
        // dossierCorpus.
        dossierCorpus = info.absolutePath() + QLatin1Char('/');
    } else {
        dossierCorpus = QDir(chemin).absolutePath() + QStringLiteral("/Ordival/Dossiers/");
        // Without Ordival/Dossiers/ below it, the folder given is itself taken as the one that
        // holds the dossiers.
        if (!QFileInfo(dossierCorpus).isDir())
            dossierCorpus = QDir(chemin).absolutePath() + QLatin1Char('/');
        // Sorted by name, so that the dossiers are visited in the same order at each run.
        // Subfolders are not searched.
        const QDir d(dossierCorpus);
        for (const QString &f : d.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name))
            fichiers << dossierCorpus + f;
    }
    for (const QString &f : std::as_const(fichiers))
        octetsCorpus += QFileInfo(f).size();
    return !fichiers.isEmpty();
}

} // namespace

int main(int argc, char **argv)
{
    // Comes before argv is read: it removes the benchmark options, leaving the corpus path as
    // argv[1]. That argument then wins over ORDIVAL_CORPUS.
    benchmark::Initialize(&argc, argv);
    QCoreApplication app(argc, argv);
    Formats::definir(Formats::Choix::France);
    QString corpus = qEnvironmentVariable("ORDIVAL_CORPUS");
    if (argc > 1)
        corpus = QString::fromLocal8Bit(argv[1]);
    // The empty test has to come first: QDir takes an empty path as the current folder, which
    // would then be searched for dossiers.
    if (corpus.isEmpty() || !trouveCorpus(corpus)) {
        std::fprintf(stderr, "Usage : bench_dossier [options de benchmark] RACINE|FICHIER.xml (ou ORDIVAL_CORPUS=RACINE)\n"
                             "Aucun dossier trouvé : créez un corpus avec bench/make-corpus RACINE.\n");
        return 2;
    }
    std::fprintf(stderr, "%lld dossiers, %.1f Mo, dans %s\n", static_cast<long long>(fichiers.size()), double(octetsCorpus) / 1e6,
                 qPrintable(dossierCorpus));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
