// The price catalogue's files, IDs, order and imports, against bytes laid out by hand from
// the record tables of "Prestation.dtx" (312 bytes) and "TitrePrestation.dtx" (256 bytes).
#include "catalogue/CataloguePrix.h"
#include "catalogue/ImportCatalogue.h"
#include "TestEnv.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <cstring>

namespace {

// One short string: length byte, then the text, the rest of the field left as it is.
void posTexte(QByteArray &r, int position, const QByteArray &texte)
{
    // The length must fit one byte and the text must fit its field, as nothing is clipped here:
    // 250 characters at position 8 put 250 in byte 8 and the text in bytes 9 to 258.
    r[position] = char(texte.size());
    std::memcpy(r.data() + position + 1, texte.constData(), size_t(texte.size()));
}

// The tests fill this by position in braces, so the order of the members matters: moving one would
// silently put values in the wrong field wherever the types still convert.
struct Champs
{
    qint32 id;
    qint32 rubrique;
    QByteArray texte;  // Windows-1252, as stored
    qint64 prix;
    QByteArray unite;
    double quantite;
    QByteArray codeT = {};
    char octet = 1;
    char remplissage = 0;  // what the padding and the unused ends of the fields hold
};

// Lays out one record independently of the code under test, so a wrong offset there cannot cancel
// itself out. The text has bytes 8 to 263 (length plus up to 255 characters), the price 264 to
// 271, CodeT 272 to 292, and the quantity ends the record at 311.
QByteArray prestation(const Champs &c)
{
    // Filling comes first: whatever the writes below do not touch, such as the tail of a short
    // text or the bytes just before the quantity, keeps this value.
    QByteArray r(312, c.remplissage);
    qToLittleEndian<qint32>(c.id, r.data());
    qToLittleEndian<qint32>(c.rubrique, r.data() + 4);
    posTexte(r, 8, c.texte);
    qToLittleEndian<qint64>(c.prix, r.data() + 264);
    posTexte(r, 272, c.codeT);
    r[293] = c.octet;
    posTexte(r, 294, c.unite);
    qToLittleEndian<double>(c.quantite, r.data() + 304);
    return r;
}

// Same principle for a rubric: the ID in bytes 0 to 3, the name's length in byte 4 and its text
// from byte 5. A name of 250 characters ends at byte 254, inside the 256.
QByteArray rubrique(qint32 id, const QByteArray &nom, char remplissage = 0)
{
    QByteArray r(256, remplissage);
    qToLittleEndian<qint32>(id, r.data());
    posTexte(r, 4, nom);
    return r;
}

// Leaves the ID alone, since ajoute() gives it. The price goes through prixStocke, which turns
// euros into ten-thousandths: 12.3456 becomes 123456.
Prestation nouvelle(qint32 rubrique, const QString &texte, double prix = 0, const QString &unite = {}, double quantite = 1)
{
    Prestation p;
    p.rubrique = rubrique;
    p.texte = texte;
    p.prix = Prestation::prixStocke(prix);
    p.unite = unite;
    p.quantite = quantite;
    return p;
}

// Keeps the order of the list, so comparing the result checks positions as well as membership.
QList<qint32> ids(const QList<Prestation> &liste)
{
    QList<qint32> r;
    for (const Prestation &p : liste)
        r << p.id;
    return r;
}

} // namespace

// One temporary folder serves the whole run, so tests either use a file name of their own or
// remove the file when done. Those that need a whole catalogue folder make a separate one.
class TestCatalogue : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString chemin(const QString &nom) const { return m_dir.path() + QLatin1Char('/') + nom; }

