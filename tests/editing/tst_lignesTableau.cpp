// Rules of the line table kept outside the window: memorised lines inserted again, rows
// pasted from a spreadsheet, the clipboard text they travel as, and the search.
#include "core/Formats.h"
#include "core/Reglages.h"
#include "editing/DocumentEdite.h"
#include "editing/ImportTableur.h"
#include "editing/LignesMemorisees.h"
#include "editing/RechercheLignes.h"
#include "editing/TexteTableur.h"
#include "core/Utilitaires.h"

#include <QTest>
#include <memory>

using Rangees = QList<QStringList>;
// The data tables carry Rangees through Qt's meta-type system, in addColumn and in the QTEST
// comparisons.
Q_DECLARE_METATYPE(Rangees)

class TestLignesTableau : public QObject
{
    Q_OBJECT
    Reglages m_reglages;

    // An invoice with one line per label ("" for a blank line), each priced 10 × 2,5.
    std::unique_ptr<TDocumentEdite> facture(const QStringList &libelles)
    {
        // The documents made here all refer to the same m_reglages, so a setting changed by one
        // test stays changed for the following ones.
        auto d = std::make_unique<TDocumentEdite>(m_reglages);
        d->setTypeDocument(QStringLiteral("FA"));
        d->InitGrille();
        d->ActiveEdition(true);
        GrilleDocument &g = d->GridDoc();
        // InitGrille leaves one row, so n labels need n - 1 more; a single label inserts none. The
        // list must hold at least one label, otherwise the count would be -1.
        g.insertRows(1, int(libelles.size()) - 1);
        for (int i = 0; i < libelles.size(); ++i) {
            LigneDocument l = g.ligneVide();
            l.libelle = libelles[i];
            // A blank label keeps its quantity and price unset, which makes the row a truly blank
            // line for the insertion rules. Other rows get a total of 10 × 2,5 = 25.
            if (!libelles[i].isEmpty()) {
                l.quantite = 10;
                l.prix = 2.5;
                g.recalculeLigne(l);
            }
            // recalculeLigne worked on the local copy; the grid sees the line only once it is
            // stored here.
            g.changeLigne(i, l);
        }
        return d;
    }
    static QStringList libelles(const GrilleDocument &g)
    {
        QStringList r;
        for (int i = 0; i < g.rowCount(); ++i)
            r << g.ligne(i).libelle;
        return r;
    }

private slots:
    // Set once for the whole run, since no test here changes the format. The typed and pasted
    // figures below, such as "12,5", depend on the decimal comma.
    void initTestCase() { Formats::definir(Formats::Choix::France); }

