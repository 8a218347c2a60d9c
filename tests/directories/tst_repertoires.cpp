// The client and supplier directories as files: the cards of "ListeClient.dtx", the older
// "RepertoireClient.dtx" brought in once, the comma-text copy written before a backup, the
// supplier file byte for byte, the name a card gives the client header, and the command line.
#include "CartesTest.h"
#include "TestEnv.h"

#include "core/TableSnapshot.h"
#include "core/UDmFonction.h"
#include "directories/RepertoireClients.h"
#include "directories/RepertoireFournisseurs.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

using R = RepertoireClients;
using F = RepertoireFournisseurs;

// A row shorter than the asked column gives an empty string instead of an out-of-range access, and
// there is one entry per card in file order. Comparing the result with a literal list therefore
// checks the count and the sort order at once.
QStringList noms(const QList<QStringList> &fiches, int colonne)
{
    QStringList n;
    for (const QStringList &f : fiches)
        n << f.value(colonne);
    return n;
}

} // namespace

// Qt Test calls init and cleanup around every test function and around each of its data rows, so a
// row starts on a new home and cannot see the files that an earlier one wrote.
class TestRepertoires : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<TDMFonction> m_fonction;

    // File names are appended to this path as it stands, with no separator added by the tests.
    QString datas() const { return m_fonction->CheminDatas; }
    // Both the TDMFonction built in init and the command line started by cli get this same root,
    // which lets a test write a file through one and read it through the other.
    QString racine() const { return m_home->path() + QStringLiteral("/racine"); }
    // The list is taken by value, so the caller's arguments stay as they were. The second prepend
    // lands in front of the first: {"clients"} becomes {"--data-root", racine, "clients"}.
    SortieCli cli(QStringList arguments) const
    {
        arguments.prepend(racine());
        arguments.prepend(QStringLiteral("--data-root"));
        return lanceCli(arguments);
    }

