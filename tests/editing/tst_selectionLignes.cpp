// Lines sent by the line selection into the edited document: where they go, what a progress
// invoice gives them, whole quotes and imported-project rubrics, and the sources offered.
#include "core/Formats.h"
#include "core/Reglages.h"
#include "dossier/DocumentXml.h"
#include "dossier/UnitDossierXML.h"
#include "editing/DocumentEdite.h"
#include "editing/SelectionLignes.h"

#include <QTest>
#include <memory>

namespace {

// A dossier with a quote at 5,5 % (ID 1), an invoice (ID 2), a second quote (ID 3) and an
// imported project of two rubrics.
const char *const dossierXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<Dossier>
  <DocumentS ID="1"><Titre>Salle de bain</Titre><Date>03/11/2026</Date><TypeDoc>DE</TypeDoc><TauxTVA>  5,50</TauxTVA>
    <LignesDoc><Libelle>Démolition</Libelle><Quantite>0</Quantite><Unite></Unite><PU>  0,00</PU></LignesDoc>
    <LignesDoc><Libelle>Dépose carrelage</Libelle><Quantite>12,345</Quantite><Unite>m2</Unite><PU>  18,40</PU></LignesDoc>
    <LignesDoc><Libelle>Évacuation</Libelle><Quantite>1</Quantite><Unite>U</Unite><PU>  150,00</PU></LignesDoc>
  </DocumentS>
  <DocumentS ID="2"><Titre>Facture</Titre><Date>04/11/2026</Date><TypeDoc>FA</TypeDoc><TauxTVA>  20,00</TauxTVA></DocumentS>
  <DocumentS ID="3"><Titre>Cuisine</Titre><Date>05/11/2026</Date><TypeDoc>DE</TypeDoc><TauxTVA> 20,00</TauxTVA></DocumentS>
  <ImportationS ID="7"><Date>01/03/2026</Date><Titre>Extension</Titre><TauxTVAProjet> 10,00</TauxTVAProjet>
    <Rubriques ID="1"><Libelle>Gros œuvre</Libelle>
      <Lignes ID="1"><Libelle>Fondations</Libelle><Quantite>2,5</Quantite><Unite>m3</Unite><PU>  120,00</PU></Lignes>
      <Lignes ID="2"><Libelle>À chiffrer</Libelle><Quantite>0</Quantite><Unite>U</Unite><PU>  0,00</PU></Lignes>
    </Rubriques>
    <Rubriques ID="2"><Libelle>Toiture</Libelle></Rubriques>
  </ImportationS>
</Dossier>
)";

QStringList libelles(const TDocumentEdite &d)
{
    QStringList r;
    for (int i = 0; i < d.GridDoc().rowCount(); ++i)
        r << d.GridDoc().ligne(i).libelle;
    return r;
}

// Reads the text the grid displays, such as "0%" or "300,00 €", where ligne() gives the stored
// value.
QString cellule(const TDocumentEdite &d, int row, int col)
{
    return d.GridDoc().data(d.GridDoc().index(row, col)).toString();
}

} // namespace

class TestSelectionLignes : public QObject
{
    Q_OBJECT
    Reglages m_reglages;
    DocumentXml m_xml;

    std::unique_ptr<TDocumentEdite> document(const QString &type, const QStringList &lignes = {QString()})
    {
        auto d = std::make_unique<TDocumentEdite>(m_reglages);
        d->setTypeDocument(type);
        d->InitGrille();
        d->ActiveEdition(true);
        GrilleDocument &g = d->GridDoc();
        // The grid starts with one row, so only the missing ones are added. The list must hold at
        // least one label; the default is a single blank line. Unlike a priced line, these have a
        // label and no figures.
        g.insertRows(1, int(lignes.size()) - 1);
        for (int i = 0; i < lignes.size(); ++i) {
            LigneDocument l = g.ligneVide();
            l.libelle = lignes[i];
            g.changeLigne(i, l);
        }
        return d;
    }
    NoeudDocument devis(int id)
    {
        for (const NoeudDocument &n : NoeudDossier(m_xml).DocumentS())
            if (n.ID() == id)
                return n;
        // An unknown ID gives a default node rather than an error, so callers must ask for an ID
        // present in dossierXml.
        return NoeudDocument();
    }
    // rang is a zero-based position within the first imported project, not the ID: 0 is "Gros
    // œuvre", whose ID is 1.
    NoeudRubrique rubriqueImportee(int rang) { return NoeudDossier(m_xml).ImportationS().item(0).Rubriques().item(rang); }

private slots:
    void initTestCase()
    {
        Formats::definir(Formats::Choix::France);
        m_reglages.Tva = 20;
        // The XML is loaded once for the class, and the tests only read from it. If this check
        // fails in initTestCase, QTest runs none of the test functions.
        QVERIFY(m_xml.chargeOctets(QByteArray(dossierXml), QStringLiteral("essai.xml")));
    }

