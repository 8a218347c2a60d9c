// The value entry dialog and the document-type dialog.
#include "MessagerieEssai.h"

#include "catalogue/ui/UChoixModele.h"
#include "catalogue/ui/USaisieValeur.h"
#include "core/Formats.h"

#include <QApplication>
#include <QCommandLinkButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

// Drives the two dialogs with key presses and widget calls, then reads back their result codes and
// accessors. The value dialog gets its title, unit and starting number through prepare before it
// is shown; the tests then look at the formatted text, the typing filter and what Enter or Escape
// leaves in valeur. The document-type dialog hands the chosen type back as a number, the same in
// result and in tag. Every test builds its own dialog, and the number format is set again before
// each one because the expected texts depend on it.
class TestDialogues : public QObject
{
    Q_OBJECT
private slots:
    void init() { Formats::definir(Formats::Choix::France); }

    void valeurAffichee_data()
    {
        QTest::addColumn<QString>("unite");
        QTest::addColumn<double>("initiale");
        QTest::addColumn<QString>("affiche");
        QTest::newRow("taux de TVA") << "%" << 20.0 << "20,00 %";
        QTest::newRow("taux negatif") << "%" << -2.5 << "-2,50 %";
        // Amounts carry an explicit plus sign and percentages do not: 1500.0 gives "+1 500,00 €"
        // where 20.0 gives "20,00 %".
        QTest::newRow("montant") << "€" << 1500.0 << "+1 500,00 €";
        QTest::newRow("montant negatif") << "€" << -0.5 << "-0,50 €";
    }
    void valeurAffichee()
    {
        QFETCH(QString, unite);
        QFETCH(double, initiale);
        QFETCH(QString, affiche);
        TFormSaisieValeur d;
        d.prepare(QStringLiteral("Pourcentage"), unite, initiale);
        d.show();
        // Keyboard focus belongs to the active window, so without this the hasFocus check below
        // could fail.
        QApplication::setActiveWindow(&d);
        QCOMPARE(d.windowTitle(), QStringLiteral("Pourcentage"));
        QCOMPARE(d.champValeur()->text(), affiche);
        // The whole text, unit included, is selected on opening, so the first key typed replaces
        // it; valeurSaisie depends on this.
        QCOMPARE(d.champValeur()->selectedText(), affiche);
        QVERIFY(d.champValeur()->hasFocus());
        // Enter confirms the value untouched.
        QTest::keyClick(d.champValeur(), Qt::Key_Return);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.valeur(), initiale);
    }

    void valeurSaisie_data()
    {
        QTest::addColumn<QString>("unite");
        QTest::addColumn<QString>("frappe");
        QTest::addColumn<double>("valeur");
        QTest::addColumn<int>("bips");
        QTest::newRow("virgule") << "%" << "5,5" << 5.5 << 0;
        QTest::newRow("point") << "%" << "-7.25" << -7.25 << 0;
        // Each refused letter costs one beep and never reaches the field: "1a2b" leaves 12, with 2
        // beeps.
        QTest::newRow("lettres refusees") << "€" << "1a2b" << 12.0 << 2;
        // Letters of the current unit pass the filter, so "30 CHF" reads as 30 without a beep.
        QTest::newRow("unite permise") << "CHF" << "30 CHF" << 30.0 << 0;
    }
    void valeurSaisie()
    {
        QFETCH(QString, unite);
        QFETCH(QString, frappe);
        QFETCH(double, valeur);
        QFETCH(int, bips);
        MessagerieEssai messagerie;
        TFormSaisieValeur d;
        // The starting 99 matches no expected value, so typing that had no effect would show up.
        d.prepare(QStringLiteral("Montant"), unite, 99);
        d.show();
        QApplication::setActiveWindow(&d);
        QTest::keyClicks(d.champValeur(), frappe);  // replaces the selected text
        QCOMPARE(messagerie.bips, bips);
        QTest::keyClick(d.champValeur(), Qt::Key_Enter);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.valeur(), valeur);
    }

    void valeurAnnulee()
    {
        TFormSaisieValeur d;
        d.prepare(QStringLiteral("Montant"), QStringLiteral("€"), 10);
        d.show();
        QTest::keyClicks(d.champValeur(), QStringLiteral("25"));
        QTest::keyClick(d.champValeur(), Qt::Key_Escape);
        QCOMPARE(d.result(), int(QDialog::Rejected));
        // Escape discards the typed 25: valeur still gives the 10 passed to prepare.
        QCOMPARE(d.valeur(), 10.0);
    }

    void typeDeDocument_data()
    {
        QTest::addColumn<QString>("bouton");
        QTest::addColumn<int>("tag");
        QTest::newRow("devis") << "BtnDevis" << 3;
        // The invoice's 1 is also the value of QDialog::Accepted, so comparing the result with
        // Accepted would recognise invoices only.
        QTest::newRow("facture") << "BtnFacture" << 1;
        QTest::newRow("situation") << "BtnSituation" << 2;
    }
    void typeDeDocument()
    {
        QFETCH(QString, bouton);
        QFETCH(int, tag);
        TFormChoixModele d;
        QCOMPARE(d.windowTitle(), QStringLiteral("Type de document"));
        d.proposeNumeros(QStringLiteral("2024-017"), QStringLiteral("42"));
        d.show();
        QApplication::setActiveWindow(&d);
        QCOMPARE(d.champDevis()->text(), QStringLiteral("2024-017"));
        QCOMPARE(d.champFacture()->text(), QStringLiteral("42"));
        // Enter in a number field picks no type.
        d.champFacture()->setFocus();
        // Selected so that 43 replaces the proposed 42 instead of being added to it.
        d.champFacture()->selectAll();
        QTest::keyClicks(d.champFacture(), QStringLiteral("43"));
        QTest::keyClick(d.champFacture(), Qt::Key_Return);
        QVERIFY(d.isVisible());
        auto *b = d.findChild<QCommandLinkButton *>(bouton);
        QVERIFY(b);
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Return);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), tag);
        QCOMPARE(d.tag(), tag);
        QCOMPARE(d.numeroDevis(), QStringLiteral("2024-017"));
        QCOMPARE(d.numeroFacture(), QStringLiteral("43"));
    }

    void typeDeDocumentAnnule()
    {
        TFormChoixModele d;
        d.show();
        d.findChild<QCommandLinkButton *>(QStringLiteral("BtnDevis"))->click();
        QCOMPARE(d.tag(), 3);
        // Shown again and closed: no type.
        d.show();
        // Showing the dialog again forgets the previous choice, so tag drops from 3 to 0 before
        // any key. Otherwise Escape would still report a quote.
        QCOMPARE(d.tag(), 0);
        QTest::keyClick(&d, Qt::Key_Escape);
        QCOMPARE(d.result(), 0);
        QCOMPARE(d.tag(), 0);
    }

    void etiquettesExactes()
    {
        TFormChoixModele d;
        QStringList textes;
        for (const QLabel *l : d.findChildren<QLabel *>())
            textes << l->text();
        // The comparison is exact, with the double space before "attribuer" and the trailing
        // space. It also fixes the number and order of the labels.
        QCOMPARE(textes, QStringList({QStringLiteral("N° de devis à  attribuer : "), QStringLiteral("N° de Facture à  attribuer : ")}));
        QCOMPARE(d.champDevis()->accessibleName(), textes.first());
    }
};

QTEST_MAIN(TestDialogues)
#include "tst_dialogues.moc"
