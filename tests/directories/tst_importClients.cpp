// Client cards brought in from CSV and vCard files, and written out as vCard: what phones,
// spreadsheets and other programs give, the faulty lines named, and the round trip.
#include "TestEnv.h"

#include "core/TableTypee.h"
#include "directories/CarteVisite.h"
#include "directories/ImportClients.h"
#include "directories/RepertoireClients.h"

#include <QFile>
#include <QTest>

namespace {
using R = RepertoireClients;

// A card from the cells given by column.
QStringList carte(std::initializer_list<std::pair<int, QString>> cellules)
{
    // Columns not given stay null strings, which compare equal to empty ones, so a test lists only
    // the cells that matter. Each column number must be below NbColonnes.
    QStringList c(R::NbColonnes);
    for (const auto &[colonne, texte] : cellules)
        c[colonne] = texte;
    return c;
}
} // namespace

// Good texts must give no fault and exactly the cards listed; faulty ones are judged by their
// faults. The readers work on text in memory, and only fichier() goes through a file on disk,
// where encoding and format have to be recognised.
class TestImportClients : public QObject
{
    Q_OBJECT

private slots:
    void csv_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QList<QStringList>>("fiches");
        // Columns are matched by heading, whatever their order: "Mobile" goes to Portable, "Notes"
        // to Libre, and "Prénom" is added after the name, giving "Dupont Jean". "Inconnue" matches
        // nothing and its "x" is dropped without a fault.
        QTest::newRow("point-virgule, titres d'un autre logiciel")
            << "Civilité;Nom;Prénom;Téléphone;Mobile;Adresse;Code postal;Ville;E-mail;Notes;Inconnue\r\n"
               "M.;Dupont;Jean;01 02;06 07;3 rue Haute;75001;Paris;j@d.fr;client fidèle;x\r\n"
            << QList<QStringList>{carte({{R::Titre, "M."}, {R::Nom, "Dupont Jean"}, {R::Telephone, "01 02"}, {R::Portable, "06 07"},
                                         {R::Adresse1, "3 rue Haute"}, {R::CodePostal, "75001"}, {R::Commune, "Paris"},
                                         {R::Mail, "j@d.fr"}, {R::Libre, "client fidèle"}})};
        // Inside quotes a doubled quote stands for one and a line break becomes a space. The blank
        // line is skipped, and the empty fields beyond the three headings are accepted.
        QTest::newRow("virgule, guillemets, saut de ligne dans un champ, colonnes vides en fin")
            << "\"Nom\",\"Adresse\",\"N° TVA\"\n"
               "\"Durand, \"\"Bâti\"\"\",\"12 rue A\nBât. B\",FR1,,\n"
               "\n"
               "Martin,,\n"
            << QList<QStringList>{carte({{R::Nom, "Durand, \"Bâti\""}, {R::Adresse1, "12 rue A Bât. B"}, {R::TVA, "FR1"}}),
                                  carte({{R::Nom, "Martin"}})};
        // No field of the first line is a known heading, so it is read as a card by position; the
        // empty fields keep the others in their columns.
        QTest::newRow("sans ligne de titres: l'ordre du répertoire")
            << "Mme;Leroy;04;;1 place;;69000;Lyon;;l@x.fr;;FR9\n"
            << QList<QStringList>{carte({{R::Titre, "Mme"}, {R::Nom, "Leroy"}, {R::Telephone, "04"}, {R::Adresse1, "1 place"},
                                         {R::CodePostal, "69000"}, {R::Commune, "Lyon"}, {R::Mail, "l@x.fr"}, {R::TVA, "FR9"}})};
        // "Tel" and "Téléphone bureau" both feed Telephone. For A the first is empty and 01 is
        // taken; for B the first holds 02, so 03 is left out.
        QTest::newRow("deux colonnes pour un champ: la première remplie")
            << "Nom;Tel;Téléphone bureau\nA;;01\nB;02;03\n"
            << QList<QStringList>{carte({{R::Nom, "A"}, {R::Telephone, "01"}}), carte({{R::Nom, "B"}, {R::Telephone, "02"}})};
    }
    void csv()
    {
        QFETCH(QString, texte);
        QFETCH(QList<QStringList>, fiches);
        const ImportClients::Lecture l = ImportClients::lisCsv(texte);
        // Compared before the cards, so that a text wrongly refused fails with the reader's own
        // reason.
        QCOMPARE(l.fautes, QStringList());
        QCOMPARE(l.fiches, fiches);
    }

    // What "ordival-cli clients --format csv" writes comes back as it was.
    void csvDuRepertoire()
    {
        // The directory is never loaded or saved here, so its folder need not exist.
        R repertoire(QStringLiteral("/nulle-part/"));
        repertoire.ajoute(carte({{R::Titre, "M."}, {R::Nom, "Durand & Fils (SARL)"}, {R::Adresse1, "3, rue \"Haute\""},
                                 {R::CodePostal, "06000"}, {R::Commune, "Nice"}, {R::TVA, "FR1"}}));
        // The cells hold commas, quotes and a semicolon, which come back intact only if the
        // writer's quoting and the reader's agree.
        repertoire.ajoute(carte({{R::Nom, "Zoé"}, {R::Adresse3, "BP 4"}, {R::Libre, "a;b"}}));
        const ImportClients::Lecture l = ImportClients::lisCsv(repertoire.tableTypee().csv());
        QCOMPARE(l.fautes, QStringList());
        QCOMPARE(l.fiches, repertoire.table().lignes);
    }

    void csvFautif_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QStringList>("fautes");
        QTest::newRow("guillemet jamais fermé") << "Nom;Ville\nA;Paris\n\"B;Lyon\nC;Nice\n"
                                                << QStringList{"ligne 3 : un guillemet ouvert n'est jamais fermé"};
        QTest::newRow("champs en trop, noms manquants")
            << "Nom;Ville\nA;Paris;en trop\n;Lyon\nB;Nice;;\n \t;Rennes\n"
            << QStringList{"ligne 2 : 3 champs, quand la première ligne en annonce 2", "ligne 3 : le nom du client manque",
                           "ligne 5 : le nom du client manque"};
        QTest::newRow("aucune colonne de nom") << "Ville;Téléphone\nParis;01\n"
                                               << QStringList{"ligne 1 : aucune colonne ne donne le nom du client (« Nom »)"};
    }
    void csvFautif()
    {
        QFETCH(QString, texte);
        QFETCH(QStringList, fautes);
        QCOMPARE(ImportClients::lisCsv(texte).fautes, fautes);
    }

    void vcard_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QList<QStringList>>("fiches");
        // The "M." given by N is taken off the front of FN, leaving "Jean Dupont". The fax number
        // and the country are dropped. The street splits at its escaped line break into Adresse1
        // and Adresse2, "Bât. B" goes to Adresse3, and escaped commas and semicolons lose their
        // backslash.
        QTest::newRow("version 3")
            << "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Dupont;Jean;;M.;\r\nFN:M. Jean Dupont\r\n"
               "TEL;TYPE=WORK,VOICE:01 02 03 04 05\r\nTEL;TYPE=CELL:06 07 08 09 10\r\nTEL;TYPE=FAX:01 99\r\n"
               "EMAIL;TYPE=INTERNET:j.dupont@exemple.fr\r\n"
               "ADR;TYPE=WORK:;Bât. B;12 rue de la Paix\\nEscalier 3;Paris;;75002;France\r\n"
               "NOTE:Chantier\\, cuisine\\; salle de bain\r\nEND:VCARD\r\n"
            << QList<QStringList>{carte({{R::Titre, "M."}, {R::Nom, "Jean Dupont"}, {R::Telephone, "01 02 03 04 05"},
                                         {R::Portable, "06 07 08 09 10"}, {R::Mail, "j.dupont@exemple.fr"},
                                         {R::Adresse1, "12 rue de la Paix"}, {R::Adresse2, "Escalier 3"}, {R::Adresse3, "Bât. B"},
                                         {R::CodePostal, "75002"}, {R::Commune, "Paris"}, {R::Libre, "Chantier, cuisine; salle de bain"}})};
        // The number with PREF=1 wins over the one before it, and "tel:" is removed. A line
        // starting with a space continues the last one, less that one space: "con" and "tact" join
        // directly, while the second space before "Foch" stays. The "item1." prefix is ignored.
        QTest::newRow("version 4, numéro préféré, lignes repliées")
            << "BEGIN:VCARD\nVERSION:4.0\nFN:Martin Électricité\nTEL;VALUE=uri;TYPE=voice:tel:+33-4-00\n"
               "TEL;VALUE=uri;TYPE=\"voice,work\";PREF=1:tel:+33-1-11\nEMAIL;PREF=1:con\n tact@martin.fr\n"
               "item1.ADR:;;1 avenue\n  Foch;Lyon;;69006;\nEND:VCARD\n"
            << QList<QStringList>{carte({{R::Nom, "Martin Électricité"}, {R::Telephone, "+33-1-11"}, {R::Mail, "contact@martin.fr"},
                                         {R::Adresse1, "1 avenue Foch"}, {R::CodePostal, "69006"}, {R::Commune, "Lyon"}})};
        // Without FN the name is built from N, family name first, and failing that from ORG, its
        // parts joined by a space. The "=" ending the NOTE line is a soft break: "Porte " and
        // "verte" make one value.
        QTest::newRow("version 2.1 d'un téléphone: quoted-printable, sans FN")
            << "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C3=89rard;Lo=C3=AFc;;;\r\n"
               "TEL;CELL;PREF:0611\r\nTEL;HOME:0422\r\nNOTE;ENCODING=QUOTED-PRINTABLE:Porte =\r\nverte\r\nEND:VCARD\r\n"
               "BEGIN:VCARD\r\nVERSION:2.1\r\nORG;ENCODING=QUOTED-PRINTABLE:Entreprise L=C3=A9on;Agence\r\nEND:VCARD\r\n"
            << QList<QStringList>{carte({{R::Nom, "Érard Loïc"}, {R::Portable, "0611"}, {R::Telephone, "0422"}, {R::Libre, "Porte verte"}}),
                                  carte({{R::Nom, "Entreprise Léon Agence"}})};
    }
    void vcard()
    {
        QFETCH(QString, texte);
        QFETCH(QList<QStringList>, fiches);
        const ImportClients::Lecture l = CarteVisite::lis(texte);
        QCOMPARE(l.fautes, QStringList());
        QCOMPARE(l.fiches, fiches);
    }

    void vcardFautif_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QStringList>("fautes");
        QTest::newRow("carte sans nom") << "BEGIN:VCARD\nVERSION:3.0\nFN:A\nEND:VCARD\nBEGIN:VCARD\nTEL:01\nEND:VCARD\n"
                                        << QStringList{"ligne 5 : la carte n'a pas de nom (FN, N ou ORG)"};
        QTest::newRow("carte jamais terminée") << "BEGIN:VCARD\nFN:A\nBEGIN:VCARD\nFN:B\nEND:VCARD\nBEGIN:VCARD\nFN:C\n"
                                               << QStringList{"ligne 1 : la carte n'est pas terminée (END:VCARD manque)",
                                                              "ligne 6 : la carte n'est pas terminée (END:VCARD manque)"};
        QTest::newRow("texte hors carte, ligne sans valeur")
            << "BEGIN:VCARD\nFN:A\nNOTE\nEND:VCARD\nDu texte\n"
            << QStringList{"ligne 3 : ligne sans « : » entre le nom et la valeur",
                           "ligne 5 : texte hors d'une carte de visite (BEGIN:VCARD attendu)"};
    }
    void vcardFautif()
    {
        QFETCH(QString, texte);
        QFETCH(QStringList, fautes);
        QCOMPARE(CarteVisite::lis(texte).fautes, fautes);
    }

    void vcardAllerRetour()
    {
        // The first card puts into one trip what has to be escaped (semicolon, comma, backslash),
        // an empty Adresse2 before a filled Adresse3, and 60 "é", 120 bytes in UTF-8, too long for
        // one line. The second has nothing but a name.
        const QList<QStringList> fiches{
            carte({{R::Titre, "Sté"}, {R::Nom, "Durand & Fils (SARL); \"Bâti\", Nîmes"}, {R::Telephone, "04 66"}, {R::Portable, "06"},
                   {R::Adresse1, "Zone \\ artisanale"}, {R::Adresse3, "BP 12"}, {R::CodePostal, "30000"}, {R::Commune, "Nîmes"},
                   {R::Libre, QString(60, QChar(0x00E9)) + QStringLiteral(" fin")}, {R::Mail, "d@f.fr"}, {R::TVA, "FR 12 345"}}),
            carte({{R::Nom, "Seul"}}),
        };
        const QByteArray texte = CarteVisite::ecris(fiches);
        // Splitting at the line feed leaves the carriage return on each piece, hence 76 for a
        // limit of 75. The size is in bytes, not characters.
        for (const QByteArray &ligne : texte.split('\n'))
            QVERIFY2(ligne.size() <= 76, ligne.constData());  // 75 bytes and the CR
        QVERIFY(texte.startsWith("BEGIN:VCARD\r\nVERSION:3.0\r\n"));
        // The bytes are decoded before the folded lines are joined, so a fold falling between the
        // two bytes of an "é" would spoil it and fail the comparison below.
        const ImportClients::Lecture l = CarteVisite::lis(QString::fromUtf8(texte));
        QCOMPARE(l.fautes, QStringList());
        QCOMPARE(l.fiches, fiches);
    }

    void fichier_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("message");
        // An empty message means that the import must succeed. The byte E9 followed by "l" is not
        // valid UTF-8, so the text has to be read as Windows-1252.
        QTest::newRow("Windows-1252") << QByteArray("Nom;Ville\r\nH\xE9l\xE8ne;S\xE8te\r\n") << "Hélène" << QString();
        // The mark must be removed before the headings are read, or the first would no longer be
        // "Nom".
        QTest::newRow("UTF-8 avec BOM") << QByteArray("\xEF\xBB\xBFNom;Ville\r\nH\xC3\xA9l\xC3\xA8ne;S\xC3\xA8te\r\n") << "Hélène" << QString();
        // Written under a .csv name like the others, so the format is told from the contents, past
        // a blank line and in lower case.
        QTest::newRow("vCard") << QByteArray("\r\nbegin:vcard\r\nfn:H\xC3\xA9l\xC3\xA8ne\r\nend:vcard\r\n") << "Hélène" << QString();
        QTest::newRow("ligne fautive") << QByteArray("Nom\r\nA\r\n\r\n\"B\r\n") << QString()
                                       << "n'a pas été importé, aucune fiche n'a été reprise :\nligne 4 : un guillemet";
        // Headings alone are no fault of any line, but a file that brings no card is still
        // refused.
        QTest::newRow("vide") << QByteArray("Nom;Ville\r\n") << QString() << "ne contient aucune fiche de client.";
    }
    void fichier()
    {
        QFETCH(QByteArray, octets);
        QFETCH(QString, nom);
        QFETCH(QString, message);
        TestHome home;
        const QString chemin = home.path() + QStringLiteral("/contacts.csv");
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(octets);
        f.close();
        QString erreur;
        const std::optional<QList<QStringList>> fiches = ImportClients::lit(chemin, &erreur);
        if (message.isEmpty()) {
            QVERIFY2(fiches, qPrintable(erreur));
            // value(0) gives an empty list when there is no card, so the comparison fails cleanly
            // where an index out of range would stop the program.
            QCOMPARE(fiches->value(0).value(R::Nom), nom);
        } else {
            QVERIFY(!fiches);
            // The message has to name the file as well as the reason.
            QVERIFY2(erreur.contains(chemin) && erreur.contains(message), qPrintable(erreur));
        }
    }
};

// The readers and writers tested need no window, so a core application without a display is
// enough.
QTEST_GUILESS_MAIN(TestImportClients)
#include "tst_importClients.moc"
