// The labels' spell checker on the system's French dictionary: which words it flags, which
// it leaves alone, the personal word list, and a missing dictionary.
#include "TestEnv.h"
#include "editing/Orthographe.h"

#include <QTest>

using Fautes = QList<Orthographe::Faute>;
Q_DECLARE_METATYPE(Fautes)

class TestOrthographe : public QObject
{
    Q_OBJECT
    TestHome m_home;

    // The list lives in the test home shared by the whole class, so words added by one test are
    // still there for a checker built later.
    QString personnel() const { return m_home.path() + QStringLiteral("/SUGGESTION.adl"); }
    std::unique_ptr<Orthographe> charge()
    {
        auto o = std::make_unique<Orthographe>(Orthographe::dossiersDictionnaires(m_home.path()), personnel());
        // A null result means that no dictionary was found, and the callers skip their test
        // instead of failing. A new checker is built on each call, so it reads the personal list
        // again.
        if (!o->disponible())
            return nullptr;
        return o;
    }

private slots:
    void fautesDesLibelles_data()
    {
        QTest::addColumn<QString>("libelle");
        QTest::addColumn<Fautes>("fautes");
        QTest::newRow("juste") << QStringLiteral("Peinture des murs et plafonds, deux couches") << Fautes{};
        // A fault is a start position and a length: "Peinturre" is at 0 with 9 characters,
        // "couchs" at 25 with 6.
        QTest::newRow("deux fautes") << QStringLiteral("Peinturre des murs, deux couchs") << Fautes{{0, 9}, {25, 6}};
        QTest::newRow("accents") << QStringLiteral("Dépose du carrelage, évacuation des gravats") << Fautes{};
        // Positions count from the start of the whole label, so the three characters of "[*]"
        // shift the word to 3.
        QTest::newRow("préfixe de style") << QStringLiteral("[*]Peinturre") << Fautes{{3, 9}};
        // The path of an image line is not checked at all; otherwise "fotto" would be flagged.
        QTest::newRow("ligne image") << QStringLiteral("[IMG%100]/home/paul/Images/fotto chantier.png") << Fautes{};
        QTest::newRow("sigles et unités") << QStringLiteral("Cloison BA13 en PVC, 12m2, TVA") << Fautes{};
        QTest::newRow("élisions") << QStringLiteral("Reprise de l'enduit jusqu'au plafond, qu'il faut poncer") << Fautes{};
        // The misspelt parts of a web or mail address are left alone too.
        QTest::newRow("adresses") << QStringLiteral("Voir www.exmple.fr ou contact@chantiier.fr") << Fautes{};
        QTest::newRow("mot composé") << QStringLiteral("Porte-fenêtre et chauffe-eau") << Fautes{};
        // The line break counts as one character: 8 for "Plinthes" plus 1 puts the second word at
        // 9.
        QTest::newRow("sur deux lignes") << QStringLiteral("Plinthes\nmassivves") << Fautes{{9, 9}};
    }
    void fautesDesLibelles()
    {
        QFETCH(QString, libelle);
        auto o = charge();
        if (!o)
            QSKIP("dictionnaire français absent (hunspell-fr, scripts/bootstrap)");
        QTEST(o->fautes(libelle), "fautes");
    }

    void suggestionsEtMotsPersonnels()
    {
        auto o = charge();
        if (!o)
            QSKIP("dictionnaire français absent (hunspell-fr, scripts/bootstrap)");
        QVERIFY(o->suggestions(QStringLiteral("peinturre")).contains(QStringLiteral("peinture")));
        QVERIFY(!o->correct(QStringLiteral("Placoplâtré")));
        QVERIFY(o->ajoute(QStringLiteral("Placoplâtré")));
        QVERIFY(o->ajoute(QStringLiteral("Fermacell")));
        QVERIFY(o->correct(QStringLiteral("Placoplâtré")));
        // Words are written one per line, in the order they were added, and the file already holds
        // them while the checker is still alive.
        QCOMPARE(contenuFichier(personnel()), QStringLiteral("Placoplâtré\nFermacell\n").toUtf8());
        // Read back by the next run, a word a line, blank lines and blanks ignored.
        QFile f(personnel());
        QVERIFY(f.open(QIODevice::Append));
        f.write("\r\n  Siporex \r\n");
        f.close();
        // No null check is needed: the first charge of this test already found the dictionary.
        auto suivant = charge();
        QVERIFY(suivant->fautes(QStringLiteral("Placoplâtré Fermacell Siporex")).isEmpty());
    }

    void sansDictionnaire()
    {
        Orthographe o({m_home.path() + QStringLiteral("/rien")}, personnel());
        QVERIFY(!o.disponible());
        QVERIFY(o.fautes(QStringLiteral("Peinturre")).isEmpty());
        QVERIFY(o.suggestions(QStringLiteral("Peinturre")).isEmpty());
        // Without a dictionary a word is reported as correct, so nothing gets flagged, and adding
        // no fault is the rule for fautes as well.
        QVERIFY(o.correct(QStringLiteral("Peinturre")));
    }
};

QTEST_GUILESS_MAIN(TestOrthographe)
#include "tst_orthographe.moc"
