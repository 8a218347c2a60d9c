// The formula evaluator: values, error codes, separate evaluators, and ordival-cli eval.
#include "TestEnv.h"

#include "core/Formats.h"
#include "editing/UExpressions.h"

#include <QTest>
#include <cmath>

namespace {
// Compiles then evaluates, as the callers do.
TExpression calcule(const QString &formule)
{
    // The evaluator is returned whole, so a test reads CodeErreur and Valeur from the same object.
    // When Analyse refuses the formula, Evalue is skipped and the code set by Analyse is the one
    // returned.
    TExpression e;
    if (e.Analyse(formule))
        e.Evalue();
    return e;
}

bool proche(long double a, long double b)
{
    // The tolerance is relative above 1 and absolute below it: 1e-15 for an expected 0.5, about
    // 6.3e-15 for 2*pi. It has to absorb the rounding of the expected value, which the data table
    // narrows to double while Valeur is compared as long double.
    return std::fabs(a - b) <= 1e-15L * std::max(1.0L, std::fabs(b));
}

constexpr long double pi = 3.14159265358979323846264338327950288L;
} // namespace

class TestExpressions : public QObject
{
    Q_OBJECT
private slots:
    // QTest runs this before each test function and each data row. separateurSuisse switches the
    // global format, so without this reset the comma formulas would depend on the order of the
    // tests.
    void init() { Formats::definir(Formats::Choix::France); }

    void valeurs_data()
    {
        QTest::addColumn<QString>("formule");
        QTest::addColumn<double>("attendu");
        // The formula text doubles as the row name, so a failure names the formula itself.
        // Expected values are computed in long double and narrowed only here.
        const auto ligne = [](const char *f, long double v) { QTest::newRow(f) << QString::fromUtf8(f) << double(v); };
        // Priorities, brackets, implicit products.
        ligne("2+3*4", 14);
        ligne("(2+3)*4", 20);
        ligne("2(3+4)", 14);
        ligne("(1+2)3", 9);
        ligne("(1)(2)", 2);
        ligne("2pi", 2 * pi);
        ligne("2sin(0)+1", 1);
        ligne("[1+2]*{3}", 9);
        // Bracket kinds are interchangeable: a "(" may be closed by "]", giving 3*2.
        ligne("(1+2]*2", 6);
        // Subtraction and division group from the left: (10-4)-3 is 3, where grouping from the
        // right would give 9. Likewise 12/3/2 is 2, not 8.
        ligne("10-4-3", 3);
        ligne("12/3/2", 2);
        // Signs: "neg" binds tighter than "^", and runs of signs collapse.
        ligne("-2^2", 4);
        // Powers group from the left as well: (2^3)^2 = 8^2 = 64, not 2^9 = 512.
        ligne("2^3^2", 64);
        ligne("2^-1", 0.5);
        ligne("2*-3", -6);
        ligne("+5", 5);
        ligne("-(2+3)", -5);
        ligne("3--2", 5);
        ligne("3+-2", 1);
        // The run "+-" counts as one minus, so this is 3-(-2) = 5.
        ligne("3-+-2", 5);
        ligne("- -2", 2);
        ligne("2^- -1", 2);
        // Numbers: comma decimals, scientific notation.
        ligne("1,5*2", 3);
        ligne(",5", 0.5);
        ligne("2e3", 2000);
        ligne("2E-3", 0.002L);
        ligne("1,5e2", 150);
        // Modulo stays in [0, y).
        ligne("7%3", 1);
        // The sign is applied first, then the remainder is brought into range: -7 = -3*3 + 2, so
        // 2, where fmod would give -1. An exact multiple such as -6%3 must give 0 and not 3.
        ligne("-7%3", 2);
        ligne("7,5%2", 1.5L);
        ligne("-6%3", 0);
        // Functions, French names, any case.
        ligne("somme(1;2;3)", 6);
        ligne("somme(somme(1;2);3;4)", 10);
        ligne("somme(5)", 5);
        ligne("1+somme(2;3)*2", 11);
        ligne("max(2;7)", 7);
        ligne("min(2;7)", 2);
        // The second argument of arrondi is a power of ten: -2 keeps two decimals, 2 rounds to
        // hundreds. Exact halves go to the even neighbour: 0,125 gives 0,12, 1250 gives 1200 and
        // 1350 gives 1400.
        ligne("arrondi(12,3456;-2)", 12.35L);
        ligne("arrondi(0,125;-2)", 0.12L);
        ligne("arrondi(1250;2)", 1200);
        ligne("arrondi(1350;2)", 1400);
        // 4.176 is 4 × 1.044, the same factor that t30 stands for in the row "t30*100".
        ligne("developpe(4;30)", 4.176L);
        ligne("developpe(2;0)", 2);
        ligne("2*PI", 2 * pi);
        ligne("t30*100", 104.4L);
        ligne("T27", 1.037L);
        ligne("cos(0)", 1);
        ligne("tan(0)", 0);
        ligne("arcsin(1)", pi / 2);
        ligne("asin(1)", pi / 2);
        ligne("acos(1)", 0);
        ligne("4*atan(1)", pi);
        ligne("log(1000)", 3);
        ligne("ln(exp(2))", 2);
        // The base comes first: logn(2;8) is 3 because 2^3 = 8.
        ligne("logn(2;8)", 3);
        ligne("racine(16)", 4);
        ligne("carre(-3)", 9);
        // int cuts towards zero and frac keeps the sign, whereas arrondih goes up (2,1 to 3) and
        // arrondib goes down (-2,1 to -3).
        ligne("int(-2,7)", -2);
        ligne("frac(-2,5)", -0.5L);
        ligne("abs(-3)", 3);
        ligne("arrondih(2,1)", 3);
        ligne("arrondib(-2,1)", -3);
        ligne("ldexp(3;2)", 12);
        ligne("lnxp1(0)", 0);
        ligne("sign(-5)", -1);
        ligne("sign(0)", 0);
        ligne("neg(3)", -3);
        // Extra arguments stay on the stack; the bottom one is the result.
        ligne("sin(1;2)", 1);
        ligne("", 0);
        ligne("   ", 0);
    }
    void valeurs()
    {
        QFETCH(QString, formule);
        QFETCH(double, attendu);
        TExpression e;
        QVERIFY(e.Analyse(formule));
        QCOMPARE(e.CodeErreur(), 0);
        e.Evalue();
        QCOMPARE(e.CodeErreur(), 0);
        QVERIFY2(proche(e.Valeur(), attendu), qPrintable(QString::number(double(e.Valeur()), 'g', 17)));
    }

