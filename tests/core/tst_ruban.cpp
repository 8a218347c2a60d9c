// The command ribbon, the interface themes and the information window.
#include "core/ui/Icones.h"
#include "core/ui/RaisonInactif.h"
#include "core/ui/Ruban.h"
#include "core/ui/Themes.h"
#include "core/ui/UAfficherInfo.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTimer>

// Drives real ribbon widgets through calls and simulated keys and clicks, then checks the
// interface themes and the information window. Each ribbon test builds its own Essai, a shown
// ribbon with three pages and four buttons, so no page, focus or enabled state passes from one
// test to the next. Qt Test runs the private slots in declaration order and calls themes() once
// for each row of themes_data(). The theme is applied to the whole application, so the last row's
// theme is still in force when fenetreInfo() runs.
class TestRuban : public QObject
{
    Q_OBJECT

    struct Essai
    {
        // Held by value: the page and button pointers below come from its ajoute calls, are not
        // deleted here, and are used only while this ribbon lives.
        Ruban ruban;
        PageRuban *gestion, *document, *outils;
        BoutonRuban *nouveau, *fermer, *enregistrer, *aide;
        // The order of creation matters. Gestion comes first and is expected to be the active page
        // at the start; Nouveau, Fermer and the long-captioned button follow each other in the
        // order in which the arrow keys visit them.
        Essai()
        {
            // The ampersands mark G, D and O as the pages' mnemonic letters; clavier() presses
            // Alt+D and Alt+O.
            gestion = ruban.ajoutePage(QStringLiteral("&Gestion"));
            document = ruban.ajoutePage(QStringLiteral("&Document"));
            outils = ruban.ajoutePage(QStringLiteral("&Outils"));
            GroupeRuban *dossiers = gestion->ajouteGroupe(QStringLiteral("Dossiers"));
            // The last argument is the name by which bouton() and activeCommande() find the button
            // again.
            nouveau = dossiers->ajouteBouton(QStringLiteral("&Nouveau"), icones::icone(QStringLiteral("dossier-nouveau")), QStringLiteral("BT_Dossier_Nouveau"));
            fermer = dossiers->ajouteBouton(QStringLiteral("Fermer"), icones::icone(QStringLiteral("dossier-fermer")), QStringLiteral("BT_Dossier_Fermer"));
            // The leading blank and the length of this caption are deliberate test data:
            // commandes() checks that the blank is kept and that the text wraps.
            enregistrer = gestion->ajouteGroupe(QStringLiteral("Autre"))->ajouteBouton(
                QStringLiteral(" Fermer SANS enregistrer"), icones::icone(QStringLiteral("enregistrer")), QStringLiteral("BT_Fermer_Sans_Enreg"));
            aide = outils->ajouteGroupe(QStringLiteral("Aide"))->ajouteBouton(QStringLiteral("Aide"), icones::icone(QStringLiteral("aide")), QStringLiteral("BtnAide"));
            // Sized after the pages and groups are in place, so that the height hint takes them
            // into account.
            ruban.resize(800, ruban.sizeHint().height());
            ruban.show();
            // A widget takes the keyboard focus only in the active window; without this the
            // hasFocus() checks in clavier() would fail.
            QApplication::setActiveWindow(&ruban);
        }
    };

private slots:
    void pages()
    {
        Essai e;
        // Created after the fixture, so signals sent while the pages were being added are not
        // counted.
        QSignalSpy changements(&e.ruban, &Ruban::pageChangee);
        QCOMPARE(e.ruban.pageActive(), e.gestion);
        e.ruban.activePage(e.document);
        QCOMPARE(e.ruban.pageActive(), e.document);
        QCOMPARE(changements.size(), 1);
        // Hiding the active page's tab shows the first visible page.
        e.ruban.montrePage(e.document, false);
        QVERIFY(!e.ruban.pageVisible(e.document));
        QCOMPARE(e.ruban.pageActive(), e.gestion);
        // Document is already hidden, so hiding Gestion leaves Outils as the one page that can
        // become active.
        e.ruban.montrePage(e.gestion, false);
        QCOMPARE(e.ruban.pageActive(), e.outils);
        e.ruban.montrePage(e.document, true);
        e.ruban.activePage(e.document);
        QCOMPARE(e.ruban.pageActive(), e.document);
    }

