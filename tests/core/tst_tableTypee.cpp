// The aligned text of the command line's lists: padding, right-aligned amounts and dates,
// short rows, line breaks inside a cell, trailing blanks, and amounts that are not whole cents.
#include "core/Formats.h"
#include "core/TableTypee.h"

#include <QTest>

// Compares the text of small tables, character by character, with the expected layout. Each row of
// texteAligne_data() gives headers, cells of mixed types and the full result; texteAligne() fills
// a TableTypee with them and calls its method of the same name.
class TestTableTypee : public QObject
{
    Q_OBJECT

private slots:
    void texteAligne_data()
    {
        QTest::addColumn<QStringList>("entetes");
        QTest::addColumn<QList<QList<QVariant>>>("lignes");
        QTest::addColumn<QString>("attendu");
        const QDate date(2026, 6, 30);
        // Columns are two blanks apart. "1 234,50" makes the second one 8 wide, so "-7,00" gets
        // three blanks in front, while the header "HT" stays on the left.
        QTest::newRow("texte à gauche, montant et date à droite")
            << QStringList{"Nom", "HT", "Date"}
            << QList<QList<QVariant>>{{"Dupont", 1234.5, date}, {"Li", -7.0, QDate(2025, 1, 2)}}
            << "Nom     HT        Date\n"
               "Dupont  1 234,50  30/06/2026\n"
               "Li         -7,00  02/01/2025\n";
        // The blanks in "deux  " still count for the width, 6, which puts C at position 12; they
        // vanish only at the end of a line.
        QTest::newRow("ligne courte, cellule vide, blancs de fin ôtés")
            << QStringList{"A", "B", "C"}
            << QList<QList<QVariant>>{{"un"}, {QVariant(), "deux  ", QVariant()}, {"x", "y", "fin  "}}
            << "A   B       C\n"
               "un\n"
               "    deux\n"
               "x   y       fin\n";
        // Each break becomes one blank, the final "\r" included: the first column is 12 wide, not
        // 11.
        QTest::newRow("sauts de ligne dans une cellule")
            << QStringList{"Titre", "N"}
            << QList<QList<QVariant>>{{"deux\nlignes\r", 3}, {"a", 12}}
            << "Titre         N\n"
               "deux lignes    3\n"
               "a             12\n";
        QTest::newRow("sans en-tête, oui/non et montant au-delà des centimes")
            << QStringList{}
            << QList<QList<QVariant>>{{true, 0.125, 1e7}, {false, 2.0, 0.0}}
            << "oui  0,12  10 000 000,00\n"
               "non  2,00           0,00\n";
        // An invalid date gives an empty cell.
        QTest::newRow("date hors des années à quatre chiffres, date vide")
            << QStringList{"D", "Z"}
            << QList<QList<QVariant>>{{QDate(), "z"}, {QDate(12345, 1, 1), "z"}}
            << "D            Z\n"
               "             z\n"
               "01/01/12345  z\n";
        QTest::newRow("en-tête seul") << QStringList{"Un", "Deux"} << QList<QList<QVariant>>{} << "Un  Deux\n";
        QTest::newRow("rien") << QStringList{} << QList<QList<QVariant>>{} << "";
    }
    void texteAligne()
    {
        QFETCH(QStringList, entetes);
        QFETCH(QList<QList<QVariant>>, lignes);
        QFETCH(QString, attendu);
        // The expected commas and day-first dates depend on this global setting.
        Formats::definir(Formats::Choix::France);
        TableTypee t;
        t.entetes = entetes;
        t.lignes = lignes;
        QCOMPARE(t.texteAligne(), attendu);
    }
};

QTEST_GUILESS_MAIN(TestTableTypee)
#include "tst_tableTypee.moc"
