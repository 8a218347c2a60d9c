// The sales-condition texts file "MessageORV.dtx" and the value entry texts, without windows.
#include "catalogue/TextesConditions.h"
#include "catalogue/ValeurUnite.h"
#include "core/Formats.h"

#include <QFile>
#include <cmath>
#include <QTemporaryDir>
#include <QTest>

namespace {
// "é" is 0xE9, "è" 0xE8 and "€" 0x80 in Windows-1252.
const QByteArray fichierType = "DEPremi\xE8re phrase.###/###Deuxi\xE8me phrase.\r\n"
                               "FAPaiement \xE0 r\xE9" "ception : 40 \x80.\r\n"
                               "SISituation mensuelle.\r\n";

// A file that can't be opened gives an empty array, so a failed save shows up as a mismatch in the
// byte comparison.
QByteArray octets(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A short write counts as a failure. The QFile closes when the function returns, so the data is
// flushed before a test loads the same path.
bool ecrit(const QString &chemin, const QByteArray &data)
{
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}
} // namespace

class TestTextesConditions : public QObject
{
    Q_OBJECT
private slots:
    void lectureDuFichier()
    {
        QTemporaryDir dir;
        const QString chemin = dir.filePath(QStringLiteral("MessageORV.dtx"));
        QVERIFY(ecrit(chemin, fichierType));
        TextesConditions t;
        QVERIFY(t.charge(chemin));
        // Each entry keeps its two-letter code in front. The separator ###/### is read as a line
        // break, and the final CR LF adds no empty entry.
        QCOMPARE(t.entrees(), QStringList({QStringLiteral("DEPremière phrase.\nDeuxième phrase."),
                                           QStringLiteral("FAPaiement à réception : 40 €."),
                                           QStringLiteral("SISituation mensuelle.")}));
        // Quotes get a two-line text holding the two sentences.
        int position = 0;
        QCOMPARE(t.texteSuivant(position, QStringLiteral("DE")).value().split(QLatin1Char('\n')),
                 QStringList({QStringLiteral("Première phrase."), QStringLiteral("Deuxième phrase.")}));
    }

    void ecritureOctetParOctet()
    {
        QTemporaryDir dir;
        const QString chemin = dir.filePath(QStringLiteral("MessageORV.dtx"));
        TextesConditions t;
        t.setEntrees({QStringLiteral("DEPremière phrase.\nDeuxième phrase."), QStringLiteral("FAPaiement à réception : 40 €."),
                      QStringLiteral("SISituation mensuelle.")});
        QVERIFY(t.sauve(chemin));
        // Saving must mirror loading exactly: the euro sign goes back to the single byte 0x80, and
        // each entry, the last included, ends with CR LF.
        QCOMPARE(octets(chemin), fichierType);
        // A memo's CR LF line breaks are written as one break, not two.
        t.setEntrees({QStringLiteral("FAa\r\nb\rc")});
        QVERIFY(t.sauve(chemin));
        // The lone CR before "c" counts as a break too, so the three lines are joined by two
        // separators.
        QCOMPARE(octets(chemin), QByteArray("FAa###/###b###/###c\r\n"));
    }

    void fichierAbsentOuIrregulier()
    {
        QTemporaryDir dir;
        TextesConditions t;
        // An entry is set beforehand so that the empty list below proves loading replaces the old
        // content. A missing file counts as a successful load of nothing.
        t.setEntrees({QStringLiteral("FAancien")});
        QVERIFY(t.charge(dir.filePath(QStringLiteral("absent.dtx"))));
        QVERIFY(t.entrees().isEmpty());
        // Bare LF line ends and blank lines from an edit by hand.
        const QString chemin = dir.filePath(QStringLiteral("lf.dtx"));
        QVERIFY(ecrit(chemin, "FAun\n\nDEdeux\n"));
        QVERIFY(t.charge(chemin));
        QCOMPARE(t.entrees(), QStringList({QStringLiteral("FAun"), QStringLiteral("DEdeux")}));
    }