    void erreurs_data()
    {
        QTest::addColumn<QString>("formule");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("compile"); // the error comes from Evalue, not Analyse
        const auto ligne = [](const char *f, int code, bool compile) {
            QTest::newRow(f) << QString::fromUtf8(f) << code << compile;
        };
        ligne("1é", 1, false);
        ligne("2$3", 1, false);
        // An unknown name passes Analyse and fails only in Evalue. "pie" is likewise looked up as
        // one name and not split into "pi" and "e".
        ligne("2*x", 4, true);
        ligne("pie", 4, true);
        ligne("1.5", 5, false);
        ligne("1,2,3", 5, false);
        ligne(",", 5, false);
        ligne("(1+2", 6, false);
        ligne("1+2)", 6, false);
        ligne("(", 6, false);
        // Equal numbers of opening and closing brackets are not enough: a closing one that comes
        // before its opening one is refused too.
        ligne("1)+(2", 6, false);
        ligne("1;2", 6, false);
        ligne("3+", 8, false);
        ligne("*3", 8, false);
        ligne("2*/3", 8, false);
        ligne("-*2", 8, false);
        ligne("+", 8, false);
        ligne("-", 8, false);
        // An "e" is an exponent only between a mantissa and digits, as in "2e3"; with either side
        // absent the formula does not compile.
        ligne("e5", 8, false);
        ligne("2e", 8, false);
        ligne("sin 1", 9, false);
        ligne("sin", 9, false);
        ligne("sin cos(1)", 9, false);
        ligne("sin()", 10, true);
        ligne("2()", 10, true);
        ligne("(3-)", 11, false);
        ligne("max(1;)", 11, false);
        ligne("max(;1)", 12, false);
        ligne("max(1;;2)", 12, false);
        ligne("1;", 12, false);
        ligne(";1", 13, false);
        ligne(")1(", 13, false);
        ligne("10/0", 100, true);
        ligne("5%0", 100, true);
        ligne("5%-2", 100, true);
        // It is the fractional exponent that is refused here, not the negative base: "-2^2"
        // squares -2 without error.
        ligne("(-8)^(1/3)", 101, true);
        ligne("logn(1;5)", 102, true);
        ligne("logn(-2;4)", 102, true);
        ligne("logn(2;0)", 102, true);
        ligne("log(0)", 103, true);
        ligne("ln(-1)", 103, true);
        ligne("racine(0)", 103, true);
        ligne("racine(-4)", 103, true);
        ligne("arcsin(2)", 103, true);
        ligne("arccos(-1,5)", 103, true);
        ligne("lnxp1(-1)", 103, true);
        ligne("developpe(0;30)", 103, true);
        // With an 80-bit long double, whose limit is about 1.2e4932, 10^5000 overflows while the
        // 10^4000 used in moduloGrandsNombres still fits.
        ligne("10^5000", 104, true);
        ligne("exp(100000)", 104, true);
        ligne("0^-1", 104, true);
        ligne("ldexp(1;100000)", 104, true);
    }
    void erreurs()
    {
        QFETCH(QString, formule);
        QFETCH(int, code);
        QFETCH(bool, compile);
        TExpression e;
        QCOMPARE(e.Analyse(formule), compile);
        // A formula that compiles must show code 0 at this point even when its row expects an
        // error, since that error may only appear once Evalue has run.
        QCOMPARE(e.CodeErreur(), compile ? 0 : code);
        // Evaluating what did not compile runs nothing and keeps the reason.
        e.Evalue();
        QCOMPARE(e.CodeErreur(), code);
    }

