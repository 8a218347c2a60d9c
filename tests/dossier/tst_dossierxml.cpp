// The dossier XML binding: value forms, code pages, preserved unknown nodes, faults.
#include "core/Formats.h"
#include "dossier/UnitDossierXML.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The folder macro is joined to the literal by the preprocessor, so it has to expand to a quoted
// string. File names pass through Latin-1, which suits the plain names used here.
QString fixture(const char *nom)
{
    return QStringLiteral(ORDIVAL_FIXTURES "/dossier/fixtures/") + QLatin1String(nom);
}

// A missing file and an empty one both give an empty array, so a caller cannot tell them apart.
QByteArray lit(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Saves the document to bytes and reads them back into a fresh one.
void relit(DocumentXml &doc)
{
    DocumentXml relu;
    QString err;
    // On failure the macro leaves this helper only; the calling test goes on with its document
    // unchanged.
    QVERIFY2(relu.chargeOctets(doc.octets(), QStringLiteral("relu.xml"), &err), qPrintable(err));
    // The old tree is replaced here. Nodes taken before the call belong to that tree, so the tests
    // fetch them again from the document.
    doc = std::move(relu);
}

QStringList enfants(pugi::xml_node n)
{
    QStringList noms;
    // A child that is not an element appears as "#" and its pugixml type number, so stray text or
    // a comment shows up in the expected lists instead of being passed over.
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        noms << (c.type() == pugi::node_element ? QString::fromUtf8(c.name()) : QStringLiteral("#%1").arg(int(c.type())));
    return noms;
}
} // namespace

class TestDossierXml : public QObject
{
    Q_OBJECT
private slots:
    // The amounts and dates expected below are in the French form, so the choice is made once
    // before any test runs.
    void initTestCase() { Formats::definir(Formats::Choix::France); }

    void fichierVide()
    {
        const QByteArray vide = DocumentXml::fichierVide(QStringLiteral("Dossier"));
        QCOMPARE(vide, QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\n<Dossier>\n</Dossier>\n"));
        // The bytes built by the program and the stored fixture must behave the same, from loading
        // to the final output.
        for (const QByteArray &octets : {vide, lit(fixture("vide.xml"))}) {
            DocumentXml doc;
            QVERIFY(doc.chargeOctets(octets, QStringLiteral("vide.xml")));
            NoeudDossier d(doc);
            // Counting a collection that has no elements creates nothing, as the check on modifie
            // shows.
            QCOMPARE(d.DocumentS().count(), 0);
            QCOMPARE(d.ImportationS().count(), 0);
            QVERIFY(!doc.modifie());
            // Reading is not neutral here: the two calls create the Client element with empty Nom
            // and Etat children, which is why these appear in the bytes expected below.
            QCOMPARE(d.Client().Nom(), QString());
            QCOMPARE(d.Client().Etat(), QString());
            // The first element written replaces the blank line of the empty root, so the
            // file keeps its indentation.
            d.DocumentS().append().setID(1);
            QVERIFY(doc.modifie());
            QCOMPARE(doc.octets(), QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\n<Dossier>\n"
                                              "  <Client>\n    <Nom />\n    <Etat />\n  </Client>\n"
                                              "  <DocumentS ID=\"1\" />\n</Dossier>\n"));
        }
    }

