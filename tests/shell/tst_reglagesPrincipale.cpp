// The program settings from the main window's "Programme" command: what "&Valider" confirms
// reaches the open editor at once (theme, list bands, column and totals labels, the client's
// VAT label), "&Annuler" changes nothing, and styles changed in the style window reach the
// editor's style menu and the printed page.
#include "FenetrePrincipaleTest.h"
#include "browse/FenetresTest.h"
#include "output/ReglagesTest.h"

#include "core/ui/Themes.h"
#include "editing/DocumentEdite.h"
#include "session/SessionDossier.h"
#include "editing/ui/UFrameClient.h"
#include "editing/ui/UFrameDocument.h"
#include "output/UnitStyle.h"
#include "output/ui/UConfigGen.h"
#include "output/ui/UStyles.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace {
const QColor bleuCanard(0x12, 0x34, 0x56);
const QColor jaune(0xFE, 0xDC, 0x10);

void clique(QWidget *fenetre, const char *bouton)
{
    auto *b = fenetre->findChild<QPushButton *>(QLatin1String(bouton));
    QVERIFY2(b, bouton);
    QTest::mouseClick(b, Qt::LeftButton);
}
} // namespace

class TestReglagesPrincipale : public QObject, public BaseFenetrePrincipale
{
    Q_OBJECT

    // The colour painted behind an empty cell of the line table.
    QColor fondLigne(int ligne) const
    {
        QTableView *g = m_fenetre->frameDocument()->grille();
        const QRect r = g->visualRect(g->model()->index(ligne, GrilleDocument::ColUnite));
        return g->viewport()->grab().toImage().pixelColor(r.center() + QPoint(0, r.height() / 2 - 2));
    }
    bool libelleTva(const QString &texte) const
    {
        for (const QLabel *l : m_fenetre->frameClient()->findChildren<QLabel *>())
            if (l->text() == texte)
                return true;
        return false;
    }
    // Opens the settings window, sets the controls and closes it with the button.
    void regle(const QList<QPair<const char *, QVariant>> &controles, const char *bouton)
    {
        auto garde = quandOuvert<TFormConfigGen>([&](TFormConfigGen *d) {
            for (const auto &c : controles)
                QVERIFY2(regleControle(d->findChild<QWidget *>(QLatin1String(c.first)), c.second), c.first);
            clique(d, bouton);
        });
        clic("BtnConfigProg");
    }

private slots:
    void initTestCase()
    {
        ouvreFenetre();
        m_fenetre->choisitTypeDocument = [] { return TFormMainORV::ChoixDocument{QStringLiteral("DE"), QStringLiteral("1")}; };
        clic("BT_Dossier_Nouveau");
        QVERIFY(m_fenetre->session().ouvert());
        m_fenetre->document().GridDoc().insertRows(1, 3);
    }
    void cleanupTestCase() { fermeFenetre(); }

    void annulerNeChangeRien()
    {
        const QString titre = m_fenetre->document().GridDoc().headerData(0, Qt::Horizontal).toString();
        const QColor fond = fondLigne(1);
        regle({{"btn_Color1", bleuCanard}, {"btn_Color2", jaune}, {"EdLibelle", "Désignation"}, {"RgTheme5", {}}}, "BtnAnnuler");
        QCOMPARE(themeCourant().numero, 4);
        QCOMPARE(m_fenetre->document().GridDoc().headerData(0, Qt::Horizontal).toString(), titre);
        QCOMPARE(fondLigne(1), fond);
        QCOMPARE(m_fonction->reglages.GrilleInterligne, 0);
    }

    void validerSuitAussitot()
    {
        regle({{"btn_Color1", bleuCanard},
               {"btn_Color2", jaune},
               {"EdLibelle", "Désignation"},
               {"EdRetGar", "Retenue"},
               {"EdCptProrata", "Compte prorata"},
               {"EdTvaIntra", "N° TVA :"},
               {"RgTheme5", {}},
               {"CbTypeSaisie", true}},
              "BtnValider");
        QCOMPARE(themeCourant().numero, 5);
        QCOMPARE(m_fenetre->document().GridDoc().headerData(0, Qt::Horizontal).toString(), QStringLiteral("Désignation"));
        const GrilleTotaux &t = m_fenetre->document().GridTotal();
        QCOMPARE(t.libelle(GrilleTotaux::Retenue), QStringLiteral("Retenue : "));
        QCOMPARE(t.libelle(GrilleTotaux::Prorata), QStringLiteral("Compte prorata : "));
        QVERIFY(libelleTva(QStringLiteral("N° TVA :")));
        // One line per band: the colours alternate line by line.
        QCOMPARE(fondLigne(1), jaune);
        QCOMPARE(fondLigne(2), bleuCanard);
        QCOMPARE(fondLigne(3), jaune);

        // Interline 2: two lines of each colour; then 0: no bands at all.
        regle({{"udInterligne", 2}}, "BtnValider");
        QCOMPARE(fondLigne(1), bleuCanard);
        QCOMPARE(fondLigne(2), jaune);
        regle({{"udInterligne", 0}}, "BtnValider");
        for (int ligne : {1, 2, 3}) {
            QVERIFY(fondLigne(ligne) != jaune);
            QVERIFY(fondLigne(ligne) != bleuCanard);
        }
        regle({{"RgTheme4", {}}}, "BtnValider");
    }

    void stylesSuivent()
    {
        // The style window opened from the settings window: a style added there is in the
        // main window's style list as soon as it closes, even if the settings are cancelled.
        auto styles = quandOuvert<TFormStyle>([](TFormStyle *s) {
            QTest::mouseClick(s->boutonAjouter(), Qt::LeftButton);
            QTest::keyClicks(s->findChild<QLineEdit *>(QStringLiteral("edt_Code")), QStringLiteral("rouge"));
            auto *police = s->findChild<QComboBox *>(QStringLiteral("cbbFonts"));
            police->setCurrentIndex(0);
            QVERIFY(regleControle(s->findChild<QWidget *>(QStringLiteral("CouleurTexte")), QColor(Qt::red)));
            QTest::mouseClick(s->boutonValider(), Qt::LeftButton);
            QTest::mouseClick(s->boutonFermer(), Qt::LeftButton);
        });
        auto reglages = quandOuvert<TFormConfigGen>([](TFormConfigGen *d) {
            clique(d, "BtnStyles");
            clique(d, "BtnAnnuler");
        });
        clic("BtnConfigProg");
        QStringList codes;
        for (const StyleLigne &s : m_fenetre->styles().styles())
            codes << s.code;
        QCOMPARE(codes, QStringList({"*", "STOT", "ROUGE"}));
        QCOMPARE(m_fenetre->frameDocument()->styles(), codes);
        QVERIFY(m_fenetre->styles().existe(QStringLiteral("ROUGE")));
        QCOMPARE(m_fenetre->styles().cherche(QStringLiteral("ROUGE"))->couleur, 255);
    }
};

QTEST_MAIN(TestReglagesPrincipale)
#include "tst_reglagesPrincipale.moc"
