// Binary record files: the record reader/writer, the style list "StyleORV.dtx" and the
// trace list "Traces.dtx", checked byte by byte against files built here from their tables.
#include "TestEnv.h"
#include "core/OctetsTest.h"

#include "core/AtomicFile.h"
#include "core/FichierEnregistrements.h"
#include "output/UnitStyle.h"
#include "reminders/ClassCourrier.h"

#include <QFile>
#include <QTest>

namespace {
// Builds one 72-byte style record by hand, independently of the code under test. A text is a
// length byte followed by its characters: the code has its length at 4 and room for 7 characters
// up to byte 11, the font has its length at 28 and room for 40 up to byte 68. The four flags sit
// at 24 to 27, and the capitals flag comes after the font, at 69.
QByteArray style(qint32 id, const QByteArray &code, qint32 couleur, double retrait, bool gras, bool italique,
                 bool souligne, bool saut, const QByteArray &police, bool maj)
{
    return Octets(72).i32(0, id).str(4, code).i32(12, couleur).f64(16, retrait).u8(24, gras).u8(25, italique)
        .u8(26, souligne).u8(27, saut).str(28, police).u8(69, maj).bytes();
}

// Builds one 176-byte trace record: the code at 0, the motif's length at 4 with its text from 5,
// and the date in the last 8 bytes as a count of days. A motif of 160 characters ends at byte 164,
// before the date.
QByteArray trace(qint32 code, const QByteArray &motif, double date)
{
    return Octets(176).i32(0, code).str(4, motif).f64(168, date).bytes();
}

QByteArray lit(const QString &chemin)
{
    QByteArray b;
    readWholeFile(chemin, b);
    return b;
}

// QVERIFY returns from this helper only. A failed write marks the test as failed, but the calling
// test goes on.
void ecrit(const QString &chemin, const QByteArray &b)
{
    QVERIFY(writeFileAtomically(chemin, b));
}

// The font of both styles that TStyle creates by itself.
const QByteArray kTimes = QByteArrayLiteral("Times New Roman");
} // namespace

