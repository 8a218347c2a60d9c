// Spreadsheet files, read back from their XML: texts as texts, numbers as numbers with two
// decimals, dates as dates shown dd/mm/yyyy; the balance and catalogue layouts; progress.
#include "DossiersTest.h"
#include "TestEnv.h"
#include "browse/Balance.h"
#include "browse/ExportTableur.h"
#include "browse/Recherche.h"
#include "browse/TableDocuments.h"
#include "catalogue/CataloguePrix.h"

#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <QXmlStreamReader>
#include <clocale>

namespace {

struct Cellule
{
    QString type;    // attribute t: "inlineStr", "s", "n" or empty (a number)
    QString format;  // formatCode of its style, empty for the general format
    QString valeur;  // <v> or the inline text
};

QByteArray entree(const QString &xlsx, const QString &nom)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, nom});
    p.waitForFinished(20000);
    return p.readAllStandardOutput();
}

// Number formats of the cell styles, by style index.
QStringList formatsDesStyles(const QByteArray &styles)
{
    QHash<QString, QString> formats;
    QStringList parStyle;
    QXmlStreamReader x(styles);
    bool dansCellXfs = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"numFmt")
            formats.insert(x.attributes().value(QStringLiteral("numFmtId")).toString(), x.attributes().value(QStringLiteral("formatCode")).toString());
        else if (x.isStartElement() && x.name() == u"cellXfs")
            dansCellXfs = true;
        else if (x.isEndElement() && x.name() == u"cellXfs")
            dansCellXfs = false;
        else if (dansCellXfs && x.isStartElement() && x.name() == u"xf")
            parStyle << formats.value(x.attributes().value(QStringLiteral("numFmtId")).toString());
    }
    return parStyle;
}

// The cells of the first sheet, by reference (A1, B2 ...).
QMap<QString, Cellule> cellules(const QString &xlsx)
{
    const QStringList formats = formatsDesStyles(entree(xlsx, QStringLiteral("xl/styles.xml")));
    QMap<QString, Cellule> c;
    QXmlStreamReader x(entree(xlsx, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"c") {
            ref = x.attributes().value(QStringLiteral("r")).toString();
            c[ref].type = x.attributes().value(QStringLiteral("t")).toString();
            c[ref].format = formats.value(x.attributes().value(QStringLiteral("s")).toInt());
        } else if (x.isStartElement() && (x.name() == u"v" || x.name() == u"t")) {
            c[ref].valeur = x.readElementText();
        }
    }
    return c;
}

// The numbers of the file as written (cell values, column widths) that a spreadsheet
// program would refuse: every number of the format has a decimal point, never a comma.
QStringList nombresIllisibles(const QString &xlsx)
{
    QStringList illisibles;
    QXmlStreamReader x(entree(xlsx, QStringLiteral("xl/worksheets/sheet1.xml")));
    bool numerique = false;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        if (x.name() == u"c")
            numerique = x.attributes().value(QStringLiteral("t")).isEmpty();
        QStringList nombres;
        if (x.name() == u"col")
            nombres << x.attributes().value(QStringLiteral("width")).toString();
        else if (x.name() == u"v" && numerique)
            nombres << x.readElementText();
        for (const QString &n : std::as_const(nombres)) {
            bool ok = false;
            n.toDouble(&ok);
            if (!ok)
                illisibles << n;
        }
    }
    return illisibles;
}

QStringList references(const QMap<QString, Cellule> &c, int ligne)
{
    QStringList r;
    for (auto it = c.cbegin(); it != c.cend(); ++it)
        if (it.key().mid(1) == QString::number(ligne))
            r << it.key();
    return r;
}

} // namespace

