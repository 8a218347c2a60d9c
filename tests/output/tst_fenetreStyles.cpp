// The style window: add, edit and delete styles, each change written to the style file at
// once; the refusals (no code, no font, the two built-in styles) change nothing.
#include "TestEnv.h"
#include "core/MessagerieTest.h"
#include "output/ReglagesTest.h"

#include "core/UDmFonction.h"
#include "output/UnitStyle.h"
#include "output/ui/UStyles.h"

#include <QFontDatabase>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

namespace {
// Returns a font family installed on the machine running the tests, or an empty string if there is
// none. The tests set a style's font from it and compare against it again, so the fallback family
// gives the same results as DejaVu Sans.
QString police()
{
    const QStringList familles = QFontDatabase::families();
    return familles.contains(QStringLiteral("DejaVu Sans")) ? QStringLiteral("DejaVu Sans") : familles.value(0);
}

// The sample user style. Its identifier is not set here: it is given when the style is added,
// which is why comparisons go through identifiantDe().
StyleLigne note()
{
    StyleLigne s;
    s.code = QStringLiteral("NOTE");
    s.police = police();
    // Colours are stored with red in the low byte, so 0x0000FF is pure red; apercu() checks it
    // against Qt::red.
    s.couleur = 0x0000FF;
    s.retrait = 1.5;
    s.italique = true;
    return s;
}
} // namespace