private slots:
    void prestationEcrite_data()
    {
        QTest::addColumn<Prestation>("p");
        QTest::addColumn<QByteArray>("attendu");
        const QString long255 = QString(255, QLatin1Char('x'));
        // The literal is split after \xab because a hexadecimal escape takes every hex digit that
        // follows, and the b of "bord" is one. The same split appears before "dence" and "ence"
        // further down.
        QTest::newRow("accents et prix à 4 décimales")
            << nouvelle(2, QStringLiteral("Pose de carrelage émaillé, «bord»"), 12.3456, QStringLiteral("m²"), 2.5)
            << prestation({1, 2, QByteArray("Pose de carrelage \xe9maill\xe9, \xab" "bord\xbb"), 123456, "m\xb2", 2.5});
        // The line break stays as the two bytes CR and LF inside the text, and both count in its
        // length.
        QTest::newRow("saut de ligne") << nouvelle(7, QStringLiteral("Ligne un\r\nLigne deux"), 3, QStringLiteral("U"), 1)
                                       << prestation({1, 7, "Ligne un\r\nLigne deux", 30000, "U", 1});
        // The field has room for 255 characters but only 250 are kept: the length byte says 250
        // and the five bytes left over are zeros.
        QTest::newRow("255 caractères gardés à 250") << nouvelle(1, long255, 0.5, QStringLiteral("ens"), 0)
                                                     << prestation({1, 1, QByteArray(250, 'x'), 5000, "ens", 0});
        // Negative prices and quantities are kept with their sign: -10.5 is stored as -105000.
        // "forfait" loses all but its first three letters, without an error.
        QTest::newRow("prix négatif, unité coupée à 3") << nouvelle(3, QStringLiteral("Remise"), -10.5, QStringLiteral("forfait"), -1)
                                                        << prestation({1, 3, "Remise", -105000, "for", -1});
    }
    // Starts with no file on disk, which charge() accepts as an empty list; that is why the added
    // record gets ID 1, the ID each expected record carries.
    void prestationEcrite()
    {
        QFETCH(Prestation, p);
        QFETCH(QByteArray, attendu);
        const QString fichier = chemin(QStringLiteral("ecrite.dtx"));
        TPrestation liste;
        liste.setFichier(fichier);
        QVERIFY(liste.charge());
        QCOMPARE(liste.ajoute(p), 1);
        QVERIFY(liste.sauve());
        QCOMPARE(contenuFichier(fichier), attendu);
        // The next row needs the file gone: otherwise it would load this record, hand out ID 2 and
        // save two records instead of one.
        QFile::remove(fichier);
    }

    // What older files hold in their padding, their CodeT or their prestation byte is read
    // and then written back as zeros, empty and 1.
    void prestationRelue()
    {
        // The first record has 0xAA in every unused byte, "ABC" in CodeT and 0 in the byte at 293;
        // the second is already in the form that gets written.
        const QString fichier = chemin(QStringLiteral("relue.dtx"));
        QVERIFY(ecritFichier(fichier, prestation({42, 5, "Cr\xe9" "dence", 123456, "ml", 0.25, "ABC", 0, char(0xAA)})
                           + prestation({9, 5, "Plinthe", 0, "", 3, {}, 1, 0})));
        TPrestation liste;
        liste.setFichier(fichier);
        QVERIFY(liste.charge());
        QCOMPARE(liste.prestations().size(), 2);
        const Prestation &p = liste.prestations().first();
        QCOMPARE(p.id, 42);
        QCOMPARE(p.rubrique, 5);
        QCOMPARE(p.texte, QStringLiteral("Crédence"));
        QCOMPARE(p.prix, 123456);
        QCOMPARE(p.unite, QStringLiteral("ml"));
        QCOMPARE(p.quantite, 0.25);
        // Display rounds to cents, 123456 giving 12,35 €, while the stored value keeps its four
        // decimals, as the saved bytes below confirm.
        QCOMPARE(TPrestation::colonnesListe(p)[1].trimmed(), QStringLiteral("12,35 €"));
        QVERIFY(liste.sauve());
        // Expected bytes come from the defaults of Champs: zero filler, empty CodeT, byte 1. IDs
        // 42 and 9 keep their file order; saving neither sorts nor renumbers.
        QCOMPARE(contenuFichier(fichier), prestation({42, 5, "Cr\xe9" "dence", 123456, "ml", 0.25}) + prestation({9, 5, "Plinthe", 0, "", 3}));
    }

    // The 0x55 filler of the first rubric must come back as zeros, like the padding of a
    // prestation, while IDs, names and order stay.
    void rubriquesOctets()
    {
        const QString fichier = chemin(QStringLiteral("TitrePrestation.dtx"));
        QVERIFY(ecritFichier(fichier, rubrique(2, "Plomberie", char(0x55)) + rubrique(9, "\xc9lectricit\xe9")));
        TTitre titres;
        titres.setFichier(fichier);
        QVERIFY(titres.charge());
        QCOMPARE(titres.rubriques().size(), 2);
        QCOMPARE(titres.rubriques()[1].nom, QStringLiteral("Électricité"));
        // The ID is one above the highest, 9 + 1, and the 260 characters are cut to 250 in the
        // saved file.
        QCOMPARE(titres.ajoute(QString(260, QLatin1Char('y'))), 10);
        QVERIFY(titres.sauve());
        QCOMPARE(contenuFichier(fichier), rubrique(2, "Plomberie") + rubrique(9, "\xc9lectricit\xe9") + rubrique(10, QByteArray(250, 'y')));
    }

    // The rows spell out how ajoute() picks an ID. It prefers one more than the highest ID below
    // 10 000; when that would reach 10 000 it takes the smallest free one, and only when 1 to 9999
    // are all taken does it go on from 10 000.
    void idsPrestations_data()
    {
        QTest::addColumn<QList<qint32>>("existants");
        QTest::addColumn<qint32>("attendu");
        QTest::newRow("vide") << QList<qint32>{} << 1;
        // 12 000 is ignored and 7 is the highest below the limit, hence 8, although 1 and 2 are
        // free.
        QTest::newRow("3, 7 et 12 000") << QList<qint32>{3, 7, 12000} << 8;
        QTest::newRow("seulement au-delà de 10 000") << QList<qint32>{10000, 15000} << 1;
        // 9999 + 1 would leave the range, so the gaps are searched from the bottom: 1 and 2 are
        // taken, 3 is free.
        QTest::newRow("9 999 pris : le plus petit libre") << QList<qint32>{1, 2, 4, 9999} << 3;
        QList<qint32> plein;
        for (qint32 i = 1; i <= 9999; ++i)
            plein << i;
        QTest::newRow("tout pris sous 10 000") << plein << 10000;
        // Above the limit the smallest free ID is taken too: 10 000 and 10 001 are in use, so 10
        // 002 fits before 10 003.
        QTest::newRow("tout pris, 10 000 aussi") << (plein + QList<qint32>{10000, 10001, 10003}) << 10002;
    }
    void idsPrestations()
    {
        QFETCH(QList<qint32>, existants);
        QFETCH(qint32, attendu);
        const QString fichier = chemin(QStringLiteral("ids.dtx"));
        QByteArray octets;
        for (const qint32 id : existants)
            octets += prestation({id, 1, "p", 0, "", 1});
        // For the row "vide" this is a file of no bytes, which must load as an empty list rather
        // than count as damaged.
        QVERIFY(ecritFichier(fichier, octets));
        TPrestation liste;
        liste.setFichier(fichier);
        QVERIFY(liste.charge());
        QCOMPARE(liste.ajoute(nouvelle(1, QStringLiteral("nouvelle"))), attendu);
        // and the next one still differs from every other
        const qint32 suivante = liste.ajoute(nouvelle(1, QStringLiteral("suivante")));
        // Only uniqueness and sign are checked for the second addition, whatever the rule picks;
        // it shows that the ID just given counts as taken before any save.
        QVERIFY(!existants.contains(suivante) && suivante != attendu && suivante > 0);
        QFile::remove(fichier);
    }

    // Rubrics follow a simpler rule than prestations: 1 and 3 to 8 are free here, yet the new one
    // gets 10, as gaps are not filled.
    void idsRubriques()
    {
        const QString fichier = chemin(QStringLiteral("ids-rubriques.dtx"));
        QVERIFY(ecritFichier(fichier, rubrique(2, "A") + rubrique(9, "B")));
        TTitre titres;
        titres.setFichier(fichier);
        QVERIFY(titres.charge());
        QCOMPARE(titres.ajoute(QStringLiteral("C")), 10);
        QFile::remove(fichier);
    }

    // A damaged or unreadable file is named, the catalogue is read-only and the file stays.
    void fichierIllisible_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<bool>("dossier");  // a folder where the file should be: cannot be read
        // A file is valid only if its size is a whole number of records: 311 bytes is one short of
        // a single record, and the next row's 313 is one too many.
        QTest::newRow("prestations tronquées") << TPrestation::nomFichier() << prestation({1, 1, "a", 0, "", 1}).left(311) << false;
        QTest::newRow("une prestation et un octet") << TPrestation::nomFichier() << prestation({1, 1, "a", 0, "", 1}) + "x" << false;
        QTest::newRow("rubriques tronquées") << TTitre::nomFichier() << rubrique(1, "A").left(200) << false;
        // The bytes go unused in this row, since a folder takes the file's place.
        QTest::newRow("prestations illisibles") << TPrestation::nomFichier() << QByteArray() << true;
    }
    void fichierIllisible()
    {
        QFETCH(QString, nom);
        QFETCH(QByteArray, octets);
        QFETCH(bool, dossier);
        // Each row gets a fresh folder, so the bad entry is the only thing the test puts there.
        QTemporaryDir d;
        const QString fichier = d.path() + QLatin1Char('/') + nom;
        if (dossier)
            QVERIFY(QDir().mkpath(fichier));
        else
            QVERIFY(ecritFichier(fichier, octets));
        CataloguePrix catalogue(d.path() + QLatin1Char('/'));
        QString erreur;
        QVERIFY(!catalogue.charge(&erreur));
        // The path is compared with native separators because that is how the message shows it to
        // the user.
        QVERIFY2(erreur.contains(QDir::toNativeSeparators(fichier)), qPrintable(erreur));
        QVERIFY2(erreur.contains(QStringLiteral("lecture seule")), qPrintable(erreur));
        QVERIFY(catalogue.lectureSeule());
        // neither file is written, not even the one that could be read
        const QByteArray autre = contenuFichier(d.path() + QLatin1Char('/') + (nom == TTitre::nomFichier() ? TPrestation::nomFichier() : TTitre::nomFichier()));
        // The line itself is valid, so adding nothing can only come from the read-only state.
        // sauve() must then refuse as well, with a message of its own.
        const auto l = ImportCatalogue::lisCsv(QStringLiteral("Neuve;Prestation;10\n"));
        QCOMPARE(catalogue.importe(l.lignes).prestationsAjoutees, 0);
        QVERIFY(!catalogue.sauve(&erreur));
        QVERIFY2(erreur.contains(QStringLiteral("pas réécrit")), qPrintable(erreur));
        if (!dossier)
            QCOMPARE(contenuFichier(fichier), octets);
        QCOMPARE(contenuFichier(d.path() + QLatin1Char('/') + (nom == TTitre::nomFichier() ? TPrestation::nomFichier() : TTitre::nomFichier())), autre);
        // A folder must still be a folder and a file still a file, so a refused save has not
        // replaced either.
        QVERIFY(QFileInfo(fichier).isDir() == dossier);
    }

    // Reordering one rubric's prestations moves them within the places they held; the other
    // rubric's records and every value stay.
    void reordonneUneRubrique()
    {
        // The list starts as A1 B1 A2 B2 B3, where rubric 2 holds places 1, 3 and 4 counting from
        // 0. Putting B2, B3, B1 into those places gives A1 B2 A2 B3 B1.
        TPrestation liste;
        liste.setFichier(chemin(QStringLiteral("ordre.dtx")));
        QVERIFY(liste.charge());
        const qint32 a1 = liste.ajoute(nouvelle(1, QStringLiteral("A1")));
        const qint32 b1 = liste.ajoute(nouvelle(2, QStringLiteral("B1"), 12.3456));
        const qint32 a2 = liste.ajoute(nouvelle(1, QStringLiteral("A2")));
        const qint32 b2 = liste.ajoute(nouvelle(2, QStringLiteral("B2")));
        const qint32 b3 = liste.ajoute(nouvelle(2, QStringLiteral("B3")));
        QVERIFY(liste.reordonneRubrique(2, {b2, b3, b1}));
        QCOMPARE(ids(liste.prestations()), (QList<qint32>{a1, b2, a2, b3, b1}));
        // The price must have moved with its record, not stayed at the old place.
        QCOMPARE(liste.cherche(b1)->prix, 123456);
        // refused: an ID of another rubric, a missing ID, or only some of the rubric's IDs
        for (const QList<qint32> &faux : {QList<qint32>{b2, a1, b1}, QList<qint32>{b2, b3}, QList<qint32>{b2, b3, 99}})
            QVERIFY(!liste.reordonneRubrique(2, faux));
        // The refused calls must leave the order as it was, with no partial move.
        QCOMPARE(ids(liste.prestations()), (QList<qint32>{a1, b2, a2, b3, b1}));
        QVERIFY(liste.sauve());
        // Order has no field of its own: it is the sequence of records in the file, so a second
        // list reading that file must find it again.
        TPrestation relue;
        relue.setFichier(liste.fichier());
        QVERIFY(relue.charge());
        QCOMPARE(ids(relue.prestations()), (QList<qint32>{a1, b2, a2, b3, b1}));
    }

    // A rubric counts as occupied only while a prestation refers to it, so removing the last one
    // frees it. Removing an ID that is gone returns false.
    void supprimeEtRubriqueOccupee()
    {
        TPrestation liste;
        liste.setFichier(chemin(QStringLiteral("occupee.dtx")));
        QVERIFY(liste.charge());
        const qint32 p = liste.ajoute(nouvelle(4, QStringLiteral("seule")));
        QVERIFY(liste.rubriqueOccupee(4));
        QVERIFY(!liste.rubriqueOccupee(5));
        QVERIFY(liste.supprime(p));
        QVERIFY(!liste.supprime(p));
        QVERIFY(!liste.rubriqueOccupee(4));
    }

    // The total comes from the unrounded price: 12.3456 × 1000.5 = 12351.7728, shown as 12 351,77.
    // The displayed 12,35 would have given 12 356,18.
    void colonnesSelection()
    {
        QStringList c = TPrestation::colonnesSelection(nouvelle(1, QStringLiteral("Peinture"), 12.3456, QStringLiteral("m²"), 1000.5));
        // Columns may carry spaces around their text; only the text matters here.
        for (QString &t : c)
            t = t.trimmed();
        QCOMPARE(c, (QStringList{QStringLiteral("Peinture"), QStringLiteral("1000,5"), QStringLiteral("m²"), QStringLiteral("12,35"),
                                 QStringLiteral("€"), QStringLiteral("12 351,77"), QStringLiteral("€")}));
    }

    void importCsv_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("lignes");
        // Only the start is compared, so the rest of a message can be reworded without touching
        // these rows.
        QTest::addColumn<QStringList>("fautes");  // the start of each fault, in order
        // The heading row is recognised and gives neither a line nor a fault. The second
        // prestation stops after the price: unit and quantity are optional.
        QTest::newRow("points-virgules, virgule décimale, titres")
            << "Rubrique;Libellé;Prix;Unité;Qté\nPeinture;Murs;1 234,50 €;m²;2\nPeinture;Plafond;12,5\n" << 2 << QStringList{};
        // With commas as separators, decimals use a point. Quotes protect a comma and even a line
        // break, so these three physical lines make two prestations.
        QTest::newRow("virgules, point décimal, guillemets")
            << "Plomberie,\"Robinet, chromé\",45.9,U,1\r\nPlomberie,\"Joint\nfibre\",0.35,U,10\r\n" << 2 << QStringList{};
        // A row holding nothing but separators counts as blank, not as one with missing fields.
        QTest::newRow("lignes vides sautées") << "\n;;;;\nA;b;1\n\n" << 1 << QStringList{};
        QTest::newRow("prix et quantité faux")
            << "A;b;1.234,50\nA;c;12 euros\nA;d;1;U;beaucoup\nA;e;2\n" << 1
            << QStringList{"ligne 1 : le prix", "ligne 2 : le prix", "ligne 3 : la quantité"};
        // Three to five fields are accepted, and the rubric, text and price must be filled in.
        QTest::newRow("champs manquants ou en trop") << "A;b\nA;b;1;U;1;x\n;b;1\nA;;1\n" << 0
                                                     << QStringList{"ligne 1 : 2 champs", "ligne 2 : 6 champs", "ligne 3 : la rubrique manque",
                                                                    "ligne 4 : le libellé manque"};
        // Where ajoute() cuts long values, the import reports them: 251 characters against 250, 5
        // for a unit against 3. Œ passes because Windows-1252 has it; ✓ does not exist there.
        QTest::newRow("texte que le catalogue ne garde pas")
            << QStringLiteral("A;%1;1\nA;b;1;unité\nA;Œuvre ✓;1\n").arg(QString(251, QLatin1Char('x'))) << 0
            << QStringList{"ligne 1 : libellé de 251", "ligne 2 : unité de 5", "ligne 3 : libellé : le caractère « ✓ »"};
        // An open quote swallows the rest of the text, so no line is returned, not even the valid
        // first one, and the fault names the line where the quote opened.
        QTest::newRow("guillemet jamais fermé") << "A;b;1\nA;\"c;2\nA;d;3\n" << 0 << QStringList{"ligne 2 : un guillemet"};
    }
    void importCsv()
    {
        QFETCH(QString, texte);
        QFETCH(int, lignes);
        QFETCH(QStringList, fautes);
        const ImportCatalogue::Lecture l = ImportCatalogue::lisCsv(texte);
        // The counts must match before the loop, which indexes both lists with the same i.
        QCOMPARE(l.fautes.size(), fautes.size());
        for (int i = 0; i < fautes.size(); ++i)
            QVERIFY2(l.fautes[i].startsWith(fautes[i]), qPrintable(l.fautes[i]));
        QCOMPARE(l.lignes.size(), lignes);
    }

    // Checks the values behind the counts: the space and the € are dropped, 1 234,5678 becomes
    // 12345678 and 0.35 becomes 3500. A missing quantity is read as 1.
    void importValeurs()
    {
        const ImportCatalogue::Lecture l = ImportCatalogue::lisCsv(QStringLiteral("Peinture;Murs;1 234,5678 €;m²\nPeinture;Joint;0.35;U;10\n"));
        QVERIFY(l.fautes.isEmpty());
        QCOMPARE(l.lignes.size(), 2);
        QCOMPARE(l.lignes[0].prix, 12345678);
        QCOMPARE(l.lignes[0].unite, QStringLiteral("m²"));
        QCOMPARE(l.lignes[0].quantite, 1.0);
        QCOMPARE(l.lignes[1].prix, 3500);
        QCOMPARE(l.lignes[1].quantite, 10.0);
        // numero is the line in the source text, counted from 1.
        QCOMPARE(l.lignes[1].numero, 2);
    }

    // Both rows must decode to the same text. The first has a byte order mark, which must not end
    // up in the rubric's name; in the second, \xe9 followed by a plain letter is not valid UTF-8,
    // so it has to be read as Windows-1252.
    void importFichier_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::newRow("UTF-8") << QByteArray("\xef\xbb\xbfR\xc3\xa9novation;Cr\xc3\xa9" "dence;10\n");
        QTest::newRow("Windows-1252") << QByteArray("R\xe9novation;Cr\xe9" "dence;10\n");
    }
    void importFichier()
    {
        QFETCH(QByteArray, octets);
        const QString fichier = chemin(QStringLiteral("prix.csv"));
        QVERIFY(ecritFichier(fichier, octets));
        QString erreur;
        const auto lignes = ImportCatalogue::lit(fichier, &erreur);
        // The result is tested before it is dereferenced: a failed read yields no list, only the
        // message.
        QVERIFY2(lignes, qPrintable(erreur));
        QCOMPARE(lignes->first().rubrique, QStringLiteral("Rénovation"));
        QCOMPARE(lignes->first().texte, QStringLiteral("Crédence"));
    }

    // Unlike lisCsv(), lit() gives all or nothing: the good first line is lost with the faulty
    // second, and the message names both file and line.
    void importRefuse()
    {
        const QString fichier = chemin(QStringLiteral("faux.csv"));
        QVERIFY(ecritFichier(fichier, "A;b;1\nA;c;x\n"));
        QString erreur;
        QVERIFY(!ImportCatalogue::lit(fichier, &erreur));
        QVERIFY2(erreur.contains(QDir::toNativeSeparators(fichier)) && erreur.contains(QStringLiteral("ligne 2")), qPrintable(erreur));
        // Headings alone hold no fault, but a file without a single prestation is refused too.
        QVERIFY(ecritFichier(fichier, "Rubrique;Libellé;Prix\n"));
        QVERIFY(!ImportCatalogue::lit(fichier, &erreur));
        QVERIFY2(erreur.contains(QStringLiteral("aucune prestation")), qPrintable(erreur));
    }

    // Imported lines go at the end of the rubric of their name, found case and accents aside,
    // or of a rubric made for them.
    void importDansLeCatalogue()
    {
        // Loading from an empty folder succeeds, so the test starts from an empty catalogue it may
        // change.
        QTemporaryDir d;
        CataloguePrix catalogue(d.path() + QLatin1Char('/'));
        QVERIFY(catalogue.charge());
        const qint32 elec = catalogue.titres().ajoute(QStringLiteral("Électricité"));
        catalogue.prestations().ajoute(nouvelle(elec, QStringLiteral("Prise")));
        // ELECTRICITE finds the existing Électricité. Plâtrerie matches nothing and is created,
        // then plâtrerie finds it, so one rubric is created for three prestations and keeps its
        // first spelling.
        const auto l = ImportCatalogue::lisCsv(QStringLiteral("ELECTRICITE;Interrupteur;20\nPlâtrerie;Cloison;35;m²\nplâtrerie;Doublage;40;m²\n"));
        QVERIFY(l.fautes.isEmpty());
        const CataloguePrix::BilanImport bilan = catalogue.importe(l.lignes);
        QCOMPARE(bilan.rubriquesCreees, 1);
        QCOMPARE(bilan.prestationsAjoutees, 3);
        QCOMPARE(catalogue.titres().rubriques().size(), 2);
        QCOMPARE(catalogue.titres().rubriques()[1].nom, QStringLiteral("Plâtrerie"));
        QStringList elecs;
        for (const Prestation &p : catalogue.prestations().deLaRubrique(elec))
            elecs << p.texte;
        // The imported line comes after the one already there.
        QCOMPARE(elecs, (QStringList{QStringLiteral("Prise"), QStringLiteral("Interrupteur")}));
        QCOMPARE(catalogue.prestations().deLaRubrique(catalogue.titres().rubriques()[1].id).size(), 2);
    }

    // ordival-cli catalogue: an import, refused whole when a line is faulty, then the
    // listings and the workbook; numbers written for scripts never follow the user's locale.
    void ligneDeCommande()
    {
        // The steps build on one another: init creates the data root, the first import fills the
        // catalogue, and the listings read what that import left.
        TestHome home;
        const QString racine = home.path() + QStringLiteral("/racine");
        const QStringList base{QStringLiteral("--data-root"), racine, QStringLiteral("catalogue")};
        QCOMPARE(lanceCli({QStringLiteral("--data-root"), racine, QStringLiteral("init")}).statut, 0);
        const QString csv = home.path() + QStringLiteral("/prix.csv");
        // These bytes are Windows-1252 with CRLF line ends, so the command line goes through the
        // same decoding as importFichier.
        QVERIFY(ecritFichier(csv, "Rubrique;Libell\xe9;Prix;Unit\xe9;Qt\xe9\r\nCarrelage;Pose fa\xef" "ence;45,5;m\xb2;1\r\n"
                   "Carrelage;Plinthes;12,3456;ml;10\r\n"));
        SortieCli s = lanceCli(base + QStringList{QStringLiteral("--import"), csv});
        QVERIFY2(s.statut == 0, qPrintable(s.erreurs));
        QVERIFY2(s.sortie.contains(QStringLiteral("2 prestation(s) ajoutée(s), 1 rubrique(s) créée(s)")), qPrintable(s.sortie));
        const QString fichier = racine + QStringLiteral("/Ordival/Catalogue/Prestation.dtx");
        // Kept to prove below that a refused import leaves the file byte for byte the same.
        const QByteArray avant = contenuFichier(fichier);
        QVERIFY(!avant.isEmpty());

        QVERIFY(ecritFichier(csv, "Carrelage;Joints;3\nCarrelage;Seuil;douze\n"));
        s = lanceCli(base + QStringList{QStringLiteral("--import"), csv});
        QVERIFY(s.statut != 0);
        QVERIFY2(s.erreurs.contains(QStringLiteral("ligne 2 : le prix « douze »")), qPrintable(s.erreurs));
        QCOMPARE(contenuFichier(fichier), avant);

        // A French locale writes decimals with a comma, which would break JSON numbers and split a
        // price in a comma-separated file. It stays set for the listings and the workbook, then
        // C.UTF-8 is put in place.
        qputenv("LC_ALL", "fr_FR.UTF-8");
        s = lanceCli(base + QStringList{QStringLiteral("--format"), QStringLiteral("json")});
        QCOMPARE(s.statut, 0);
        const QJsonArray rubriques = QJsonDocument::fromJson(s.sortie.toUtf8()).array();
        QJsonObject carrelage;
        // Looked up by name, so the test does not depend on the rubric's position or on what else
        // the catalogue holds.
        for (const QJsonValue &r : rubriques)
            if (r.toObject().value(QStringLiteral("name")).toString() == QStringLiteral("Carrelage"))
                carrelage = r.toObject();
        // Also catches a rubric that was not found: the object would be empty and its id
        // undefined, not a number.
        QVERIFY2(carrelage.value(QStringLiteral("id")).isDouble(), qPrintable(s.sortie));
        const QJsonArray prestations = carrelage.value(QStringLiteral("prestations")).toArray();
        QCOMPARE(prestations.size(), 2);
        const QJsonObject plinthes = prestations[1].toObject();
        QCOMPARE(plinthes.value(QStringLiteral("text")).toString(), QStringLiteral("Plinthes"));
        // JSON carries all four decimals, while the CSV listing below gives the price rounded to
        // 12.35.
        QCOMPARE(plinthes.value(QStringLiteral("price")).toDouble(), 12.3456);
        QCOMPARE(plinthes.value(QStringLiteral("unit")).toString(), QStringLiteral("ml"));
        QCOMPARE(plinthes.value(QStringLiteral("quantity")).toDouble(), 10.0);
        QCOMPARE(prestations[0].toObject().value(QStringLiteral("text")).toString(), QStringLiteral("Pose faïence"));

        s = lanceCli(base + QStringList{QStringLiteral("--format"), QStringLiteral("csv")});
        QCOMPARE(s.statut, 0);
        QVERIFY2(s.sortie.contains(QStringLiteral("Carrelage,") ) && s.sortie.contains(QStringLiteral(",12.35,")), qPrintable(s.sortie));

        const QString xlsx = home.path() + QStringLiteral("/catalogue.xlsx");
        s = lanceCli(base + QStringList{QStringLiteral("-o"), xlsx});
        QVERIFY2(s.statut == 0, qPrintable(s.erreurs));
        QVERIFY(QFileInfo(xlsx).size() > 0);
        qputenv("LC_ALL", "C.UTF-8");

        // --import without its file is a usage error with status 2; for the faulty CSV above any
        // status but 0 will do.
        s = lanceCli(base + QStringList{QStringLiteral("--import")});
        QCOMPARE(s.statut, 2);
    }

    // The template's starter catalogue, written at build time from data/catalogue/Catalogue.csv.
    void catalogueDuModele()
    {
        CataloguePrix modele(QStringLiteral(ORDIVAL_PROGRAM_DIR "/template/Catalogue/"));
        QString erreur;
        QVERIFY2(modele.charge(&erreur), qPrintable(erreur));
        // The minimums guard against a template that is nearly empty; the exact count is compared
        // with the source below.
        QVERIFY(modele.titres().rubriques().size() >= 3);
        QVERIFY(modele.prestations().prestations().size() >= 25);
        const auto source = ImportCatalogue::lit(QStringLiteral(ORDIVAL_FIXTURES "/../data/catalogue/Catalogue.csv"), &erreur);
        QVERIFY2(source, qPrintable(erreur));
        // Equal counts mean no line of the source was dropped or doubled when the template was
        // made.
        QCOMPARE(modele.prestations().prestations().size(), source->size());
        // Every entry needs a price above zero and a rubric that exists in the same catalogue.
        for (const Prestation &p : modele.prestations().prestations())
            QVERIFY2(p.prix > 0 && modele.titres().cherche(p.rubrique), qPrintable(p.texte));
    }
};

// Runs without a GUI application. Q_OBJECT is used in a .cpp file, so the generated .moc has to be
// included after the class.
QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
