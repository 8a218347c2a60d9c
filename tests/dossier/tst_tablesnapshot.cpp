// Whole-table snapshots: exact round trips and refusal of damaged files.
#include "core/TableSnapshot.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// ORDIVAL_FIXTURES has to be a string literal macro, because it is joined to the path at compile
// time.
const QString fixture = QStringLiteral(ORDIVAL_FIXTURES "/dossier/fixtures/table-v1.dtx");

// The table the fixture holds.
TableSnapshot tableFixture()
{
    TableSnapshot t;
    t.largeurs = {200, 120, 0};
    t.entetes = {QStringLiteral("Clients"), QStringLiteral("Crée le"), QStringLiteral("User")};
    // The rows are uneven on purpose: three cells, three cells, then none. The second row packs a
    // tab, quotes, a line break and backslashes into one cell, and its null QString compares equal
    // to an empty one after reading.
    t.lignes = {{QStringLiteral("DUPONT"), QStringLiteral("19/02/2022 10:05:33"), QStringLiteral("Dispo")},
                {QStringLiteral("L'Œuvre \t \"Art\"\nC:\\Dossiers\\"), QString(), QStringLiteral("00-1A-2B-3C-4D-5E")},
                {}};
    return t;
}
} // namespace

class TestTableSnapshot : public QObject
{
    Q_OBJECT
private slots:
    // Checks both directions against the stored file, so a change to the writer, to the reader or
    // to tableFixture() alone makes it fail.
    void formatFige()
    {
        // The layout is a file format: the same table always gives the same bytes.
        QFile f(fixture);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(tableFixture().serialise(), f.readAll());
        QString err;
        const auto lue = TableSnapshot::lire(fixture, &err);
        QVERIFY2(lue, qPrintable(err));
        QCOMPARE(*lue, tableFixture());
    }

    void allerRetour_data()
    {
        QTest::addColumn<QList<QStringList>>("lignes");
        // Each cell holds something that could be mistaken for the layout. The literal backslash
        // followed by t must not come back as a tab, and "R\tE\t3\tffffffff" imitates the row and
        // end markers that the damage cases below look for.
        const QStringList difficiles = {
            QString(),
            QStringLiteral("\t"),
            QStringLiteral("a\tb\tc"),
            QStringLiteral("ligne 1\nligne 2\r\nligne 3\r"),
            QStringLiteral("\"guillemets\" et 'apostrophes' « français »"),
            QStringLiteral("C:\\chemin\\fin\\"),
            QStringLiteral("\\t n'est pas une tabulation \\n \\\\"),
            QStringLiteral("Éé àç œŒ € — ’ 😀"),
            QStringLiteral("R\tE\t3\tffffffff"),
            QStringLiteral("   "),
        };
        QTest::newRow("cellules difficiles") << QList<QStringList>{difficiles, difficiles.mid(3)};
        // A row without cells, a row of one empty cell and a row of two must stay three different
        // things after a round trip.
        QTest::newRow("lignes vides et inégales") << QList<QStringList>{{}, {QString()}, {QString(), QString()}, {QStringLiteral("x")}};
        QTest::newRow("aucune ligne") << QList<QStringList>{};
        QList<QStringList> grande;
        for (int i = 0; i < 10000; ++i)
            grande.append({QStringLiteral("Client %1").arg(i), QStringLiteral("19/02/2022 10:05:33"), QString::number(i % 7)});
        QTest::newRow("10 000 lignes") << grande;
    }
    void allerRetour()
    {
        QFETCH(QList<QStringList>, lignes);
        QTemporaryDir dir;
        const QString chemin = dir.filePath(QStringLiteral("Grille.dtx"));
        TableSnapshot t;
        t.entetes = {QStringLiteral("Libellé"), QString(), QStringLiteral("a\tb")};
        // Four widths for three headings: the two lists need not have the same length, and zero
        // and negative widths come back unchanged.
        t.largeurs = {300, 0, -1, 50};
        t.lignes = lignes;
        QString err;
        QVERIFY2(t.ecrire(chemin, &err), qPrintable(err));
        const auto lue = TableSnapshot::lire(chemin, &err);
        QVERIFY2(lue, qPrintable(err));
        QCOMPARE(lue->entetes, t.entetes);
        QCOMPARE(lue->largeurs, t.largeurs);
        QCOMPARE(lue->lignes, t.lignes);
    }