    // Every tab caption shows in full, also after a hidden page's tab comes back.
    void ongletsEntiers()
    {
        Essai e;
        // Added once the ribbon is shown, to lengthen the row of tabs with a caption much wider
        // than the others.
        PageRuban *longue = e.ruban.ajoutePage(QStringLiteral("Configuration et assistance"));
        e.ruban.montrePage(e.document, false);
        // Lets the pending layout run between hiding and showing; otherwise both changes could
        // merge and the tab would never really have left the bar.
        QApplication::processEvents();
        e.ruban.montrePage(e.document, true);
        QApplication::processEvents();
        QTabBar *onglets = e.ruban.onglets();
        for (int i = 0; i < onglets->count(); ++i) {
            const QRect r = onglets->tabRect(i);
            // tabText() returns a copy, so removing the mnemonic mark leaves the tab untouched.
            // The mark is not drawn as a character and must not count in the width.
            const int texte = onglets->fontMetrics().horizontalAdvance(onglets->tabText(i).remove(QLatin1Char('&')));
            // Two conditions: the tab is wider than its text, so nothing is elided, and its right
            // edge lies inside the bar, so it is not cut off at the end.
            QVERIFY2(r.width() > texte && r.right() < onglets->width(), qPrintable(onglets->tabText(i)));
        }
        QVERIFY(e.ruban.pageVisible(longue));
    }

    void commandes()
    {
        Essai e;
        QCOMPARE(e.ruban.bouton(QStringLiteral("BtnAide")), e.aide);  // on another page
        // An unknown name gives a null pointer.
        QVERIFY(!e.ruban.bouton(QStringLiteral("Absent")));
        e.ruban.activeCommande(QStringLiteral("BT_Dossier_Fermer"), false);
        QVERIFY(!e.fermer->isEnabled());
        // The caption stays as given; the accessible name drops the mnemonic.
        QCOMPARE(e.enregistrer->text(), QStringLiteral(" Fermer SANS enregistrer"));
        QCOMPARE(e.nouveau->accessibleName(), QStringLiteral("Nouveau"));
        QCOMPARE(e.gestion->accessibleName(), QStringLiteral("Gestion"));
        // Long captions wrap: the button is no wider than its longer half.
        QVERIFY(e.enregistrer->sizeHint().width() < e.enregistrer->fontMetrics().horizontalAdvance(e.enregistrer->text()));
        // The wrapped caption takes two lines, yet the button asks for the same height as one with
        // a single line, which keeps a row of buttons even.
        QCOMPARE(e.enregistrer->sizeHint().height(), e.nouveau->sizeHint().height());
    }