// Each test opens a real TFormStyle on a style file in a fresh home, clicks its buttons, then
// reads the file back with a separate TStyle or compares its bytes. The mode letter tells where
// the window stands: 'A' while adding, 'S' while a deletion waits for confirmation, '_' once a
// change is confirmed.
class TestFenetreStyles : public QObject
{
    Q_OBJECT
private slots:
    // The order matters: TDMFonction is built on the home, and the path comes from its
    // CheminDatas. The message recorder is in place before a test builds its window.
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_fonction = fonctionDeTest(*m_home);
        m_chemin = m_fonction->CheminDatas + TStyle::nomFichier();
        m_messages = std::make_unique<MessagerieTest>();
    }
    // Releases in the reverse order of init(), so that the home goes after the TDMFonction built
    // on it.
    void cleanup()
    {
        m_messages.reset();
        m_fonction.reset();
        m_home.reset();
    }

    void premiereOuverture()
    {
        TFormStyle d(m_chemin);
        d.show();
        QCOMPARE(d.windowTitle(), QStringLiteral("Gestion des styles"));
        // QFileInfo gives 0 for a missing file, so this also proves that opening the window
        // created the file, before any button is pressed.
        QCOMPARE(QFileInfo(m_chemin).size(), 144);
        auto *liste = d.findChild<QTableView *>(QStringLiteral("ListViewReglage"));
        QVERIFY(liste);
        QStringList titres;
        // Hidden columns are skipped, so the list below pins the titles the user sees and their
        // order.
        for (int c = 0; c < liste->model()->columnCount(); ++c)
            if (!liste->isColumnHidden(c))
                titres << liste->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titres, QStringList({"Code", "Fonts", "Retrait", "Couleur", "Gras", "Ital.", "Soul.", "Saut l.", "Maj"}));
        QCOMPARE(liste->model()->rowCount(), 2);
        QCOMPARE(liste->model()->index(1, 0).data().toString(), QStringLiteral("STOT"));
        // The names are passed on as the failure message, so a missing control or an empty
        // accessible name can be told from the log.
        for (const char *n : {"edt_Code", "cbbFonts", "edt_retrait", "CouleurTexte", "chkGras", "chkItalique", "chkSouligne", "ChkSautLigne", "chkUpper"})
            QVERIFY2(d.findChild<QWidget *>(QLatin1String(n)) && !d.findChild<QWidget *>(QLatin1String(n))->accessibleName().isEmpty(), n);
    }

    void ajoute()
    {
        TFormStyle d(m_chemin);
        d.show();
        QTest::mouseClick(d.boutonAjouter(), Qt::LeftButton);
        QCOMPARE(d.mode(), QLatin1Char('A'));
        // Six characters are typed and five stay, in capitals: "titre2" becomes "TITRE". The field
        // itself does this, before anything is confirmed.
        QTest::keyClicks(d.findChild<QLineEdit *>(QStringLiteral("edt_Code")), QStringLiteral("titre2"));
        QCOMPARE(d.findChild<QLineEdit *>(QStringLiteral("edt_Code"))->text(), QStringLiteral("TITRE"));
        QVERIFY(regleControle(d.findChild<QWidget *>(QStringLiteral("cbbFonts")), police()));
        QVERIFY(regleControle(d.findChild<QWidget *>(QStringLiteral("edt_retrait")), 2.5));
        QVERIFY(regleControle(d.findChild<QWidget *>(QStringLiteral("CouleurTexte")), QColor(0x12, 0x34, 0x56)));
        for (const char *n : {"chkGras", "chkSouligne", "ChkSautLigne", "chkUpper"})
            QVERIFY2(regleControle(d.findChild<QWidget *>(QLatin1String(n)), true), n);
        QTest::mouseClick(d.boutonValider(), Qt::LeftButton);
        QCOMPARE(d.mode(), QLatin1Char('_'));
        QCOMPARE(m_messages->messages, QStringList());
        // The swatch is black again for the next one.
        QCOMPARE(d.findChild<PastilleCouleur *>(QStringLiteral("CouleurTexte"))->couleur(), 0);

        // A second TStyle reads the file from disk, so the comparison covers what was written and
        // not what the window holds in memory.
        TStyle relu(m_chemin);
        QVERIFY(relu.charge());
        QCOMPARE(relu.styles().size(), 3);
        StyleLigne attendu;
        // The two built-in styles come first, so the first added style gets identifier 3 and sits
        // at index 2.
        attendu.identifiant = 3;
        attendu.code = QStringLiteral("TITRE");
        attendu.police = police();
        attendu.retrait = 2.5;
        // The colour picked was red 0x12, green 0x34, blue 0x56; with red in the low byte it is
        // stored as 0x563412.
        attendu.couleur = 0x563412;
        // Italic stays false: chkItalique was left out of the boxes ticked above, so a mix-up
        // between two flags would show.
        attendu.gras = attendu.souligne = attendu.sautLigne = attendu.majuscule = true;
        QCOMPARE(relu.styles().at(2), attendu);
        QCOMPARE(d.liste()->model()->rowCount(), 3);
        // The cell's text colour is back in the usual red, green, blue order, so the list must
        // undo the stored order.
        QCOMPARE(d.liste()->model()->index(2, 3).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(0x12, 0x34, 0x56));
    }

    // Each row lacks one thing only, the code or the font, so the expected message can come from
    // just one check.
    void refus_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("avecPolice");
        QTest::addColumn<QString>("message");
        QTest::newRow("sans code") << QString() << true << QStringLiteral("avertissement:  Vous n'avez pas saisi de code");
        QTest::newRow("sans police") << QStringLiteral("X") << false << QStringLiteral("avertissement:  Vous n'avez pas saisi de police de caractères");
    }
    void refus()
    {
        QFETCH(QString, code);
        QFETCH(bool, avecPolice);
        QFETCH(QString, message);
        TFormStyle d(m_chemin);
        d.show();
        // The copy is taken after show(), because opening the window is what creates the file.
        const QByteArray avant = contenuFichier(m_chemin);
        // The same refusal is tried while adding, then while editing; both must give the same
        // message.
        for (const bool edition : {false, true}) {
            m_messages->messages.clear();
            if (edition) {
                // Row 0 is the built-in "*". In the "sans police" case its code becomes "X", yet
                // the font message is the one expected: the missing font is reported ahead of the
                // protection of built-in codes.
                d.selectionneLigne(0);
                QTest::mouseClick(d.boutonEditer(), Qt::LeftButton);
                d.findChild<QLineEdit *>(QStringLiteral("edt_Code"))->clear();
            } else {
                QTest::mouseClick(d.boutonAjouter(), Qt::LeftButton);
            }
            QTest::keyClicks(d.findChild<QLineEdit *>(QStringLiteral("edt_Code")), code);
            if (avecPolice)
                QVERIFY(regleControle(d.findChild<QWidget *>(QStringLiteral("cbbFonts")), police()));
            else
                d.findChild<QComboBox *>(QStringLiteral("cbbFonts"))->setCurrentIndex(-1);
            // The beep counter is not reset between the two passes as the messages are, so the
            // test checks the difference.
            const int bips = m_messages->bips;
            QTest::mouseClick(d.boutonValider(), Qt::LeftButton);
            QCOMPARE(m_messages->messages, QStringList(message));
            QCOMPARE(m_messages->bips, bips + 1);
            // A refusal leaves the window in edit mode. "Annuler" is then needed to leave it
            // before the second pass starts.
            QVERIFY(d.enEdition());
            QTest::mouseClick(d.boutonAnnuler(), Qt::LeftButton);
        }
        QCOMPARE(contenuFichier(m_chemin), avant);
        QCOMPARE(d.liste()->model()->rowCount(), 2);
    }

    void stylesIntegresNonSupprimes_data()
    {
        QTest::addColumn<int>("ligne");
        QTest::addColumn<QString>("message");
        QTest::newRow("*") << 0 << QStringLiteral("information: Le Style * ne doit pas être supprimé.");
        QTest::newRow("STOT") << 1 << QStringLiteral("information: Le Style STOT ne doit pas être supprimé. Il permet de faire les sous totaux");
    }
    void stylesIntegresNonSupprimes()
    {
        QFETCH(int, ligne);
        QFETCH(QString, message);
        TFormStyle d(m_chemin);
        d.show();
        const QByteArray avant = contenuFichier(m_chemin);
        d.selectionneLigne(ligne);
        // The refusal comes on this click, without "Valider": the window never enters edit mode.
        // For a user style the same click only sets mode 'S'.
        QTest::mouseClick(d.boutonSupprimer(), Qt::LeftButton);
        QCOMPARE(m_messages->messages, QStringList(message));
        QVERIFY(!d.enEdition());
        QCOMPARE(contenuFichier(m_chemin), avant);
        QCOMPARE(d.liste()->model()->rowCount(), 2);
    }

    void supprimeEtModifie()
    {
        // The file is filled before the window is built, so the window opens on four rows. The
        // identifier 0 given to "INFO" is replaced on adding: it is 4 when read back.
        ajouteStyles({note(), StyleLigne{0, QStringLiteral("INFO"), 0, 0, false, false, false, false, police(), false}});
        TFormStyle d(m_chemin);
        d.show();
        QCOMPARE(d.liste()->model()->rowCount(), 4);

        // Editing the second user style keeps its identifier and its place.
        d.selectionneLigne(3);
        // Selecting a row is enough to fill the fields; "Editer" has not been clicked yet.
        QCOMPARE(d.findChild<QLineEdit *>(QStringLiteral("edt_Code"))->text(), QStringLiteral("INFO"));
        QTest::mouseClick(d.boutonEditer(), Qt::LeftButton);
        QVERIFY(regleControle(d.findChild<QWidget *>(QStringLiteral("chkItalique")), true));
        QVERIFY(regleControle(d.findChild<QWidget *>(QStringLiteral("edt_Code")), QStringLiteral("AVIS")));
        QTest::mouseClick(d.boutonValider(), Qt::LeftButton);
        TStyle relu(m_chemin);
        QVERIFY(relu.charge());
        QCOMPARE(relu.styles().at(3).code, QStringLiteral("AVIS"));
        QCOMPARE(relu.styles().at(3).identifiant, 4);
        QVERIFY(relu.styles().at(3).italique);
        // The neighbour is compared whole, so an edit that spilled over into another record would
        // be caught.
        QCOMPARE(relu.styles().at(2), identifiantDe(note(), 3));

        // Deleting the first user style closes the gap.
        d.selectionneLigne(2);
        // This click only announces the deletion. The file changes on "Valider" below.
        QTest::mouseClick(d.boutonSupprimer(), Qt::LeftButton);
        QCOMPARE(d.mode(), QLatin1Char('S'));
        QTest::mouseClick(d.boutonValider(), Qt::LeftButton);
        // The same object is loaded again: charge() replaces the four styles read earlier, it does
        // not add to them.
        QVERIFY(relu.charge());
        QStringList codes;
        for (const StyleLigne &s : relu.styles())
            codes << s.code;
        QCOMPARE(codes, QStringList({"*", "STOT", "AVIS"}));
        QCOMPARE(m_messages->messages, QStringList());
    }

    void codeDesStylesIntegresGarde()
    {
        TFormStyle d(m_chemin);
        d.show();
        d.selectionneLigne(1);
        QTest::mouseClick(d.boutonEditer(), Qt::LeftButton);
        // "TOTAL" has five letters, so it fits the field whole and the refusal concerns the change
        // of code, not its length.
        QVERIFY(regleControle(d.findChild<QWidget *>(QStringLiteral("edt_Code")), QStringLiteral("TOTAL")));
        QVERIFY(regleControle(d.findChild<QWidget *>(QStringLiteral("chkUpper")), true));
        QTest::mouseClick(d.boutonValider(), Qt::LeftButton);
        QCOMPARE(m_messages->messages.size(), 1);
        QVERIFY(m_messages->messages.first().startsWith(QStringLiteral("information: ")));
        // The code is put back; the other changes can still be confirmed.
        QCOMPARE(d.findChild<QLineEdit *>(QStringLiteral("edt_Code"))->text(), QStringLiteral("STOT"));
        // This second confirmation goes through because the code is "STOT" again; the capitals
        // flag set before the refusal is still there and gets written.
        QTest::mouseClick(d.boutonValider(), Qt::LeftButton);
        TStyle relu(m_chemin);
        QVERIFY(relu.charge());
        QCOMPARE(relu.styles().at(1).code, QStringLiteral("STOT"));
        QVERIFY(relu.styles().at(1).majuscule);
    }

    void apercu()
    {
        ajouteStyles({note()});
        TFormStyle d(m_chemin);
        d.show();
        // Row 2 is the first one after the two built-in styles, so it is the sample note.
        d.selectionneLigne(2);
        QLabel *a = d.apercu();
        QVERIFY(a->font().italic());
        QVERIFY(!a->font().bold());
        QCOMPARE(a->palette().color(QPalette::WindowText), QColor(Qt::red));
        QTest::mouseClick(d.boutonEditer(), Qt::LeftButton);
        QVERIFY(regleControle(d.findChild<QWidget *>(QStringLiteral("chkGras")), true));
        QVERIFY(regleControle(d.findChild<QWidget *>(QStringLiteral("chkUpper")), true));
        // The preview follows the boxes as they are ticked; "Valider" is not clicked in this test.
        QVERIFY(a->font().bold());
        QCOMPARE(a->text(), a->text().toUpper());
        QCOMPARE(a->font().family(), police());
    }

private:
    // Works on a copy, so the caller's style keeps its own identifier.
    static StyleLigne identifiantDe(StyleLigne s, qint32 id)
    {
        s.identifiant = id;
        return s;
    }
    // Writes a style file without the window: cree() starts it, ajoute() takes the style placed in
    // courant, and sauve() puts it on disk. It must run before the window is built.
    void ajouteStyles(const QList<StyleLigne> &styles)
    {
        TStyle t(m_chemin);
        QVERIFY(t.cree());
        for (const StyleLigne &s : styles) {
            t.courant = s;
            QVERIFY(t.ajoute());
        }
        QVERIFY(t.sauve());
    }

    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<TDMFonction> m_fonction;
    std::unique_ptr<MessagerieTest> m_messages;
    // Set by init() for each test.
    QString m_chemin;
};

QTEST_MAIN(TestFenetreStyles)
#include "tst_fenetreStyles.moc"