    void position_data()
    {
        QTest::addColumn<QStringList>("avant");
        QTest::addColumn<int>("courante");
        QTest::addColumn<QStringList>("apres");
        QTest::addColumn<int>("nouvelleCourante");
        const QStringList cinq{"a", "b", "c", "d", "", "f"};
        // Rows are zero-based: three lines placed from row 4 occupy 4, 5 and 6. The current row
        // ends on the last inserted line, and the blank one slides to 7.
        QTest::newRow("ligne 5 blanche : 5, 6, 7 puis la blanche")
            << cinq << 4 << QStringList{"a", "b", "c", "d", "p1", "p2", "p3", "", "f"} << 6;
        // Insertion starts after a written line, so from row 1 the new lines take 2, 3 and 4.
        QTest::newRow("ligne écrite : après elle") << cinq << 1 << QStringList{"a", "b", "p1", "p2", "p3", "c", "d", "", "f"} << 4;
        QTest::newRow("dernière ligne écrite") << cinq << 5 << QStringList{"a", "b", "c", "d", "", "f", "p1", "p2", "p3"} << 8;
        QTest::newRow("document vide") << QStringList{""} << 0 << QStringList{"p1", "p2", "p3", ""} << 2;
        // Blanks alone make a line blank for placing the insertion, but its text is pushed down
        // unchanged.
        QTest::newRow("libellé de blancs compte pour blanc") << QStringList{"a", "  "} << 1 << QStringList{"a", "p1", "p2", "p3", "  "} << 3;
    }
    void position()
    {
        QFETCH(QStringList, avant);
        QFETCH(int, courante);
        auto d = document(QStringLiteral("FA"), avant);
        // One insertion object serves all three lines, because it carries the current row forward:
        // p2 goes after p1 and p3 after p2. A new object at the same row would not keep that order
        // in a blank line.
        InsertionLignes insertion(*d, courante);
        for (const char *p : {"p1", "p2", "p3"})
            insertion.insereLigneListe({QString::fromLatin1(p), QStringLiteral("1"), QStringLiteral("U"), QStringLiteral("10,00")});
        QTEST(libelles(*d), "apres");
        QTEST(insertion.ligneCourante(), "nouvelleCourante");
        QCOMPARE(insertion.nombre(), 3);
    }

    // A list row comes in as the list shows it: a price of more than two decimals arrives at
    // two, a text with letters leaves its cell blank.
    void ligneDeListe_data()
    {
        // A full row has seven cells: label, quantity, unit, price, its currency sign, total and
        // its currency sign.
        QTest::addColumn<QStringList>("rangee");
        QTest::addColumn<double>("quantite");  // 0: blank
        QTest::addColumn<double>("prix");
        QTest::addColumn<double>("total");
        // The total is worked out again from the rounded price: 2 × 12,35 = 24,70, and the 24,69
        // shown in the row is not taken over.
        QTest::newRow("prestation") << QStringList{"Peinture", "2", "m²", "12,35", "€", "24,69", "€"} << 2.0 << 12.35 << 24.70;
        // The thousands separator of the displayed amount must not prevent it from being read as a
        // number.
        QTest::newRow("milliers") << QStringList{"Charpente", "1", "Ens", "12 500,00", "€", "12 500,00", "€"} << 1.0 << 12500.0 << 12500.0;
        // "2 U" is not a number, so the quantity is blank and the line has no total; its price
        // remains.
        QTest::newRow("quantité en lettres") << QStringList{"Forfait", "2 U", "U", "10,00", "€", "", ""} << 0.0 << 10.0 << 0.0;
        QTest::newRow("titre") << QStringList{"Plomberie", "", "", "", "", "", ""} << 0.0 << 0.0 << 0.0;
    }
    void ligneDeListe()
    {
        QFETCH(QStringList, rangee);
        QFETCH(double, quantite);
        QFETCH(double, prix);
        QFETCH(double, total);
        auto d = document(QStringLiteral("FA"));
        InsertionLignes(*d, 0).insereLigneListe(rangee);
        const LigneDocument &l = d->GridDoc().ligne(0);
        // Turns the 0 of the data table into an empty optional. A blank cell and a stored 0 are
        // different values here, and the comparison would fail if the insertion stored 0.
        const auto vide = [](double v) { return v == 0 ? std::optional<double>() : std::optional<double>(v); };
        QCOMPARE(l.libelle, rangee.first());
        QCOMPARE(l.quantite, vide(quantite));
        QCOMPARE(l.unite, rangee[2]);
        QCOMPARE(l.prix, vide(prix));
        QCOMPARE(l.total, vide(total));
    }