class TestExport : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_fonction = std::make_unique<TDMFonction>();
    }
    void cleanup()
    {
        m_fonction.reset();
        m_home.reset();
    }

    // Numbers are written the same whatever the user's locale: a French one would put a
    // decimal comma in the file, which spreadsheets read as a whole number.
    void resultatDeRecherche_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::newRow("C") << QByteArrayLiteral("C");
        QTest::newRow("français") << QByteArrayLiteral("fr_FR.UTF-8");
    }
    void resultatDeRecherche()
    {
        QFETCH(QByteArray, locale);
        const QByteArray avant = std::setlocale(LC_ALL, nullptr);
        const auto remet = qScopeGuard([&] { std::setlocale(LC_ALL, avant.constData()); });
        if (!std::setlocale(LC_ALL, locale.constData()))
            QSKIP("locale absente de cette machine");
        const QString dossiers = m_home->path() + QStringLiteral("/Dossiers/");
        copieFixtures(dossiers);
        TableDocuments::Rapport rapport;
        const TableDocuments table = TableDocuments::actualise({}, dossiers, rapport);
        CriteresRecherche c;
        c.client = QStringLiteral("dupont");
        const QList<qsizetype> retenues = Recherche(c).retenues(table);
        QCOMPARE(retenues.size(), 1);
        const ResultatRecherche r = Recherche::resultat(table, retenues, m_fonction->ColonnesResultat,
            {QStringLiteral("Numero du document"), QStringLiteral("Date"), QStringLiteral("Montant TTC"), QStringLiteral("Taux TVA"),
             QStringLiteral("Nom du client")});
        const QString xlsx = m_home->path() + QStringLiteral("/résultat.xlsx");
        QList<qint64> avance;
        QString erreur;
        QVERIFY2(ExportTableur::ecrit(xlsx, r.table, [&](qint64 fait, qint64 total) { avance << fait << total; }, &erreur),
                 qPrintable(erreur));
        QCOMPARE(avance, (QList<qint64>{1, 3, 2, 3, 3, 3}));

        QCOMPARE(nombresIllisibles(xlsx), QStringList());
        const auto c1 = cellules(xlsx);
        QCOMPARE(c1.size(), 10);
        QCOMPARE(c1["A1"].valeur, QStringLiteral("N°"));
        QCOMPARE(c1["A1"].type, QStringLiteral("inlineStr"));
        QCOMPARE(c1["A2"].valeur, QStringLiteral("F-0007"));
        QCOMPARE(c1["A2"].type, QStringLiteral("inlineStr"));
        // 15/04/2024 is day 45397 of the spreadsheet calendar.
        QCOMPARE(c1["B2"].type, QString());
        QCOMPARE(c1["B2"].valeur, QStringLiteral("45397"));
        QCOMPARE(c1["B2"].format, QStringLiteral("dd/mm/yyyy"));
        QCOMPARE(c1["C2"].type, QString());
        QCOMPARE(c1["C2"].valeur.toDouble(), 1357.95);
        QCOMPARE(c1["C2"].format, QStringLiteral("#,##0.00"));
        QCOMPARE(c1["D2"].type, QStringLiteral("inlineStr"));
        QCOMPARE(c1["E2"].valeur, QStringLiteral("DUPONT Jean"));
    }

    void balanceDeDevisSeuls()
    {
        const QString chemin = m_home->path() + QStringLiteral("/d.xml");
        QVERIFY(ecritFichier(chemin, texteDossier(QString(), QStringLiteral("X"), QString(),
            {{QStringLiteral("DE"), QStringLiteral("12"), QStringLiteral("Devis"), QStringLiteral("02/01/2024"), QStringLiteral("2 327,13")},
             {QStringLiteral("DE"), QStringLiteral("13"), QStringLiteral("Variante"), QStringLiteral("03/01/2024"), QStringLiteral("500"), QStringLiteral("10")}})));
        const auto b = Balance::depuisFichier(chemin, QStringLiteral("RG"), QStringLiteral("P"));
        QVERIFY(b);
        const QString xlsx = m_home->path() + QStringLiteral("/bilan.xlsx");
        QVERIFY(ExportTableur::ecrit(xlsx, ExportTableur::depuisBalance(*b)));
        QCOMPARE(nombresIllisibles(xlsx), QStringList());
        const auto c = cellules(xlsx);
        // Heading row: the section, "N°", "Date" and the headings of the figures the window shows.
        QCOMPARE(references(c, 1), (QStringList{"A1", "B1", "C1", "D1", "E1", "F1", "G1"}));
        QCOMPARE(c["A1"].valeur, QStringLiteral("DEVIS"));
        QCOMPARE(c["B1"].valeur, QStringLiteral("N°"));
        QCOMPARE(c["D1"].valeur, QStringLiteral("HT"));
        QCOMPARE(c["E1"].valeur, QStringLiteral("Taux"));
        QCOMPARE(c["F1"].valeur, QStringLiteral("TVA"));
        QCOMPARE(c["G1"].valeur, QStringLiteral("TTC"));
        // Then one row per quote and the total row.
        QCOMPARE(references(c, 2).size(), 10);
        QCOMPARE(c["B2"].type, QStringLiteral("inlineStr")); // the number stays a text
        QCOMPARE(c["B2"].valeur, QStringLiteral("12"));
        QCOMPARE(c["C2"].valeur, QStringLiteral("02/01/2024"));
        // Amounts to the cent, as the window shows them: 2 327,13 at 20 % is 465,426. (The
        // writer prints 16 digits, 515,43 may read 515.4299999999999: the same number.)
        QCOMPARE(c["D2"].valeur.toDouble(), 2327.13);
        QCOMPARE(c["E2"].valeur.toDouble(), 20.0);
        QCOMPARE(c["F2"].valeur.toDouble(), 465.43);
        QCOMPARE(c["G2"].valeur.toDouble(), 2792.56);
        QCOMPARE(c["F3"].valeur.toDouble(), 50.0);
        QCOMPARE(c["A4"].valeur, QStringLiteral("Total des devis"));
        QCOMPARE(c["D4"].valeur.toDouble(), 2827.13);
        QCOMPARE(c["E4"].valeur.toDouble(), 0.0);
        QCOMPARE(c["F4"].valeur.toDouble(), 515.43);
        QCOMPARE(c["G4"].valeur.toDouble(), 3342.56);
        QCOMPARE(c["J4"].valeur.toDouble(), 0.0);
        // The total row has no number or date: its empty texts are not written.
        QCOMPARE(references(c, 4), (QStringList{"A4", "D4", "E4", "F4", "G4", "H4", "I4", "J4"}));
    }

    void catalogueEtIndex()
    {
        const QString xlsx = m_home->path() + QStringLiteral("/catalogue.xlsx");
        // Two rubrics: one with two prestations, one without.
        CataloguePrix catalogue(m_home->path() + QStringLiteral("/"));
        const qint32 plomberie = catalogue.titres().ajoute(QStringLiteral("Plomberie"));
        catalogue.titres().ajoute(QStringLiteral("Vide"));
        Prestation p;
        p.rubrique = plomberie;
        for (auto [texte, prix, quantite] : {std::tuple{"Robinet", 12.3456, 1.0}, std::tuple{"Joint", 0.5, 10.0}}) {
            p.texte = QString::fromLatin1(texte);
            p.prix = Prestation::prixStocke(prix);
            p.unite = QStringLiteral("U");
            p.quantite = quantite;
            QVERIFY(catalogue.prestations().ajoute(p));
        }
        QVERIFY(ExportTableur::ecrit(xlsx, catalogue.tableExport()));
        auto c = cellules(xlsx);
        QCOMPARE(references(c, 1), (QStringList{"A1", "B1", "C1", "D1", "E1"}));
        QCOMPARE(c["B1"].valeur, QStringLiteral("Libellé"));
        QCOMPARE(c["C2"].valeur.toDouble(), 12.3456);
        QCOMPARE(c["C2"].format, QStringLiteral("#,##0.00"));
        QCOMPARE(references(c, 3), (QStringList{"B3", "C3", "D3", "E3"}));  // under its rubric's first row
        QCOMPARE(references(c, 4), QStringList{});
        QCOMPARE(references(c, 5), QStringList{"A5"});

        // The dossier index: texts as they are, even those that look like numbers or formulas.
        TableSnapshot index;
        index.entetes = {QStringLiteral("Clients"), QStringLiteral("Numéros")};
        index.lignes = {{QStringLiteral("=1+2"), QStringLiteral("00123")}};
        QVERIFY(ExportTableur::ecrit(xlsx, ExportTableur::depuisSnapshot(index)));
        c = cellules(xlsx);
        QCOMPARE(c.size(), 4);
        QCOMPARE(c["A2"].type, QStringLiteral("inlineStr"));
        QCOMPARE(c["A2"].valeur, QStringLiteral("=1+2"));
        QCOMPARE(c["B2"].valeur, QStringLiteral("00123"));
    }

    void echecSansDegat()
    {
        // The target is a folder: nothing can replace it, and the message names it.
        const QString cible = m_home->path() + QStringLiteral("/dossier.xlsx");
        QVERIFY(QDir().mkpath(cible));
        QString erreur;
        QVERIFY(!ExportTableur::ecrit(cible, TableTypee(), {}, &erreur));
        QVERIFY2(erreur.contains(QStringLiteral("dossier.xlsx")), qPrintable(erreur));
        QVERIFY(QFileInfo(cible).isDir());
    }

private:
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<TDMFonction> m_fonction;
};

QTEST_GUILESS_MAIN(TestExport)
#include "tst_export.moc"