    void clavier()
    {
        Essai e;
        QSignalSpy clics(e.enregistrer, &QToolButton::clicked);
        e.ruban.onglets()->setFocus();
        QTest::keyClick(e.ruban.onglets(), Qt::Key_Down);
        // Down on the tabs enters the active page at its first button.
        QVERIFY(e.nouveau->hasFocus());
        // Right skips the disabled "Fermer" and crosses into the next group.
        e.fermer->setEnabled(false);
        QTest::keyClick(e.nouveau, Qt::Key_Right);
        QVERIFY(e.enregistrer->hasFocus());
        QTest::keyClick(e.enregistrer, Qt::Key_Right);  // the last one: stays
        QVERIFY(e.enregistrer->hasFocus());
        QTest::keyClick(e.enregistrer, Qt::Key_Return);
        // Waits with the event loop running, since the click may be emitted only after keyClick
        // has returned.
        QTRY_COMPARE(clics.size(), 1);
        // Left skips the disabled "Fermer" as well, going back across the group boundary to
        // "Nouveau".
        QTest::keyClick(e.enregistrer, Qt::Key_Left);
        QVERIFY(e.nouveau->hasFocus());
        QTest::keyClick(e.nouveau, Qt::Key_Up);
        QVERIFY(e.ruban.onglets()->hasFocus());
        // Right on the tabs skips a hidden page.
        e.ruban.montrePage(e.document, false);
        QTest::keyClick(e.ruban.onglets(), Qt::Key_Right);
        QCOMPARE(e.ruban.pageActive(), e.outils);
        // Starts again from Gestion, so that an unwanted jump to Document and the expected one to
        // Outils would both show.
        e.ruban.activePage(e.gestion);
        // Alt+letter of a page caption, but not of a hidden page.
        QTest::keyClick(&e.ruban, Qt::Key_D, Qt::AltModifier);
        QCOMPARE(e.ruban.pageActive(), e.gestion);
        QTest::keyClick(&e.ruban, Qt::Key_O, Qt::AltModifier);
        QCOMPARE(e.ruban.pageActive(), e.outils);
    }

    void menuAttache()
    {
        Essai e;
        e.ruban.activePage(e.outils);
        // Declared after e, so it is destroyed before the button it is attached to.
        QMenu menu;
        menu.addAction(QStringLiteral("Aide en ligne"));
        Ruban::attacheMenu(e.aide, &menu);
        bool ouvert = false;
        // Must be armed before the key press: the open menu is expected to keep keyClick() from
        // returning, and this timer, running inside the menu's event loop, notes that it is
        // visible and closes it.
        QTimer::singleShot(50, &menu, [&] {
            ouvert = menu.isVisible();
            menu.close();
        });
        e.aide->setFocus();
        QTest::keyClick(e.aide, Qt::Key_Return);
        QVERIFY(ouvert);
        // With Ctrl held the button does something else instead of opening its menu.
        QSignalSpy ctrl(e.aide, &BoutonRuban::ctrlClic);
        QTest::mouseClick(e.aide, Qt::LeftButton, Qt::ControlModifier);
        QTest::keyClick(e.aide, Qt::Key_Return, Qt::ControlModifier);
        // One signal from the mouse click and one from the Return key, both with Ctrl held.
        QCOMPARE(ctrl.size(), 2);
        QVERIFY(!menu.isVisible());
    }

    // A command's reason shows in its tooltip only while it is disabled, after its hint;
    // a hint changed meanwhile is kept. The same for a menu's action.
    void raisonDesCommandesInactives()
    {
        Essai e;
        e.fermer->setToolTip(QStringLiteral("Enregistrer et fermer le dossier"));
        // Reference value: attaching a reason to an enabled button must leave this text as it is.
        const QString bulle = e.fermer->toolTip();
        raisonInactif::attache(e.fermer, QStringLiteral("Ouvrez d'abord un dossier"));
        QCOMPARE(e.fermer->toolTip(), bulle);
        QCOMPARE(e.fermer->accessibleDescription(), QString());
        e.fermer->setEnabled(false);
        QVERIFY(e.fermer->toolTip().endsWith(QStringLiteral("<br><nobr><i>Ouvrez d'abord un dossier</i></nobr>")));
        QCOMPARE(e.fermer->accessibleDescription(), QStringLiteral("Ouvrez d'abord un dossier"));
        e.fermer->setToolTip(QStringLiteral("Fermer le dossier & l'enregistrer"));
        // With the reason added the tooltip becomes HTML, so the plain hint has to be escaped: "&"
        // turns into "&amp;". Once the button is enabled again, the hint comes back unescaped.
        QCOMPARE(e.fermer->toolTip(), QStringLiteral("Fermer le dossier &amp; l'enregistrer<br><nobr><i>Ouvrez d'abord un dossier</i></nobr>"));
        e.fermer->setEnabled(true);
        QCOMPARE(e.fermer->toolTip(), QStringLiteral("Fermer le dossier & l'enregistrer"));
        QCOMPARE(e.fermer->accessibleDescription(), QString());
        // The reason stays attached while the button is enabled; it is just not displayed.
        QCOMPARE(raisonInactif::raison(e.fermer), QStringLiteral("Ouvrez d'abord un dossier"));

        // Disables the button and attaches the standard reason in one call.
        raisonInactif::aVenir(e.aide);
        QVERIFY(!e.aide->isEnabled());
        QVERIFY(e.aide->toolTip().contains(raisonInactif::VersionUlterieure.toHtmlEscaped()));
        // No tooltip is set, so QAction falls back on its text, which is why the tooltip below
        // starts with the caption.
        QAction action(QStringLiteral("Dépannages courants"));
        raisonInactif::aVenir(&action);
        QVERIFY(action.toolTip().startsWith(QStringLiteral("Dépannages courants<br><nobr><i>")));
        // An action has no accessible description; its status tip carries the reason in plain text
        // and is emptied on enabling.
        QCOMPARE(action.statusTip(), raisonInactif::VersionUlterieure);
        action.setEnabled(true);
        QCOMPARE(action.statusTip(), QString());
    }

