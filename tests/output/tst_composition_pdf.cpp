// ordival-cli pdf on the template's example dossiers: real PDF files read back with pdftotext,
// the trace line, the options and the exit codes.
#include "TestEnv.h"

#include "core/Fichiers.h"
#include "reminders/ClassCourrier.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {
// Example dossiers of the template, by file name. The part before ### is the client name, which
// comes back in the PDF names of the --all run, such as "Devis D2025-031 - MARTIN.pdf".
const QString kDevis = QStringLiteral("MARTIN###12-03-2025 09-14-27.xml");
const QString kFacture = QStringLiteral("SCI LES TILLEULS###28-04-2025 17-02-51.xml");
const QString kSituation = QStringLiteral("COMMUNE DE SAINT-ROMAIN###06-01-2025 10-31-08.xml");

// Text of a PDF as pdftotext prints it. The -layout option keeps the columns of a table row on one
// line and the final "-" sends the result to standard output. If the tool can't be started the
// result is empty, so checks that expect a text fail.
QString texte(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Runs of blanks count as one, so that layout spacing does not matter.
QString simple(const QString &t)
{
    // Works on a copy because replace() changes its string in place. Line breaks are not in the
    // pattern, so an expected text must still stand on a single line of the PDF.
    return QString(t).replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
}
} // namespace

// Each test builds a command line, runs it through cli() and judges the exit code, the text read
// back from the PDF or the files left in the data folder.
class TestCompositionPdf : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> m_home;
    // Value given to --data-root. The program's data are not directly in it but in its Ordival
    // subfolder, which donnees() returns.
    QString m_racine;

    QString donnees() const { return m_racine + QStringLiteral("/Ordival/"); }
    QString dossier(const QString &nom) const { return donnees() + QStringLiteral("Dossiers/") + nom; }
    QString sortie(const QString &nom) const { return m_home->path() + QLatin1Char('/') + nom; }

    // Puts --data-root and the pdf command ahead of the caller's arguments, so that every run
    // works on the copy made by init().
    SortieCli cli(const QStringList &arguments) const
    {
        return lanceCli(QStringList{QStringLiteral("--data-root"), m_racine, QStringLiteral("pdf")} + arguments);
    }