    void formesDesValeurs_data()
    {
        // The form picks the setter and the getter to use, the value goes in through the setter,
        // and the last column is the text that must stand in the file after a save and a reload.
        QTest::addColumn<QString>("forme");
        QTest::addColumn<QVariant>("valeur");
        QTest::addColumn<QString>("ecrit");
        QTest::newRow("texte") << "texte" << QVariant(QStringLiteral("Dupont & Fils <SARL> \"l'atelier\"")) << "Dupont & Fils <SARL> \"l'atelier\"";
        // An XML reader normally turns CR LF into a single LF, so the carriage returns come back
        // only if the binding protects them.
        QTest::newRow("texte CR LF") << "texte" << QVariant(QStringLiteral("Paiement à 30 jours\r\nPénalités : 3 %\r\n")) << "Paiement à 30 jours\r\nPénalités : 3 %\r\n";
        // Text made of blanks alone is commonly dropped by XML parsers as indentation; as a value
        // it has to survive.
        QTest::newRow("texte blancs seuls") << "texte" << QVariant(QStringLiteral("   ")) << "   ";
        QTest::newRow("texte vide") << "texte" << QVariant(QString()) << "";
        QTest::newRow("texte tabulation") << "texte" << QVariant(QStringLiteral("\tretrait")) << "\tretrait";
        // Below a thousand the stored amount starts with two blanks and 1234.5 starts with one,
        // while a negative amount starts with its minus sign.
        QTest::newRow("montant 5") << "montant" << QVariant(5.0) << "  5,00";
        QTest::newRow("montant 1234.5") << "montant" << QVariant(1234.5) << " 1 234,50";
        // The third decimal is rounded away: -1234567.891 is stored as -1 234 567,89, and the
        // reading returns that rounded figure.
        QTest::newRow("montant négatif") << "montant" << QVariant(-1234567.891) << "-1 234 567,89";
        QTest::newRow("taux 20") << "taux" << QVariant(20.0) << "  20,00";
        // At midnight the time is left out, so the file does not distinguish midnight from a date
        // without a time. One second past midnight is enough for the time to be written, as the
        // third date row shows.
        QTest::newRow("date seule") << "date" << QVariant(QDateTime(QDate(2022, 2, 19), QTime(0, 0))) << "19/02/2022";
        QTest::newRow("date et heure") << "date" << QVariant(QDateTime(QDate(2022, 2, 19), QTime(10, 5, 33))) << "19/02/2022 10:05:33";
        QTest::newRow("date une seconde") << "date" << QVariant(QDateTime(QDate(1999, 12, 31), QTime(0, 0, 1))) << "31/12/1999 00:00:01";
        QTest::newRow("entier 0") << "entier" << QVariant(0) << "0";
        QTest::newRow("entier négatif") << "entier" << QVariant(-3) << "-3";
        // This is the largest value of a 32-bit integer, to check that no digit is lost at the
        // limit.
        QTest::newRow("entier max") << "entier" << QVariant(2147483647) << "2147483647";
        QTest::newRow("ID") << "id" << QVariant(42) << "42";
    }
    void formesDesValeurs()
    {
        QFETCH(QString, forme);
        QFETCH(QVariant, valeur);
        QFETCH(QString, ecrit);
        DocumentXml doc;
        doc.initialise("Dossier");
        NoeudDocument d = NoeudDossier(doc).DocumentS().append();
        // The integer form is tested on a line of the document, so a line is added whatever the
        // row.
        const NoeudLigneDoc l = d.LignesDoc().append();
        if (forme == QLatin1String("texte")) d.setConditions(valeur.toString());
        else if (forme == QLatin1String("montant")) d.setTotalHT(valeur.toDouble());
        else if (forme == QLatin1String("taux")) d.setTauxTVA(valeur.toDouble());
        else if (forme == QLatin1String("date")) d.setDate(valeur.toDateTime());
        else if (forme == QLatin1String("entier")) l.setAvanceMois(valeur.toInt());
        else d.setID(valeur.toInt());

        relit(doc);
        // The reload has replaced the tree, so the document is fetched again, and the line is
        // later reached through it.
        d = NoeudDossier(doc).DocumentS().item(0);
        const pugi::xml_node n = d.noeud();
        if (forme == QLatin1String("texte")) {
            QCOMPARE(d.Conditions(), ecrit);
        } else if (forme == QLatin1String("montant")) {
            QCOMPARE(d.TotalHTTexte(), ecrit);
            // The getter gives what the file holds, not what was set, so the expected value is
            // rounded to two decimals first.
            QCOMPARE(d.TotalHT(), std::round(valeur.toDouble() * 100) / 100);
        } else if (forme == QLatin1String("taux")) {
            QCOMPARE(d.TauxTVATexte(), ecrit);
            QCOMPARE(d.TauxTVA(), valeur.toDouble());
        } else if (forme == QLatin1String("date")) {
            QCOMPARE(QString::fromUtf8(n.child_value("Date")), ecrit);
            QCOMPARE(d.Date(), valeur.toDateTime());
        } else if (forme == QLatin1String("entier")) {
            QCOMPARE(QString::fromUtf8(n.child("LignesDoc").child_value("AvanceMois")), ecrit);
            QCOMPARE(d.LignesDoc().item(0).AvanceMois(), valeur.toInt());
        } else {
            // The ID is an attribute of the element, whereas the other values are child elements.
            QCOMPARE(QString::fromUtf8(n.attribute("ID").value()), ecrit);
            QCOMPARE(d.ID(), valeur.toInt());
        }
    }