    // A remainder of a huge number must come back at once, and in range.
    void moduloGrandsNombres_data()
    {
        QTest::addColumn<QString>("formule");
        QTest::addColumn<double>("diviseur");
        QTest::newRow("1e30%7") << QStringLiteral("1e30%7") << 7.0;
        QTest::newRow("10^4000%3") << QStringLiteral("10^4000%3") << 3.0;
        // Adding the divisor to a tiny negative remainder rounds to the divisor itself: 1 - 1e-30
        // becomes 1 in floating point, which lies outside [0, 1). The strict upper bound in the
        // test catches this.
        QTest::newRow("-1e-30%1") << QStringLiteral("-1e-30%1") << 1.0;
        QTest::newRow("-1e25%0,1") << QStringLiteral("-1e25%0,1") << 0.1;
    }
    void moduloGrandsNombres()
    {
        QFETCH(QString, formule);
        QFETCH(double, diviseur);
        const TExpression e = calcule(formule);
        QCOMPARE(e.CodeErreur(), 0);
        QVERIFY(e.Valeur() >= 0);
        QVERIFY(e.Valeur() < diviseur);
    }

    void separateurSuisse()
    {
        Formats::definir(Formats::Choix::Suisse);
        const TExpression e = calcule(QStringLiteral("1.5*2"));
        QCOMPARE(e.CodeErreur(), 0);
        QCOMPARE(double(e.Valeur()), 3.0);
        // The mirror of the "1.5" row in erreurs_data: the separator that the current format does
        // not use gives code 5.
        QCOMPARE(calcule(QStringLiteral("1,5")).CodeErreur(), 5);
    }

    void evaluateursSepares()
    {
        TExpression a;
        TExpression b;
        QVERIFY(a.Analyse(QStringLiteral("10/0")));
        a.Evalue();
        QCOMPARE(a.CodeErreur(), 100);
        // b's compile and evaluation reset its own code only.
        QVERIFY(b.Analyse(QStringLiteral("1+1")));
        b.Evalue();
        QCOMPARE(b.CodeErreur(), 0);
        QCOMPARE(a.CodeErreur(), 100);
        QCOMPARE(double(b.Valeur()), 2.0);
        // And the other way round: a failing b leaves a finished a untouched.
        QVERIFY(a.Analyse(QStringLiteral("2*3")));
        a.Evalue();
        QVERIFY(!b.Analyse(QStringLiteral("3+")));
        QCOMPARE(b.CodeErreur(), 8);
        QCOMPARE(a.CodeErreur(), 0);
        QCOMPARE(double(a.Valeur()), 6.0);
    }

    void evaluerDeuxFois()
    {
        TExpression e;
        QVERIFY(e.Analyse(QStringLiteral("somme(1;2)*pi")));
        e.Evalue();
        // Evalue must leave the compiled formula intact, so that a second run without a new
        // Analyse gives the same value.
        const long double premiere = e.Valeur();
        e.Evalue();
        QCOMPARE(double(e.Valeur()), double(premiere));
        // A formula that leaves a value behind on error must fail the same way again.
        QVERIFY(e.Analyse(QStringLiteral("2()")));
        e.Evalue();
        QCOMPARE(e.CodeErreur(), 10);
        e.Evalue();
        QCOMPARE(e.CodeErreur(), 10);
    }

    void cli_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("statut");
        QTest::addColumn<QString>("sortie");
        // The status tells three cases apart: 0 with the value on standard output, 1 with "Erreur"
        // and the evaluator's code there, and 2 with nothing there when the number of formulas is
        // not exactly one.
        QTest::newRow("valeur") << QStringList{QStringLiteral("2*(3+4)")} << 0 << QStringLiteral("14\n");
        QTest::newRow("virgule") << QStringList{QStringLiteral("arrondi(12,3456;-2)")} << 0 << QStringLiteral("12,35\n");
        // A leading minus must reach the evaluator as part of the formula instead of being read as
        // a command-line option.
        QTest::newRow("moins en tete") << QStringList{QStringLiteral("-1,5*2")} << 0 << QStringLiteral("-3\n");
        QTest::newRow("erreur") << QStringList{QStringLiteral("10/0")} << 1 << QStringLiteral("Erreur 100\n");
        QTest::newRow("erreur de syntaxe") << QStringList{QStringLiteral("sin 1")} << 1 << QStringLiteral("Erreur 9\n");
        QTest::newRow("sans formule") << QStringList{} << 2 << QString();
        QTest::newRow("deux formules") << QStringList{QStringLiteral("1"), QStringLiteral("2")} << 2 << QString();
    }
    void cli()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, statut);
        QFETCH(QString, sortie);
        TestHome home;
        const SortieCli s = lanceCli(QStringList{QStringLiteral("eval")} + arguments);
        QCOMPARE(s.statut, statut);
        QCOMPARE(s.sortie, sortie);
        if (statut != 0)
            QVERIFY(!s.erreurs.isEmpty());
    }
};

// Nothing here needs a window, so the guiless main runs without a display. The .moc include that
// follows is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestExpressions)
#include "tst_expressions.moc"