    // Tables kept as bytes are written and read by the same layout, byte for byte.
    void parOctets_data() { allerRetour_data(); }
    void parOctets()
    {
        QFETCH(QList<QStringList>, lignes);
        TableSnapshot t;
        t.entetes = {QStringLiteral("Libellé"), QString(), QStringLiteral("a\tb")};
        t.largeurs = {300, 0, -1, 50};
        t.lignes = lignes;
        EcritureTable e(t.entetes, t.largeurs);
        for (const QStringList &l : std::as_const(lignes)) {
            // The views handed to ajouteLigne own no text, so this list has to keep the UTF-8
            // bytes alive until the call is over.
            QList<QByteArray> utf8;
            std::vector<QUtf8StringView> cellules;
            for (const QString &c : l)
                utf8.append(c.toUtf8());
            for (const QByteArray &c : std::as_const(utf8))
                cellules.push_back(QUtf8StringView(c));
            e.ajouteLigne(cellules);
        }
        QByteArray octets = e.termine();
        QCOMPARE(octets, t.serialise());

        TableSnapshot lue;
        QString err;
        // parcourt fills the headings and widths of lue itself and hands over the rows one at a
        // time; the callback copies each cell into a QString and appends the row. The name is just
        // a label here, as the bytes come from memory.
        QVERIFY2(TableSnapshot::parcourt(octets, QStringLiteral("t.dtx"), lue, [&lue](TableSnapshot::Cellules c) {
            QStringList l;
            for (const QUtf8StringView v : c)
                l.append(v.toString());
            lue.lignes.append(l);
        }, &err), qPrintable(err));
        QCOMPARE(lue, t);
    }

    void fichierEndommage_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<QString>("message"); // %1 stands for the file name
        QFile f(fixture);
        f.open(QIODevice::ReadOnly);
        const QByteArray bon = f.readAll();
        const QString endommage = QStringLiteral("Le fichier %1 est endommagé : son contenu ne correspond plus à sa somme de contrôle.");
        const QString incomplet = QStringLiteral("Le fichier %1 est incomplet : sa fin manque.");
        QTest::newRow("vide") << QByteArray() << QStringLiteral("Le fichier %1 n'est pas une table enregistrée par Ordival.");
        QTest::newRow("autre fichier") << QByteArray("<?xml version=\"1.0\"?>\n<Dossier/>\n")
                                       << QStringLiteral("Le fichier %1 n'est pas une table enregistrée par Ordival.");
        // Eight bytes stop inside the word "OrdivalTable". Such a beginning counts as incomplete,
        // whereas an empty file counts as foreign.
        QTest::newRow("coupé dans la première ligne") << bon.left(8) << incomplet;
        // The cut falls between two lines, so what remains is well formed and only the absent end
        // line shows the loss.
        QTest::newRow("sans la ligne de fin") << bon.left(bon.lastIndexOf("E\t")) << incomplet;
        QTest::newRow("coupé dans une ligne") << bon.left(bon.indexOf("DUPONT") + 3) << incomplet;
        QTest::newRow("coupé dans la fin") << bon.chopped(3) << incomplet;
        QByteArray modifie = bon;
        // The length and the markers stay the same ("XUPONT"), which leaves the checksum as the
        // only way to notice.
        modifie[bon.indexOf("DUPONT")] = 'X';
        QTest::newRow("un octet changé") << modifie << endommage;
        QTest::newRow("une ligne retirée") << QByteArray(bon).remove(bon.indexOf("R\tDUPONT"), bon.indexOf("R\tL'") - bon.indexOf("R\tDUPONT"))
                                           << endommage;
        // The + binds tighter than <<, so this is one column value: the whole file plus a row
        // after its end line.
        QTest::newRow("données après la fin") << bon + "R\tx\n" << incomplet;
        // The checksum is not recomputed, so the reader must look at the format number first;
        // otherwise this file would be reported as damaged.
        QTest::newRow("version future") << QByteArray(bon).replace("OrdivalTable\t1", "OrdivalTable\t2")
                                        << QStringLiteral("Le fichier %1 a été enregistré par une version plus récente du programme (format 2).");
    }
    void fichierEndommage()
    {
        QFETCH(QByteArray, octets);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString chemin = dir.filePath(QStringLiteral("Grille.dtx"));
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(octets);
        // Closing flushes the buffered bytes before lire opens the same path.
        f.close();
        QString err;
        QVERIFY(!TableSnapshot::lire(chemin, &err));
        // The message carries the full path, exactly as it was given to lire.
        QCOMPARE(err, message.arg(chemin));
    }
};

QTEST_GUILESS_MAIN(TestTableSnapshot)
#include "tst_tablesnapshot.moc"
