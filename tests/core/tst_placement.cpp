// Window placement: the arithmetic of section "WindowPositions", and the helper every window
// calls to restore and save its placement.
#include "TestEnv.h"

#include "core/IniFile.h"
#include "core/PlacementFenetre.h"
#include "core/UDmFonction.h"
#include "core/ui/Placement.h"
#include "shell/UMain.h"

#include <QDialog>
#include <QScreen>
#include <QTest>
#include <QWidget>

using Cles = QMap<QString, int>;
// Test data columns travel through QVariant, so the map has to be a declared metatype. The alias
// is needed too: the macro would split QMap<QString, int> at its comma.
Q_DECLARE_METATYPE(Cles)

namespace {
// Collects the whole section into one map, so a comparison also catches a key that is missing or
// one that should not have been written.
Cles clesDe(const IniFile &ini)
{
    Cles c;
    // The fallback -999 matches no expected value, so a stored text that is not an integer shows
    // up as a mismatch instead of passing for 0.
    for (const QString &k : ini.keys(placement::section))
        c[k] = ini.intValue(placement::section, k, -999);
    return c;
}
} // namespace

// The first tests call the placement functions directly with plain numbers, on an in-memory
// IniFile where one is needed. The later ones run real windows through restaurePlacement and
// sauvePlacement and check what reached Settings.ini. There the window's object name is the key
// prefix, so two widgets with the same name stand for the same window opened twice.
class TestPlacement : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test function and every data row, so no placement saved by one case is
    // found by the next.
    void init() { m_home = std::make_unique<TestHome>(); }
    void cleanup() { m_home.reset(); }

    void ecrit_data()
    {
        QTest::addColumn<bool>("maximisee");
        QTest::addColumn<QPoint>("origine");
        QTest::addColumn<bool>("avecTaille");
        QTest::addColumn<Cles>("attendu");
        // The same numbers as the first write in ecrit(). Rows that leave the size alone expect
        // 500 x 400 back from here.
        const Cles avant{{QStringLiteral("WState"), 0}, {QStringLiteral("WLeft"), 300}, {QStringLiteral("WTop"), 200},
                         {QStringLiteral("WWidth"), 500}, {QStringLiteral("WHeight"), 400}};
        QTest::newRow("with size") << false << QPoint(120, 90) << true
                                   << Cles{{QStringLiteral("WState"), 0}, {QStringLiteral("WLeft"), 120}, {QStringLiteral("WTop"), 90},
                                           {QStringLiteral("WWidth"), 640}, {QStringLiteral("WHeight"), 480}};
        QTest::newRow("without size") << false << QPoint(120, 90) << false
                                      << Cles{{QStringLiteral("WState"), 0}, {QStringLiteral("WLeft"), 120}, {QStringLiteral("WTop"), 90},
                                              {QStringLiteral("WWidth"), 500}, {QStringLiteral("WHeight"), 400}};
        // A coordinate below 1 is stored as 15, each axis on its own: x = 0 gives 15 while y = 90
        // stays. The row with (1, 1) pins the limit, since 1 is stored unchanged.
        QTest::newRow("client at x = 0") << false << QPoint(0, 90) << false
                                         << Cles{{QStringLiteral("WState"), 0}, {QStringLiteral("WLeft"), 15}, {QStringLiteral("WTop"), 90},
                                                 {QStringLiteral("WWidth"), 500}, {QStringLiteral("WHeight"), 400}};
        QTest::newRow("above and left of the screen") << false << QPoint(-30, -8) << false
                                                      << Cles{{QStringLiteral("WState"), 0}, {QStringLiteral("WLeft"), 15}, {QStringLiteral("WTop"), 15},
                                                              {QStringLiteral("WWidth"), 500}, {QStringLiteral("WHeight"), 400}};
        QTest::newRow("x = 1 kept") << false << QPoint(1, 1) << false
                                    << Cles{{QStringLiteral("WState"), 0}, {QStringLiteral("WLeft"), 1}, {QStringLiteral("WTop"), 1},
                                            {QStringLiteral("WWidth"), 500}, {QStringLiteral("WHeight"), 400}};
        // For a maximised window just the state changes. The row passes origin (0, 0), size 640 x
        // 480 and avecTaille true, yet 300, 200, 500 and 400 must survive, so that the normal
        // placement is not lost.
        Cles maximisee = avant;
        maximisee[QStringLiteral("WState")] = 1;
        QTest::newRow("maximised keeps the rest") << true << QPoint(0, 0) << true << maximisee;
    }
    void ecrit()
    {
        QFETCH(bool, maximisee);
        QFETCH(QPoint, origine);
        QFETCH(bool, avecTaille);
        QFETCH(Cles, attendu);
        IniFile ini;
        // Fills all five keys first; otherwise a key the second write leaves alone could not be
        // told from one that was never there.
        placement::ecrit(ini, QStringLiteral("W"), {false, {300, 200}, {500, 400}}, true);
        placement::ecrit(ini, QStringLiteral("W"), {maximisee, origine, {640, 480}}, avecTaille);
        QCOMPARE(clesDe(ini), attendu);
    }

    void lit()
    {
        IniFile ini;
        const placement::Memorise defauts = placement::lit(ini, QStringLiteral("W"));
        // The QRect only packs four numbers for one comparison: an empty store gives left 80 and
        // top, width and height 140.
        QCOMPARE(QRect(defauts.left, defauts.top, defauts.width, defauts.height), QRect(80, 140, 140, 140));
        QVERIFY(!defauts.maximisee);
        // One text covers four cases: section and key in another case are still found, a malformed
        // Top falls back to 140, the missing Height does too, and the valid Left and Width are
        // taken as they are.
        ini.parse(QStringLiteral("[windowpositions]\r\nwstate=1\r\nWLeft=12\r\nWTop=abc\r\nWWidth=700\r\n"));
        const placement::Memorise m = placement::lit(ini, QStringLiteral("W"));
        QVERIFY(m.maximisee);
        QCOMPARE(QRect(m.left, m.top, m.width, m.height), QRect(12, 140, 700, 140));
    }

    void positionSurEcran_data()
    {
        QTest::addColumn<QPoint>("memorisee");
        QTest::addColumn<QPoint>("attendue");
        QTest::newRow("on screen") << QPoint(100, 200) << QPoint(100, 200);
        // A coordinate past the screen comes back to 50 pixels before its far edge: 1920 - 50 =
        // 1870 here, 1080 - 50 = 1030 for the top. The test is strictly "greater than", so 1920
        // and 1080 themselves are kept, and negative values pass through.
        QTest::newRow("Left 5000 on 1920") << QPoint(5000, 200) << QPoint(1870, 200);
        QTest::newRow("Top beyond") << QPoint(100, 1500) << QPoint(100, 1030);
        QTest::newRow("on the edge, kept") << QPoint(1920, 1080) << QPoint(1920, 1080);
        QTest::newRow("negative kept for later") << QPoint(-40, -10) << QPoint(-40, -10);
    }
    void positionSurEcran()
    {
        QFETCH(QPoint, memorisee);
        QFETCH(QPoint, attendue);
        placement::Memorise m;
        m.left = memorisee.x();
        m.top = memorisee.y();
        QCOMPARE(placement::positionSurEcran(m, QSize(1920, 1080)), attendue);
    }

    // A window whose frame puts its client origin `cadre` below and right of its outer origin.
    void place_data()
    {
        QTest::addColumn<QPoint>("voulue");
        QTest::addColumn<QPoint>("decalage");
        QTest::addColumn<QPoint>("cadre");
        QTest::addColumn<QPoint>("origine");
        QTest::addColumn<QPoint>("decalageFinal");
        QTest::addColumn<int>("deplacements");
        QTest::newRow("no frame") << QPoint(80, 140) << QPoint(0, 0) << QPoint(0, 0) << QPoint(80, 140) << QPoint(0, 0) << 1;
        // With no offset known, the window first goes to (80, 140) and its client area lands at
        // (84, 168). The difference (4, 28) is the frame, so a second move to (76, 112) puts the
        // client where it was wanted. The next row starts with that offset and needs a single
        // move.
        QTest::newRow("frame learned") << QPoint(80, 140) << QPoint(0, 0) << QPoint(4, 28) << QPoint(76, 112) << QPoint(4, 28) << 2;
        QTest::newRow("frame known") << QPoint(80, 140) << QPoint(4, 28) << QPoint(4, 28) << QPoint(76, 112) << QPoint(4, 28) << 1;
        // Here 10 - 28 = -18 would put the title bar above the screen, so the outer top ends at 0
        // and the client lands at y = 28, lower than asked.
        QTest::newRow("top brought to 0") << QPoint(80, 10) << QPoint(4, 28) << QPoint(4, 28) << QPoint(76, 0) << QPoint(4, 28) << 2;
    }
    void place()
    {
        QFETCH(QPoint, voulue);
        QFETCH(QPoint, decalage);
        QFETCH(QPoint, cadre);
        QFETCH(QPoint, origine);
        QFETCH(QPoint, decalageFinal);
        QFETCH(int, deplacements);
        QList<QPoint> moves;
        // Plays the part of the window: it records each outer origin asked for and answers with
        // the client origin that results, which is how place() can learn the frame.
        const QPoint finale = placement::place(voulue, decalage, [&](QPoint o) {
            moves << o;
            return o + cadre;
        });
        QCOMPARE(finale, origine);
        // The returned origin has to be the last one really applied, not merely one that was
        // computed.
        QCOMPARE(moves.last(), origine);
        QCOMPARE(moves.size(), deplacements);
        // place() changes its second argument: it hands the learned offset back, ready for a later
        // call.
        QCOMPARE(decalage, decalageFinal);
    }

    void centreSur_data()
    {
        QTest::addColumn<QRect>("principale");
        QTest::addColumn<QSize>("taille");
        QTest::addColumn<QPoint>("attendu");
        // The rows follow x = (left + width - w) / 2 - 40 and y = (top + height - h) / 2. Here (0
        // + 1000 - 400) / 2 - 40 = 260 and (0 + 700 - 300) / 2 = 200.
        QTest::newRow("main at origin") << QRect(0, 0, 1000, 700) << QSize(400, 300) << QPoint(260, 200);
        QTest::newRow("odd sizes") << QRect(101, 51, 999, 701) << QSize(400, 300) << QPoint(310, 226);
        // (-7 + 100 - 200) / 2 is -53.5, cut to -53, then -40 gives -93; rounding down would give
        // -94. Likewise y is -51.5, cut to -51.
        QTest::newRow("truncates towards zero") << QRect(-7, -3, 100, 100) << QSize(200, 200) << QPoint(-93, -51);
    }
    void centreSur()
    {
        QFETCH(QRect, principale);
        QFETCH(QSize, taille);
        QFETCH(QPoint, attendu);
        QCOMPARE(placement::centreSur(principale, taille), attendu);
    }

    void fenetreRestaureeEtSauvee()
    {
        TDMFonction f;
        const QSize ecran = QGuiApplication::primaryScreen()->geometry().size();
        {
            QWidget w;
            w.setObjectName(QStringLiteral("TheWinEssai"));
            restaurePlacement(&w, true);
            QCOMPARE(w.geometry(), QRect(80, 140, 140, 140));
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            // x = 0 is chosen so that the save has to store 15 for Left, while the other three
            // values go through unchanged.
            w.setGeometry(0, 60, 300, 200);
            sauvePlacement(&w, true);
        }
        // Opened from disk while f is still alive, so the save must have reached the file by
        // itself, without waiting for f to be destroyed.
        const IniFile ini(m_home->settingsIni());
        QCOMPARE(ini.intValue(placement::section, QStringLiteral("TheWinEssaiLeft"), 0), 15);
        QCOMPARE(ini.intValue(placement::section, QStringLiteral("TheWinEssaiTop"), 0), 60);
        QCOMPARE(ini.intValue(placement::section, QStringLiteral("TheWinEssaiWidth"), 0), 300);
        QCOMPARE(ini.intValue(placement::section, QStringLiteral("TheWinEssaiHeight"), 0), 200);

        f.ecritReglage(placement::section, QStringLiteral("TheWinEssaiLeft"), QStringLiteral("5000"));
        QWidget w;
        w.setObjectName(QStringLiteral("TheWinEssai"));
        restaurePlacement(&w, false);
        // Left 5000 is pulled back to 50 pixels before the edge of the real screen, whatever its
        // width; Top is still the 60 saved above.
        QCOMPARE(w.pos(), QPoint(ecran.width() - 50, 60));
        // Without the size flag the stored 300 x 200 is ignored and the widget keeps the size of a
        // newly built one.
        QCOMPARE(w.size(), QWidget().size());
    }

    // A dialog the user never placed opens centred on the window that opened it, wherever
    // that window now is; once the user moved it, it comes back where it was put.
    void dialogueCentreSurSaFenetre()
    {
        TDMFonction f;
        QWidget principale;
        principale.setGeometry(100, 60, 900, 600);
        principale.show();
        QVERIFY(QTest::qWaitForWindowExposed(&principale));
        // Builds a new dialog for each opening, as a program would. The caller owns it and must
        // let it go before principale, which as its parent would otherwise delete it a second
        // time.
        const auto ouvre = [&principale] {
            auto d = std::make_unique<QDialog>(&principale);
            d->setObjectName(QStringLiteral("FormEssai"));
            d->resize(300, 200);
            restaurePlacement(d.get(), false);
            return d;
        };
        {
            const auto d = ouvre();
            QCOMPARE(d->frameGeometry().center(), principale.frameGeometry().center());
            sauvePlacement(d.get(), false);   // closed where it opened
        }
        // Closing an unmoved dialog writes no key. A stored position would pin it, and it would no
        // longer follow the main window after the move below.
        QVERIFY(f.litReglage(placement::section, QStringLiteral("FormEssaiLeft")).isEmpty());
        principale.move(300, 100);
        {
            const auto d = ouvre();
            QCOMPARE(d->frameGeometry().center(), principale.frameGeometry().center());
            // The position now differs from where the dialog opened, which is what makes the save
            // store it.
            d->move(20, 30);   // put aside by the user
            sauvePlacement(d.get(), false);
        }
        QCOMPARE(ouvre()->pos(), QPoint(20, 30));
    }

    void fenetreMaximisee()
    {
        TDMFonction f;
        QWidget w;
        w.setObjectName(QStringLiteral("TheWinGrande"));
        restaurePlacement(&w, true);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.showMaximized();
        // The window system may apply the state later than the call, so the test waits for it;
        // saving too early would store a normal window.
        QTRY_VERIFY(w.isMaximized());
        sauvePlacement(&w, true);
        const IniFile ini(m_home->settingsIni());
        QCOMPARE(ini.intValue(placement::section, QStringLiteral("TheWinGrandeState"), 0), 1);

        QWidget encore;
        encore.setObjectName(QStringLiteral("TheWinGrande"));
        restaurePlacement(&encore, true);
        // The window is not shown here: the restored flag is already set on the hidden widget and
        // takes effect when it is shown.
        QVERIFY(encore.windowState() & Qt::WindowMaximized);
        // Without the size, the state is not restored either.
        QWidget sansTaille;
        sansTaille.setObjectName(QStringLiteral("TheWinGrande"));
        restaurePlacement(&sansTaille, false);
        QVERIFY(!(sansTaille.windowState() & Qt::WindowMaximized));
    }

    void fenetrePrincipale()
    {
        TDMFonction f;
        // Stored before the main window is built, because it restores its own placement with no
        // call from the test.
        f.ecritReglage(placement::section, QStringLiteral("FormMainORVLeft"), QStringLiteral("30"));
        f.ecritReglage(placement::section, QStringLiteral("FormMainORVTop"), QStringLiteral("20"));
        f.ecritReglage(placement::section, QStringLiteral("FormMainORVWidth"), QStringLiteral("1000"));
        f.ecritReglage(placement::section, QStringLiteral("FormMainORVHeight"), QStringLiteral("650"));
        {
            TFormMainORV principale;
            principale.show();
            QVERIFY(QTest::qWaitForWindowExposed(&principale));
            QCOMPARE(principale.geometry(), QRect(30, 20, 1000, 650));
            principale.setGeometry(40, 50, 980, 640);
        }
        // Saved when destroyed.
        const placement::Memorise m = f.litPlacement(QStringLiteral("FormMainORV"));
        // The block above ended the window's life, and f, declared outside it, can read back what
        // that wrote.
        QCOMPARE(QRect(m.left, m.top, m.width, m.height), QRect(40, 50, 980, 640));
    }

private:
    std::unique_ptr<TestHome> m_home;
};

// Real widgets need a QApplication, which the guiless variant does not create.
QTEST_MAIN(TestPlacement)
#include "tst_placement.moc"
