// The balance window with its calculator, the spreadsheet export window, and the main
// window's "Bilan du dossier" command.
#include "FenetresTest.h"

#include "browse/Balance.h"
#include "browse/ui/UBalance.h"
#include "browse/ui/UExport.h"
#include "core/ui/Ruban.h"
#include "shell/UMain.h"
#include "session/SessionDossier.h"
#include "editing/DocumentEdite.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>

namespace {

const QString fichierChantier = QStringLiteral("CHANTIER###05-06-2024 08-30-00.xml");

// A dossier with an imported quote, two quotes (one of them with a rate that holds a
// letter), an invoice with deposit, retention and prorata, and a progress invoice.
void ecritChantier(const QString &dossiers)
{
    // The two quotes stand apart, with the invoice between them, so finding both in one section
    // proves that documents are grouped by kind and not by their order in the file. The trailing
    // figures of the invoice are its deposit (100), retention (25) and prorata (5).
    const QList<DocTest> documents = {
        piece(QStringLiteral("DE"), QStringLiteral("101"), QStringLiteral("Cuisine"), QStringLiteral("05/06/2024"), QStringLiteral("100"), QStringLiteral("20")),
        piece(QStringLiteral("FA"), QStringLiteral("55"), QStringLiteral("Cuisine"), QStringLiteral("01/07/2024"), QStringLiteral("500"), QStringLiteral("20"),
              QStringLiteral("100"), QStringLiteral("25"), QStringLiteral("5")),
        piece(QStringLiteral("DE"), QStringLiteral("102"), QStringLiteral("Salle de bain"), QStringLiteral("06/06/2024"), QStringLiteral("200"), QStringLiteral("2O")),
        piece(QStringLiteral("SI"), QStringLiteral("56"), QStringLiteral("Situation 1"), QStringLiteral("15/07/2024"), QStringLiteral("300"), QStringLiteral("10")),
    };
    // 1000 at 5.5 % gives 55 of tax and 1055 with tax, the figures the window tests look for in
    // the first section.
    ImportTest import;
    import.titre = QStringLiteral("Projet");
    import.date = QStringLiteral("01/06/2024");
    import.ht = QStringLiteral("1000");
    import.taux = QStringLiteral("5.5");
    // QVERIFY leaves this helper only: after a failed write the test is marked as failed, but its
    // caller still goes on to the next statement.
    QVERIFY(ecritFichier(dossiers + fichierChantier, texteDossier(QStringLiteral("M."), QStringLiteral("CHANTIER"), QString(), documents, {import})));
}

Balance balanceChantier(const QString &dossiers)
{
    // The result is dereferenced without a test, so ecritChantier must have written the file in
    // the same folder first. The two labels come back as column headings of the invoice section.
    return *Balance::depuisFichier(dossiers + fichierChantier, QStringLiteral("Ret. Gar."), QStringLiteral("Cpt Prorata"));
}

// Text of a cell as shown. A negative ligne reads the heading row of the section itself, a
// top-level row of the model; from 0 up it reads the rows below it, documents first and the total
// last. Those rows hang from column 0 of the heading, hence the parent index.
QString cellule(TFormBalance &b, int section, int ligne, int colonne)
{
    const QModelIndex parent = b.modele()->index(section, 0);
    return (ligne < 0 ? b.modele()->index(section, colonne) : b.modele()->index(ligne, colonne, parent)).data().toString();
}

// visualRect is in viewport coordinates, so the clicks go to the viewport and not to the tree
// view. The rectangle is only valid for a visible cell: the window must be shown and the section
// expanded before the call.
void doubleClic(TFormBalance &b, const QModelIndex &i)
{
    const QPoint p = b.grille()->visualRect(i).center();
    QTest::mouseClick(b.grille()->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(b.grille()->viewport(), Qt::LeftButton, {}, p);
}

// Clicks calculator buttons named by their captions, separated by spaces. One word is one button,
// so 5000 has to be given as "5 0 0 0".
void appuie(TFormBalance &b, const QString &touches)
{
    for (const QString &t : touches.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        QTest::mouseClick(b.toucheCalculatrice(t), Qt::LeftButton);
}

} // namespace

// Each test writes the dossier again in an environment of its own, so the tests can run alone or
// in any order. The environment is declared before the window, which is therefore destroyed first.
class TestFenetresBalance : public QObject
{
    Q_OBJECT
private slots:
    // One coloured section per kind of document, each a heading, its documents and a total
    // row; "Replier" and "Déplier" close and open them all.
    void sections()
    {
        EnvFenetres env(false);
        ecritChantier(env.dossiers());
        TFormBalance b(balanceChantier(env.dossiers()));
        b.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        QCOMPARE(b.windowTitle(), QStringLiteral("bilan du dossier"));
        QStandardItemModel *m = b.modele();
        QCOMPARE(m->rowCount(), 4);
        const QStringList titres{QStringLiteral("Devis Importé(s)"), QStringLiteral("DEVIS"), QStringLiteral("FACTURE(S)"), QStringLiteral("SITUATION(S)")};
        // Documents plus the total row: 1 + 1 imported, 2 + 1 quotes, 1 + 1 invoices, 1 + 1
        // progress invoices. The heading is the parent item and is not counted.
        const QList<int> lignes{2, 3, 2, 2};
        for (int s = 0; s < 4; ++s) {
            QCOMPARE(cellule(b, s, -1, 1), titres[s]);
            QCOMPARE(m->item(s)->rowCount(), lignes[s]);
        }
        // Quotes: 100 at 20 % and 200 at a rate that does not read (0).
        QCOMPARE(cellule(b, 1, -1, 2), QStringLiteral("N°"));
        QCOMPARE(cellule(b, 1, 0, 1), QStringLiteral("Cuisine"));
        QCOMPARE(cellule(b, 1, 0, 2), QStringLiteral("101"));
        QCOMPARE(cellule(b, 1, 0, 3), QStringLiteral("05/06/2024"));
        QCOMPARE(cellule(b, 1, 0, 5), QStringLiteral("20%"));
        QCOMPARE(cellule(b, 1, 0, 7), QStringLiteral("120,00 €"));
        // The rate was written "2O", with the letter O. It counts as 0, so this quote adds 200
        // without tax and the section total below is 120 + 200 = 320.
        QCOMPARE(cellule(b, 1, 1, 5), QStringLiteral("0%"));
        QCOMPARE(cellule(b, 1, 1, 6), QStringLiteral("0,00 €"));
        QCOMPARE(cellule(b, 1, 2, 1), QStringLiteral("Total des devis"));
        QCOMPARE(cellule(b, 1, 2, 7), QStringLiteral("320,00 €"));
        // The invoice section carries deposits, retention and prorata with the settings' labels.
        QCOMPARE(cellule(b, 2, -1, 9), QStringLiteral("Ret. Gar."));
        // Row 1 is the total of the invoice section; with a single invoice it repeats that
        // invoice's own deposit and prorata.
        QCOMPARE(cellule(b, 2, 1, 8), QStringLiteral("100,00 €"));
        QCOMPARE(cellule(b, 2, 1, 10), QStringLiteral("5,00 €"));
        QCOMPARE(cellule(b, 0, 1, 1), QStringLiteral("Total devis importé(s)"));
        QCOMPARE(cellule(b, 0, 1, 7), QStringLiteral("1 055,00 €"));
        // Heading and total rows share the heading colour; documents have the row colour.
        QCOMPARE(m->item(1)->background().color(), QColor(184, 204, 228));
        // Child 2 is the total row, after the two quotes. The document colour depends on the
        // section, as the progress invoice below shows.
        QCOMPARE(m->item(1)->child(2)->background().color(), QColor(184, 204, 228));
        QCOMPARE(m->item(1)->child(0)->background().color(), QColor(219, 229, 241));
        QCOMPARE(m->item(3)->child(0)->background().color(), QColor(242, 221, 220));

        QTest::mouseClick(b.findChild<QToolButton *>(QStringLiteral("BT_Replier")), Qt::LeftButton);
        for (int s = 0; s < 4; ++s)
            QVERIFY(!b.grille()->isExpanded(m->index(s, 0)));
        QTest::mouseClick(b.findChild<QToolButton *>(QStringLiteral("BT_Deplier")), Qt::LeftButton);
        for (int s = 0; s < 4; ++s)
            QVERIFY(b.grille()->isExpanded(m->index(s, 0)));
    }

    // The calculator's buttons build the formula; each change evaluates it; a formula the
    // evaluator refuses shows "Erreur" and keeps the previous result.
    void calculatrice_data()
    {
        QTest::addColumn<QString>("touches");
        QTest::addColumn<QString>("formule");
        QTest::addColumn<QString>("resultat");
        QTest::addColumn<bool>("erreur");
        QTest::newRow("2*(3+4)") << "2 x ( 3 + 4 )" << "2*(3+4)" << "+14,00" << false;
        // The last "+" leaves a formula that cannot be evaluated: the 14 reached at the closing
        // bracket stays, with the error shown.
        QTest::newRow("incomplète") << "2 x ( 3 + 4 ) +" << "2*(3+4)+" << "+14,00" << true;
        // The captions differ from the formula: "." is entered as the decimal comma and "x" as
        // "*".
        QTest::newRow("décimale") << "1 . 5 x 2" << "1,5*2" << "+3,00" << false;
        QTest::newRow("négatif") << "2 - 5 0 0 0" << "2-5000" << "-4 998,00" << false;
        // 7 evaluates to 7, then both "7/" and "7/0" are refused, so the result still reads 7.
        QTest::newRow("division par zéro") << "7 / 0" << "7/0" << "+7,00" << true;
        QTest::newRow("effacer le dernier") << "9 9 <-" << "9" << "+9,00" << false;
        // "4+" is an error; removing the "+" evaluates "4" again, which also clears the error.
        QTest::newRow("erreur effacée") << "4 + <-" << "4" << "+4,00" << false;
        // An empty formula is worth 0 and is no error, whether emptied at once here or character
        // by character in the next row.
        QTest::newRow("tout effacer") << "5 + ( Clr" << "" << "+0,00" << false;
        QTest::newRow("jusqu'au vide") << "8 <-" << "" << "+0,00" << false;
    }
    void calculatrice()
    {
        QFETCH(QString, touches);
        QFETCH(QString, formule);
        QFETCH(QString, resultat);
        QFETCH(bool, erreur);
        EnvFenetres env(false);
        ecritChantier(env.dossiers());
        TFormBalance b(balanceChantier(env.dossiers()));
        b.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        // isHidden is true only for a widget hidden itself, so this holds whatever the state of
        // its parent.
        QVERIFY(b.labelErreur()->isHidden());
        appuie(b, touches);
        QCOMPARE(b.formule()->text(), formule);
        QCOMPARE(b.resultat()->text(), resultat);
        QCOMPARE(b.enErreur(), erreur);
    }

    // Typed keys go in upper case with the decimal separator; a double click on a cell brings
    // its figure (or 0 for a text) into the formula at the cursor.
    void frappeEtDoubleClic()
    {
        EnvFenetres env(false);
        ecritChantier(env.dossiers());
        TFormBalance b(balanceChantier(env.dossiers()));
        b.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        // The comma typed as a point must be accepted by the evaluator too: the square root of
        // 6,25 is 2,50. The partial words on the way do not matter, only the state after the last
        // key.
        QTest::keyClicks(b.formule(), QStringLiteral("racine(6.25)"));
        QCOMPARE(b.formule()->text(), QStringLiteral("RACINE(6,25)"));
        QCOMPARE(b.resultat()->text(), QStringLiteral("+2,50"));
        QTest::mouseClick(b.toucheCalculatrice(QStringLiteral("Clr")), Qt::LeftButton);

        // Total with tax of the quotes, 120 + 200. The formula receives the bare number, without
        // the decimals and the euro sign of the cell.
        doubleClic(b, b.modele()->index(2, 7, b.modele()->index(1, 0)));
        QCOMPARE(b.formule()->text(), QStringLiteral("320"));
        QTest::mouseClick(b.toucheCalculatrice(QStringLiteral("-")), Qt::LeftButton);
        // Tax of the imported quote: 5.5 % of 1000 is 55, and 320 - 55 = 265.
        doubleClic(b, b.modele()->index(0, 6, b.modele()->index(0, 0)));
        QCOMPARE(b.formule()->text(), QStringLiteral("320-55"));
        QCOMPARE(b.resultat()->text(), QStringLiteral("+265,00"));
        QTest::mouseClick(b.toucheCalculatrice(QStringLiteral("x")), Qt::LeftButton);
        // The heading "DEVIS" is a text and so gives 0. Multiplication comes first: 320 - 55*0 =
        // 320.
        doubleClic(b, b.modele()->index(1, 1));
        QCOMPARE(b.formule()->text(), QStringLiteral("320-55*0"));
        QCOMPARE(b.resultat()->text(), QStringLiteral("+320,00"));
    }

    // "XLS" hands the balance to the export window: with both boxes unchecked "Tempo.xlsx" in
    // the exports folder is replaced and not opened; otherwise the chosen file is written and
    // opened.
    void exporte_data()
    {
        QTest::addColumn<bool>("choix");
        QTest::addColumn<bool>("ouvrir");
        QTest::newRow("par défaut") << false << false;
        QTest::newRow("choisi et ouvert") << true << true;
    }
    void exporte()
    {
        QFETCH(bool, choix);
        QFETCH(bool, ouvrir);
        EnvFenetres env(false);
        ecritChantier(env.dossiers());
        const Balance balance = balanceChantier(env.dossiers());
        const QString tempo = env.exports() + QStringLiteral("Tempo.xlsx");
        // This content is no workbook, so the default case can only pass if the export really
        // replaces the file.
        QVERIFY(ecritFichier(tempo, "ancien"));
        TFormBalance b(balance);
        b.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        // Must be registered before the click on "btn_Export": the handler drives the window which
        // that click opens, and the file is read as soon as the click returns.
        const auto attenteExport = quandOuvert<TFormExport>([&](TFormExport *e) {
            QCOMPARE(e->windowTitle(), QStringLiteral("Exportation au format XLS"));
            QCOMPARE(e->chemin(), tempo);
            auto *caseChoix = e->findChild<QCheckBox *>(QStringLiteral("CB_Choix"));
            auto *caseOuvrir = e->findChild<QCheckBox *>(QStringLiteral("Cb_Show"));
            QVERIFY(caseChoix->isChecked() && caseOuvrir->isChecked());
            caseChoix->setChecked(choix);
            caseOuvrir->setChecked(ouvrir);
            // Stands in for the file dialog and answers a name without extension; the file
            // expected below is "bilan.xlsx", so the window has to add it.
            e->choisitFichier = [&](const QString &dossier) { return dossier + QStringLiteral("bilan"); };
            QTest::mouseClick(e->findChild<QPushButton *>(QStringLiteral("Bt_Executer")), Qt::LeftButton);
        });
        QTest::mouseClick(b.findChild<QToolButton *>(QStringLiteral("btn_Export")), Qt::LeftButton);
        const QString fichier = choix ? env.exports() + QStringLiteral("bilan.xlsx") : tempo;
        // One sheet row for each line of the balance, headings and totals included.
        QCOMPARE(lignesFeuille(fichier), int(balance.lignes().size()));
        const QString texte = texteFeuille(fichier);
        for (const char *t : {"Devis Importé(s)", "DEVIS", "Total des devis", "FACTURE(S)", "Total des situations", "Salle de bain"})
            QVERIFY2(texte.contains(QString::fromUtf8(t)), t);
        QCOMPARE(env.navigateur.ouvertes, ouvrir ? QList<QUrl>{QUrl::fromLocalFile(fichier)} : QList<QUrl>());
    }

    // "Bilan du dossier", enabled while a dossier is open, stores the document being edited,
    // leaves editing and shows the balance of the dossier as it now stands.
    void bilanDuDossierOuvert()
    {
        EnvFenetres env(false);
        ecritChantier(env.dossiers());
        // The index is built after the dossier is written and before the main window is created,
        // so that the window finds the dossier in it.
        env.indexe();
        TFormMainORV principale;
        QVERIFY(!principale.ruban()->bouton(QStringLiteral("BT_Balance"))->isEnabled());
        principale.ouvreDossier(fichierChantier, false);
        QVERIFY(principale.session().ouvert());
        QVERIFY(principale.ruban()->bouton(QStringLiteral("BT_Balance"))->isEnabled());
        // The checks in the handler would pass unnoticed if no balance window opened; this flag
        // proves that one did.
        bool vu = false;
        const auto attenteBalance = quandOuvert<TFormBalance>([&](TFormBalance *b) {
            vu = true;
            QCOMPARE(b->modele()->rowCount(), 4);
            // The two quotes and their total row.
            QCOMPARE(b->modele()->item(1)->rowCount(), 3);
        });
        principale.ruban()->bouton(QStringLiteral("BT_Balance"))->click();
        QVERIFY(vu);
        QVERIFY(!principale.document().edition());
    }
};

QTEST_MAIN(TestFenetresBalance)
#include "tst_fenetres_balance.moc"
#include "core/moc_NavigateurTest.cpp"
