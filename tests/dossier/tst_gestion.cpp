// The dossier store: binding and loading, file names, queries, numbering, safety copy.
#include "TestEnv.h"

#include "core/Formats.h"
#include "core/IniFile.h"
#include "core/UDmFonction.h"
#include "dossier/UDmGestion.h"

#include <QFile>
#include <QTest>

namespace {
const QString poste = QStringLiteral("00-1A-2B-3C-4D-5E");

// A missing file and an empty one both give an empty array, so only a comparison with expected
// content proves that the file exists.
QByteArray lit(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the whole file with these exact bytes, with no line end translation. A failed QVERIFY
// marks the test as failed but returns only from this helper, so the caller goes on. The file is
// closed on return and can be read at once.
void ecrit(const QString &chemin, const QByteArray &octets)
{
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(octets);
}
} // namespace

// Each test works on a store built by init() over its own folders. The usual cycle is lie() to
// bind a path, active() to load it, changes through racine(), then desactive() to save and close.
// The tests check the result by reading the file's raw bytes or by loading it again.
class TestGestion : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before each test and before each row of a table, so no file or open
    // dossier passes from one to the next.
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_racine = m_home->path() + QStringLiteral("/racine/");
        for (const char *d : {"Dossiers", "Datas", "Backup"})
            QDir().mkpath(m_racine + QLatin1String(d));
        // The folders are passed without a final slash, yet nomsDeFichiers() expects
        // dossiers().dossiers to end with one: the store adds it.
        m_gestion = std::make_unique<TDMGestion>(TDMGestion::Dossiers{m_racine + QStringLiteral("Dossiers"), m_racine + QStringLiteral("Datas"),
                                                                      m_racine + QStringLiteral("Backup"), poste});
        Formats::definir(Formats::Choix::France);
    }
    void cleanup()
    {
        // The store goes first, so that it doesn't outlive the home its paths lie in.
        m_gestion.reset();
        m_home.reset();
    }

    void depuisLeModuleDeFonctions()
    {
        TDMFonction::Options o;
        o.racine = m_racine;
        TDMFonction f(o);
        TDMGestion g(f);
        // The store made by init() is still alive at this point, so instance() has to follow the
        // one built last.
        QCOMPARE(&TDMGestion::instance(), &g);
        QCOMPARE(g.dossiers().dossiers, f.CheminDossiers);
        QCOMPARE(g.cheminSansNom(), f.CheminDossiers + QStringLiteral("SANSNOM") + f.IdentifiantPoste + QStringLiteral(".xml"));
        // CheminBackup needs a slash added where CheminDossiers above has its own. The copy's name
        // keeps the time but no date.
        QCOMPARE(g.cheminCopieSecurite(QStringLiteral("DURAND"), QTime(10, 5, 33)), f.CheminBackup + QStringLiteral("/DURAND-10-05-33.zzz"));
    }

    void nomsDeFichiers_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("fichier");
        // Adds the stamp that nomsDeFichiers() passes for each row, with its slashes and colons
        // already turned into dashes.
        const auto f = [](const char *nom) { return QString::fromUtf8(nom) + QStringLiteral("###19-02-2022 10-05-33.xml"); };
        QTest::newRow("simple") << "DURAND" << f("DURAND");
        QTest::newRow("blancs autour") << "  DUPONT Jean  " << f("DUPONT Jean");
        QTest::newRow("accents") << "Mme Hélène Œuvray" << f("Mme Hélène Œuvray");
        QTest::newRow("barre") << "SARL Dupont/Fils" << f("SARL Dupont_Fils");
        // Each slash becomes an underscore, giving ".._.._etc_passwd", then the leading dot is
        // replaced too. Dots further on are harmless as text and stay.
        QTest::newRow("remonter") << "../../etc/passwd" << f("_._.._etc_passwd");
        // Forbidden characters are replaced one for one: the six after the space give six
        // underscores.
        QTest::newRow("Windows") << "C:\\Users\\x <*?|\">" << f("C__Users_x ______");
        QTest::newRow("contrôles") << "a\tb\nc" << f("a_b_c");
        // Runs of three or more # shrink to two, so "###" is found once in the file name, as the
        // separator before the stamp. renommage() relies on that when it searches for the first
        // one.
        QTest::newRow("séparateur dans le nom") << "A###B####C" << f("A##B##C");
        // Trailing # are dropped with the blank before them; left in place, they would run into
        // the separator.
        QTest::newRow("dièses en fin") << "Lot ##" << f("Lot");
        QTest::newRow("point final") << "Ets. Martin." << f("Ets. Martin");
        // A name with nothing left still needs a character before the separator, hence the
        // underscore.
        QTest::newRow("vide") << "   " << f("_");
        // Only the client's part is cut, to 90 characters; the stamp and the extension stay whole.
        QTest::newRow("très long") << QString(300, QChar(0xE9)) << QString(90, QChar(0xE9)) + f("");
    }
    void nomsDeFichiers()
    {
        QFETCH(QString, client);
        QFETCH(QString, fichier);
        const QString estampille = TDMGestion::estampille(QDateTime(QDate(2022, 2, 19), QTime(10, 5, 33)));
        QCOMPARE(estampille, QStringLiteral("19/02/2022 10:05:33"));
        QCOMPARE(TDMGestion::nomFichierDossier(client, estampille), fichier);
        // Whatever the name, the file lands in the dossier folder and can be created there.
        const QString chemin = m_gestion->cheminDossier(client, estampille);
        // Equality of the folder, not just a common beginning, rules out both a climb and a
        // subfolder.
        QCOMPARE(QFileInfo(chemin).absolutePath() + QLatin1Char('/'), m_gestion->dossiers().dossiers);
        QVERIFY(TDMGestion::creeDossierVide(chemin));
        QVERIFY(QFileInfo::exists(chemin));
    }

    void renommage()
    {
        // A client renamed from DUPONT to DURAND keeps the creation stamp of the file name.
        const QString ancien = QStringLiteral("DUPONT###19-02-2022 10-05-33.xml");
        // With "DUPONT" the separator is at 6, so the stamp starts at 9, and chopped(4) takes off
        // ".xml". What remains, "19-02-2022 10-05-33", already has dashes and goes through
        // nomFichierDossier() unchanged.
        const QString stamp = ancien.mid(ancien.indexOf(QStringLiteral("###")) + 3).chopped(4);
        QCOMPARE(TDMGestion::nomFichierDossier(QStringLiteral("DURAND"), stamp), QStringLiteral("DURAND###19-02-2022 10-05-33.xml"));
    }

    void creationEtActivation()
    {
        QCOMPARE(m_gestion->nomSansNom(), QStringLiteral("SANSNOM") + poste);
        const QString chemin = m_gestion->cheminSansNom();
        // The old content shows that creeDossierVide() replaces a file that is already there.
        ecrit(chemin, "ancien contenu");
        QVERIFY(TDMGestion::creeDossierVide(chemin));
        QCOMPARE(lit(chemin), QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\n<Dossier>\n</Dossier>\n"));

        QVERIFY(m_gestion->racine().estNul());
        // lie() only records the path; the tree is null until active() loads the file.
        m_gestion->lie(chemin);
        QString err;
        QVERIFY2(m_gestion->active(&err), qPrintable(err));
        QCOMPARE(m_gestion->CompteDocuments(QStringLiteral("DE")), 0);
        QCOMPARE(m_gestion->CompteImportations(), 0);
        // Nothing changed: the file is not rewritten.
        QVERIFY(m_gestion->desactive(&err));
        QCOMPARE(lit(chemin), QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\n<Dossier>\n</Dossier>\n"));

        QVERIFY(m_gestion->active(&err));
        // The change exists only in memory, so a reload by the second active() would lose both the
        // name and the modified state checked below.
        m_gestion->racine().Client().setNom(QStringLiteral("DURAND Hélène"));
        QVERIFY(m_gestion->modifie());
        // Activating again the same file keeps the tree as it is.
        QVERIFY(m_gestion->active(&err));
        QVERIFY(m_gestion->modifie());
        QVERIFY(m_gestion->desactive(&err));
        QVERIFY(!m_gestion->estActif());
        // The bytes are 0xE9 and 0xE8, the ISO-8859-15 forms that the file's declaration
        // announces, not UTF-8 sequences.
        QVERIFY(lit(chemin).contains("<Nom>DURAND H\xE9l\xE8ne</Nom>"));
        QVERIFY(m_gestion->active(&err));
        QCOMPARE(m_gestion->racine().Client().Nom(), QStringLiteral("DURAND Hélène"));
    }

    void fichierIllisible_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<QString>("message");
        QTest::newRow("mal formé") << lit(QStringLiteral(ORDIVAL_FIXTURES "/dossier/fixtures/mal-forme.xml"))
                                   << "n'est pas un fichier XML valide : balise fermante qui ne correspond pas à la balise ouverte (ligne 4";
        QTest::newRow("autre racine") << QByteArray("<?xml version=\"1.0\"?><PageDeGarde/>") << "n'est pas un dossier (son élément racine est « PageDeGarde »)";
        QTest::newRow("vide") << QByteArray() << "aucun élément racine";
    }
    void fichierIllisible()
    {
        QFETCH(QByteArray, octets);
        QFETCH(QString, message);
        const QString a = m_gestion->cheminDossier(QStringLiteral("DUPONT"), QStringLiteral("01/01/2024 08:00:00"));
        const QString b = m_gestion->cheminDossier(QStringLiteral("DURAND"), QStringLiteral("01/01/2024 09:00:00"));
        QVERIFY(TDMGestion::creeDossierVide(a));
        ecrit(b, octets);
        m_gestion->lie(a);
        QVERIFY(m_gestion->active());
        // This unsaved name is the witness: it would vanish if the failed activation replaced or
        // reloaded the open tree.
        m_gestion->racine().Client().setNom(QStringLiteral("DUPONT"));

        // Binding b does not close a. From here the bound path and the path of the open tree
        // differ.
        m_gestion->lie(b);
        QString err;
        QVERIFY(!m_gestion->active(&err));
        // The message shows the path with the platform's own separators, so the expected path is
        // converted before the search.
        QVERIFY2(err.contains(QDir::toNativeSeparators(b)), qPrintable(err));
        QVERIFY2(err.contains(message), qPrintable(err));
        // The open dossier stays open with its unsaved change; the bad file is untouched.
        QVERIFY(m_gestion->estActif());
        QVERIFY(m_gestion->modifie());
        QCOMPARE(m_gestion->racine().Client().Nom(), QStringLiteral("DUPONT"));
        QCOMPARE(lit(b), octets);
        // And the tree goes back to its own file, never to the one bound since.
        QVERIFY(m_gestion->desactive());
        QVERIFY(lit(a).contains("<Nom>DUPONT</Nom>"));
        QCOMPARE(lit(b), octets);
    }

    void ecritureImpossible()
    {
        // This folder lies outside the store's own three; lie() takes the path as given.
        const QString dossier = m_home->path() + QStringLiteral("/partage/");
        QDir().mkpath(dossier);
        const QString chemin = dossier + QStringLiteral("DUPONT###01-01-2024 08-00-00.xml");
        QVERIFY(TDMGestion::creeDossierVide(chemin));
        m_gestion->lie(chemin);
        QVERIFY(m_gestion->active());
        m_gestion->racine().Client().setNom(QStringLiteral("DUPONT"));
        QVERIFY(QDir(dossier).removeRecursively()); // the share went away
        QString err;
        // A failed save must not close the dossier, since the tree in memory is then the only copy
        // of the change.
        QVERIFY(!m_gestion->desactive(&err));
        QVERIFY2(err.contains(QStringLiteral("DUPONT###01-01-2024 08-00-00.xml")), qPrintable(err));
        QVERIFY(m_gestion->estActif());
        QCOMPARE(m_gestion->racine().Client().Nom(), QStringLiteral("DUPONT"));
        QDir().mkpath(dossier);
        // The file went with its folder, so this second attempt writes it anew from the tree that
        // was kept.
        QVERIFY(m_gestion->desactive(&err));
        QVERIFY(lit(chemin).contains("<Nom>DUPONT</Nom>"));
    }

    void compteEtSuppression()
    {
        const QString chemin = m_gestion->cheminSansNom();
        // Two documents share the ID 2, and the types "fa" and " FA" differ from "FA" by case or
        // by a blank. They test which elements a count or a removal takes.
        ecrit(chemin, "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\n<Dossier>"
                      "<DocumentS ID=\"1\"><TypeDoc>DE</TypeDoc></DocumentS>"
                      "<DocumentS ID=\"2\"><TypeDoc>FA</TypeDoc><Numero>premier</Numero></DocumentS>"
                      "<DocumentS ID=\"2\"><TypeDoc>FA</TypeDoc><Numero>second</Numero></DocumentS>"
                      "<DocumentS ID=\"3\"><TypeDoc>SI</TypeDoc></DocumentS>"
                      "<DocumentS ID=\"4\"><TypeDoc>fa</TypeDoc></DocumentS>"
                      "<DocumentS ID=\"5\"><TypeDoc> FA</TypeDoc></DocumentS>"
                      "<ImportationS ID=\"1\"/><ImportationS ID=\"2\"/></Dossier>");
        m_gestion->lie(chemin);
        QVERIFY(m_gestion->active());
        QCOMPARE(m_gestion->CompteDocuments(QStringLiteral("DE")), 1);
        // The type is compared exactly, neither trimmed nor folded: only the two documents with ID
        // 2 count.
        QCOMPARE(m_gestion->CompteDocuments(QStringLiteral("FA")), 2);
        QCOMPARE(m_gestion->CompteDocuments(QStringLiteral("SI")), 1);
        QCOMPARE(m_gestion->CompteImportations(), 2);

        QVERIFY(m_gestion->SupprimeElement(QStringLiteral("DocumentS"), QStringLiteral("2")));
        // One call removes one element, the first with that ID. Index 1, just after the DE
        // document, now holds the second of the pair.
        QCOMPARE(m_gestion->racine().DocumentS().item(1).Numero(), QStringLiteral("second"));
        QVERIFY(!m_gestion->SupprimeElement(QStringLiteral("DocumentS"), QStringLiteral("99")));
        // The ID is matched as text: "02" is not "2", and the second document with ID 2 stays.
        QVERIFY(!m_gestion->SupprimeElement(QStringLiteral("DocumentS"), QStringLiteral("02")));
        QVERIFY(m_gestion->SupprimeElement(QStringLiteral("ImportationS"), QStringLiteral("2")));
        QCOMPARE(m_gestion->CompteImportations(), 1);
        // Saving and loading again proves that the removals reached the file: five of the six
        // documents are left, one of them FA.
        QVERIFY(m_gestion->desactive());
        QVERIFY(m_gestion->active());
        QCOMPARE(m_gestion->CompteDocuments(QStringLiteral("FA")), 1);
        QCOMPARE(m_gestion->racine().DocumentS().count(), 5);
    }

    // A value that is a whole number is proposed plus one; any other text is proposed as it
    // stands, for the user to complete.
    void propositionNumeros_data()
    {
        QTest::addColumn<QByteArray>("fichier"); // contents of Numerotation.dtx; "-" for no file
        QTest::addColumn<QString>("devis");
        QTest::addColumn<QString>("facture");
        QTest::newRow("pas de fichier") << QByteArray("-") << "1" << "1";
        // An absent key counts as no number yet and gives 1. A key present but empty, as in a
        // later row, gives an empty proposal instead.
        QTest::newRow("clés absentes") << QByteArray("[Autre]\r\nDevis=9\r\n") << "1" << "1";
        QTest::newRow("texte et nombre") << QByteArray("[Numero]\r\nDevis=D-2022-15\r\nFacture=41\r\n") << "D-2022-15" << "42";
        // Blanks are ignored, and leading zeros are lost in the conversion: 0041 becomes 42.
        QTest::newRow("blancs autour") << QByteArray("[Numero]\r\nDevis= 7 \r\nFacture=0041\r\n") << "8" << "42";
        QTest::newRow("vide et négatif") << QByteArray("[Numero]\r\nDevis=\r\nFacture=-1\r\n") << "" << "0";
        // The first value is the largest signed 64-bit integer. Adding one would overflow, so it
        // comes back unchanged, like the text 12abc.
        QTest::newRow("trop grand") << QByteArray("[Numero]\r\nDevis=9223372036854775807\r\nFacture=12abc\r\n") << "9223372036854775807" << "12abc";
        // Section and key names are found whatever their case.
        QTest::newRow("casse des clés") << QByteArray("[numero]\r\ndevis=99\r\nFACTURE=2023-001\r\n") << "100" << "2023-001";
        QTest::newRow("Windows-1252") << QByteArray("[Numero]\r\nDevis=S\xE9rie A\r\nFacture=5\r\n") << "Série A" << "6";
    }
    void propositionNumeros()
    {
        QFETCH(QByteArray, fichier);
        QFETCH(QString, devis);
        QFETCH(QString, facture);
        const QString chemin = m_racine + QStringLiteral("Datas/Numerotation.dtx");
        // The dash stands for no file at all, a different case from a file with no content.
        if (fichier != "-")
            ecrit(chemin, fichier);
        const numerotation::Proposition p = m_gestion->propositionNumeros();
        QCOMPARE(p.devis, devis);
        QCOMPARE(p.facture, facture);
    }

    void enregistrementNumero_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("devis");
        QTest::addColumn<QString>("facture");
        QTest::newRow("devis") << "DE" << "D-2022-16" << "D-2022-16" << "41";
        QTest::newRow("facture") << "FA" << "42" << "D-2022-15" << "42";
        // SI shares the counter of FA: its number goes to Facture and Devis is left alone.
        QTest::newRow("situation") << "SI" << "43" << "D-2022-15" << "43";
        // The carriage return and the line feed each become a space. Written raw, they would end
        // the value and start a second [Numero] section.
        QTest::newRow("saut de ligne") << "FA" << "44\r\n[Numero]" << "D-2022-15" << "44  [Numero]";
    }
    void enregistrementNumero()
    {
        QFETCH(QString, type);
        QFETCH(QString, numero);
        QFETCH(QString, devis);
        QFETCH(QString, facture);
        const QString chemin = m_racine + QStringLiteral("Datas/Numerotation.dtx");
        ecrit(chemin, "; compteurs\r\n[Numero]\r\nDevis=D-2022-15\r\nFacture=41\r\n");
        QString err;
        QVERIFY2(m_gestion->enregistreNumero(type, numero, &err), qPrintable(err));
        // Read only after the write, so that it reflects the new content. The number is stored as
        // given; adding one is left to propositionNumeros().
        const IniFile ini(chemin);
        QCOMPARE(ini.value(QStringLiteral("Numero"), QStringLiteral("Devis")), devis);
        QCOMPARE(ini.value(QStringLiteral("Numero"), QStringLiteral("Facture")), facture);
        // The comment line above the section must survive the write, and the count of two keys
        // below shows that the value was replaced, not added a second time.
        QVERIFY(lit(chemin).startsWith("; compteurs\r\n"));
        QCOMPARE(ini.keys(QStringLiteral("Numero")).size(), 2);
    }

    void copieSecurite()
    {
        // The cells hold a line break, accents, ² and €, and some are empty, so the comparison
        // after reading back covers what a plain text format could lose.
        TableSnapshot lignes;
        lignes.entetes = {QStringLiteral("Libellé"), QStringLiteral("Quantité"), QStringLiteral("Unité"), QStringLiteral("Prix")};
        lignes.largeurs = {300, 60, 50, 80};
        lignes.lignes = {{QStringLiteral("[*Titre]Salle de bains"), QString(), QString(), QString()},
                         {QStringLiteral("Carrelage\nposé droit"), QStringLiteral("12,5"), QStringLiteral("m²"), QStringLiteral("45,00 €")}};
        // The time is fixed because it makes the file name: 10:05:33 gives DURAND-10-05-33.zzz.
        const QDateTime quand(QDate(2022, 2, 19), QTime(10, 5, 33));
        const QString chemin = m_racine + QStringLiteral("Backup/DURAND-10-05-33.zzz");
        QString err;
        QVERIFY2(m_gestion->ecritCopieSecurite(QStringLiteral("DURAND"), lignes, &err, quand), qPrintable(err));
        QCOMPARE(*TableSnapshot::lire(chemin), lignes);
        // A second save in the same second replaces the first copy.
        lignes.lignes.removeLast();
        // 400 ms later is still 10:05:33, so the name is the same. The table is one row shorter,
        // which shows that the new content replaced the old.
        QVERIFY(m_gestion->ecritCopieSecurite(QStringLiteral("DURAND"), lignes, &err, quand.addMSecs(400)));
        QCOMPARE(*TableSnapshot::lire(chemin), lignes);
        QCOMPARE(QDir(m_racine + QStringLiteral("Backup")).entryList(QDir::Files).size(), 1);
        // A client's name never leads the copy out of the backup folder.
        QVERIFY(m_gestion->ecritCopieSecurite(QStringLiteral("../Dossiers/x"), lignes, &err, quand));
        // The name is cleaned as for dossier files: slashes and the leading dot become
        // underscores.
        QVERIFY(QFileInfo::exists(m_racine + QStringLiteral("Backup/_._Dossiers_x-10-05-33.zzz")));
        // The write fails: the caller is told.
        QDir().mkpath(m_racine + QStringLiteral("Backup/BLOQUE-10-05-33.zzz"));
        QVERIFY(!m_gestion->ecritCopieSecurite(QStringLiteral("BLOQUE"), lignes, &err, quand));
        QVERIFY2(err.contains(QStringLiteral("BLOQUE-10-05-33.zzz")), qPrintable(err));
        // No backup folder: nothing is written, and that is no failure.
        QVERIFY(QDir(m_racine + QStringLiteral("Backup")).removeRecursively());
        // Success here means only that nothing went wrong, not that a copy exists; the next line
        // checks that the folder was not created again.
        QVERIFY(m_gestion->ecritCopieSecurite(QStringLiteral("DURAND"), lignes, &err, quand));
        QVERIFY(!QFileInfo::exists(m_racine + QStringLiteral("Backup")));
    }

private:
    // Members are destroyed in reverse order, so the store would still go before the home if
    // cleanup() had not run.
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<TDMGestion> m_gestion;
    QString m_racine;
};

QTEST_GUILESS_MAIN(TestGestion)
#include "tst_gestion.moc"
