// The client directory at 20,000 cards, offscreen: what the user waits for when the window
// opens (file read, table model, first paint), at each "Suivant" of the find bar (a text found
// in no card: every cell is read), and at each key typed in the client header's name while
// the completer filters the names.
//
//   build/bench/bench_repertoires [benchmark options]
#include "MaisonBench.h"
#include "corpus/TextesCorpus.h"

#include "core/UDmFonction.h"
#include "core/ui/BarreRecherche.h"
#include "directories/ModeleNomsClients.h"
#include "directories/RepertoireClients.h"
#include "directories/ui/UFormFichierClient.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>

namespace {

constexpr int nombreClients = 20000;

template <class T, size_t N>
QString pioche(std::mt19937 &alea, T (&liste)[N])
{
    return QString::fromUtf8(liste[alea() % N]);
}

// 20,000 cards of people and firms across the communes of the corpus, written as the window does.
void ecritRepertoire(const QString &datas)
{
    std::mt19937 alea(20000);
    RepertoireClients r(datas);
    QList<QStringList> fiches;
    for (int i = 0; i < nombreClients; ++i) {
        QStringList c(RepertoireClients::NbColonnes);
        const bool societe = alea() % 5 == 0;
        c[RepertoireClients::Titre] = societe ? QStringLiteral("Sté") : pioche(alea, corpus::civilites);
        c[RepertoireClients::Nom] = societe ? pioche(alea, corpus::societes) + QLatin1Char(' ') + QString::number(i)
                                            : pioche(alea, corpus::noms) + QLatin1Char(' ') + pioche(alea, corpus::prenoms);
        c[RepertoireClients::Telephone] = QStringLiteral("04 %1 %2 %3 %4").arg(alea() % 90 + 10).arg(alea() % 90 + 10).arg(alea() % 90 + 10).arg(alea() % 90 + 10);
        c[RepertoireClients::Portable] = QStringLiteral("06 %1 %2 %3 %4").arg(alea() % 90 + 10).arg(alea() % 90 + 10).arg(alea() % 90 + 10).arg(alea() % 90 + 10);
        c[RepertoireClients::Adresse1] = QString::number(alea() % 120 + 1) + QLatin1Char(' ') + pioche(alea, corpus::voies);
        const corpus::Commune &commune = corpus::communes[alea() % std::size(corpus::communes)];
        c[RepertoireClients::CodePostal] = QString::fromUtf8(commune.codePostal);
        c[RepertoireClients::Commune] = QString::fromUtf8(commune.nom);
        c[RepertoireClients::Mail] = QStringLiteral("client%1@exemple.fr").arg(i);
        fiches << c;
    }
    r.importe(fiches);
    r.sauve();
}

struct Banc
{
    QTemporaryDir dossier;
    std::unique_ptr<TDMFonction> fonction;

    Banc()
    {
        TDMFonction::Options o;
        o.racine = dossier.path();
        fonction = std::make_unique<TDMFonction>(o);
        QDir().mkpath(fonction->CheminDatas);
        ecritRepertoire(fonction->CheminDatas);
    }
};

Banc &banc()
{
    static Banc b;
    return b;
}

// "Répertoire clients": the directory read, the grid filled and painted, the window closed.
void BM_Ouverture(benchmark::State &state)
{
    banc();
    TFormFichierClient fenetre;
    for (auto _ : state) {
        QTimer::singleShot(0, &fenetre, [&fenetre] {
            fenetre.liste()->viewport()->repaint();
            fenetre.accept();
        });
        fenetre.ouvre(RepertoireClients::Ouverture::Simple);
    }
    state.counters["fiches"] = fenetre.repertoire().nombre();
}
BENCHMARK(BM_Ouverture)->Unit(benchmark::kMillisecond);

// "Suivant" on a text that no card holds: the whole grid is read once.
void BM_RechercheSuivant(benchmark::State &state)
{
    banc();
    TFormFichierClient fenetre;
    QTimer::singleShot(0, &fenetre, [&] {
        fenetre.barreRecherche()->champ()->setText(QStringLiteral("introuvable"));
        for (auto _ : state)
            benchmark::DoNotOptimize(fenetre.barreRecherche()->cherche(true));
        fenetre.accept();
    });
    fenetre.ouvre(RepertoireClients::Ouverture::Simple);
}
BENCHMARK(BM_RechercheSuivant)->Unit(benchmark::kMillisecond);

// One key typed in the name: the completer filters the 20,000 names on the new text and its
// list is shown and painted. The whole list of matches is worked out, not only its first page,
// and nothing is reused from the key before.
void BM_CompleteurParTouche(benchmark::State &state)
{
    banc();
    RepertoireClients r(banc().fonction->CheminDatas);
    r.charge();
    ModeleNomsClients noms;
    noms.setRepertoire(r);
    QLineEdit champ;
    QCompleter completeur(&noms);
    completeur.setCaseSensitivity(Qt::CaseInsensitive);
    completeur.setFilterMode(Qt::MatchContains);
    champ.setCompleter(&completeur);
    champ.show();
    const QStringList frappes{QStringLiteral("d"), QStringLiteral("du"), QStringLiteral("dup"), QStringLiteral("dupo"),
                              QStringLiteral("g"), QStringLiteral("ga"), QStringLiteral("gar")};
    qsizetype i = 0;
    int trouves = 0;
    for (auto _ : state) {
        // The completer keeps what it found for each text; every key is timed as a first one.
        state.PauseTiming();
        noms.setRepertoire(r);
        state.ResumeTiming();
        completeur.setCompletionPrefix(frappes[i++ % frappes.size()]);
        QAbstractItemModel *m = completeur.completionModel();
        while (m->canFetchMore({}))
            m->fetchMore({});
        trouves = m->rowCount();
        completeur.complete();
        completeur.popup()->repaint();
    }
    state.counters["dernier"] = trouves;
}
BENCHMARK(BM_CompleteurParTouche)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return lanceBenchsFenetres(argc, argv);
}