    void lectureDuPressePapiers_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<Rangees>("rangees");
        QTest::newRow("vide") << QString() << Rangees{};
        // The line break that ends the last row does not open another one: two rows come out, not
        // three. Both \r\n and \n end a row.
        QTest::newRow("deux rangées, fin de ligne finale")
            << QStringLiteral("Peinture murs\t35\tm2\t12,5\r\nEnduit\t35\tm2\t4\r\n")
            << Rangees{{"Peinture murs", "35", "m2", "12,5"}, {"Enduit", "35", "m2", "4"}};
        // Tabs separate and do not terminate, so the two tabs after "  Dépose " give three cells,
        // the last two empty. Blanks around a text are part of it.
        QTest::newRow("blancs gardés, cellules vides") << QStringLiteral("  Dépose \t\t\n\tU\n")
                                                       << Rangees{{"  Dépose ", "", ""}, {"", "U"}};
        // Inside a quoted cell a line break or a tab is text and ends neither the row nor the
        // cell.
        QTest::newRow("cellule entre guillemets avec saut de ligne et tabulation")
            << QStringLiteral("\"Carrelage\nsol\tmural\"\t12\tm2\nPlinthes\t8\tml\n")
            << Rangees{{"Carrelage\nsol\tmural", "12", "m2"}, {"Plinthes", "8", "ml"}};
        QTest::newRow("guillemets doublés") << QStringLiteral("\"Dalle \"\"R9\"\"\"\t3\n")
                                             << Rangees{{"Dalle \"R9\"", "3"}};
        QTest::newRow("guillemet au milieu, tel quel") << QStringLiteral("Tube 12\" cuivre\t2\n")
                                                        << Rangees{{"Tube 12\" cuivre", "2"}};
        // A leading quote opens a quoted cell only if its closing quote comes right at the end of
        // the cell. Here text follows the closing quote in one case and no closing quote exists in
        // the other, so the quotes stay as characters.
        QTest::newRow("guillemets non fermés avant la tabulation, tels quels")
            << QStringLiteral("\"Joint\" silicone\t4\n\"ouvert\t5")
            << Rangees{{"\"Joint\" silicone", "4"}, {"\"ouvert", "5"}};
        // An empty row in the middle is kept as a row of one empty cell, and the last row counts
        // even without a line break after it.
        QTest::newRow("ligne vide au milieu") << QStringLiteral("A\n\nB") << Rangees{{"A"}, {""}, {"B"}};
    }
    void lectureDuPressePapiers()
    {
        QFETCH(QString, texte);
        QTEST(tableur::lit(texte), "rangees");
    }

    void ecritureRelueTelleQuelle()
    {
        // The cells gather what could be lost on the way: inner quotes, a \r\n within a cell, an
        // empty cell, a leading tab, blanks at both ends, and a row made of a single empty cell.
        const Rangees rangees{{"Mur \"nord\"", "1,5", "m2", "12"}, {"Ligne 1\r\nLigne 2", "", "\tU", " x "}, {""}};
        const QString texte = tableur::ecrit(rangees);
        // Only a cell that needs quotes gets them: "Mur "nord"" is wrapped with its inner quotes
        // doubled, while 1,5, m2 and 12 are written bare.
        QVERIFY(texte.startsWith(QStringLiteral("\"Mur \"\"nord\"\"\"\t1,5\tm2\t12\r\n")));
        QCOMPARE(tableur::lit(texte), rangees);
    }

    void placeDesLignesInserees_data()
    {
        QTest::addColumn<QStringList>("document");
        QTest::addColumn<int>("courante");
        QTest::addColumn<QStringList>("apres");
        const QStringList quatreRemplies{"L1", "L2", "L3", "L4", "L5"};
        QTest::newRow("ligne 4 remplie : après elle")
            << quatreRemplies << 3 << QStringList{"L1", "L2", "L3", "L4", "A", "", "C", "L5"};
        QTest::newRow("ligne 4 vierge : à sa place, elle suit")
            << QStringList{"L1", "L2", "L3", "", "L5"} << 3 << QStringList{"L1", "L2", "L3", "A", "", "C", "", "L5"};
        QTest::newRow("dernière ligne remplie") << QStringList{"L1"} << 0 << QStringList{"L1", "A", "", "C"};
        // A current row beyond the table does not lose the lines: they are appended after the last
        // one.
        QTest::newRow("ligne courante hors du tableau") << QStringList{"L1", "L2"} << 9 << QStringList{"L1", "L2", "A", "", "C"};
    }
    void placeDesLignesInserees()
    {
        // A memorised line without label keeps its place among the others.
        QFETCH(QStringList, document);
        QFETCH(int, courante);
        auto d = facture(document);
        // The fields are label, quantity, unit and price, held as text.
        const QList<LigneMemorisee> memoire{{"A", "1", "U", "5"}, {"", "", "", ""}, {"C", "2", "m2", "1,5"}};
        memorisees::insere(d->GridDoc(), courante, memoire);
        QTEST(libelles(d->GridDoc()), "apres");
    }

    void memoriseEtInsereDansUnAutreDocument()
    {
        auto source = facture({"Titre", "Peinture", "Enduit"});
        GrilleDocument &g = source->GridDoc();
        g.saisit(1, GrilleDocument::ColQuantite, QStringLiteral("12,345"));
        g.saisit(1, GrilleDocument::ColPrix, QStringLiteral("18,4"));
        LigneDocument titre = g.ligne(0);
        // facture has priced this line because it has a label; clearing its figures turns it into
        // a title, which must come back without any.
        titre.quantite.reset();
        titre.prix.reset();
        titre.total.reset();
        g.changeLigne(0, titre);
        // The selection is out of order and names row 2 twice, yet the result has three lines in
        // table order, with the title first.
        const QList<LigneMemorisee> memoire = memorisees::lignes(g, {2, 0, 1, 2});
        QCOMPARE(memoire.size(), 3);
        QCOMPARE(memoire[0].libelle, QStringLiteral("Titre"));
        // The memorised text keeps the full 12,345. Rounding it to two decimals would give 12,35 ×
        // 18,4 = 227,24 in the other document instead of 227,15.
        QCOMPARE(memoire[1].quantite, util::texteGeneral(12.345));
        QCOMPARE(memoire[1].prix, util::texteGeneral(18.4));
        QVERIFY(memorisees::lignes(g, {}).isEmpty());

        auto cible = facture({""});
        memorisees::insere(cible->GridDoc(), 0, memoire);
        // The total grid is read further down, so the totals have to be calculated after the
        // insertion.
        cible->CalculTotaux();
        const GrilleDocument &c = cible->GridDoc();
        // Three inserted lines plus the blank line of the target, which was pushed down to row 3.
        QCOMPARE(c.rowCount(), 4);
        QVERIFY(!c.ligne(0).quantite && !c.ligne(0).total);          // a title stays without figures
        QCOMPARE(c.ligne(1).total.value_or(-1), 227.15);               // 12,345 × 18,4 = 227,148
        QCOMPARE(c.ligne(2).total.value_or(-1), 25.0);
        QCOMPARE(c.ligne(3).libelle, QString());
        // The document total adds the rounded line totals: 227,15 + 25 = 252,15.
        QCOMPARE(cible->GridTotal().montant(GrilleTotaux::HT), 252.15);
    }

    void texteTableurDesLignes()
    {
        const QList<LigneMemorisee> memoire{{"Cloison\n(2 faces)", "3,5", "m2", "42"}, {"Évacuation", "", "", ""}};
        // A row has its three tabs even when the cells after the label are empty, and the last row
        // also ends with \r\n. Only the cell containing a line break is quoted.
        QCOMPARE(memorisees::texteTableur(memoire), QStringLiteral("\"Cloison\n(2 faces)\"\t3,5\tm2\t42\r\nÉvacuation\t\t\t\r\n"));
    }

    void importDeLignesDeTableur_data()
    {
        QTest::addColumn<QString>("pressePapiers");
        QTest::addColumn<QStringList>("libellesApres");
        // Totals are compared as general text, with "" for a line that has no total.
        QTest::addColumn<QStringList>("totauxApres");
        // Two rows as a spreadsheet copies them, above the current line "Reprise" (row 1).
        QTest::newRow("deux rangées") << QStringLiteral("Peinture murs\t35\tm2\t12,5\r\nEnduit\t35\tm2\t4\r\n")
                                      << QStringList{"Murs", "Peinture murs", "Enduit", "Reprise"}
                                      << QStringList{"25", "437,5", "140", ""};
        // "3 pièces" is not a number, so the quantity stays blank; the price 180 is then blanked
        // as well and the line has no total.
        QTest::newRow("quantité avec des lettres") << QStringLiteral("Portes\t3 pièces\tU\t180\n")
                                                   << QStringList{"Murs", "Portes", "Reprise"} << QStringList{"25", "", ""};
        // A multi-line cell and one with a tab, quoted as spreadsheets copy them; a total
        // column brought along is recomputed from quantity × price.
        QTest::newRow("cellules entre guillemets, colonne total")
            << QStringLiteral("\"Cloison\nplaque BA13\"\t12,5\tm2\t38\t999\n\"Doublage\tisolant\"\t4\tm2\t52,10\t0\n")
            << QStringList{"Murs", "Cloison\nplaque BA13", "Doublage\tisolant", "Reprise"} << QStringList{"25", "475", "208,4", ""};
    }
    void importDeLignesDeTableur()
    {
        QFETCH(QString, pressePapiers);
        auto d = facture({"Murs", "Reprise"});
        // "Reprise" has a price but no quantity: the pass after the import blanks its price.
        LigneDocument reprise = d->GridDoc().ligne(1);
        // This also has to be done before the import, while the line is still row 1; afterwards
        // the imported rows have pushed it down.
        reprise.quantite.reset();
        d->GridDoc().changeLigne(1, reprise);
        ImportTableur import(d->GridDoc());
        import.ajouteTexte(pressePapiers);
        QVERIFY(import.aDesDonnees());
        const int lignes = int(import.rangees().size());
        // The return value is the number of rows inserted, and row 1 is where the first of them
        // goes.
        QCOMPARE(import.importe(d->GridDoc(), 1), lignes);
        // importe leaves the recalculation to this call: the totals and the blanked prices checked
        // below are those found after it.
        d->GridDoc().recalculeApresImport();
        QStringList totaux;
        for (int i = 0; i < d->GridDoc().rowCount(); ++i) {
            const LigneDocument &l = d->GridDoc().ligne(i);
            totaux << (l.total ? util::texteGeneral(*l.total) : QString());
            // A line without quantity may not keep a price, whether it was imported or already in
            // the table.
            if (!l.quantite)
                QVERIFY2(!l.prix, qPrintable(l.libelle));
        }
        QTEST(libelles(d->GridDoc()), "libellesApres");
        QTEST(totaux, "totauxApres");
    }

    void correspondanceDesColonnes()
    {
        m_reglages.Libelle = QStringLiteral("Désignation");
        auto d = facture({""});
        // The label column goes by its title in the list of targets, so the title is set before
        // the import object is built and "Désignation" is then the name to pass to setCible.
        d->GridDoc().setTitreLibelle(m_reglages.Libelle);
        ImportTableur import(d->GridDoc());
        QCOMPARE(import.cibles(), (QStringList{"Désignation", "Quantité", "Unité", "Prix", "Total", "Aucune"}));
        import.ajouteTexte(QStringLiteral("Réf 12\tFenêtre\t2\tU\t300\t600\tnote\n"));
        // The row has seven cells for five real targets. Columns take the targets in order, so the
        // two in excess, 5 and 6, start at "Aucune".
        QCOMPARE(import.nbColonnes(), 7);
        QCOMPARE(import.cible(5), QStringLiteral("Aucune"));
        QCOMPARE(import.cible(6), QStringLiteral("Aucune"));
        // The reference column left out, the others shifted by hand; an empty choice changes nothing.
        import.setCible(0, QStringLiteral("Aucune"));
        import.setCible(1, QStringLiteral("Désignation"));
        import.setCible(2, QStringLiteral("Quantité"));
        import.setCible(3, QStringLiteral("Unité"));
        import.setCible(4, QStringLiteral("Prix"));
        import.setCible(5, QString());
        const LigneDocument l = import.ligne(0);
        QCOMPARE(l.libelle, QStringLiteral("Fenêtre"));
        QCOMPARE(l.quantite.value_or(-1), 2.0);
        QCOMPARE(l.unite, QStringLiteral("U"));
        QCOMPARE(l.prix.value_or(-1), 300.0);
        // Column 5, holding 600, was given an empty choice and so remains at "Aucune". No column
        // feeds the total any more, and ligne does not work one out from 2 × 300.
        QVERIFY(!l.total);
    }

    void presePapiersSansDonnees_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::newRow("vide") << QString();
        // Copying one empty cell puts a lone line break on the clipboard; that must not count as a
        // row to import.
        QTest::newRow("une cellule vide copiée") << QStringLiteral("\n");
        QTest::newRow("blancs et tabulations") << QStringLiteral(" \t \r\n\t\r\n");
    }
    void presePapiersSansDonnees()
    {
        QFETCH(QString, texte);
        auto d = facture({"Murs"});
        ImportTableur import(d->GridDoc());
        import.ajouteTexte(texte);
        QVERIFY(!import.aDesDonnees());
        // Importing with no data is allowed: it inserts nothing, returns 0 and leaves the table at
        // its single row.
        QCOMPARE(import.importe(d->GridDoc(), 0), 0);
        QCOMPARE(d->GridDoc().rowCount(), 1);
    }

    void recherche_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("casse");
        QTest::addColumn<QList<int>>("colonnes");
        QTest::addColumn<int>("departLigne");   // -1: no current cell
        QTest::addColumn<bool>("suivant");
        QTest::addColumn<int>("ligne");         // -1: nothing found
        QTest::addColumn<int>("colonne");
        // Columns are numbered as in the grid, with the label at 0 and the unit at 2. The searched
        // table has "Peinture murs", "Enduit" with unit m2, and "peinture plafond".
        const QList<int> cinq{0, 1, 2, 3, 4};
        QTest::newRow("suivant depuis aucune cellule") << "peinture" << false << cinq << -1 << true << 0 << 0;
        // Without a current cell, searching backwards begins at the end of the table, hence row 2
        // and not row 0.
        QTest::newRow("précédent depuis aucune cellule") << "peinture" << false << cinq << -1 << false << 2 << 0;
        // The starting cell is passed over at first, although it matches: from row 0 the next hit
        // is row 2.
        QTest::newRow("suivant") << "peinture" << false << cinq << 0 << true << 2 << 0;
        QTest::newRow("suivant repart du début") << "peinture" << false << cinq << 2 << true << 0 << 0;
        QTest::newRow("précédent repart de la fin") << "peinture" << false << cinq << 0 << false << 2 << 0;
        // With case respected only row 0 matches. The search goes all the way round and may come
        // back to the cell it started from.
        QTest::newRow("Maj/Min : la seule, elle-même") << "Peinture" << true << cinq << 0 << true << 0 << 0;
        QTest::newRow("autre colonne") << "m2" << false << cinq << 0 << true << 1 << 2;
        QTest::newRow("colonne cachée ignorée") << "m2" << false << QList<int>{0, 1, 3, 4} << 0 << true << -1 << -1;
        QTest::newRow("rien") << "carrelage" << false << cinq << 0 << true << -1 << -1;
        // An empty text finds nothing, rather than matching every cell.
        QTest::newRow("texte vide") << "" << false << cinq << 0 << true << -1 << -1;
    }
    void recherche()
    {
        QFETCH(QString, texte);
        QFETCH(bool, casse);
        QFETCH(QList<int>, colonnes);
        QFETCH(int, departLigne);
        QFETCH(bool, suivant);
        QFETCH(int, ligne);
        QFETCH(int, colonne);
        auto d = facture({"Peinture murs", "Enduit", "peinture plafond"});
        d->GridDoc().saisit(1, GrilleDocument::ColUnite, QStringLiteral("m2"));
        const rechercheLignes::Recherche r{texte, casse ? Qt::CaseSensitive : Qt::CaseInsensitive, colonnes};
        // An invalid index stands for "no current cell"; otherwise the search starts from the
        // label column.
        const QModelIndex depart = departLigne < 0 ? QModelIndex() : d->GridDoc().index(departLigne, 0);
        const std::optional<QModelIndex> c = rechercheLignes::cellule(d->GridDoc(), r, depart, suivant);
        QCOMPARE(c ? c->row() : -1, ligne);
        QCOMPARE(c ? c->column() : -1, colonne);
        // toutes must agree with cellule: its list is empty exactly when no single cell is found.
        QCOMPARE(rechercheLignes::toutes(d->GridDoc(), r).isEmpty(), ligne < 0);
    }
};

QTEST_GUILESS_MAIN(TestLignesTableau)
#include "tst_lignesTableau.moc"