    void lectureSouple_data()
    {
        QTest::addColumn<QString>("stocke");
        QTest::addColumn<double>("lu");
        QTest::newRow("espaces et virgule") << " 1 234,50" << 1234.5;
        QTest::newRow("point") << "1234.50" << 1234.5;
        QTest::newRow("lettres") << "mille" << 0.0;
        // Letters after the number make the whole text read as 0, not as 12. A percent sign at the
        // end is accepted, as the next row shows.
        QTest::newRow("montant et monnaie en lettres") << "12,00 EUR" << 0.0;
        QTest::newRow("pourcentage") << "12,5 %" << 12.5;
        QTest::newRow("vide") << "" << 0.0;
        // Blanks between the minus sign and the digits are allowed.
        QTest::newRow("négatif") << "-  5,00" << -5.0;
    }
    void lectureSouple()
    {
        QFETCH(QString, stocke);
        QFETCH(double, lu);
        DocumentXml doc;
        doc.initialise("Dossier");
        const NoeudDocument d = NoeudDossier(doc).DocumentS().append();
        // The text setter stores the characters as given, which puts forms in the document that
        // the numeric setter would not write. The quantity of a line goes through the same checks.
        d.setTotalHTTexte(stocke);
        d.LignesDoc().append().setQuantiteTexte(stocke);
        QCOMPARE(d.TotalHT(), lu);
        QCOMPARE(d.LignesDoc().item(0).Quantite(), lu);
        // Reading a number leaves the stored text alone, even when it could not be understood.
        QCOMPARE(d.TotalHTTexte(), stocke);
    }

    void lectureDates_data()
    {
        QTest::addColumn<QString>("stocke");
        QTest::addColumn<QDateTime>("lu"); // invalid: the reading fails
        const QDateTime jour(QDate(2022, 2, 19), QTime(0, 0));
        const QDateTime heure(QDate(2022, 2, 19), QTime(10, 5, 33));
        QTest::newRow("jj/mm/aaaa") << "19/02/2022" << jour;
        QTest::newRow("avec heure") << "19/02/2022 10:05:33" << heure;
        QTest::newRow("blancs autour") << "  19/02/2022   10:05:33 " << heure;
        // A year of two digits is read in the 2000s: 22 gives 2022.
        QTest::newRow("j/m/aa") << "19/2/22" << jour;
        QTest::newRow("points") << "19.02.2022" << jour;
        QTest::newRow("heure sans secondes") << "19/02/2022 10:05" << QDateTime(QDate(2022, 2, 19), QTime(10, 5));
        QTest::newRow("ISO") << "2022-02-19T10:05:33" << heure;
        QTest::newRow("vide") << "" << QDateTime();
        // An impossible day is refused; it does not roll over into March.
        QTest::newRow("31 février") << "31/02/2022" << QDateTime();
        QTest::newRow("25 heures") << "19/02/2022 25:00:00" << QDateTime();
        QTest::newRow("texte") << "hier" << QDateTime();
        // Both separators of a date must be the same, and in the next row a time may not end on
        // its colon.
        QTest::newRow("séparateurs mêlés") << "19/02-2022" << QDateTime();
        QTest::newRow("séparateur final") << "19/02/2022 10:" << QDateTime();
    }
    void lectureDates()
    {
        QFETCH(QString, stocke);
        QFETCH(QDateTime, lu);
        DocumentXml doc;
        doc.initialise("Dossier");
        const NoeudDocument d = NoeudDossier(doc).DocumentS().append();
        d.setID(3);
        d.setNumero(QStringLiteral("F-12")); // a value before Date: the error names the element
        // The text is put in through pugixml directly, because the typed setter takes a date and
        // could not store these forms.
        d.noeud().append_child("Date").text().set(stocke.toUtf8().constData());
        if (lu.isValid()) {
            QCOMPARE(d.Date(), lu);
            return;
        }
        // If no exception comes, QFAIL records the failure and leaves the function.
        try {
            d.Date();
            QFAIL("la lecture d'une date illisible doit échouer");
        } catch (const ErreurDossier &e) {
            // The message gives the path to the value, with the ID set above to tell which
            // document is meant.
            QVERIFY2(e.message().contains(QStringLiteral("DocumentS[ID=3]/Date")), qPrintable(e.message()));
            QVERIFY(e.message().contains(QStringLiteral("date")));
        }
    }