class TestEnregistrements : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before every test and every data row, so no row sees the files left by
    // another.
    void init() { m_home = std::make_unique<TestHome>(); }
    void cleanup() { m_home.reset(); }

    void textesWindows1252_data()
    {
        QTest::addColumn<int>("capacite");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<QString>("relu");
        QTest::newRow("accents") << 40 << QStringLiteral("Génération à 20°") << QByteArray("G\xe9n\xe9ration \xe0 20\xb0") << QStringLiteral("Génération à 20°");
        // Bytes 0x80 to 0x9F are where Windows-1252 differs from Latin-1: "€" is 0x80, "–" is 0x96
        // and "Œ" is 0x8C. A Latin-1 conversion would lose them.
        QTest::newRow("0x80 à 0x9F") << 40 << QStringLiteral("5 € – Œuvre “ok”") << QByteArray("5 \x80 \x96 \x8cuvre \x93ok\x94") << QStringLiteral("5 € – Œuvre “ok”");
        // A character outside the code page is stored as "?", so it is lost for good: reading
        // gives "a?b".
        QTest::newRow("hors code page") << 40 << QStringLiteral("a≠b") << QByteArray("a?b") << QStringLiteral("a?b");
        // Text beyond the capacity is cut without an error.
        QTest::newRow("coupé à 5") << 5 << QStringLiteral("ABCDEFG") << QByteArray("ABCDE") << QStringLiteral("ABCDE");
    }
    void textesWindows1252()
    {
        QFETCH(int, capacite);
        QFETCH(QString, texte);
        QFETCH(QByteArray, octets);
        QFETCH(QString, relu);
        // Byte 0 is the length, then come the characters, then one guard byte. With a capacity of
        // 5 the record has 7 bytes and the guard is at index 6.
        EnregistrementBinaire e(2 + capacite);
        // Set before the text is written, so that a write running past the field would destroy it.
        e.setOctet(1 + capacite, 0x55);
        e.setTexte(0, capacite, texte);
        QCOMPARE(e.octets().mid(1, octets.size()), octets);
        // The length byte holds what was really stored: 5 for "ABCDEFG" in a field of 5.
        QCOMPARE(e.octet(0), quint8(octets.size()));
        QCOMPARE(e.octet(1 + capacite), quint8(0x55)); // the field never overflows
        QCOMPARE(e.texte(0, capacite), relu);
    }

    void longueurEndommagee()
    {
        // A length byte above the field's capacity reads the whole field, nothing beyond.
        const QByteArray b = Octets(8).str(0, "ABCDEFG").bytes();
        // The length byte says 7 but the field holds 5, so "F" and "G", which belong to whatever
        // follows the field, are left out.
        QCOMPARE(EnregistrementBinaire(b).texte(0, 5), QStringLiteral("ABCDE"));
    }

    void dates_data()
    {
        QTest::addColumn<double>("jours");
        QTest::addColumn<QDateTime>("quand");
        // Day 0 is 30 December 1899.
        QTest::newRow("origine") << 0.0 << QDateTime(QDate(1899, 12, 30), QTime(0, 0));
        QTest::newRow("midi le lendemain") << 1.5 << QDateTime(QDate(1899, 12, 31), QTime(12, 0));
        // The whole part is the day and the fraction is the time: 0.75 of 24 hours is 18:00.
        QTest::newRow("2023") << 45000.75 << QDateTime(QDate(2023, 3, 15), QTime(18, 0));
        QTest::newRow("bissextile") << 45351.0 << QDateTime(QDate(2024, 2, 29), QTime(0, 0));
    }
    void dates()
    {
        QFETCH(double, jours);
        QFETCH(QDateTime, quand);
        QCOMPARE(dateHeureDepuisJours(jours), quand);
        // The conversion back must give the same number, otherwise a date would drift each time a
        // file is loaded and saved.
        QCOMPARE(joursDepuis1899(quand), jours);
    }

    void fichierManquantOuEndommage()
    {
        const QString chemin = m_home->path() + QStringLiteral("/Traces.dtx");
        // Starts with one record so that the empty list below proves that reading replaces the old
        // content.
        QList<EnregistrementBinaire> liste{EnregistrementBinaire(176)};
        QString erreur;
        // A missing file is not an error; it reads as an empty list.
        QVERIFY(FichierEnregistrements(chemin, 176).lit(liste, &erreur));
        QVERIFY(liste.isEmpty());

        // One byte too many gives 176 + 1 = 177 bytes, which is not a whole number of records.
        const QByteArray abime = trace(1, "un", 45000) + QByteArray("x");
        ecrit(chemin, abime);
        QVERIFY(!FichierEnregistrements(chemin, 176).lit(liste, &erreur));
        // The error must name the file and give its real size.
        QVERIFY2(erreur.contains(chemin) && erreur.contains(QStringLiteral("177")), qPrintable(erreur));

        // A list that could not read its file does not overwrite it.
        QVERIFY(!TCourrier::ajouteLigne(chemin, QStringLiteral("motif"), QDateTime::currentDateTime(), &erreur));
        QVERIFY(erreur.contains(chemin));
        // The damaged file is left byte for byte as it was, so its content can still be recovered.
        QCOMPARE(lit(chemin), abime);
    }

    void stylesCreesSansFichier()
    {
        const QString chemin = m_home->path() + QStringLiteral("/StyleORV.dtx");
        TStyle styles(chemin);
        QVERIFY(styles.cree());
        // The two styles made when there is no file: "*" with identifier 1, then "STOT" with
        // identifier 2 and an indent of 6.
        const QByteArray attendu = style(1, "*", 0, 0, true, false, true, true, kTimes, false)
                                   + style(2, "STOT", 0, 6, true, false, false, true, kTimes, false);
        QCOMPARE(lit(chemin).size(), 144);
        QCOMPARE(lit(chemin), attendu);
    }

    void stylesRelusEtSTOTAjoute()
    {
        const QString chemin = m_home->path() + QStringLiteral("/StyleORV.dtx");
        // Bytes after a text are not significant: garbage there must not matter.
        QByteArray titre = style(3, "TITRE", 0x0000FF, 1.25, false, true, false, false, "Arial", true);
        // "TITRE" takes bytes 5 to 9, so byte 10 is the first one after the text.
        titre[10] = '\x7f';
        // "Arial" takes bytes 29 to 33, so byte 40 lies in the unused end of the font field.
        titre[40] = 'z';
        // Same code as the first style but a higher identifier; it serves both the search and the
        // numbering checks below.
        const QByteArray doublon = style(7, "TITRE", 0x00FF00, 0, true, false, false, false, "Courier New", false);
        ecrit(chemin, titre + doublon);

        TStyle styles(chemin);
        QVERIFY(styles.cree());
        // Both "TITRE" styles are kept, and the added "STOT" makes three.
        QCOMPARE(styles.styles().size(), 3);
        const StyleLigne &s = styles.styles().at(0);
        QCOMPARE(s.identifiant, 3);
        QCOMPARE(s.code, QStringLiteral("TITRE"));
        QCOMPARE(s.couleur, 0x0000FF);
        QCOMPARE(s.retrait, 1.25);
        QVERIFY(!s.gras && s.italique && !s.souligne && !s.sautLigne && s.majuscule);
        QCOMPARE(s.police, QStringLiteral("Arial"));
        // STOT was missing: added at the end with the next identifier, and saved.
        QCOMPARE(styles.styles().at(2).code, QStringLiteral("STOT"));
        // The next identifier is the highest one plus one, 7 + 1 = 8, not the number of styles
        // plus one.
        QCOMPARE(styles.styles().at(2).identifiant, 8);
        // Skips the two first records of 72 bytes; the new one must be all that follows.
        QCOMPARE(lit(chemin).mid(144), style(8, "STOT", 0, 6, true, false, false, true, kTimes, false));

        // The first of two styles with the same code wins; codes match exactly.
        QVERIFY(styles.trouve(QStringLiteral("TITRE")));
        // A successful search copies the style found into courant; identifier 3 shows that it is
        // the first "TITRE", not number 7.
        QCOMPARE(styles.courant.identifiant, 3);
        QVERIFY(!styles.existe(QStringLiteral("titre")));
    }

    void stylesAjoutModificationSuppression()
    {
        const QString chemin = m_home->path() + QStringLiteral("/StyleORV.dtx");
        TStyle styles(chemin);
        QVERIFY(styles.cree());
        // The working style is courant: the caller fills it, then ajoute, metAJour or supprime
        // applies it to the list. It is reset here so that nothing remains from the creation of
        // the default styles.
        styles.courant = StyleLigne{};
        styles.courant.code = QStringLiteral("ROUGE");
        styles.courant.police = QStringLiteral("Arial");
        styles.courant.couleur = 255;
        QVERIFY(styles.ajoute());
        // Assigned by ajoute and written back into courant, so that the metAJour below finds the
        // same row.
        QCOMPARE(styles.courant.identifiant, 3);
        styles.courant.retrait = 2.5;
        QVERIFY(styles.metAJour());
        QVERIFY(styles.sauve());

        TStyle relu(chemin);
        QVERIFY(relu.charge());
        QCOMPARE(relu.styles(), styles.styles());
        // The identifier alone picks the row to delete, so the other members of courant need no
        // value.
        relu.courant.identifiant = 2;
        QVERIFY(relu.supprime());
        QCOMPARE(relu.styles().size(), 2);
        // With "STOT" gone from index 1, "ROUGE" moves up from index 2.
        QCOMPARE(relu.styles().at(1).code, QStringLiteral("ROUGE"));
        // An identifier that is not in the list makes both calls return false.
        relu.courant.identifiant = 42;
        QVERIFY(!relu.supprime());
        QVERIFY(!relu.metAJour());
        // The row as the list shows it: the indent has a decimal comma and two digits, the flags
        // are "N" when off, and the identifier comes last.
        QCOMPARE(TStyle::ligneListe(relu.styles().at(1)),
                 QStringList({QStringLiteral("ROUGE"), QStringLiteral("Arial"), QStringLiteral("2,50"), QStringLiteral("255"),
                              QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"),
                              QStringLiteral("N"), QStringLiteral("3")}));
    }

    void motifs()
    {
        // Blanks around the type, number and name are trimmed. Two blanks separate the title from
        // the name.
        QCOMPARE(TCourrier::motifImpression(2, QStringLiteral("Facture "), QStringLiteral(" FA0012"), QStringLiteral("M."),
                                            QStringLiteral(" DUPONT ")),
                 QStringLiteral("Impression en 2 exemplaire(s) - Facture N°: FA0012 - M.  DUPONT"));
        QCOMPARE(TCourrier::motifPdf(QStringLiteral("Devis"), QStringLiteral("DE0003"), QStringLiteral("Mme"),
                                     QStringLiteral("MARTIN")),
                 QStringLiteral("Génération d'un PDF - Devis N°: DE0003 - Mme  MARTIN"));
    }

    void tracesOctetParOctet()
    {
        const QString chemin = m_home->path() + QStringLiteral("/Traces.dtx");
        const QDateTime quand(QDate(2023, 3, 15), QTime(18, 0));
        // The file does not exist yet, so this call creates it and its line gets code 1.
        QVERIFY(TCourrier::ajouteLigne(chemin, TCourrier::motifPdf(QStringLiteral("Facture"), QStringLiteral("FA0012"),
                                                                   QStringLiteral("M."), QStringLiteral("DUPONT")), quand));
        // With an empty title its separators remain, hence three blanks before "X" in the expected
        // bytes.
        QVERIFY(TCourrier::ajouteLigne(chemin, TCourrier::motifImpression(1, QStringLiteral("Devis"), QStringLiteral("DE1"),
                                                                          QString(), QStringLiteral("X")), quand.addDays(1)));
        const QByteArray attendu = trace(1, "G\xe9n\xe9ration d'un PDF - Facture N\xb0: FA0012 - M.  DUPONT", 45000.75)
                                   + trace(2, "Impression en 1 exemplaire(s) - Devis N\xb0: DE1 -   X", 45001.75);
        QCOMPARE(lit(chemin), attendu);
    }

    void tracesEdition()
    {
        const QString chemin = m_home->path() + QStringLiteral("/Traces.dtx");
        // Each "é" takes one byte in the file, so the 160 characters fit in 160 bytes; in UTF-8
        // they would need 240.
        const QString long160 = QStringLiteral("é").repeated(80) + QStringLiteral("x").repeated(80);
        // A hand-built file with codes out of order and a 160-character motif.
        ecrit(chemin, trace(5, "cinq", 45000) + trace(2, QByteArray(80, '\xe9') + QByteArray(80, 'x'), 45001.5)
                          + trace(5, "cinq bis", 45002));
        TCourrier t;
        t.setFichier(chemin);
        QVERIFY(t.charge());
        QCOMPARE(t.lignes().size(), 3);
        QCOMPARE(t.lignes().at(1).motif, long160);
        // 45001.5 is one day after 15 March 2023, at noon.
        QCOMPARE(t.lignes().at(1).dateHeure, QDateTime(QDate(2023, 3, 16), QTime(12, 0)));
        QCOMPARE(TCourrier::texteDateHeure(t.lignes().at(1).dateHeure), QStringLiteral("16/03/2023 12:00:00"));

        t.courant.motif = QStringLiteral("nouveau");
        QVERIFY(t.ajoute());
        // One more than the highest code, 5, whatever the order of the lines.
        QCOMPARE(t.courant.code, 6);
        t.courant.code = 5;
        t.courant.motif = QStringLiteral("corrigé");
        QVERIFY(t.metAJour()); // every line with code 5
        QCOMPARE(t.lignes().at(0).motif, QStringLiteral("corrigé"));
        QCOMPARE(t.lignes().at(2).motif, QStringLiteral("corrigé"));
        QVERIFY(t.supprime()); // the first line with code 5 only
        // The codes were 5, 2, 5, 6 and are now 2, 5, 6.
        QCOMPARE(t.lignes().size(), 3);
        QCOMPARE(t.lignes().at(0).code, 2);
        QCOMPARE(t.lignes().at(1).code, 5);
        t.courant.code = 99;
        QVERIFY(!t.supprime());
        QVERIFY(!t.metAJour());
        QVERIFY(t.sauve());

        TCourrier relu;
        relu.setFichier(chemin);
        QVERIFY(relu.charge());
        QCOMPARE(relu.lignes().size(), 3);
        QCOMPARE(relu.lignes().at(0).motif, long160); // survives a save and a load
        QCOMPARE(relu.lignes().at(2).motif, QStringLiteral("nouveau"));

        // An empty file is an empty trace; the first line then gets code 1.
        ecrit(chemin, QByteArray());
        // The same object still held three lines; loading must drop them before it reads the empty
        // file.
        QVERIFY(relu.charge());
        QVERIFY(relu.lignes().isEmpty());
        QVERIFY(relu.ajoute());
        QCOMPARE(relu.courant.code, 1);
    }

private:
    std::unique_ptr<TestHome> m_home;
};

QTEST_MAIN(TestEnregistrements)
#include "tst_enregistrements.moc"
