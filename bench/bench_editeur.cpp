// The document editor with a long document, offscreen, on the real editor frame:
// - 1,000 spreadsheet rows pasted into a document of 1,000 lines, until the totals and the
//   table are shown again (import, the pass over every line, totals, repaint);
// - a 5,000-line document opened and painted, with the spell checker on and off (the labels
//   hold misspelt words, so the underlines are drawn).
//
//   build/bench/bench_editeur [benchmark options]
#include "MaisonBench.h"
#include "core/Reglages.h"
#include "editing/DocumentEdite.h"
#include "editing/ImportTableur.h"
#include "editing/Orthographe.h"
#include "editing/ui/DelegatesGrille.h"
#include "editing/ui/UFrameDocument.h"

#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

std::vector<LigneDocument> lignes(int n)
{
    std::vector<LigneDocument> v;
    for (int i = 0; i < n; ++i) {
        LigneDocument l;
        l.libelle = QStringLiteral("Fourniture et pose de plinthes en chene massif, ponçage et vernissage, ligne %1").arg(i);
        if (i % 7 == 3)
            l.libelle = QStringLiteral("Peinturre des murrs et plafonds, deux couchs, ligne %1").arg(i);
        l.quantite = 1 + i % 13;
        l.unite = QStringLiteral("ml");
        l.prix = 12.5 + i % 9;
        l.total = *l.quantite * *l.prix;
        v.push_back(l);
    }
    return v;
}

QString rangeesTableur(int n)
{
    QString t;
    for (int i = 0; i < n; ++i)
        t += QStringLiteral("\"Cloison %1\nplaque BA13\"\t%2\tm2\t38,5\t\r\n").arg(i).arg(1 + i % 9);
    return t;
}

struct Editeur
{
    Reglages reglages;
    TDocumentEdite doc{reglages};
    TFrameDocument frame{doc, reglages};
    Editeur()
    {
        doc.setTypeDocument(QStringLiteral("FA"));
        doc.InitGrille();
        doc.ActiveEdition(true);
        frame.resize(1366, 700);
        frame.show();
        QCoreApplication::processEvents();
    }
    void montre()
    {
        QCoreApplication::processEvents();
        frame.repaint();
    }
};

void BM_Coller1000RangeesDans1000Lignes(benchmark::State &state)
{
    Editeur e;
    const QString texte = rangeesTableur(1000);
    for (auto _ : state) {
        state.PauseTiming();
        e.doc.GridDoc().remplace(lignes(1000));
        e.montre();
        state.ResumeTiming();
        ImportTableur import(e.doc.GridDoc());
        import.ajouteTexte(texte);
        import.importe(e.doc.GridDoc(), 500);
        e.doc.GridDoc().recalculeApresImport();
        e.montre();
        benchmark::DoNotOptimize(e.doc.GridTotal().montant(GrilleTotaux::TTC));
    }
}
BENCHMARK(BM_Coller1000RangeesDans1000Lignes)->Unit(benchmark::kMillisecond);

// Argument 1: spell checker on.
void BM_Ouvrir5000Lignes(benchmark::State &state)
{
    Editeur e;
    std::shared_ptr<Orthographe> orthographe;
    if (state.range(0)) {
        orthographe = std::make_shared<Orthographe>(Orthographe::dossiersDictionnaires(QString()), QString());
        if (!orthographe->disponible()) {
            state.SkipWithError("dictionnaire français absent (hunspell-fr)");
            return;
        }
        e.frame.grille()->findChild<DelegueGrilleDocument *>()->setOrthographe(orthographe);
    }
    for (auto _ : state) {
        e.doc.GridDoc().remplace(lignes(5000));
        e.doc.CalculTotaux();
        e.montre();
        state.PauseTiming();
        e.doc.GridDoc().vide();
        e.montre();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Ouvrir5000Lignes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return lanceBenchsFenetres(argc, argv);
}