    void valeursAbsentes()
    {
        DocumentXml doc;
        // The document has no XML declaration, no ID and blanks around the 7, which the integer
        // reading accepts.
        QVERIFY(doc.chargeOctets("<Dossier><DocumentS><LignesDoc><AvanceMois> 7 </AvanceMois></LignesDoc></DocumentS></Dossier>",
                                 QStringLiteral("x.xml")));
        const NoeudDocument d = NoeudDossier(doc).DocumentS().item(0);
        QString err;
        int id = 0;
        // operationDossier turns the exception into a false result and a message. The exception
        // comes before the assignment, so id is still 0.
        QVERIFY(!operationDossier([&] { id = d.ID() + 1; }, &err));
        QCOMPARE(id, 0);
        QCOMPARE(err, QStringLiteral("La valeur de DocumentS/@ID est absente : un nombre entier est attendu."));
        const NoeudLigneDoc l = d.LignesDoc().item(0);
        QCOMPARE(l.AvanceMois(), 7);
        // Neither the good reading nor the failed reading of the attribute has changed the
        // document.
        QVERIFY(!doc.modifie());
        // A missing integer element is created empty by the reading, which then fails.
        QVERIFY_THROWS_EXCEPTION(ErreurDossier, l.AvanceDebut());
        QVERIFY(doc.modifie());
        QCOMPARE(enfants(l.noeud()), QStringList({QStringLiteral("AvanceMois"), QStringLiteral("AvanceDebut")}));
        // "7,5" is refused as an integer and is not cut to 7. An unreadable amount reads as 0
        // instead, so the two kinds of value behave differently.
        l.noeud().child("AvanceMois").text().set("7,5");
        QVERIFY_THROWS_EXCEPTION(ErreurDossier, l.AvanceMois());
        // There is one line, so index 1 is just past the end; -1 checks the other side.
        QVERIFY_THROWS_EXCEPTION(ErreurDossier, d.LignesDoc().item(1));
        QVERIFY_THROWS_EXCEPTION(ErreurDossier, d.LignesDoc().item(-1));
        // Nothing open: every access fails with a message instead of crashing.
        DocumentXml rien;
        // This document was neither loaded nor initialised, so it has no root to work on.
        QVERIFY_THROWS_EXCEPTION(ErreurDossier, NoeudDossier(rien).Client().Nom());
        QVERIFY_THROWS_EXCEPTION(ErreurDossier, NoeudDossier(rien).DocumentS().append());
    }

    void collections()
    {
        DocumentXml doc;
        // Another element stands between the two lines and one follows them, to check that indexes
        // count LignesDoc elements alone and that the others stay where they are.
        QVERIFY(doc.chargeOctets("<Dossier><DocumentS ID=\"1\"><Numero>1</Numero><LignesDoc><Libelle>a</Libelle></LignesDoc>"
                                 "<Note>garder</Note><LignesDoc><Libelle>c</Libelle></LignesDoc><Conditions/></DocumentS></Dossier>",
                                 QStringLiteral("x.xml")));
        const auto lignes = NoeudDossier(doc).DocumentS().item(0).LignesDoc();
        // The list is built again from the same collection object at each call, so it shows the
        // elements present at that moment.
        const auto libelles = [&] {
            QStringList t;
            for (const NoeudLigneDoc &l : lignes) t << l.Libelle();
            return t;
        };
        QCOMPARE(lignes.count(), 2);
        // Index 1 is the place of "c", so the new line goes between "a" and "c", whatever other
        // elements lie between them.
        lignes.insert(1).setLibelle(QStringLiteral("b"));
        lignes.append().setLibelle(QStringLiteral("d"));
        lignes.insert(0).setLibelle(QStringLiteral("début"));
        // An index equal to the count is allowed and adds at the end.
        lignes.insert(lignes.count()).setLibelle(QStringLiteral("fin"));
        QCOMPARE(libelles(), QStringList({QStringLiteral("début"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                          QStringLiteral("d"), QStringLiteral("fin")}));
        QCOMPARE(lignes.item(3).Libelle(), QStringLiteral("c"));
        // New lines go after the last line, ahead of what follows the lines.
        QCOMPARE(enfants(lignes.item(0).noeud().parent()).last(), QStringLiteral("Conditions"));
        lignes.remove(0);
        lignes.remove(lignes.count() - 1);
        QCOMPARE(libelles(), QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));
        lignes.clear();
        QCOMPARE(lignes.count(), 0);
        // Clearing removes the lines and leaves their neighbours in their order.
        QCOMPARE(enfants(NoeudDossier(doc).DocumentS().item(0).noeud()),
                 QStringList({QStringLiteral("Numero"), QStringLiteral("Note"), QStringLiteral("Conditions")}));

        // Imported projects, two levels down.
        const NoeudImportation imp = NoeudDossier(doc).ImportationS().append();
        imp.setID(1);
        const NoeudRubrique r = imp.Rubriques().append();
        r.setLibelle(QStringLiteral("Gros œuvre"));
        const NoeudLigneImport li = r.Lignes().append();
        li.setID(10);
        li.setPU(12.5);
        // The reload checks that the three nested levels, importation, rubrique and ligne, are
        // really written and not only held in memory.
        relit(doc);
        const NoeudLigneImport relue = NoeudDossier(doc).ImportationS().item(0).Rubriques().item(0).Lignes().item(0);
        QCOMPARE(relue.ID(), 10);
        QCOMPARE(relue.PUTexte(), QStringLiteral("  12,50"));
        QCOMPARE(NoeudDossier(doc).ImportationS().item(0).Rubriques().item(0).Libelle(), QStringLiteral("Gros œuvre"));
    }