    // A whole quote into a progress invoice: priced lines at 0 %, nothing billed, the title
    // line without progress cells; the total stays 0 until progress is typed.
    void devisDansUneSituation()
    {
        auto d = document(QStringLiteral("SI"));
        InsertionLignes insertion(*d, 0);
        // The quote's lines start on the blank row 0, so that blank line ends up last.
        insertion.insereDevis(devis(1));
        d->CalculTotaux();
        QCOMPARE(libelles(*d), (QStringList{"Démolition", "Dépose carrelage", "Évacuation", ""}));
        const LigneDocument &titre = d->GridDoc().ligne(0);
        // The quote stores 0 and 0,00 for "Démolition", but the inserted line has them unset: this
        // is how a title is told from a priced line.
        QVERIFY(!titre.quantite && !titre.prix && !titre.total && !titre.barre && !titre.montantSituation);
        const LigneDocument &depose = d->GridDoc().ligne(1);
        QCOMPARE(*depose.quantite, 12.345);  // the stored precision, not the list's
        // 12,345 × 18,40 = 227,148, rounded to 227,15. The line keeps its full total although
        // nothing of it is billed yet.
        QCOMPARE(*depose.total, 227.15);
        QCOMPARE(depose.avance, 0);
        QCOMPARE(depose.montantSituation, 0.0);
        // 0 is a set value here, unlike on the title line, where barre is empty.
        QCOMPARE(depose.barre, 0);
        QCOMPARE(cellule(*d, 1, GrilleDocument::ColAvance), QStringLiteral("0%"));
        QCOMPARE(d->GridTotal().montant(GrilleTotaux::HT), 0.0);
        QVERIFY(d->GridDoc().saisit(2, GrilleDocument::ColAvance, QStringLiteral("50")));
        d->CalculTotaux();
        // Half of the 150,00 line is 75; the other priced line is still at 0 % and adds nothing.
        QCOMPARE(d->GridTotal().montant(GrilleTotaux::HT), 75.0);
    }

    void devisDansUneFacture()
    {
        auto d = document(QStringLiteral("FA"), {"Entête", ""});
        InsertionLignes insertion(*d, 0);
        insertion.insereDevis(devis(1));
        d->CalculTotaux();
        QCOMPARE(libelles(*d), (QStringList{"Entête", "Démolition", "Dépose carrelage", "Évacuation", ""}));
        QVERIFY(!d->GridDoc().ligne(1).barre);
        // Outside a progress invoice the full line totals count: 227,15 + 150 = 377,15.
        QCOMPARE(d->GridTotal().montant(GrilleTotaux::HT), 377.15);
    }