    void texteSuivant_data()
    {
        QTest::addColumn<int>("depart");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("texte");  // empty: none
        QTest::addColumn<int>("position");
        // The position is the index where the search starts, and a match moves it just past the
        // entry found. With the entries FAf1, DEd1, SIs1, DEd2, looking for DE from 0 finds index
        // 1 and leaves 2; from 2 it finds index 3 and leaves 4.
        QTest::newRow("premier devis") << 0 << "DE" << "d1" << 2;
        QTest::newRow("devis suivant") << 2 << "DE" << "d2" << 4;
        QTest::newRow("plus de devis") << 4 << "DE" << "" << 4;
        QTest::newRow("facture") << 0 << "FA" << "f1" << 1;
        QTest::newRow("situation seule") << 0 << "SI" << "s1" << 3;
        QTest::newRow("code inconnu") << 0 << "XX" << "" << 0;
        // A start beyond the four entries finds nothing and, like any failed search here, leaves
        // the position as it was.
        QTest::newRow("position au-dela") << 9 << "FA" << "" << 9;
    }
    void texteSuivant()
    {
        QFETCH(int, depart);
        QFETCH(QString, code);
        QFETCH(QString, texte);
        QFETCH(int, position);
        TextesConditions t;
        t.setEntrees({QStringLiteral("FAf1"), QStringLiteral("DEd1"), QStringLiteral("SIs1"), QStringLiteral("DEd2")});
        int p = depart;
        const std::optional<QString> trouve = t.texteSuivant(p, code);
        QCOMPARE(trouve.has_value(), !texte.isEmpty());
        if (trouve)
            QCOMPARE(*trouve, texte);
        QCOMPARE(p, position);
    }

    void modeleInstalle()
    {
        // The texts a first installation brings: every family has at least one.
        TextesConditions t;
        QVERIFY(t.charge(QStringLiteral(ORDIVAL_PROGRAM_DIR "/template/Datas/MessageORV.dtx")));
        for (const char *code : {"FA", "SI", "DE"}) {
            int position = 0;
            QVERIFY2(t.texteSuivant(position, QLatin1String(code)), code);
        }
        for (const QString &e : t.entrees())
            QVERIFY2(QStringList({QStringLiteral("FA"), QStringLiteral("SI"), QStringLiteral("DE")}).contains(e.left(2)), qPrintable(e));
        // The loop over the codes has already failed on an empty list, so first() has an entry to
        // return.
        QVERIFY(t.entrees().first().contains(QStringLiteral("40 €")));
    }

    void familles()
    {
        // ZZ belongs to no known family, yet it must survive the round trip unchanged.
        for (const char *code : {"FA", "SI", "DE", "ZZ"}) {
            const QString c = QLatin1String(code);
            QCOMPARE(TextesConditions::codeDeFamille(TextesConditions::familleDuCode(c)), c);
        }
        QCOMPARE(TextesConditions::familleDuCode(QStringLiteral("SI")), QStringLiteral("Situation"));
    }

    void texteValeur_data()
    {
        QTest::addColumn<bool>("suisse");
        QTest::addColumn<double>("valeur");
        QTest::addColumn<QString>("unite");
        QTest::addColumn<QString>("texte");
        // Rates take a sign only when negative, whereas amounts also show a plus, even for zero.
        QTest::newRow("taux") << false << 19.6 << "%" << "19,60 %";
        QTest::newRow("taux negatif garde son signe") << false << -5.0 << "%" << "-5,00 %";
        QTest::newRow("montant positif signe") << false << 1234.5 << "€" << "+1 234,50 €";
        QTest::newRow("montant negatif") << false << -12.0 << "€" << "-12,00 €";
        QTest::newRow("zero") << false << 0.0 << "€" << "+0,00 €";
        QTest::newRow("franc suisse") << true << 1234567.891 << "CHF" << "+1 234 567.89 CHF";
    }
    void texteValeur()
    {
        QFETCH(bool, suisse);
        QFETCH(double, valeur);
        QFETCH(QString, unite);
        QFETCH(QString, texte);
        // The choice must be set before the calls below, which take no format argument and follow
        // the current one.
        Formats::definir(suisse ? Formats::Choix::Suisse : Formats::Choix::France);
        QCOMPARE(texteValeurUnite(valeur, unite), texte);
        // The text reads back as the value (to the cent), unit letters and all.
        QCOMPARE(lectureValeurUnite(texte), std::round(valeur * 100) / 100);
        Formats::definir(Formats::Choix::France);
    }
};

// This main creates no GUI application, so the tests run without a display.
QTEST_GUILESS_MAIN(TestTextesConditions)
#include "tst_textesConditions.moc"