    void modifie()
    {
        DocumentXml doc;
        QVERIFY(doc.charge(fixture("ancien-latin9.xml")));
        const NoeudDossier d(doc);
        QCOMPARE(d.Client().Nom(), QStringLiteral("LEFÈVRE Œuvres d'art"));
        // Writing the value already present is no change, and the same goes for the ID on the next
        // line.
        d.Client().setNom(QStringLiteral("LEFÈVRE Œuvres d'art"));
        d.DocumentS().item(0).setID(4);
        QVERIFY(!doc.modifie());
        d.Client().setNom(QStringLiteral("LEFÈVRE"));
        QVERIFY(doc.modifie());
        // The flag is cleared so that the check after the next reading can only be due to that
        // reading.
        doc.setModifie(false);
        // An old file lacks TypeCompte: reading it adds it, so that the next save writes it.
        QCOMPARE(d.DocumentS().item(0).TypeCompte(), QString());
        QVERIFY(doc.modifie());
        relit(doc);
        // The element is empty but must still be written, so it is looked for after the reload.
        QVERIFY(NoeudDossier(doc).DocumentS().item(0).noeud().child("TypeCompte"));
    }

    void elementsInconnusConserves()
    {
        DocumentXml doc;
        QString err;
        QVERIFY2(doc.charge(fixture("ancien-latin9.xml"), &err), qPrintable(err));
        NoeudDossier d(doc);
        const NoeudDocument document = d.DocumentS().item(0);
        QCOMPARE(document.TotalHT(), 1234.5);
        // Values are changed in the client, the document and a line, so that unknown nodes are
        // checked next to edited ones.
        document.setTotalHT(99);
        document.LignesDoc().item(0).setPU(100);
        d.Client().setNom(QStringLiteral("LEFÈVRE"));
        relit(doc);

        d = NoeudDossier(doc);
        const pugi::xml_node racine = d.noeud();
        QCOMPARE(QString::fromUtf8(racine.attribute("Version").value()), QStringLiteral("2.7"));
        // In pugixml's numbering 6 is a processing instruction; it keeps its place between Client
        // and DocumentS. The comment is not among these children, so it is looked for in the bytes
        // at the end of the test.
        QCOMPARE(enfants(racine), QStringList({QStringLiteral("Client"), QStringLiteral("#6"), QStringLiteral("DocumentS"),
                                               QStringLiteral("Historique")}));
        QCOMPARE(QString::fromUtf8(racine.child("Client").attribute("Fidelite").value()), QStringLiteral("or"));
        QCOMPARE(QString::fromUtf8(racine.child("Client").child_value("Parrain")), QStringLiteral("GARÇON Noël"));
        QCOMPARE(QString::fromUtf8(racine.child("DocumentS").attribute("Verrou").value()), QStringLiteral("non"));
        // Remise is unknown to the binding and stays between its two neighbours instead of moving
        // to the end.
        QCOMPARE(enfants(racine.child("DocumentS")).mid(5, 3),
                 QStringList({QStringLiteral("TauxTVA"), QStringLiteral("Remise"), QStringLiteral("LignesDoc")}));
        QCOMPARE(QString::fromUtf8(racine.child("DocumentS").child("LignesDoc").child_value("Couleur")), QStringLiteral("rouge"));
        QCOMPARE(QString::fromUtf8(racine.child("Historique").child("Entree").attribute("Date").value()), QStringLiteral("01/01/2020"));
        QCOMPARE(QString::fromUtf8(racine.child("Historique").child_value("Entree")), QStringLiteral("Créé par la version 2.7"));
        // The title holds a dash that ISO-8859-15 lacks, and it comes back intact after the save.
        QCOMPARE(d.DocumentS().item(0).Titre(), QStringLiteral("Rénovation salle d'eau — étage"));
        QCOMPARE(d.DocumentS().item(0).TotalHTTexte(), QStringLiteral("  99,00"));
        QCOMPARE(d.DocumentS().item(0).LignesDoc().item(0).Libelle(), QStringLiteral("Dépose de l'ancienne baignoire €"));
        QVERIFY(doc.octets().contains("<!-- Dossier repris d'une ancienne version -->"));
    }