    // An imported rubric: its title, then its lines with their figures even at 0; in a
    // progress invoice a line at 0 still gets progress cells.
    void rubriqueImportee_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("facture") << "FA";
        QTest::newRow("situation") << "SI";
    }
    void rubriqueImportee()
    {
        QFETCH(QString, type);
        auto d = document(type);
        InsertionLignes insertion(*d, 0);
        insertion.insereRubriqueImportee(rubriqueImportee(0));
        // This rubric has no lines, so only its title is added. It follows the first rubric
        // because the same insertion object continues from its last line.
        insertion.insereRubriqueImportee(rubriqueImportee(1));
        QCOMPARE(libelles(*d), (QStringList{"Gros œuvre", "Fondations", "À chiffrer", "Toiture", ""}));
        // 2,5 × 120 = 300. The total cell shows the full amount for both document types, including
        // the progress invoice.
        QCOMPARE(cellule(*d, 1, GrilleDocument::ColTotal), QStringLiteral("300,00 €"));
        const LigneDocument &zero = d->GridDoc().ligne(2);
        // Unlike a zero line of a quote, which insereDevis turns into a title, an imported line
        // keeps its zeros as stored figures.
        QCOMPARE(zero.quantite, 0.0);
        QCOMPARE(zero.prix, 0.0);
        QCOMPARE(zero.total, 0.0);
        if (type == QLatin1String("SI")) {
            QCOMPARE(zero.avance, 0);
            QCOMPARE(zero.montantSituation, 0.0);
            QCOMPARE(zero.barre, 0);
        }
        // The rubric's title has no total at all, which keeps it distinct from the line at 0.
        QVERIFY(!d->GridDoc().ligne(0).total);  // the title line
    }

    void sources()
    {
        const NoeudDossier dossier(m_xml);
        // The second argument is the ID of the document being edited. Document 2 is an invoice, so
        // it is not among the sources anyway and both quotes, 1 and 3, are offered.
        const QList<selection::SourceDevis> tous = selection::devis(dossier, 2);
        QCOMPARE(tous.size(), 2);
        // The rate is shown as stored in the XML, leading blanks included, hence the three spaces
        // before 5,50.
        QCOMPARE(tous[0].texte, QStringLiteral("Devis du : 03/11/2026 (TVA :   5,50%) Salle de bain"));
        // The rate in hundredths of a percent, as an integer: 5,50 gives 550.
        QCOMPARE(tous[0].taux100, 550);
        // the quote being edited is never a source
        const QList<selection::SourceDevis> sauf1 = selection::devis(dossier, 1);
        QCOMPARE(sauf1.size(), 1);
        QCOMPARE(sauf1[0].id, 3);
        const QList<selection::SourceImportation> imports = selection::importations(dossier);
        QCOMPARE(imports.size(), 1);
        QCOMPARE(imports[0].id, 7);
        QCOMPARE(imports[0].texte, QStringLiteral("Importation du devis du : 01/03/2026 (TVA :  10,00%) Extension"));
        QCOMPARE(imports[0].rubriques.size(), 2);
        QCOMPARE(imports[0].rubriques[1].libelle, QStringLiteral("Toiture"));

        // amounts as the amount text writes them, blanks ahead included
        const auto nettes = [](QList<QStringList> l) {
            // l is a copy taken by value, so trimming its cells leaves the lists under test
            // untouched.
            for (QStringList &r : l)
                for (QString &c : r)
                    c = c.trimmed();
            return l;
        };
        const QList<QStringList> lignes = nettes(selection::lignesDevis(devis(1)));
        // A title row still has its seven cells, and the currency signs are blank along with the
        // amounts.
        QCOMPARE(lignes[0], (QStringList{"Démolition", "", "", "", "", "", ""}));
        QCOMPARE(lignes[2], (QStringList{"Évacuation", "1", "U", "150,00", "€", "150,00", "€"}));
        const QList<QStringList> importees = nettes(selection::lignesRubriqueImportee(rubriqueImportee(0)));
        // The imported line at 0 shows its zeros and currency signs, where the quote's zero line
        // shows blanks.
        QCOMPARE(importees[1], (QStringList{"À chiffrer", "0", "U", "0,00", "€", "0,00", "€"}));
    }

    void questionTaux()
    {
        auto d = document(QStringLiteral("FA"));
        d->GridTotal().setTaux(GrilleTotaux::TVA, 20.0);
        // No document has the ID 0, so nothing is excluded: sources[0] is the quote at 5,5 % and
        // sources[1] the one at 20 %.
        const QList<selection::SourceDevis> sources = selection::devis(NoeudDossier(m_xml), 0);
        QCOMPARE(selection::questionTaux(*d, sources[0]),
                 QStringLiteral("Souhaitez-vous appliquer le même taux de TVA (5,5%) pour votre ") + d->nomType() + QLatin1Char(' '));
        // An empty text means there is nothing to ask, because the source and the document already
        // have the same rate.
        QCOMPARE(selection::questionTaux(*d, sources[1]), QString());
        selection::appliqueTaux(*d, sources[0].taux);
        QCOMPARE(d->GridTotal().taux(GrilleTotaux::TVA), 5.5);
        // Once the rate has been applied, the source that raised the question no longer does.
        QCOMPARE(selection::questionTaux(*d, sources[0]), QString());
    }
};

QTEST_GUILESS_MAIN(TestSelectionLignes)
#include "tst_selectionLignes.moc"
