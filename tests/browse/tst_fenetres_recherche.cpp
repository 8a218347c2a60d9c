// The search window with its saved searches and the result window with its spreadsheet,
// clipboard, print and page set-up; the main window's "Recherches et stats" command and the
// opening of a dossier from the result.
#include "DossiersTest.h"
#include "FenetresTest.h"

#include "browse/RecherchesSauvees.h"
#include "browse/TableDocuments.h"
#include "browse/ui/ModeleResultat.h"
#include "browse/ui/UExport.h"
#include "browse/ui/UFrameCriteres.h"
#include "browse/ui/UImpressionGrille.h"
#include "browse/ui/URecherches.h"
#include "browse/ui/UResultatStat.h"
#include "catalogue/ui/ChampValeurUnite.h"
#include "core/IniFile.h"
#include "core/Montants.h"
#include "core/ui/Ruban.h"
#include "session/SessionDossier.h"
#include "shell/UMain.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>

namespace {

// Counts from the first of the current month, so the result stays in the previous month for any
// day up to 28, February included. Run on 31 March, moisDernier(5) goes 1 March, 1 February, 5
// February; taking a month off the 31st directly would first clamp the day.
QDate moisDernier(int jour)
{
    const QDate d = QDate::currentDate();
    return QDate(d.year(), d.month(), 1).addMonths(-1).addDays(jour - 1);
}

// Day first, as the dossiers store dates and the result grid shows them. The same helper writes
// the input and builds the expected text, so both sides follow the one format.
QString texteDate(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// Three dossiers: invoices of last month above and below 1 000 € with tax, a quote and a
// progress invoice of last month, invoices of this month and of two months ago.
void ecrisDossiers(const QString &dossiers)
{
    // Dates hang on today's month because the "last month" choice is relative to the day of the
    // run; fixed dates would fall out of it.
    const QDate ceMois = QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    // Only F1 meets the walk-through search: 1 000 before tax becomes 1 200 with tax. F2 reaches
    // just 600, and D1, though large enough, is a quote rather than an invoice.
    ecritFichier(dossiers + QStringLiteral("DURAND###01-01-2024 10-00-00.xml"),
                 texteDossier(QStringLiteral("M."), QStringLiteral("DURAND Éric"), QStringLiteral("En cours"),
                              {piece(QStringLiteral("FA"), QStringLiteral("F1"), QStringLiteral("Cuisine"), texteDate(moisDernier(5)), QStringLiteral("1 000,00")),
                               piece(QStringLiteral("FA"), QStringLiteral("F2"), QStringLiteral("Salle d'eau"), texteDate(moisDernier(20)), QStringLiteral("500")),
                               piece(QStringLiteral("DE"), QStringLiteral("D1"), QStringLiteral("Devis cuisine"), texteDate(moisDernier(2)), QStringLiteral("2 000"))}));
    // Neither invoice is from last month, so the date filter alone must drop F9 in spite of its 3
    // 600 with tax. The accented name and the numbers F9 and F10 also serve the sorting test.
    ecritFichier(dossiers + QStringLiteral("Émile###02-01-2024 10-00-00.xml"),
                 texteDossier(QStringLiteral("Mme"), QStringLiteral("Émile"), QStringLiteral("Terminé"),
                              {piece(QStringLiteral("FA"), QStringLiteral("F10"), QStringLiteral("Toiture"), texteDate(ceMois), QStringLiteral("99,99")),
                               piece(QStringLiteral("FA"), QStringLiteral("F9"), QStringLiteral("Charpente"), texteDate(ceMois.addMonths(-2)), QStringLiteral("3 000"))}));
    // F100 is 900 before tax but 1 080 with tax, so it passes a limit of 1 000 only when the limit
    // applies to the amount with tax. S1 is large enough and from last month, and is left out by
    // its type alone.
    ecritFichier(dossiers + QStringLiteral("albert###03-01-2024 10-00-00.xml"),
                 texteDossier(QStringLiteral("M."), QStringLiteral("albert"), QStringLiteral("En cours"),
                              {piece(QStringLiteral("SI"), QStringLiteral("S1"), QStringLiteral("Situation 1"), texteDate(moisDernier(10)), QStringLiteral("1 500")),
                               piece(QStringLiteral("FA"), QStringLiteral("F100"), QStringLiteral("Clôture"), texteDate(moisDernier(28)), QStringLiteral("900"))}));
}

// Looks through all descendants by object name. A name that matches nothing gives null, and the
// warning puts that name in the test log before the caller uses the pointer.
QPushButton *bouton(QWidget *w, const char *nom)
{
    QPushButton *b = w->findChild<QPushButton *>(QLatin1String(nom));
    if (!b)
        qWarning("no button %s", nom);
    return b;
}

// The type takes part in the search as well as the name: a child with the right name but another
// class is not found. Two forms can reuse a name, as EdTitre does, so the parent passed in decides
// which one is meant.
template <class T>
T *enfant(QWidget *w, const char *nom)
{
    T *e = w->findChild<T *>(QLatin1String(nom));
    if (!e)
        qWarning("no child %s", nom);
    return e;
}

// The search window shown, its document table read.
void montre(TFormRecherche &r)
{
    r.show();
    QVERIFY(QTest::qWaitForWindowExposed(&r));
    QTRY_VERIFY_WITH_TIMEOUT(r.tablePrete(), 20000);
}

// The window shown, its default search run: every invoice.
TFormResultatStat *afficheLesFactures(TFormRecherche &r)
{
    montre(r);
    QTest::mouseClick(bouton(&r, "Btn_Resultats"), Qt::LeftButton);
    return r.resultat();
}

QStringList textesListe(QListWidget *l)
{
    QStringList t;
    for (int i = 0; i < l->count(); ++i)
        t << l->item(i)->text();
    return t;
}

// The column is the model's index, not the place where the header shows it, so moving a section
// does not change the answer. Rows come in the model's current order, which is how the sorting
// test sees the effect of a click.
QStringList colonneResultat(TFormResultatStat *r, int colonne)
{
    QStringList c;
    for (int i = 0; i < r->modele()->rowCount(); ++i)
        c << r->modele()->texte(i, colonne);
    return c;
}

// Follows colonnesAffichees() for the order, then asks the model for each title. These are the
// short grid titles such as "Mnt TTC", not the longer names of the column picker such as "Montant
// TTC".
QStringList entetes(TFormResultatStat *r)
{
    QStringList e;
    for (int c : r->colonnesAffichees())
        e << r->modele()->headerData(c, Qt::Horizontal).toString();
    return e;
}

// The criteria without the dates and amounts their choices leave aside (the pickers and
// amount fields keep whatever they hold).
CriteresRecherche visibles(CriteresRecherche c)
{
    // Three choices use the first date and only Entre uses the second. For MoisDernier both dates
    // are cleared, as the period comes from the choice itself.
    if (c.dates != ChoixDates::Depuis && c.dates != ChoixDates::Avant && c.dates != ChoixDates::Entre)
        c.date1 = QDate();
    if (c.dates != ChoixDates::Entre)
        c.date2 = QDate();
    // Any choice but Tous uses the first amount, while the second counts for Entre alone. With
    // SuperieurOuEgal and 1000, the 1000 stays and the second amount becomes 0.
    if (c.montants == ChoixMontants::Tous)
        c.montant1 = 0;
    if (c.montants != ChoixMontants::Entre)
        c.montant2 = 0;
    return c;
}

// Sets the index from code, which still emits currentIndexChanged, but only if the index really
// changes. Choosing the entry already current therefore triggers none of the form's reactions.
void choisit(QComboBox *c, int index)
{
    c->setCurrentIndex(index);
}

// "Ajouter", then the search of the walk-through: last month's invoices of at least
// 1 000 € with tax, the amount column first.
void saisitFacturesDuMoisDernier(TFormRecherche &r, const QString &nom)
{
    QTest::mouseClick(r.boutonAjouter(), Qt::LeftButton);
    QTest::keyClicks(enfant<QLineEdit>(&r, "Ed_ClairRecherche"), nom);
    // A click toggles the box. It ends up checked because a search being added starts with every
    // document type unchecked.
    enfant<QCheckBox>(&r, "CbFacture")->click();
    choisit(enfant<QComboBox>(&r, "CboxDates"), int(ChoixDates::MoisDernier));
    // The choice has to come before the typing: changing it puts the amounts back to 0 and would
    // wipe out what was entered.
    choisit(enfant<QComboBox>(&r, "CBoxMontants"), int(ChoixMontants::SuperieurOuEgal));
    auto *montant = enfant<ChampValeurUnite>(&r, "EdMontant1");
    // The field already shows a formatted zero; selecting it all makes the typed digits replace
    // that text instead of being inserted into it.
    montant->selectAll();
    QTest::keyClicks(montant, QStringLiteral("1000"));
    enfant<QRadioButton>(&r, "Rg_TTC")->click();
    QListWidget *voulues = enfant<QListWidget>(&r, "LbChampsVoulus");
    // Finds the row by its title, so the test does not depend on where the column stands at first.
    // The buttons act on the current row, which is why it must be set before the clicks.
    voulues->setCurrentRow(textesListe(voulues).indexOf(QStringLiteral("Montant TTC")));
    // Each click raises the current entry by one and the selection follows it, so nine clicks
    // bring index 9 to index 0. Column 9 of the eleven is the amount with tax.
    for (int i = 0; i < 9; ++i)
        QTest::mouseClick(bouton(&r, "BtMonter"), Qt::LeftButton);
}

} // namespace

// Each slot builds its own EnvFenetres before any window, so folders, settings and recorded
// messages do not carry over from one test to the next. Slots ending in _data feed rows to the
// slot of the same name.
class TestFenetresRecherche : public QObject
{
    Q_OBJECT
private slots:
    // Shown: the invoices-only criteria, every column in its order, the criteria locked while
    // no search is being added or edited, "Afficher" waiting for the document table.
    void ouverture()
    {
        EnvFenetres env(false);
        ecrisDossiers(env.dossiers());
        TFormRecherche r;
        r.show();
        QCOMPARE(r.windowTitle(), QStringLiteral("Recherches Multicritères"));
        // The reading may already be over at this point, so the button's state cannot be asserted
        // alone: either it is still disabled or the table is ready.
        QVERIFY(!bouton(&r, "Btn_Resultats")->isEnabled() || r.tablePrete());
        QTRY_VERIFY_WITH_TIMEOUT(r.tablePrete(), 20000);
        QVERIFY(bouton(&r, "Btn_Resultats")->isEnabled());
        QVERIFY(!enfant<QProgressBar>(&r, "ProgressTable")->isVisible());
        // Every kind of document counts, not just invoices: 3 for DURAND, 2 for Émile and 2 for
        // albert make 7.
        QCOMPARE(enfant<QLabel>(&r, "LbTable")->text(), QStringLiteral("7 document(s) dans 3 dossier(s)"));
        // The table that was read is also written to disk, in the dossiers folder itself.
        QVERIFY(QFile::exists(env.dossiers() + TableDocuments::nomFichier()));

        QCOMPARE(visibles(r.frameCriteres()->criteres()), CriteresRecherche::parDefaut());
        QCOMPARE(r.frameCriteres()->currentIndex(), 0);
        QCOMPARE(r.frameCriteres()->tabText(0), QStringLiteral("Filtres"));
        QCOMPARE(r.frameCriteres()->tabText(1), QStringLiteral("Colonnes"));
        QCOMPARE(enfant<QComboBox>(&r, "CboxDates")->count(), 8);
        QCOMPARE(enfant<QComboBox>(&r, "CBoxMontants")->count(), 5);
        for (QWidget *w : r.champs())
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        QVERIFY(!r.boutonEditer()->isEnabled());
        QVERIFY(!r.boutonMonter()->isVisible());
        // Every control is named for the screen reader.
        for (QWidget *w : r.findChildren<QWidget *>()) {
            // Restricts the check to controls a user can operate: buttons, text fields, combo
            // boxes and item views. Labels and containers are passed over.
            if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)
                || qobject_cast<QAbstractItemView *>(w)) {
                // Skips the inner parts of composite controls, such as the text field inside a
                // date picker or a button Qt places in a table. They belong to a parent that is
                // checked in its own right.
                if (w->parentWidget() && (qobject_cast<QComboBox *>(w->parentWidget()) || qobject_cast<QAbstractSpinBox *>(w->parentWidget())
                                          || qobject_cast<QLineEdit *>(w->parentWidget()) || qobject_cast<QAbstractItemView *>(w->parentWidget())))
                    continue;
                // Names starting with "qt_" mark objects that Qt creates for itself, which the
                // form cannot be expected to name.
                QVERIFY2(!w->accessibleName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")),
                         qPrintable(w->metaObject()->className() + QStringLiteral(" ") + w->objectName()));
            }
        }
    }

    // Each date choice shows the pickers it needs, set to today; each amount choice its
    // amounts, back to 0, and the choice between before and with tax.
    void choixDates_data()
    {
        // Columns are declared in the order in which the rows fill them with <<, and QFETCH finds
        // them again by these names.
        QTest::addColumn<int>("choix");
        QTest::addColumn<bool>("premiere");
        QTest::addColumn<bool>("seconde");
        const QStringList libelles = CriteresRecherche::libellesDates();
        // Indexed by choice: entries 1 to 3 need the first picker, the others none. The second
        // picker belongs to Entre alone, so it is worked out from the index rather than listed.
        const bool une[] = {false, true, true, true, false, false, false, false};
        for (int i = 0; i < 8; ++i)
            QTest::newRow(qPrintable(libelles[i])) << i << une[i] << (i == int(ChoixDates::Entre));
    }
    void choixDates()
    {
        QFETCH(int, choix);
        QFETCH(bool, premiere);
        QFETCH(bool, seconde);
        EnvFenetres env(false);
        TFormRecherche r;
        montre(r);
        QTest::mouseClick(r.boutonAjouter(), Qt::LeftButton);
        auto *d1 = enfant<QDateEdit>(&r, "Dtp1");
        auto *d2 = enfant<QDateEdit>(&r, "Dtp2");
        // An old date is put in both pickers first; without it, a picker that already held today
        // would pass even if the choice had not reset it.
        d1->setDate(QDate(2001, 1, 1));
        d2->setDate(QDate(2001, 1, 1));
        choisit(enfant<QComboBox>(&r, "CboxDates"), choix);
        QCOMPARE(d1->isVisible(), premiere);
        QCOMPARE(d2->isVisible(), seconde);
        QCOMPARE(enfant<QLabel>(&r, "LbEtLe")->isVisible(), seconde);
        // Only a picker that is shown has to return to today. A hidden one may keep 2001, which is
        // why visibles() exists.
        if (premiere)
            QCOMPARE(d1->date(), QDate::currentDate());
        if (seconde)
            QCOMPARE(d2->date(), QDate::currentDate());
        // The position in the combo box is the enum value itself, so the order of the labels and
        // that of ChoixDates have to stay in step.
        QCOMPARE(r.frameCriteres()->criteres().dates, ChoixDates(choix));
    }

    void choixMontants_data()
    {
        QTest::addColumn<int>("choix");
        QTest::addColumn<bool>("premier");
        QTest::addColumn<bool>("second");
        const QStringList libelles = CriteresRecherche::libellesMontants();
        // Choice 0 needs no amount, choices 1 to 4 show the first field, and Entre alone shows
        // both.
        for (int i = 0; i < 5; ++i)
            QTest::newRow(qPrintable(libelles[i])) << i << (i > 0) << (i == int(ChoixMontants::Entre));
    }
    void choixMontants()
    {
        QFETCH(int, choix);
        QFETCH(bool, premier);
        QFETCH(bool, second);
        EnvFenetres env(false);
        TFormRecherche r;
        montre(r);
        QTest::mouseClick(r.boutonAjouter(), Qt::LeftButton);
        auto *m1 = enfant<ChampValeurUnite>(&r, "EdMontant1");
        auto *m2 = enfant<ChampValeurUnite>(&r, "EdMontant2");
        // Different non-zero values, so that going back to 0 is a visible change for each field.
        m1->setValeur(12);
        m2->setValeur(34);
        choisit(enfant<QComboBox>(&r, "CBoxMontants"), choix);
        QCOMPARE(m1->isVisible(), premier);
        QCOMPARE(m2->isVisible(), second);
        QCOMPARE(enfant<QLabel>(&r, "LbEt")->isVisible(), second);
        QCOMPARE(enfant<QRadioButton>(&r, "Rg_HT")->isVisible(), premier);
        QCOMPARE(enfant<QRadioButton>(&r, "Rg_TTC")->isVisible(), premier);
        if (premier)
            QCOMPARE(m1->text(), QStringLiteral("+0,00 €"));
        if (second)
            QCOMPARE(m2->text(), QStringLiteral("+0,00 €"));
        // A letter is refused with a beep; an amount takes its form when the field is left.
        if (premier) {
            m1->setFocus();
            m1->selectAll();
            // The x is dropped with one beep and the rest goes in, so the field holds 1250,5. On
            // leaving with Tab it is rewritten with sign, thousands gap, two decimals and
            // currency.
            QTest::keyClicks(m1, QStringLiteral("1x250,5"));
            QCOMPARE(env.messagerie.bips, 1);
            QTest::keyClick(m1, Qt::Key_Tab);
            QCOMPARE(m1->text(), QStringLiteral("+1 250,50 €"));
        }
    }

    // The columns page: names taken and put back at the end of the other list, moved up and
    // down, with the buttons or the keyboard; the buttons only where they can act.
    void colonnes()
    {
        EnvFenetres env(false);
        TFormRecherche r;
        montre(r);
        auto *existantes = enfant<QListWidget>(&r, "LBChampsExistant");
        auto *voulues = enfant<QListWidget>(&r, "LbChampsVoulus");
        QVERIFY(!voulues->isEnabled());
        QVERIFY(!bouton(&r, "BtnRetirer")->isEnabled());
        QTest::mouseClick(r.boutonAjouter(), Qt::LeftButton);
        r.frameCriteres()->setCurrentIndex(1);
        // The titles in their original order. The rest of the test names columns by their index in
        // this list, because row numbers shift with each move.
        const QStringList onze = env.fonction().titresResultat();
        QCOMPARE(textesListe(voulues), onze);
        QCOMPARE(existantes->count(), 0);

        // Selecting the first row must disable moving up and leave moving down possible; the last
        // row is checked the other way round below.
        voulues->setCurrentRow(0);
        QVERIFY(!bouton(&r, "BtMonter")->isEnabled());
        QVERIFY(bouton(&r, "BtDescendre")->isEnabled());
        QTest::mouseClick(bouton(&r, "BtnRetirer"), Qt::LeftButton); // Civilité
        // With title 0 gone the list runs from 1 to 10, so row 3 now holds title 4.
        voulues->setCurrentRow(3);
        QTest::keyClick(voulues, Qt::Key_Delete); // Numero du document
        // Nine titles are left and the last is title 10. Return on this list takes the current
        // column away, just as the button does.
        voulues->setCurrentRow(voulues->count() - 1);
        QVERIFY(!bouton(&r, "BtDescendre")->isEnabled());
        QTest::keyClick(voulues, Qt::Key_Return); // Position du dossier
        QCOMPARE(textesListe(existantes), (QStringList{onze[0], onze[4], onze[10]}));
        // The left list has entries but none is selected, so there is nothing for the button to
        // take.
        QVERIFY(!bouton(&r, "BtnPrendre")->isEnabled());

        // Two rows that are not neighbours are selected, to check that several columns go over at
        // once and that the unselected one between them stays.
        existantes->item(0)->setSelected(true);
        existantes->item(2)->setSelected(true);
        QTest::mouseClick(bouton(&r, "BtnPrendre"), Qt::LeftButton);
        QCOMPARE(textesListe(existantes), QStringList{onze[4]});
        // Eight titles had remained in the list, so the two brought back take places 8 and 9, in
        // the order they had on the left.
        QCOMPARE(textesListe(voulues).mid(8), (QStringList{onze[0], onze[10]}));
        voulues->setCurrentRow(0);
        // Title 1 starts at the top. Ctrl+Down gives 2, 1, 3 and the button then gives 2, 3, 1;
        // the second move works on the same title only because the selection follows it.
        QTest::keyClick(voulues, Qt::Key_Down, Qt::ControlModifier);
        QTest::mouseClick(bouton(&r, "BtDescendre"), Qt::LeftButton);
        QCOMPARE(textesListe(voulues).mid(0, 3), (QStringList{onze[2], onze[3], onze[1]}));
        QTest::mouseClick(bouton(&r, "BtMonter"), Qt::LeftButton);
        QCOMPARE(voulues->currentItem()->text(), onze[1]);
        existantes->setCurrentRow(0);
        // Return works in both directions: on this list it gives the column back to the displayed
        // ones.
        QTest::keyClick(existantes, Qt::Key_Return);
        QCOMPARE(existantes->count(), 0);
        QCOMPARE(voulues->count(), 11);
    }

    // The walk-through: a search added, checked with "Afficher", kept; the window closed and
    // opened again (a restart) gives it back, criteria and column order included.
    void rechercheSauveeEtRappelee()
    {
        EnvFenetres env(false);
        ecrisDossiers(env.dossiers());
        // Declared outside the inner block because it has to outlive the first window and be
        // compared with what the second one reads from disk.
        CriteresRecherche gardee;
        {
            TFormRecherche r;
            montre(r);
            saisitFacturesDuMoisDernier(r, QStringLiteral("Grosses factures du mois dernier"));
            gardee = r.frameCriteres()->criteres();
            QCOMPARE(gardee.colonnes.first(), QStringLiteral("Montant TTC"));
            QTest::mouseClick(bouton(&r, "Btn_Resultats"), Qt::LeftButton);
            QVERIFY(r.resultat() && r.resultat()->isVisible());
            // "Afficher" runs the criteria as they stand on screen without ending the edit. Mode
            // 'A' is adding, 'E' editing, 'S' deleting and '_' none of these.
            QCOMPARE(r.mode(), QLatin1Char('A'));
            QTest::mouseClick(r.boutonValider(), Qt::LeftButton);
            QCOMPARE(r.mode(), QLatin1Char('_'));
            QCOMPARE(r.modele()->rowCount(), 1);
            QCOMPARE(r.ligneCourante(), 0);
            QCOMPARE(r.frameCriteres()->criteres(), gardee);
            QTest::mouseClick(r.boutonFermer(), Qt::LeftButton);
            QVERIFY(!r.isVisible());
        }
        // Loads the file with a separate object, so the check bears on what reached the disk and
        // not on what the window holds in memory.
        RecherchesSauvees fichier;
        QVERIFY(fichier.charge(env.fonction().CheminDatas + RecherchesSauvees::nomFichier()));
        QCOMPARE(fichier.count(), 1);
        QCOMPARE(fichier.table().lignes[0].size(), int(RecherchesSauvees::NombreColonnes));

        TFormRecherche r;
        montre(r);
        // A saved search is not applied on opening. The defaults stay until a row is clicked.
        QCOMPARE(visibles(r.frameCriteres()->criteres()), CriteresRecherche::parDefaut());
        clicCellule(r.liste(), 0, 0);
        // Compared whole, without visibles(): even the values that the current choices leave aside
        // must come back as they were saved.
        QCOMPARE(r.frameCriteres()->criteres(), gardee);
        QVERIFY(r.boutonEditer()->isEnabled());
        QVERIFY(r.boutonSupprimer()->isEnabled());
        // Enter runs the search shown.
        QTest::keyClick(r.liste(), Qt::Key_Return);
        TFormResultatStat *res = r.resultat();
        QVERIFY(res && res->isVisible());
        QCOMPARE(res->windowTitle(), QStringLiteral("Resultat de la recherche"));
        QCOMPARE(entetes(res).first(), QStringLiteral("Mnt TTC"));
        QCOMPARE(entetes(res).size(), 11);
        // Column 0 is the amount with tax because the chosen order carries over to the result. F1
        // gives 1 200 and F100 gives 1 080; the total below is their sum, 2 280.
        QCOMPARE(colonneResultat(res, 0), (QStringList{montants::texteMonnaie(1200), montants::texteMonnaie(1080)}));
        QCOMPARE(enfant<QLabel>(res, "LbMontantTTC")->text(), montants::texteMonnaie(2280));
    }

    // "Valider" without a name keeps the edit open and says why; "Annuler" and Escape bring
    // back what was shown; the window does not close while a search is being edited.
    void refusEtAnnulation()
    {
        EnvFenetres env(false);
        TFormRecherche r;
        montre(r);
        // Taken before "Ajouter" clears the form, as the state that both ways of cancelling must
        // restore.
        const CriteresRecherche avant = r.frameCriteres()->criteres();
        QTest::mouseClick(r.boutonAjouter(), Qt::LeftButton);
        QVERIFY(enfant<QLineEdit>(&r, "Ed_ClairRecherche")->hasFocus());
        QCOMPARE(r.frameCriteres()->criteres().factures, false);
        QTest::keyClicks(enfant<QLineEdit>(&r, "EdNom"), QStringLiteral("dupont"));
        QTest::keyClick(enfant<QLineEdit>(&r, "EdNom"), Qt::Key_Return); // Enter validates
        // The list is compared whole, so the refusal must give exactly one message and nothing
        // else may have been reported since the window opened.
        QCOMPARE(env.messagerie.messages, QStringList{QStringLiteral("avertissement: Donnez un nom à votre recherche")});
        QCOMPARE(r.mode(), QLatin1Char('A'));
        QCOMPARE(r.modele()->rowCount(), 0);
        // The close request is turned down with a beep. The count is 1, so the earlier refusal for
        // want of a name showed its warning without beeping.
        r.close();
        QVERIFY(r.isVisible());
        QCOMPARE(env.messagerie.bips, 1);
        // While an edit is open, Escape cancels it and leaves the window in place.
        QTest::keyClick(&r, Qt::Key_Escape);
        QCOMPARE(r.mode(), QLatin1Char('_'));
        QCOMPARE(r.frameCriteres()->criteres(), avant);
        for (QWidget *w : r.champs())
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        // The second round goes through the button, to check that it restores the same criteria as
        // Escape does.
        QTest::mouseClick(r.boutonAjouter(), Qt::LeftButton);
        QTest::mouseClick(r.boutonAnnuler(), Qt::LeftButton);
        QCOMPARE(r.frameCriteres()->criteres(), avant);
        QVERIFY(r.isVisible());
    }

    // "Editer" overwrites the saved search; "Supprimer" removes it and leaves the criteria of
    // a fresh search (invoices and progress invoices, with tax, every column).
    void editionEtSuppression()
    {
        EnvFenetres env(false);
        ecrisDossiers(env.dossiers());
        TFormRecherche r;
        montre(r);
        // Two searches are saved that differ only in name, so a change applied to the wrong row
        // would show up in the file.
        saisitFacturesDuMoisDernier(r, QStringLiteral("A"));
        QTest::mouseClick(r.boutonValider(), Qt::LeftButton);
        saisitFacturesDuMoisDernier(r, QStringLiteral("B"));
        QTest::mouseClick(r.boutonValider(), Qt::LeftButton);
        QCOMPARE(r.modele()->rowCount(), 2);

        clicCellule(r.liste(), 0, 0);
        QTest::mouseClick(r.boutonEditer(), Qt::LeftButton);
        QCOMPARE(r.mode(), QLatin1Char('E'));
        QTest::keyClicks(enfant<QLineEdit>(&r, "EdTitre"), QStringLiteral("cuisine"));
        // The helper had chosen amounts with tax, so this click is a real change that the saved
        // baseHT must reflect.
        enfant<QRadioButton>(&r, "Rg_HT")->click();
        QTest::mouseClick(r.boutonValider(), Qt::LeftButton);
        RecherchesSauvees fichier;
        QVERIFY(fichier.charge(env.fonction().CheminDatas + RecherchesSauvees::nomFichier()));
        QCOMPARE(fichier.item(0).titre, QStringLiteral("cuisine"));
        QCOMPARE(fichier.item(0).baseHT, true);
        // The second search never had a title; an empty one here proves that the edit touched the
        // first alone.
        QCOMPARE(fichier.item(1).titre, QString());

        clicCellule(r.liste(), 1, 0);
        QTest::mouseClick(r.boutonSupprimer(), Qt::LeftButton);
        // "Supprimer" only enters a mode. The row goes when "Valider" confirms, so the deletion
        // can still be given up before that.
        QCOMPARE(r.mode(), QLatin1Char('S'));
        QTest::mouseClick(r.boutonValider(), Qt::LeftButton);
        QCOMPARE(r.modele()->rowCount(), 1);
        QCOMPARE(r.modele()->index(0, 0).data().toString(), QStringLiteral("A"));
        CriteresRecherche attendu = CriteresRecherche::parDefaut();
        attendu.situations = true;
        QCOMPARE(visibles(r.frameCriteres()->criteres()), attendu);
        // The file is read again with the window still open: validating writes the list at once,
        // without waiting for the window to close.
        QVERIFY(fichier.charge(env.fonction().CheminDatas + RecherchesSauvees::nomFichier()));
        QCOMPARE(fichier.count(), 1);

        clicCellule(r.liste(), 0, 0);
        QTest::mouseClick(r.boutonSupprimer(), Qt::LeftButton);
        QTest::mouseClick(r.boutonValider(), Qt::LeftButton);
        QCOMPARE(r.modele()->rowCount(), 0);
        // "Editer" does nothing on an empty list.
        QVERIFY(!r.boutonEditer()->isEnabled());
        // Called directly, since a disabled button would swallow the click. The method has to
        // refuse by itself when no search is selected.
        r.editer();
        QCOMPARE(r.mode(), QLatin1Char('_'));
    }

    // No document found: told, no result window. A dossier that cannot be read is told, the
    // rest found.
    void sansResultatEtDossierAbime()
    {
        EnvFenetres env(false);
        ecrisDossiers(env.dossiers());
        // The XML stops before its closing tags, so this dossier cannot be parsed, while the three
        // others stay readable.
        ecritFichier(env.dossiers() + QStringLiteral("ABIME###04-01-2024 10-00-00.xml"), "<Dossier><Client><Nom>X</Nom>");
        TFormRecherche r;
        montre(r);
        QCOMPARE(env.messagerie.messages,
                 QStringList{QStringLiteral("erreur: Le fichier ABIME###04-01-2024 10-00-00.xml semble corrompu, il ne sera pas pris en compte dans les recherches")});
        // Emptied so that the next comparison covers only the messages caused by the search.
        env.messagerie.messages.clear();
        QTest::mouseClick(r.boutonAjouter(), Qt::LeftButton); // every type unchecked
        QTest::mouseClick(bouton(&r, "Btn_Resultats"), Qt::LeftButton);
        QCOMPARE(env.messagerie.messages, QStringList{QStringLiteral("information: Aucun document ne correspond à ces critères")});
        QVERIFY(!r.resultat());
        // Empties the list directly rather than removing the columns one at a time, then checks
        // the invoice type so that the missing columns are the only obstacle left.
        r.frameCriteres()->findChild<QListWidget *>(QStringLiteral("LbChampsVoulus"))->clear();
        enfant<QCheckBox>(&r, "CbFacture")->click();
        QTest::mouseClick(bouton(&r, "Btn_Resultats"), Qt::LeftButton);
        QCOMPARE(env.messagerie.messages.last(), QStringLiteral("information: Choisissez au moins une colonne à afficher."));
        // The refusal also brings the columns page to the front, where the choice has to be made.
        QCOMPARE(r.frameCriteres()->currentIndex(), 1);
    }

    // A saved-search file that cannot be read is told and left as it is when the window closes.
    void listeIlisibleGardee()
    {
        EnvFenetres env(false);
        const QString chemin = env.fonction().CheminDatas + RecherchesSauvees::nomFichier();
        const QByteArray abime("OrdivalTable\t1\nH\tListe\nR\tMa recherche\n");
        QVERIFY(ecritFichier(chemin, abime));
        TFormRecherche r;
        montre(r);
        // The failure is reported once, by the time the window is ready for use.
        QCOMPARE(env.messagerie.messages.size(), 1);
        QVERIFY(env.messagerie.messages[0].startsWith(QStringLiteral("erreur: ")));
        QTest::mouseClick(r.boutonFermer(), Qt::LeftButton);
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Compared byte for byte: even rewriting the file as an empty list on closing would lose
        // what the user might still recover from it.
        QCOMPARE(f.readAll(), abime);
    }

    // A large folder is read on a thread: the bar shows the reading while the window goes
    // on answering, "Afficher" waits for the table.
    void progressionPendantLaLecture()
    {
        EnvFenetres env(false);
        // The number is padded to three digits, giving C000 to C399, so every file name is
        // distinct. Each dossier holds one invoice, which makes the final count equal to the
        // number of files.
        for (int i = 0; i < 400; ++i)
            ecritFichier(env.dossiers() + QStringLiteral("C%1###01-01-2024 10-00-00.xml").arg(i, 3, 10, QLatin1Char('0')),
                         texteDossier(QString(), QStringLiteral("C%1").arg(i), QString(),
                                      {piece(QStringLiteral("FA"), QString::number(i), QStringLiteral("T"), QStringLiteral("01/02/2024"), QStringLiteral("10"))}));
        TFormRecherche r;
        r.show();
        auto *barre = enfant<QProgressBar>(&r, "ProgressTable");
        // A fast machine may have finished reading already, in which case the bar has rightly
        // gone.
        QVERIFY(barre->isVisible() || r.tablePrete());
        // The event loop runs while the dossiers are read.
        for (int i = 0; i < 4000 && !r.tablePrete(); ++i) {
            // The loop condition has just found the table not ready and no event has run since, so
            // the button must still be disabled here.
            QVERIFY(!bouton(&r, "Btn_Resultats")->isEnabled());
            // Runs the event loop for 5 ms, letting the reading report back. With 4000 rounds the
            // loop gives up after about 20 seconds.
            QTest::qWait(5);
        }
        QVERIFY(r.tablePrete());
        QVERIFY(!barre->isVisible());
        // The bar counts in percent, not in dossiers: it ends at 100 although 400 files were read.
        QCOMPARE(barre->maximum(), 100);
        QCOMPARE(barre->value(), 100);
        QTest::mouseClick(bouton(&r, "Btn_Resultats"), Qt::LeftButton);
        // The default search has no date limit, so invoices from a fixed past date are all found.
        QCOMPARE(r.resultat()->modele()->rowCount(), 400);
    }

    // Columns sort by what they hold: amounts as numbers, dates as dates, names in
    // alphabetical order whatever their case and accents, numbers of documents with their
    // figures as numbers; a second click sorts the other way.
    void tri_data()
    {
        QTest::addColumn<QString>("colonne");
        QTest::addColumn<QStringList>("croissant");
        // Sorted as text, 1 000 would come before 500. The expected order holds only if the values
        // behind the text are compared.
        QTest::newRow("montant") << QStringLiteral("HT")
                                 << QStringList{montants::texteMonnaie(99.99), montants::texteMonnaie(500), montants::texteMonnaie(900),
                                                montants::texteMonnaie(1000), montants::texteMonnaie(3000)};
        const QDate ceMois = QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1);
        // Sorted as text, the first of this month would come ahead of the 5th of last month. As a
        // date it comes last.
        QTest::newRow("date") << QStringLiteral("Date")
                              << QStringList{texteDate(ceMois.addMonths(-2)), texteDate(moisDernier(5)), texteDate(moisDernier(20)),
                                             texteDate(moisDernier(28)), texteDate(ceMois)};
        // A plain comparison of character codes would put DURAND before albert, since capitals
        // come first, and É after every unaccented letter.
        QTest::newRow("client") << QStringLiteral("Client")
                                << QStringList{QStringLiteral("albert"), QStringLiteral("DURAND Éric"), QStringLiteral("DURAND Éric"),
                                               QStringLiteral("Émile"), QStringLiteral("Émile")};
        // Character by character the order would be F1, F10, F100, F2, F9; reading the figures as
        // numbers puts F2 and F9 before F10.
        QTest::newRow("numéro") << QStringLiteral("N°")
                                << QStringList{QStringLiteral("F1"), QStringLiteral("F2"), QStringLiteral("F9"), QStringLiteral("F10"),
                                               QStringLiteral("F100")};
    }
    void tri()
    {
        QFETCH(QString, colonne);
        QFETCH(QStringList, croissant);
        EnvFenetres env(false);
        ecrisDossiers(env.dossiers());
        TFormRecherche r;
        TFormResultatStat *res = afficheLesFactures(r);
        // The click below aims at a position in the header, so the window must be on screen and
        // laid out first.
        QVERIFY(QTest::qWaitForWindowExposed(res));
        const int c = int(res->modele()->resultat().table.entetes.indexOf(colonne));
        QVERIFY(c >= 0);
        QHeaderView *h = res->grille()->horizontalHeader();
        const auto clic = [&] {
            // Aims at the middle of the section, in coordinates of the header's viewport, which is
            // the widget that receives the mouse. The middle also keeps clear of the edges, where
            // a press would resize the column.
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, 10));
        };
        clic();
        QCOMPARE(colonneResultat(res, c), croissant);
        clic();
        // Reversing the list is enough even with ties, because rows with the same name give the
        // same text.
        std::reverse(croissant.begin(), croissant.end());
        QCOMPARE(colonneResultat(res, c), croissant);
        // Amounts and rates sit on the right.
        for (const char *titre : {"HT", "Tx TVA", "Mnt TVA", "Mnt TTC"}) {
            const int m = int(res->modele()->resultat().table.entetes.indexOf(QString::fromLatin1(titre)));
            // The role returns horizontal and vertical flags together, so the mask keeps the
            // horizontal part under test.
            QCOMPARE(res->modele()->index(0, m).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));
        }
    }

    // Shown the first time, both windows lie whole on the screen (the result window is
    // wider than a small one).
    void premiereFoisDansLEcran()
    {
        EnvFenetres env(false);
        ecrisDossiers(env.dossiers());
        TFormRecherche r;
        TFormResultatStat *res = afficheLesFactures(r);
        QVERIFY(QTest::qWaitForWindowExposed(res));
        // The available area leaves out what the system keeps for itself, such as a task bar, so a
        // window lying under one does not count as whole.
        const QRect libre = res->screen()->availableGeometry();
        // On a screen narrower than the window, its left part shows.
        const auto montree = [&libre](const QRect &cadre) {
            // Normally the whole frame must fit. A frame 1000 wide on an area 800 wide passes if
            // it starts at the left edge and its bottom is within the area.
            return libre.contains(cadre) || (cadre.width() > libre.width() && cadre.left() == libre.left() && cadre.bottom() <= libre.bottom());
        };
        QVERIFY(montree(res->frameGeometry()));
        QVERIFY(montree(r.frameGeometry()));
    }

    // The list leaves as the user sees it: columns in the order he moved them to, rows in the
    // order he sorted them in; copied with a message, written through the export window.
    void copieEtTableur()
    {
        EnvFenetres env(false);
        ecrisDossiers(env.dossiers());
        TFormRecherche r;
        TFormResultatStat *res = afficheLesFactures(r);
        QHeaderView *h = res->grille()->horizontalHeader();
        // Model columns, which stay the same when a section is moved. Sorting and hiding take
        // these numbers.
        const int client = 1, ttc = 9, numero = 4;
        // moveSection works with positions on screen, so the model column is first turned into its
        // present position. Position 0 makes the amount the first column.
        h->moveSection(h->visualIndex(ttc), 0);
        res->grille()->sortByColumn(ttc, Qt::DescendingOrder);
        // Hidden columns must not be copied either, so the text below has three columns out of
        // eleven.
        for (int c = 0; c < 11; ++c)
            if (c != ttc && c != client && c != numero)
                h->hideSection(c);
        QTest::mouseClick(bouton(res, "btn_Archive"), Qt::LeftButton);
        QCOMPARE(env.messagerie.messages.last(), QStringLiteral("information: Données copiées. Faites un 'Coller' dans le logiciel de destination"));
        // Tabs between cells and a line end after each row let a spreadsheet split the text.
        // Amounts lose currency and thousands gap so that they paste as numbers; 99,99 with tax is
        // 119,99 once rounded to the cent.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("Mnt TTC\tClient\tN°\n3600,00\tÉmile\tF9\n1200,00\tDURAND Éric\tF1\n1080,00\talbert\tF100\n"
                                "600,00\tDURAND Éric\tF2\n119,99\tÉmile\tF10\n"));

        const QString xlsx = env.exports() + QStringLiteral("résultat.xlsx");
        // Set up before the click that opens the export window, because the handler has to act on
        // that window while it is open.
        const auto attente = quandOuvert<TFormExport>([&](TFormExport *e) {
            e->findChild<QCheckBox *>(QStringLiteral("Cb_Show"))->setChecked(false);
            // Stands in for the file dialog and returns the path straight away, so the test does
            // not wait for a user.
            e->choisitFichier = [&](const QString &) { return xlsx; };
            QTest::mouseClick(e->findChild<QPushButton *>(QStringLiteral("Bt_Executer")), Qt::LeftButton);
        });
        QTest::mouseClick(bouton(res, "BtExport"), Qt::LeftButton);
        QVERIFY(QFile::exists(xlsx));
        // One row of titles and five invoices.
        QCOMPARE(lignesFeuille(xlsx), 6);
        const QString feuille = texteFeuille(xlsx);
        // Émile's 3 600 comes before albert's 1 080, so the sheet keeps the descending sort on the
        // amount.
        QVERIFY(feuille.indexOf(QStringLiteral("Émile")) < feuille.indexOf(QStringLiteral("albert")));
        // The amount is stored as a bare number in the cell, so the spreadsheet can calculate with
        // it.
        QVERIFY(feuille.contains(QStringLiteral("<v>3600</v>")));
        // The box that shows the file after the export was unchecked, so nothing may have been
        // opened.
        QVERIFY(env.navigateur.ouvertes.isEmpty());
    }

    // "Imprimer" previews the pages and prints them where the user chooses; "configurer"
    // sets the page, kept in the settings when asked.
    void impressionEtMiseEnPage()
    {
        EnvFenetres env(false);
        ecrisDossiers(env.dossiers());
        TFormRecherche r;
        TFormResultatStat *res = afficheLesFactures(r);

        const auto reglage = quandOuvert<TFormMiseEnPageGrille>([&](TFormMiseEnPageGrille *d) {
            QLineEdit *titre = d->findChild<QLineEdit *>(QStringLiteral("EdTitre"));
            titre->setText(QStringLiteral("Factures de l'année"));
            d->findChild<QRadioButton *>(QStringLiteral("RbPortrait"))->click();
            // Replaces the font dialog and answers with a font at 11 points, a size that is
            // checked on the result window afterwards.
            d->choisitPolice = [](const QFont &, const QString &) { return std::optional<QFont>(QFont(QStringLiteral("DejaVu Sans"), 11)); };
            QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("BtPoliceTableau")), Qt::LeftButton);
            // Without this box the page set-up would not be kept in the settings, and the
            // comparison with the file below depends on it.
            d->findChild<QCheckBox *>(QStringLiteral("CbEnregistrer"))->setChecked(true);
            QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("BtnOK")), Qt::LeftButton);
        });
        QTest::mouseClick(bouton(res, "AdvGlowButton1"), Qt::LeftButton);
        QCOMPARE(res->miseEnPage().titre, QStringLiteral("Factures de l'année"));
        QCOMPARE(res->miseEnPage().policeTableau.pointSizeF(), 11.0);
        // Read through a new IniFile, so the values come from the settings on disk and not from
        // the window.
        const MiseEnPageTableau garde = MiseEnPageTableau::lis(IniFile(env.fonction().cheminSettingsIni()));
        QCOMPARE(garde, res->miseEnPage());

        const QString pdf = env.exports() + QStringLiteral("grille.pdf");
        const auto apercu = quandOuvert<TFormApercuGrille>([&](TFormApercuGrille *a) {
            QCOMPARE(a->windowTitle(), QStringLiteral("Prévisualisation"));
            QVERIFY(a->isMaximized());
            QCOMPARE(a->nombrePages(), 1);
            // Five rows fit on one page, so there is no next page to go to.
            QVERIFY(!a->findChild<QPushButton *>(QStringLiteral("BtSuivant"))->isEnabled());
            // The preview must take up the portrait choice made in the set-up window a moment ago.
            QCOMPARE(a->imprimante().pageLayout().orientation(), QPageLayout::Portrait);
            // Takes the place of the printer choice: it turns the printer towards a PDF file and
            // returns true, as a user who accepts would. The printed text can then be read back.
            a->choisitImprimante = [&](QPrinter &p) {
                p.setOutputFormat(QPrinter::PdfFormat);
                p.setOutputFileName(pdf);
                return true;
            };
            QTest::mouseClick(a->findChild<QPushButton *>(QStringLiteral("BtImprimer")), Qt::LeftButton);
            QTest::mouseClick(a->findChild<QPushButton *>(QStringLiteral("BtFermer")), Qt::LeftButton);
        });
        QTest::mouseClick(bouton(res, "Btn_Desarchiver"), Qt::LeftButton);
        QProcess p;
        // The "-" sends the extracted text to standard output. The pdftotext program has to be
        // installed where the tests run.
        p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(20000));
        const QString texte = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(texte.contains(QStringLiteral("Factures de l'année")), qPrintable(texte));
        // This is F9 with tax, 3 000 raised to 3 600, and it shows that the rows were printed as
        // well as the title.
        QVERIFY(texte.contains(QStringLiteral("3 600,00 €")));
    }

    // "Recherches et stats" shows the window without blocking the main window, only while
    // no dossier is open; a double click on a row opens its dossier there, asking first what
    // to do with a dossier already open.
    void ouvertureDepuisLeResultat_data()
    {
        QTest::addColumn<int>("dejaOuvert");  // -1: no dossier open; else the answer given
        QTest::addColumn<QString>("attendu"); // the dossier open at the end
        QTest::addColumn<bool>("clavier");    // Enter on the row rather than a double click
        QTest::newRow("aucun dossier ouvert") << -1 << QStringLiteral("Émile") << false;
        QTest::newRow("Entrée") << -1 << QStringLiteral("Émile") << true;
        QTest::newRow("enregistrer et fermer") << 0 << QStringLiteral("Émile") << false;
        QTest::newRow("fermer sans enregistrer") << 1 << QStringLiteral("Émile") << false;
        // Answer 2 gives up the opening, so the dossier that was already open is still there at
        // the end.
        QTest::newRow("annuler") << 2 << QStringLiteral("albert") << false;
    }
    void ouvertureDepuisLeResultat()
    {
        QFETCH(int, dejaOuvert);
        QFETCH(QString, attendu);
        QFETCH(bool, clavier);
        EnvFenetres env(false);
        ecrisDossiers(env.dossiers());
        env.indexe();
        TFormMainORV principale;
        principale.show();
        QVERIFY(principale.ruban()->bouton(QStringLiteral("Btn_Recherches"))->isEnabled());
        principale.ruban()->bouton(QStringLiteral("Btn_Recherches"))->click();
        // The search window may be deleted once a dossier opens. QPointer then turns null by
        // itself, so the last check can be made without touching a destroyed object.
        QPointer<TFormRecherche> r = principale.fenetreRecherche();
        QVERIFY(r && r->isVisible());
        QVERIFY(!r->isModal());
        QTRY_VERIFY_WITH_TIMEOUT(r->tablePrete(), 20000);
        // The dossier is opened after the search window, because the command is no longer
        // available once a dossier is open.
        if (dejaOuvert >= 0) {
            principale.ouvreDossier(QStringLiteral("albert###03-01-2024 10-00-00.xml"), false);
            QVERIFY(principale.session().ouvert());
            QVERIFY(!principale.ruban()->bouton(QStringLiteral("Btn_Recherches"))->isEnabled());
            // Sets in advance the answer that the test messenger gives to the question asked when
            // the row is opened.
            env.messagerie.choixTache = dejaOuvert;
        }
        QTest::mouseClick(bouton(r, "Btn_Resultats"), Qt::LeftButton);
        TFormResultatStat *res = r->resultat();
        // Looks for F9 by its number in column 4, as the row order is not fixed here. That invoice
        // belongs to Émile, the dossier expected when the opening goes ahead.
        int ligne = -1;
        for (int i = 0; i < res->modele()->rowCount(); ++i)
            if (res->modele()->texte(i, 4) == QLatin1String("F9"))
                ligne = i;
        if (clavier) {
            // Enter acts on the current row, so it has to be set first; a double click brings its
            // own row with it.
            res->grille()->setCurrentIndex(res->modele()->index(ligne, 0));
            QTest::keyClick(res->grille(), Qt::Key_Return);
        } else {
            doubleClicCellule(res->grille(), ligne, 1);
        }
        QVERIFY(principale.session().ouvert());
        QCOMPARE(principale.session().nom(), attendu);
        // The question is asked exactly once when a dossier was open and not at all otherwise. It
        // names the dossier already open, not the one about to be opened.
        QCOMPARE(env.messagerie.messages.filter(QStringLiteral("tache: ")),
                 dejaOuvert >= 0 ? QStringList{QStringLiteral("tache: Le dossier « albert » est ouvert.")} : QStringList{});
        // Once the dossier is open the search goes; kept when the user kept his dossier.
        QCOMPARE(r.isNull() || !r->isVisible(), dejaOuvert != 2);
    }
};

// Builds the main function with an application object, which widgets need before they can be
// created. The moc output is included below because the class with Q_OBJECT is defined in this
// source file and not in a header.
QTEST_MAIN(TestFenetresRecherche)
#include "tst_fenetres_recherche.moc"
#include "core/moc_NavigateurTest.cpp"