    void encodages_data()
    {
        QTest::addColumn<QString>("fichier");
        QTest::addColumn<QString>("nom");
        // The dash and the curved apostrophe exist in UTF-8 and Windows-1252 but not in the page
        // used for saving, so these rows also test the way back.
        const QString texte = QStringLiteral("Œuvre d’art — façade 1 234,50 € œ");
        QTest::newRow("UTF-8") << fixture("utf8.xml") << texte;
        QTest::newRow("windows-1252") << fixture("windows1252.xml") << texte;
        QTest::newRow("ISO-8859-1") << fixture("latin1.xml") << QStringLiteral("Société Générale ¤ àéèêç €");
        QTest::newRow("sans déclaration") << fixture("sans-declaration.xml") << QStringLiteral("Hélène");
        QTest::newRow("UTF-8 écrit en 8 bits") << fixture("utf8-faux.xml") << QStringLiteral("Hélène Noël");
        QTest::newRow("ISO-8859-15") << fixture("ancien-latin9.xml") << QStringLiteral("LEFÈVRE Œuvres d'art");
    }
    void encodages()
    {
        QFETCH(QString, fichier);
        QFETCH(QString, nom);
        DocumentXml doc;
        QString err;
        QVERIFY2(doc.charge(fichier, &err), qPrintable(err));
        QCOMPARE(NoeudDossier(doc).Client().Nom(), nom);
        // Written back, always in ISO-8859-15, and read again to the same text.
        const QByteArray octets = doc.octets();
        QVERIFY(octets.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\n"));
        // The second reading starts from ISO-8859-15 bytes whatever the page of the fixture, so a
        // character lost in the conversion would show in the name.
        relit(doc);
        QCOMPARE(NoeudDossier(doc).Client().Nom(), nom);
    }

    void caracteresHorsPage()
    {
        // ISO-8859-15 holds the euro sign and "œ", not the em dash nor the typographic apostrophe.
        const QString nom = QStringLiteral("L’Œuvre — 5 € œ ¤ 😀");
        DocumentXml doc;
        doc.initialise("Dossier");
        NoeudDossier d(doc);
        d.Client().setNom(nom);
        d.Client().setEtat(QStringLiteral("Payé"));
        // Hand-edited forms: an attribute and a CDATA section.
        d.noeud().append_attribute("Note") = "a — b";
        // A character reference has no meaning inside CDATA, so the dash cannot be written there
        // the way it is in plain text or in an attribute.
        d.noeud().append_child("Brut").append_child(pugi::node_cdata).set_value("x — <y>");
        const QByteArray octets = doc.octets();
        // Here BC is "Œ", A4 the euro sign and BD "œ". The sign "¤" has no byte in this page and
        // becomes a reference. The emoji gives one reference with its full code, not one for each
        // half of its UTF-16 pair.
        QVERIFY(octets.contains("<Nom>L&#8217;\xBC" "uvre &#8212; 5 \xA4 \xBD &#164; &#128512;</Nom>"));
        QVERIFY(octets.contains("<Etat>Pay\xE9</Etat>"));
        QVERIFY(octets.contains("Note=\"a &#8212; b\""));
        relit(doc);
        d = NoeudDossier(doc);
        QCOMPARE(d.Client().Nom(), nom);
        QCOMPARE(QString::fromUtf8(d.noeud().attribute("Note").value()), QStringLiteral("a — b"));
        QString brut;
        // The section may come back in several pieces, so the values of all the children are
        // joined before the comparison.
        for (pugi::xml_node c = d.noeud().child("Brut").first_child(); c; c = c.next_sibling())
            brut += QString::fromUtf8(c.value());
        QCOMPARE(brut, QStringLiteral("x — <y>"));
    }

    void fichiersDefectueux_data()
    {
        QTest::addColumn<QString>("fichier");
        QTest::addColumn<QString>("raison");
        QTest::newRow("mal formé") << fixture("mal-forme.xml") << "(ligne 4, colonne";
        QTest::newRow("tronqué") << fixture("tronque.xml") << "(ligne 4, colonne";
        QTest::newRow("absent") << fixture("absent.xml") << "Impossible de lire le fichier";
    }
    void fichiersDefectueux()
    {
        QFETCH(QString, fichier);
        QFETCH(QString, raison);
        // For the missing file this is empty, and so is the reading at the end.
        const QByteArray avant = lit(fichier);
        DocumentXml doc;
        // A valid document is loaded first, so that the failed loading has something it must not
        // destroy.
        QVERIFY(doc.charge(fixture("utf8.xml")));
        QString err;
        QVERIFY(!doc.charge(fichier, &err));
        // The message shows the path with the separators of the platform, so the expected path is
        // converted too.
        QVERIFY2(err.contains(QDir::toNativeSeparators(fichier)), qPrintable(err));
        QVERIFY2(err.contains(raison), qPrintable(err));
        // The document still holds what it held, and the file is untouched.
        QCOMPARE(NoeudDossier(doc).Client().Nom(), QStringLiteral("Œuvre d’art — façade 1 234,50 € œ"));
        QCOMPARE(lit(fichier), avant);
    }

    // Every reader goes through chargeDossier: a file whose root is not Dossier is refused,
    // and documents whose IDs repeat or do not read get fresh ones, so that no reader counts
    // a document twice or shows one under another's name.
    void chargeDossier_data()
    {
        QTest::addColumn<QByteArray>("corps");
        QTest::addColumn<QString>("refus");
        QTest::addColumn<QList<int>>("ids");
        // A null id leaves the attribute out altogether, which is a different case from an ID that
        // is present but unusable.
        const auto doc = [](const char *id, const char *numero) {
            return QByteArray("<DocumentS") + (id ? QByteArray(" ID=\"") + id + "\"" : QByteArray()) + "><Numero>" + numero
                + "</Numero></DocumentS>";
        };
        QTest::newRow("dossier sain") << "<Dossier>" + doc("1", "A") + doc("2", "B") + "</Dossier>" << QString() << QList<int>{1, 2};
        QTest::newRow("autre racine") << "<Devis>" + doc("1", "A") + "</Devis>" << "son élément racine est « Devis »"
                                      << QList<int>{};
        QTest::newRow("racine en minuscules") << QByteArray("<dossier/>") << "« dossier »" << QList<int>{};
        // The first holder keeps 3. The second gets 4, one above the highest ID in use, and the 1
        // further on does not change.
        QTest::newRow("ID en double") << "<Dossier>" + doc("3", "A") + doc("3", "B") + doc("1", "C") + "</Dossier>" << QString()
                                      << QList<int>{3, 4, 1};
        // An absent ID, a zero and a text are all unusable. The highest good one is 5, so the
        // three get 6, 7 and 8 in file order.
        QTest::newRow("ID absent, nul, illisible") << "<Dossier>" + doc(nullptr, "A") + doc("0", "B") + doc("x", "C") + doc("5", "D") + "</Dossier>"
                                                   << QString() << QList<int>{6, 7, 8, 5};
        // The largest integer leaves no room for a next number, so it is replaced as well. The
        // fresh ID is 1 here, not one above 999999999.
        QTest::newRow("ID au plafond des entiers") << "<Dossier>" + doc("2147483647", "A") + doc("999999999", "B") + "</Dossier>"
                                                   << QString() << QList<int>{1, 999999999};
    }
    void chargeDossier()
    {
        QFETCH(QByteArray, corps);
        QFETCH(QString, refus);
        QFETCH(QList<int>, ids);
        QTemporaryDir dir;
        const QString chemin = dir.filePath(QStringLiteral("X###01-01-2020 10-00-00.xml"));
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\n" + corps);
        f.close();
        DocumentXml xml;
        QString erreur, avertissement;
        // The global qualifier is needed, because the test function has the same name and would
        // hide the one under test. Loading must succeed exactly when the row gives no reason for
        // refusal.
        QCOMPARE(::chargeDossier(xml, chemin, &erreur, &avertissement), refus.isEmpty());
        if (!refus.isEmpty()) {
            QVERIFY2(erreur.contains(refus) && erreur.contains(QStringLiteral("n'est pas un dossier")), qPrintable(erreur));
            return;
        }
        QList<int> lus;
        for (const NoeudDocument d : NoeudDossier(xml).DocumentS())
            lus << d.ID();
        QCOMPARE(lus, ids);
        // Only the sound dossier expects the IDs 1 and 2, so that list stands for "nothing was
        // repaired"; every other accepted row must give a warning.
        QCOMPARE(avertissement.isEmpty(), ids == QList<int>({1, 2}));
        // Repaired IDs exist in memory only until a save, so the document must count as modified,
        // and a sound one must not.
        QCOMPARE(xml.modifie(), !avertissement.isEmpty());
        // The document numbers stay with their documents.
        QCOMPARE(NoeudDossier(xml).DocumentS().item(0).Numero(), QStringLiteral("A"));
    }

    void encodageInconnu()
    {
        DocumentXml doc;
        QString err;
        // An encoding that is not known is refused by name, with no attempt to read the file in
        // another page.
        QVERIFY(!doc.chargeOctets("<?xml version=\"1.0\" encoding=\"EBCDIC-FR\"?><Dossier/>", QStringLiteral("x.xml"), &err));
        QCOMPARE(err, QStringLiteral("Le fichier x.xml ne peut pas être ouvert : l'encodage « EBCDIC-FR » n'est pas pris en charge."));
        // The length is given because the bytes contain zeros, at which a plain literal would
        // stop. FF FE is the mark of little-endian UTF-16.
        QVERIFY(!doc.chargeOctets(QByteArray("\xFF\xFE<\0D\0/\0>\0", 10), QStringLiteral("x.xml"), &err));
        QVERIFY(err.contains(QStringLiteral("UTF-16")));
    }

    // A dossier written by the program, edited by hand to add an element of its own, then
    // rewritten by the program, still holds that element and every accent.
    void retoucheALaMain()
    {
        QTemporaryDir dir;
        const QString chemin = dir.filePath(QStringLiteral("DURAND###19-02-2022 10-05-33.xml"));
        {
            // The first document goes out of scope after its save, so the next steps depend on the
            // file alone.
            DocumentXml doc;
            doc.initialise("Dossier");
            const NoeudDossier d(doc);
            d.Client().setNom(QStringLiteral("DURAND Hélène"));
            d.Client().setCommune(QStringLiteral("Vénissieux"));
            const NoeudDocument document = d.DocumentS().append();
            document.setID(1);
            document.setTitre(QStringLiteral("Façade — ravalement"));
            document.LignesDoc().append().setLibelle(QStringLiteral("Échafaudage, main d’œuvre comprise : 1 200 €"));
            QVERIFY(doc.enregistre(chemin));
        }
        // The hand edit, in the file's own code page.
        QByteArray octets = lit(chemin);
        // The search relies on the two-blank indentation of the saved file. If the text were not
        // found nothing would be inserted, and the checks on Chantier would fail.
        octets.replace("  <DocumentS", "  <Chantier acces=\"cour arri\xE8re\">Cl\xE9 chez la voisine \xBD</Chantier>\n  <DocumentS");
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(octets);
        // Closing sends the buffered bytes to disk before the program opens the file again.
        f.close();
        {
            DocumentXml doc;
            QVERIFY(doc.charge(chemin));
            // The change touches another element than the one added by hand, and the save then
            // rewrites the whole file.
            NoeudDossier(doc).DocumentS().item(0).setTotalHT(1200);
            QVERIFY(doc.enregistre(chemin));
        }
        DocumentXml doc;
        QVERIFY(doc.charge(chemin));
        const NoeudDossier d(doc);
        const pugi::xml_node chantier = d.noeud().child("Chantier");
        // The byte BD put in by hand reads as "œ", the sign it stands for in ISO-8859-15.
        QCOMPARE(QString::fromUtf8(chantier.text().get()), QStringLiteral("Clé chez la voisine œ"));
        QCOMPARE(QString::fromUtf8(chantier.attribute("acces").value()), QStringLiteral("cour arrière"));
        // The added element also keeps its place, between the client and the document.
        QCOMPARE(enfants(d.noeud()), QStringList({QStringLiteral("Client"), QStringLiteral("Chantier"), QStringLiteral("DocumentS")}));
        QCOMPARE(d.Client().Nom(), QStringLiteral("DURAND Hélène"));
        QCOMPARE(d.Client().Commune(), QStringLiteral("Vénissieux"));
        QCOMPARE(d.DocumentS().item(0).Titre(), QStringLiteral("Façade — ravalement"));
        // This text has been through two saves, so a reference escaped a second time would show
        // here.
        QCOMPARE(d.DocumentS().item(0).LignesDoc().item(0).Libelle(), QStringLiteral("Échafaudage, main d’œuvre comprise : 1 200 €"));
        QCOMPARE(d.DocumentS().item(0).TotalHT(), 1200.0);
    }
};

// The tests need an event loop but no window, so this main creates a QCoreApplication. The moc
// file is included after it because the class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(TestDossierXml)
#include "tst_dossierxml.moc"