    void themes_data()
    {
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<bool>("sombre");
        QTest::newRow("0") << 0 << "Blue" << false;
        QTest::newRow("3") << 3 << "Office XP" << false;
        QTest::newRow("5 sombre") << 5 << "Obsidian" << true;
        QTest::newRow("6") << 6 << "Silver" << false;
        // Numbers outside the range, above as well as below, fall back to Luna.
        QTest::newRow("hors limites") << 9 << "Luna" << false;
        QTest::newRow("negatif") << -1 << "Luna" << false;
    }
    void themes()
    {
        QFETCH(int, numero);
        QFETCH(QString, nom);
        QFETCH(bool, sombre);
        appliqueTheme(numero);
        QCOMPARE(themeCourant().nom, nom);
        QCOMPARE(QApplication::style()->name(), QStringLiteral("fusion"));
        const QPalette p = QApplication::palette();
        // Lightness runs from 0 to 255, so 128 splits dark windows from light ones.
        QCOMPARE(p.color(QPalette::Window).lightness() < 128, sombre);
        // Text stays readable on its background in every theme.
        QVERIFY(qAbs(p.color(QPalette::Text).lightness() - p.color(QPalette::Base).lightness()) > 120);
        // The window text is measured against the theme's own panel colour, which is not part of
        // the palette.
        QVERIFY(qAbs(p.color(QPalette::WindowText).lightness() - themeCourant().panneauHaut.lightness()) > 120);
    }

    void fenetreInfo()
    {
        TFormAfficherInfo info;
        QElapsedTimer chrono;
        chrono.start();
        info.montre(QStringLiteral("Enregistrement en cours"));
        QVERIFY(info.isVisible());
        QCOMPARE(info.labelInfo()->objectName(), QStringLiteral("LabelInfo"));
        QCOMPARE(info.labelInfo()->text(), QStringLiteral("Enregistrement en cours"));
        QCOMPARE(info.labelInfo()->accessibleName(), info.labelInfo()->text());
        QCOMPARE(info.size(), QSize(254, 45));
        // One pixel of tolerance for integer centres: on a screen 1921 wide, the centre is 960,
        // while a window of 254 placed at 833 ends at 1086 and has its centre at 959.
        QVERIFY(qAbs(info.geometry().center().x() - info.screen()->geometry().center().x()) <= 1);
        // Returns only once the window is hidden, so both the elapsed time and the visibility can
        // be checked straight afterwards.
        info.cacheApres(100);
        QVERIFY(chrono.elapsed() >= 100);
        QVERIFY(!info.isVisible());
    }
};

// Creates the QApplication that widgets need. The class is declared in a .cpp file, so its moc
// output has to be included after it.
QTEST_MAIN(TestRuban)
#include "tst_ruban.moc"