private slots:
    void init()
    {
        // The home has to exist first, because racine() reads its path for the options below.
        m_home = std::make_unique<TestHome>();
        TDMFonction::Options o;
        o.racine = racine();
        o.cheminProgramme = QStringLiteral(ORDIVAL_PROGRAM_DIR);
        m_fonction = std::make_unique<TDMFonction>(o);
        // The tests write their files straight into this folder before any directory object is
        // opened, so it is created here with its missing parents.
        QDir().mkpath(datas());
    }
    void cleanup()
    {
        // Released before the home it works in, the reverse of the order in init.
        m_fonction.reset();
        m_home.reset();
    }

    void nomPourEntete_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("entete");
        // Each refused character becomes one blank and nothing is trimmed or merged: the blank
        // before the bracket and the bracket itself give two blanks before "SARL", and the closing
        // bracket leaves one at the end.
        QTest::newRow("parenthèses, esperluette gardée") << "Durand & Fils (SARL)" << "Durand & Fils  SARL ";
        QTest::newRow("barre") << "Dupont/Durand" << "Dupont Durand";
        QTest::newRow("crochets et chevrons") << "A<B>C[D]E" << "A B C D E";
        QTest::newRow("ponctuation") << "a,b;c:d?e#f@g|h=i\\j{k}l" << "a b c d e f g h i j k l";
        QTest::newRow("monnaies et signes") << "1€2$3£4%5§6¤7µ8²" << "1 2 3 4 5 6 7 8 ";
        QTest::newRow("guillemet") << "Jean \"Le Grand\"" << "Jean  Le Grand ";
        // Accented letters, apostrophe, hyphen, underscore, ampersand, full stop, exclamation
        // mark, asterisk and plus must come through untouched.
        QTest::newRow("gardés tels quels") << "Éric L'Hôte-Müller_2 & Co. !*+" << "Éric L'Hôte-Müller_2 & Co. !*+";
    }
    void nomPourEntete()
    {
        QFETCH(QString, nom);
        QFETCH(QString, entete);
        QCOMPARE(R::nomPourEntete(nom), entete);
        // Copied into the header, only the name changes.
        QStringList c = carte(QStringLiteral("Sté"), nom);
        // The address holds a comma and brackets, characters that the name would lose; finding
        // them again below shows that the cleaning stops at the name.
        c[R::Adresse1] = QStringLiteral("3, rue (bis)");
        const FicheClient f = R::ficheEntete(c);
        QCOMPARE(f.nom, entete);
        QCOMPARE(f.titre, QStringLiteral("Sté"));
        QCOMPARE(f.adresse1, QStringLiteral("3, rue (bis)"));
    }

    void enteteEtCarteSeCorrespondent()
    {
        FicheClient e;
        e.titre = QStringLiteral("Mme");
        // The blanks around the name are there to be trimmed by cellules, as the expected card
        // shows.
        e.nom = QStringLiteral(" Martin ");
        e.adresse1 = QStringLiteral("1 rue A");
        e.adresse2 = QStringLiteral("Bât B");
        e.adresse3 = QStringLiteral("BP 4");
        e.codePostal = QStringLiteral("69000");
        e.commune = QStringLiteral("Lyon");
        e.telephone = QStringLiteral("04");
        e.portable = QStringLiteral("06");
        e.mail = QStringLiteral("m@x.fr");
        e.libre = QStringLiteral("libre");
        e.tva = QStringLiteral("FR1");
        const QStringList c = R::cellules(e);
        // A card does not follow the order of the header's fields: the two phone numbers come
        // before the address, and the third address line sits after the mail, just ahead of the
        // VAT number.
        QCOMPARE(c, (QStringList{"Mme", "Martin", "04", "06", "1 rue A", "Bât B", "69000", "Lyon", "libre", "m@x.fr", "BP 4", "FR1"}));
        e.nom = e.nom.trimmed();
        // Turning the header back into cells compares all twelve values in one go, so a field that
        // is dropped or swapped in either direction shows up.
        const FicheClient retour = R::ficheEntete(c);
        QCOMPARE(R::cellules(retour), c);
    }

    // The older file: the name first, the title second; quoted fields hold commas and blanks.
    void ancienFichierReprisUneFois()
    {
        // The bytes are Windows-1252, with E9 for "é". The file mixes a full card, an empty line
        // that must not count as a card, and a card cut after two fields that must be padded to
        // the full width.
        QVERIFY(ecritFichier(datas() + R::nomFichierAncien(),
              "Dupont,M.,0102,0603,\"12, rue \xE9t\xE9\",,75001,Paris,,d@x.fr,,FR12\r\n"
              "\r\n"
              "\"Durand & Fils (SARL)\",St\xE9\r\n"));
        R repertoire(datas());
        QVERIFY(repertoire.ouvre());
        QCOMPARE(repertoire.nombre(), 2);
        // Title and name have changed places compared with the older file: "Dupont,M." is now
        // "M.", "Dupont". The quoted comma stayed inside the address.
        QCOMPARE(repertoire.fiche(0), (QStringList{"M.", "Dupont", "0102", "0603", "12, rue été", "", "75001", "Paris", "", "d@x.fr", "", "FR12"}));
        QCOMPARE(repertoire.fiche(1), carte(QStringLiteral("Sté"), QStringLiteral("Durand & Fils (SARL)")));
        // Opening has already saved the imported cards to the new file, so nothing is left to
        // write; the snapshot read next checks this on disk.
        QVERIFY(!repertoire.modifie());
        const std::optional<TableSnapshot> ecrite = TableSnapshot::lire(repertoire.chemin());
        QVERIFY(ecrite);
        QCOMPARE(ecrite->entetes, R::entetes());
        QCOMPARE(ecrite->lignes.size(), 2);

        // Once "ListeClient.dtx" exists the older file is not read again.
        QVERIFY(ecritFichier(datas() + R::nomFichierAncien(), "Autre,M.\r\n"));
        // The older file now holds only "Autre", so a second import would be visible in the names.
        R encore(datas());
        QVERIFY(encore.ouvre());
        QCOMPARE(noms(encore.table().lignes, R::Nom), (QStringList{"Dupont", "Durand & Fils (SARL)"}));
    }

    void tableSansLigneDEnTete()
    {
        TableSnapshot t;
        // The header row of this table is really a card. Loading must move it down to become the
        // first card and put the standard headings in its place.
        t.entetes = QStringList{"M.", "Premier", "01"};
        t.largeurs = {80, 150, 120};
        // The short row is to be padded, and the row of empty cells dropped: with the card taken
        // from the headings, two cards remain.
        t.lignes = {{"Mme", "Second"}, {"", "", ""}};
        QVERIFY(t.ecrire(datas() + R::nomFichier()));
        R repertoire(datas());
        QVERIFY(repertoire.charge());
        QCOMPARE(repertoire.table().entetes, R::entetes());
        QCOMPARE(repertoire.table().largeurs.size(), int(R::NbColonnes));
        QCOMPARE(noms(repertoire.table().lignes, R::Nom), (QStringList{"Premier", "Second"}));
        QCOMPARE(repertoire.fiche(0).size(), int(R::NbColonnes));
        QVERIFY(repertoire.modifie());  // written back mended at the next save
    }

    void fichierEndommageLaisseIntact()
    {
        // A valid empty table loses its last three bytes, which makes a file that starts well and
        // ends too early.
        const QByteArray abime = R(datas()).table().serialise().chopped(3);
        QVERIFY(ecritFichier(datas() + R::nomFichier(), abime));
        R repertoire(datas());
        QString erreur;
        QVERIFY(!repertoire.ouvre(&erreur));
        QVERIFY2(erreur.contains(R::nomFichier()), qPrintable(erreur));
        // A failed reading must not mark the directory as changed, since saving it would then
        // replace the damaged file with an empty table.
        QVERIFY(!repertoire.modifie());
        // The backup copy is refused too, and no partial copy is left behind, as the last check
        // shows.
        QVERIFY(!R::ecritCopieSauvegarde(datas(), &erreur));
        QCOMPARE(octets(datas() + R::nomFichier()), abime);
        QVERIFY(!QFileInfo::exists(datas() + R::nomFichierSauvegarde()));
    }

    void modificationsEtTri()
    {
        R repertoire(datas());
        for (const char *nom : {"martin", "Émile", "Bernard", "  ", "emile", "Martin"})
            repertoire.ajoute(carte(QString(), QString::fromUtf8(nom)));
        QCOMPARE(repertoire.nombre(), 5);  // the card of blanks is no card
        repertoire.trieParNom();
        // Case and accents do not count in the order: "Émile" stands between "Bernard" and
        // "martin". Names that are equal in this sense keep the order in which they were added,
        // hence "Émile" before "emile".
        QCOMPARE(noms(repertoire.table().lignes, R::Nom), (QStringList{"Bernard", "Émile", "emile", "martin", "Martin"}));
        // The outer blanks go, and the line break inside becomes a blank. With the blank on each
        // side of it, that makes three between the two words.
        repertoire.remplace(0, carte(QStringLiteral("M."), QStringLiteral(" Zoé \n Durand\t")));
        QCOMPARE(repertoire.fiche(0).value(R::Nom), QStringLiteral("Zoé   Durand"));
        // Going from the last card down keeps the remaining indexes valid while cards disappear.
        for (int i = repertoire.nombre() - 1; i >= 0; --i)
            repertoire.supprime(i);
        QVERIFY(repertoire.sauve());
        R relu(datas());
        QVERIFY(relu.charge());
        QCOMPARE(relu.nombre(), 0);
        QCOMPARE(relu.table().entetes, R::entetes());
    }

    void importSansDoublon()
    {
        R repertoire(datas());
        repertoire.ajoute(carte(QStringLiteral("M."), QStringLiteral("Dupont"), QStringLiteral("Paris")));
        // The first card matches the one present once its name is trimmed. The second is another
        // Dupont, since its other cells differ. The two Alberts are equal, so one is added and the
        // other counts as present: two and two.
        const R::BilanImport bilan = repertoire.importe({carte(QStringLiteral("M."), QStringLiteral(" Dupont"), QStringLiteral("Paris")),
                                                         carte(QString(), QStringLiteral("Dupont"), QStringLiteral("Lyon")),
                                                         carte(QString(), QStringLiteral("Albert")), carte(QString(), QStringLiteral("Albert"))});
        QCOMPARE(bilan.ajoutees, 2);
        QCOMPARE(bilan.presentes, 2);
        // The import leaves the cards sorted by name: Albert, who has no town, comes first
        // although he was added last.
        QCOMPARE(noms(repertoire.table().lignes, R::Commune), (QStringList{"", "Paris", "Lyon"}));
    }

    // Written before each backup: twelve quoted cells per card, CR LF, Windows-1252; a quote
    // inside a name is doubled so that the copy reads back as it was.
    void copiePourLaSauvegarde()
    {
        R repertoire(datas());
        QStringList durand = carte(QStringLiteral("Sté"), QStringLiteral("Durand \"Bâti\", (SARL)"), QStringLiteral("Nîmes"));
        // The VAT number fills the last cell, so the expected line shows that the row is written
        // to its full width.
        durand[R::TVA] = QStringLiteral("FR1");
        repertoire.ajoute(durand);
        repertoire.ajoute(carte(QString(), QStringLiteral("Zed")));
        QVERIFY(repertoire.sauve());
        // An earlier copy is in place, to check that the new one replaces it and is not added
        // after it.
        QVERIFY(ecritFichier(datas() + R::nomFichierSauvegarde(), "ancienne copie"));
        QVERIFY(R::ecritCopieSauvegarde(datas()));
        QCOMPARE(octets(datas() + R::nomFichierSauvegarde()),
                 QByteArray("\"Sté\",\"Durand \"\"Bâti\"\", (SARL)\",\"\",\"\",\"\",\"\",\"\",\"Nîmes\",\"\",\"\",\"\",\"FR1\"\r\n"
                            "\"\",\"Zed\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n")
                     .replace("é", "\xE9").replace("â", "\xE2").replace("î", "\xEE"));
        // An empty directory gives an empty copy.
        QFile::remove(repertoire.chemin());
        // With the client file gone the call still succeeds, unlike with a damaged file, and the
        // copy from the previous step is emptied.
        QVERIFY(R::ecritCopieSauvegarde(datas()));
        QCOMPARE(octets(datas() + R::nomFichierSauvegarde()), QByteArray());
    }

    void lignesFournisseurs_data()
    {
        QTest::addColumn<QByteArray>("ligne");
        QTest::addColumn<QStringList>("champs");
        // Nine empty strings after the two given values make the eleven fields of a supplier card,
        // however short the line was.
        const QStringList vides(9);
        // The line ends with a lone quote after the last comma. It is part of the file's form and
        // must not turn into a twelfth field.
        QTest::newRow("guillemet final") << QByteArray("\"Dupont, Fils\",\"01\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"FR\",\"")
                                         << QStringList{"Dupont, Fils", "01", "", "", "", "", "", "", "", "", "FR"};
        // Quotes inside a field that were not doubled are kept as text, because a comma does not
        // follow them. The next row has them doubled and reads to the same name.
        QTest::newRow("guillemet laissé tel quel") << QByteArray("\"Le \"Grand\" Bazar\",\"02\",\"")
                                                   << (QStringList{"Le \"Grand\" Bazar", "02"} + vides);
        QTest::newRow("guillemet doublé") << QByteArray("\"Le \"\"Grand\"\" Bazar\",\"02\",\"")
                                          << (QStringList{"Le \"Grand\" Bazar", "02"} + vides);
        QTest::newRow("sans guillemets") << QByteArray("Martin,03") << (QStringList{"Martin", "03"} + vides);
        QTest::newRow("Windows-1252") << QByteArray("\"\xC9lec \x80\",\"\",\"") << (QStringList{"Élec €", ""} + vides);
        // The bytes C3 89 must be read as one "É", although they are also two valid Windows-1252
        // characters.
        QTest::newRow("UTF-8") << QByteArray("\"\xC3\x89lec\",\"\",\"") << (QStringList{"Élec", ""} + vides);
    }
    void lignesFournisseurs()
    {
        QFETCH(QByteArray, ligne);
        QFETCH(QStringList, champs);
        // The empty second line must not produce a card.
        const QList<QStringList> lues = F::deserialise(ligne + "\r\n\r\n");
        QCOMPARE(lues.size(), 1);
        QCOMPARE(lues.first(), champs);
        // Written back, the card reads the same.
        QCOMPARE(F::deserialise(F::serialise(lues)), lues);
    }

    void fichierFournisseurs()
    {
        F repertoire(datas());
        // No supplier file exists yet, and loading succeeds with an empty directory.
        QVERIFY(repertoire.charge());
        QStringList dupont(F::NbChamps);
        dupont[F::Nom] = QStringLiteral("Dupont, Fils \"Élec\"");
        dupont[F::Telephone] = QStringLiteral("01 02");
        dupont[F::TVA] = QStringLiteral("FR12");
        QStringList albert(F::NbChamps);
        albert[F::Nom] = QStringLiteral("albert");
        QCOMPARE(repertoire.ajoute(dupont), 0);
        // The value returned is the place that the card took. "albert" goes ahead of "Dupont"
        // although a capital sorts before a small letter by code, so case is ignored.
        QCOMPARE(repertoire.ajoute(albert), 0);
        QVERIFY(repertoire.sauve());
        QCOMPARE(octets(repertoire.chemin()),
                 QByteArray("\"albert\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\r\n"
                            "\"Dupont, Fils \"\"\xC9lec\"\"\",\"01 02\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"FR12\",\"\r\n"));
        F relu(datas());
        QVERIFY(relu.charge());
        QCOMPARE(relu.fiches(), repertoire.fiches());

        // Renamed, a card takes its place by name.
        albert[F::Nom] = QStringLiteral("Zoé");
        // The index changes with the name: "Zoé" now follows "Dupont", so the card moves from 0 to
        // 1.
        QCOMPARE(relu.remplace(0, albert), 1);
        relu.supprime(0);
        // The same index serves twice, because the second card has moved down to 0.
        relu.supprime(0);
        QVERIFY(relu.sauve());
        // Saving a supplier directory with no cards removes its file.
        QVERIFY(!QFileInfo::exists(relu.chemin()));
    }

    // Closing after a look writes nothing: what another workstation wrote meanwhile stays.
    void rienDEcritSansChangement()
    {
        F fournisseurs(datas());
        QVERIFY(fournisseurs.charge());
        QVERIFY(fournisseurs.ajoute({QStringLiteral("A")}) == 0 && fournisseurs.sauve());
        // These short lines are not in the form that the directory writes, so any rewriting would
        // change the bytes, even with the same cards.
        QVERIFY(ecritFichier(fournisseurs.chemin(), "\"A\",\"\"\r\n\"B\",\"\"\r\n"));
        QVERIFY(fournisseurs.sauveSiModifie());
        QCOMPARE(octets(fournisseurs.chemin()), QByteArray("\"A\",\"\"\r\n\"B\",\"\"\r\n"));

        R clients(datas());
        clients.ajoute(carte(QString(), QStringLiteral("A")));
        QVERIFY(clients.sauve());
        // The other workstation's file has one card more than the directory in memory, so a
        // needless save would lose "B".
        const QByteArray autrePoste = [] {
            TableSnapshot t;
            t.entetes = R::entetes();
            t.largeurs = R::largeurs();
            t.lignes = {carte(QString(), QStringLiteral("A")), carte(QString(), QStringLiteral("B"))};
            return t.serialise();
        }();
        QVERIFY(ecritFichier(clients.chemin(), autrePoste));
        QVERIFY(clients.sauveSiModifie());
        QCOMPARE(octets(clients.chemin()), autrePoste);
    }

    void ligneDeCommande()
    {
        // Only the older file exists here, so the command has to bring it in before it can list
        // anything.
        QVERIFY(ecritFichier(datas() + R::nomFichierAncien(), "Durand,Mme,04\r\nAlbert,M.\r\n"));
        SortieCli s = cli({QStringLiteral("clients"), QStringLiteral("--format"), QStringLiteral("json")});
        QCOMPARE(s.statut, 0);
        const QJsonArray fiches = QJsonDocument::fromJson(s.sortie.toUtf8()).array();
        QCOMPARE(fiches.size(), 2);
        const QJsonObject durand = fiches.at(0).toObject();
        // A client without a value still shows every column in the JSON, under the headings of the
        // table.
        QCOMPARE(durand.keys().size(), int(R::NbColonnes));
        for (const QString &cle : R::entetes())
            QVERIFY2(durand.contains(cle), qPrintable(cle));
        QCOMPARE(durand.value(QStringLiteral("Nom")).toString(), QStringLiteral("Durand"));
        QCOMPARE(durand.value(QStringLiteral("Téléphone")).toString(), QStringLiteral("04"));
        QVERIFY(QFileInfo::exists(datas() + R::nomFichier()));  // brought in as the window would

        const QString csv = m_home->path() + QStringLiteral("/clients.csv");
        QVERIFY(ecritFichier(csv, "Nom;Ville\r\nZo\xE9;N\xEEmes\r\n;Lyon\r\n"));
        // One bad line refuses the whole import: "Zoé" is valid but must not be added either, so
        // the client file keeps the same bytes.
        const QByteArray avant = octets(datas() + R::nomFichier());
        s = cli({QStringLiteral("clients"), QStringLiteral("--import"), csv});
        QCOMPARE(s.statut, 1);
        QVERIFY2(s.erreurs.contains(QStringLiteral("ligne 3 : le nom du client manque")), qPrintable(s.erreurs));
        QCOMPARE(octets(datas() + R::nomFichier()), avant);
        QVERIFY(ecritFichier(csv, "Nom;Ville\r\nZo\xE9;N\xEEmes\r\n"));
        s = cli({QStringLiteral("clients"), QStringLiteral("--import"), csv});
        QCOMPARE(s.statut, 0);
        s = cli({QStringLiteral("clients"), QStringLiteral("--format"), QStringLiteral("csv")});
        // The empty title comes first, then the name, five empty cells, the town in the eighth
        // place and four more empty cells.
        QVERIFY2(s.sortie.endsWith(QStringLiteral(",Zoé,,,,,,Nîmes,,,,\r\n")), qPrintable(s.sortie));

        const QString vcf = m_home->path() + QStringLiteral("/clients.vcf");
        QCOMPARE(cli({QStringLiteral("clients"), QStringLiteral("--vcard"), vcf}).statut, 0);
        // Three cards by now: Durand and Albert from the older file, and Zoé from the import.
        QCOMPARE(octets(vcf).count("BEGIN:VCARD"), 3);

        F fournisseurs(datas());
        QCOMPARE(fournisseurs.ajoute({QStringLiteral("Dupont, Fils"), QStringLiteral("01")}), 0);
        QVERIFY(fournisseurs.sauve());
        s = cli({QStringLiteral("suppliers"), QStringLiteral("--format=json")});
        QCOMPARE(s.statut, 0);
        const QJsonObject dupont = QJsonDocument::fromJson(s.sortie.toUtf8()).array().at(0).toObject();
        QCOMPARE(dupont.keys().size(), int(F::NbChamps));
        QCOMPARE(dupont.value(QStringLiteral("Nom")).toString(), QStringLiteral("Dupont, Fils"));
        QCOMPARE(dupont.value(QStringLiteral("Tel")).toString(), QStringLiteral("01"));
        QVERIFY(dupont.contains(QStringLiteral("Champ libre")) && dupont.contains(QStringLiteral("Adress3")));

        // Status 2 answers a command that is not accepted, here an import for suppliers and then
        // an import without a file name. The refused content of a file gave 1 above.
        QCOMPARE(cli({QStringLiteral("suppliers"), QStringLiteral("--import"), csv}).statut, 2);
        QCOMPARE(cli({QStringLiteral("clients"), QStringLiteral("--import")}).statut, 2);
    }
};

QTEST_GUILESS_MAIN(TestRepertoires)
#include "tst_repertoires.moc"