private slots:
    // Runs before each test function and each data row. The fresh copy of the template means that
    // traces and PDFs found afterwards come from the current test alone.
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_racine = m_home->path() + QStringLiteral("/racine");
        QVERIFY(fichiers::copieDossier(QStringLiteral(ORDIVAL_PROGRAM_DIR "/template"), m_racine + QStringLiteral("/Ordival")));
    }

    void devisEtSituation()
    {
        SortieCli r = cli({dossier(kDevis), QStringLiteral("--doc"), QStringLiteral("1"), QStringLiteral("-o"), sortie("devis.pdf")});
        QCOMPARE(r.statut, 0);
        QVERIFY2(r.sortie.contains(QStringLiteral("2 pages")), qPrintable(r.sortie + r.erreurs));
        QString t = simple(texte(sortie("devis.pdf")));
        // The amounts hang together: 10% of 10 180,85 is 1 018,085, rounded to 1 018,09, which
        // gives 11 198,94 with tax; 30% of that is the 3 359,68 due with the order. "Report..." is
        // the subtotal carried across the page break.
        for (const QString &attendu : {QStringLiteral("Devis"), QStringLiteral("N° : D2025-031"), QStringLiteral("Total HT: 10 180,85 €"),
                                       QStringLiteral("TVA 10% : 1 018,09 €"), QStringLiteral("Total TTC: 11 198,94 €"),
                                       QStringLiteral("Report... 5 010,25 €"), QStringLiteral("Sous total : 967,65 €"),
                                       QStringLiteral("jusqu'au 10/06/2025"), QStringLiteral("à la commande : 3 359,68 €"),
                                       QStringLiteral("Total des surfaces traitées 147 M2"), QStringLiteral("1/2"), QStringLiteral("2/2")})
            QVERIFY2(t.contains(attendu), qPrintable(attendu));
        // The sum must be spelled out after the figure. Each .* leaves the joining of the number
        // words open, but since it does not cross a line break the whole sentence has to be on one
        // line.
        QVERIFY(t.contains(QRegularExpression(QStringLiteral("Acompte demandé : 3 359,68 € \\(Trois mille trois cent cinquante.* "
                                                             "Euros et soixante.*centimes\\.\\)"))));
        QVERIFY(t.contains(QStringLiteral("Signature précédée de : Lu et approuvé. Bon pour accord")));

        r = cli({dossier(kSituation), QStringLiteral("--doc"), QStringLiteral("1"), QStringLiteral("-o"), sortie("situation.pdf")});
        QCOMPARE(r.statut, 0);
        t = simple(texte(sortie("situation.pdf")));
        // Line by line, 60% of 3 710,00 is already invoiced and the remaining 40% makes 1 484,00.
        // At the foot, 19 506,00 plus 20% is 23 407,20; the 5% retention takes 1 170,36 off and
        // leaves 22 236,84.
        for (const QString &attendu : {QStringLiteral("Situation"), QStringLiteral("Prix Facturé A payer Total"),
                                       QStringLiteral("3 710,00 € 60% 40% 1 484,00 €"), QStringLiteral("Report... 19 506,00 €"),
                                       QStringLiteral("Total HT: 19 506,00 €"), QStringLiteral("Ret. Gar. : 5% 1 170,36 €"),
                                       QStringLiteral("Reste à regler: 22 236,84 €"), QStringLiteral("Retenue de garantie de 5,00% soit 1 170,36 €")})
            QVERIFY2(t.contains(attendu), qPrintable(attendu));
        QVERIFY(t.contains(QRegularExpression(QStringLiteral("Reste à régler la somme de : 22 236,84 € \\(Vingt.* deux mille deux cent "
                                                             "trente.*six Euros et quatre.*centimes\\.\\)"))));
        // The signature block belongs to the quote checked above; a progress invoice must not ask
        // for one.
        QVERIFY(!t.contains(QStringLiteral("Signature précédée")));

        // One trace line per PDF, in the data folder.
        TCourrier traces;
        // The file has to be set before charge() reads it.
        traces.setFichier(donnees() + QStringLiteral("Datas/Traces.dtx"));
        QVERIFY(traces.charge());
        // Two runs, two lines, in the order of the runs. The texts are compared without simple(),
        // so the double blanks in front of the client names count.
        QCOMPARE(traces.lignes().size(), 2);
        QCOMPARE(traces.lignes().at(0).motif, QStringLiteral("Génération d'un PDF - Devis N°: D2025-031 - M. et Mme  MARTIN"));
        QCOMPARE(traces.lignes().at(1).motif, QStringLiteral("Génération d'un PDF - Situation N°: S2025-007 -   COMMUNE DE SAINT-ROMAIN"));
        QVERIFY(qAbs(traces.lignes().at(1).dateHeure.secsTo(QDateTime::currentDateTime())) < 120);
    }

    void options()
    {
        // Arguments shared by both invoice runs. They write to the same f.pdf, so the text of the
        // first has to be read before the second starts.
        const QStringList facture{dossier(kFacture), QStringLiteral("--doc"), QStringLiteral("1"), QStringLiteral("-o"), sortie("f.pdf")};
        QCOMPARE(cli(facture + QStringList{QStringLiteral("--print-title"), QStringLiteral("Avoir")}).statut, 0);
        QString t = simple(texte(sortie("f.pdf")));
        // The given title takes the place of the document's own, while the number stays. The
        // sentence asking for payment goes away with it.
        QVERIFY(t.contains(QStringLiteral("Avoir N° : F2025-0112")));
        QVERIFY(!t.contains(QStringLiteral("Reste à régler la somme")));

        // With net prices the total with tax remains but the VAT line is left out.
        QCOMPARE(cli(facture + QStringList{QStringLiteral("--net-prices")}).statut, 0);
        t = simple(texte(sortie("f.pdf")));
        QVERIFY(t.contains(QStringLiteral("Total TTC: 17 614,40 €")));
        QVERIFY(!t.contains(QStringLiteral("TVA 20%")));

        const QStringList devis{dossier(kDevis), QStringLiteral("--doc"), QStringLiteral("1"), QStringLiteral("-o"), sortie("d.pdf")};
        QCOMPARE(cli(devis + QStringList{QStringLiteral("--hide-prices")}).statut, 0);
        t = simple(texte(sortie("d.pdf")));
        // Hiding prices keeps descriptions and quantities; line amounts, subtotals, totals and the
        // deposit request all disappear.
        QVERIFY(t.contains(QStringLiteral("Ragréage du sol fibré 7,2 M2")));
        QVERIFY(!t.contains(QStringLiteral("1 450,00 €")) && !t.contains(QStringLiteral("Total HT")));
        QVERIFY(!t.contains(QStringLiteral("Sous total")) && !t.contains(QStringLiteral("Acompte demandé")));
    }

    void tousLesDocuments()
    {
        // With --all, -o names a folder instead of a file. The test does not create it beforehand.
        const QString dossierSortie = sortie("pdf");
        for (const QString &d : {kDevis, kFacture})
            QCOMPARE(cli({dossier(d), QStringLiteral("--all"), QStringLiteral("-o"), dossierSortie}).statut, 0);
        // Sorted by name so that the order is fixed. Comparing the whole list also proves that
        // nothing else was written there.
        QStringList noms = QDir(dossierSortie).entryList(QDir::Files, QDir::Name);
        QCOMPARE(noms, (QStringList{"Devis D2025-031 - MARTIN.pdf", "Facture F2025-0112 - SCI LES TILLEULS.pdf"}));
        // A second run does not overwrite the first files.
        QCOMPARE(cli({dossier(kDevis), QStringLiteral("--all"), QStringLiteral("-o"), dossierSortie}).statut, 0);
        QVERIFY(QFileInfo::exists(dossierSortie + QStringLiteral("/Devis D2025-031 - MARTIN (2).pdf")));
    }

    void erreurs_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        const QString devis = QStringLiteral("DOSSIER_DEVIS");
        QTest::newRow("aide") << QStringList{"--help"} << 0;
        QTest::newRow("rien") << QStringList{} << 2;
        // Code 2 is for a command line that is refused: missing, contradictory or unknown options,
        // or an option that does not suit the kind of document. Code 1 is for a well-formed
        // command whose document, dossier or header can't be found.
        QTest::newRow("ni --doc ni --all") << QStringList{devis, "-o", "x.pdf"} << 2;
        QTest::newRow("--doc et --all") << QStringList{devis, "--doc", "1", "--all", "-o", "x.pdf"} << 2;
        QTest::newRow("sans sortie") << QStringList{devis, "--doc", "1"} << 2;
        QTest::newRow("option inconnue") << QStringList{devis, "--doc", "1", "-o", "x.pdf", "--couleur"} << 2;
        QTest::newRow("prix masqués hors devis") << QStringList{"DOSSIER_FACTURE", "--doc", "1", "-o", "x.pdf", "--hide-prices"} << 2;
        QTest::newRow("payé sur un devis") << QStringList{devis, "--doc", "1", "-o", "x.pdf", "--paid"} << 2;
        QTest::newRow("document absent") << QStringList{devis, "--doc", "9", "-o", "x.pdf"} << 1;
        QTest::newRow("dossier absent") << QStringList{"/nulle/part.xml", "--doc", "1", "-o", "x.pdf"} << 1;
        QTest::newRow("en-tête 2 absente") << QStringList{devis, "--doc", "1", "-o", "x.pdf", "--alt-header"} << 1;
    }
    void erreurs()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        // Replaces the words inside each argument; arguments without them, such as --help, pass
        // unchanged.
        arguments.replaceInStrings(QStringLiteral("DOSSIER_DEVIS"), dossier(kDevis));
        arguments.replaceInStrings(QStringLiteral("DOSSIER_FACTURE"), dossier(kFacture));
        arguments.replaceInStrings(QStringLiteral("x.pdf"), sortie("x.pdf"));
        const SortieCli r = cli(arguments);
        QCOMPARE(r.statut, code);
        // A failed run must leave nothing behind, neither a PDF nor a trace line. The message
        // prefix tells which program is speaking.
        if (code != 0) {
            QVERIFY(r.erreurs.startsWith(QStringLiteral("ordival-cli: ")));
            QVERIFY(!QFileInfo::exists(sortie("x.pdf")));
            QVERIFY(!QFileInfo::exists(donnees() + QStringLiteral("Datas/Traces.dtx")));
        }
    }
};

QTEST_MAIN(TestCompositionPdf)
#include "tst_composition_pdf.moc"
