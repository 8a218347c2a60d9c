// Rebuilding the dossier index from the dossier files, and the CLI commands on the index.
#include "browse/OutilsDossiers.h"

#include "browse/IndexDossiers.h"
#include "browse/ReindexationDossiers.h"

#include <QFileInfo>
#include <algorithm>
#include <tuple>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
const QString poste = QStringLiteral("00-1A-2B-3C-4D-5E");

SortieCli cli(const QString &racine, const QStringList &arguments)
{
    return lanceCli(QStringList{QStringLiteral("--data-root"), racine} + arguments);
}
// A rebuild of an index at the tests' moment, with what it reported.
struct Reindexation
{
    std::optional<BilanReindexation> bilan;
    QString erreur;
    QList<QPair<QString, bool>> messages;
    QList<int> avancement; // files done, at each report
    QList<int> totaux;     // files in all, at each report
};

Reindexation reindexe(IndexDossiers &index)
{
    index.horloge = [] { return momentTest(); };
    ReindexationDossiers reindexation(index);
    Reindexation r;
    reindexation.message = [&](const QString &texte, bool erreur) { r.messages.append({texte, erreur}); };
    reindexation.progression = [&](int fait, int total) {
        r.avancement << fait;
        r.totaux << total;
    };
    r.bilan = reindexation.execute(&r.erreur);
    return r;
}
} // namespace

class TestReindexation : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_racine = std::make_unique<RacineTest>(); }
    void cleanup() { m_racine.reset(); }

    void dossierAvecFichiersSansNomEtCorrompu()
    {
        const QString d = m_racine->dossiers();
        ecrisDossier(d + QStringLiteral("DUPONT###19-02-2022 10-05-33.xml"), QStringLiteral("En cours"),
                     {{QStringLiteral("DE"), QStringLiteral("125")}, {QStringLiteral("FA"), QStringLiteral("88")}, {QStringLiteral("SI"), QStringLiteral("89")}});
        ecrisDossier(d + QStringLiteral("MARTIN###01-03-22 08-00-00.xml"), QStringLiteral("Terminé"), {{QStringLiteral("FA"), QStringLiteral("3")}});
        ecrisDossier(d + QStringLiteral("SANSNOM00-11-22-33-44-55.xml"), QStringLiteral("Perdu"), {{QStringLiteral("DE"), QStringLiteral("7")}});
        ecrisDossier(d + QStringLiteral("SANSNOMAA-BB-CC-DD-EE-FF.xml"), QString(), {});
        const QByteArray corrompu = "<?xml version=\"1.0\"?>\n<Dossier><Client><Etat>x</Client>";
        QFile f(d + QStringLiteral("ZOE###05-05-2021 12-00-00.xml"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(corrompu);
        f.close();
        // Neither a folder, another kind of file nor another XML file is a dossier.
        QFile autre(d + QStringLiteral("AUTRE###01-01-2021 00-00-00.xml"));
        QVERIFY(autre.open(QIODevice::WriteOnly));
        autre.write("<?xml version=\"1.0\"?>\n<PageDeGarde/>\n");
        autre.close();
        QVERIFY(QDir(d).mkdir(QStringLiteral("dossier.xml")));
        ecrisDossier(d + QStringLiteral("notes.txt"), QString(), {});
        // The old index, with a lock, is replaced.
        TableSnapshot ancien = IndexDossiers::tableVide();
        ancien.lignes.append({QStringLiteral("DISPARU"), QString(), QString(), QString(), QString(), QString(), QString(), poste, QString()});
        QVERIFY(ancien.ecrire(d + QStringLiteral("Grille.dtx")));

        IndexDossiers index(d, poste);
        const auto [bilan, erreur, messages, avancement, totaux] = reindexe(index);
        QVERIFY2(bilan, qPrintable(erreur));

        QCOMPARE(avancement, (QList<int>{1, 2, 3, 4, 5, 6}));
        QCOMPARE(totaux, QList<int>(6, 6));
        QCOMPARE(bilan->dossiers, 4);
        QCOMPARE(bilan->ignores, (QStringList{QStringLiteral("AUTRE###01-01-2021 00-00-00.xml"), QStringLiteral("ZOE###05-05-2021 12-00-00.xml")}));
        // Unnamed files met fourth and fifth: RECUP_3 and RECUP_4, both stamped now, with no wait.
        const QString premier = QStringLiteral("RECUP_3###19-02-2022 10-05-33.xml");
        const QString second = QStringLiteral("RECUP_4###19-02-2022 10-05-33.xml");
        QCOMPARE(bilan->recuperes, (QList<QPair<QString, QString>>{{QStringLiteral("SANSNOM00-11-22-33-44-55.xml"), premier},
                                                                  {QStringLiteral("SANSNOMAA-BB-CC-DD-EE-FF.xml"), second}}));
        QCOMPARE(messages, (QList<QPair<QString, bool>>{
                               {QStringLiteral("Le fichier AUTRE###01-01-2021 00-00-00.xml semble corrompu, il ne sera pas pris en compte dans la reindexation"), true},
                               {QStringLiteral("Un dossier sans nom a été recupéré. Il sera renommé :RECUP_3"), false},
                               {QStringLiteral("Un dossier sans nom a été recupéré. Il sera renommé :RECUP_4"), false},
                               {QStringLiteral("Le fichier ZOE###05-05-2021 12-00-00.xml semble corrompu, il ne sera pas pris en compte dans la reindexation"), true}}));
        QVERIFY(QFileInfo::exists(d + premier));
        QVERIFY(!QFileInfo::exists(d + QStringLiteral("SANSNOM00-11-22-33-44-55.xml")));
        // The unreadable file is left as it was.
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), corrompu);

        // Each row goes on top: the last file met comes first; all free, modified = created.
        QVERIFY(index.charge());
        const QStringList stamp = {QStringLiteral("19/02/2022 10:05:33"), QStringLiteral("19/02/2022 10:05:33")};
        QCOMPARE(index.table().lignes,
                 (QList<QStringList>{
                     QStringList{QStringLiteral("RECUP_4")} + stamp + QStringList{QString(), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("Dispo"), QString()},
                     QStringList{QStringLiteral("RECUP_3")} + stamp + QStringList{QStringLiteral("Perdu"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("Dispo"), QStringLiteral("D-7; ")},
                     {QStringLiteral("MARTIN"), QStringLiteral("01/03/22 08:00:00"), QStringLiteral("01/03/22 08:00:00"), QStringLiteral("Terminé"), QStringLiteral("0"),
                      QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("Dispo"), QStringLiteral("F-3; ")},
                     QStringList{QStringLiteral("DUPONT")} + stamp + QStringList{QStringLiteral("En cours"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Dispo"), QStringLiteral("D-125; F-88; S-89; ")},
                 }));
        // Every row leads back to its file.
        for (int i = 0; i < index.nombreLignes(); ++i)
            QVERIFY(!index.fichierExistant(i).isEmpty());
    }

    // The summary a dossier gives the index, read from its headers alone, is the one its whole
    // tree gives; files the quick reading does not take on go through the tree.
    void resumeCommeLArbre_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<QString>("etat");
        QTest::addColumn<int>("factures");
        QList<Document> nombreux;
        for (int i = 0; i < 60; ++i)
            nombreux.append({i % 3 ? QStringLiteral("FA") : QStringLiteral("SI"), QStringLiteral("  2024-%1  ").arg(i, 4, 10, QLatin1Char('0'))});
        const QByteArray simple = octetsDossier(QStringLiteral("Facturé"), {{QStringLiteral("DE"), QStringLiteral(" 125 ")}, {QStringLiteral("FA"), QStringLiteral("88")},
                                                                           {QStringLiteral("AV"), QStringLiteral("3")}, {QString(), QString()}});
        QTest::newRow("simple") << simple << QStringLiteral("Facturé") << 1;
        QTest::newRow("résumé plein") << octetsDossier(QStringLiteral("En cours"), nombreux) << QStringLiteral("En cours") << 40;
        QByteArray commentaire = simple;
        commentaire.replace("<Client>", "<!-- copie --><Client>");
        QTest::newRow("commentaire : l'arbre") << commentaire << QStringLiteral("Facturé") << 1;
        QByteArray entites = octetsDossier(QStringLiteral("A & B"), {{QStringLiteral("FA"), QStringLiteral("7")}});
        QVERIFY(entites.contains("A &amp; B"));
        entites.replace("A &amp; B", "A &amp; B &#233;");
        QTest::newRow("entités") << entites << QStringLiteral("A & B é") << 1;
        // Files are written in ISO-8859-15; one in Windows-1252 has its euro sign elsewhere.
        QByteArray cp1252 = octetsDossier(QStringLiteral("Payé 10 €"), {{QStringLiteral("FA"), QStringLiteral("9")}});
        QVERIFY(cp1252.contains("Pay\xe9 10 \xa4"));
        cp1252.replace("Pay\xe9 10 \xa4", "Pay\xe9 10 \x80");
        cp1252.replace("encoding=\"ISO-8859-15\"", "encoding=\"windows-1252\"");
        QVERIFY(cp1252.contains("windows-1252"));
        QTest::newRow("windows-1252") << cp1252 << QStringLiteral("Payé 10 €") << 1;
        QTest::newRow("sans client") << QByteArray("<?xml version=\"1.0\"?>\n<Dossier><DocumentS ID=\"1\"><TypeDoc>FA</TypeDoc></DocumentS></Dossier>\n")
                                     << QString() << 1;
    }
    void resumeCommeLArbre()
    {
        QFETCH(QByteArray, octets);
        QFETCH(QString, etat);
        QFETCH(int, factures);
        const std::optional<ResumeDossier> r = ResumeDossier::depuisOctets(octets);
        QVERIFY(r);
        DocumentXml xml;
        QVERIFY(xml.chargeOctets(octets, QString()));
        const ResumeDossier arbre = ResumeDossier::du(NoeudDossier(xml));
        QCOMPARE(r->etat, etat);
        QCOMPARE(r->factures, factures);
        QCOMPARE(r->etat, arbre.etat);
        QCOMPARE(std::tuple(r->devis, r->factures, r->situations), std::tuple(arbre.devis, arbre.factures, arbre.situations));
        QCOMPARE(r->numeros, arbre.numeros);
        QVERIFY(r->numeros.size() < 520);
        QVERIFY(!ResumeDossier::depuisOctets(octets.left(octets.size() / 2)));
    }

    // Many files are read on several threads: the rows, the messages, the progress and the
    // recovered names still follow the order of the files. Links are read when they stay in
    // the data folder.
    void grandDossierDansLOrdre()
    {
        const QString d = m_racine->dossiers();
        QStringList attendus; // clients, in file order
        QList<QPair<QString, bool>> messagesAttendus;
        QStringList recuperes;
        for (int i = 0; i < 300; ++i) {
            const QString client = QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0'));
            if (i % 97 == 50) {
                // An unnamed file, in its place in name order.
                ecrisDossier(d + client + QStringLiteral("-SANSNOM.xml"), QStringLiteral("Perdu"), {});
                attendus << QStringLiteral("RECUP_%1").arg(i);
                recuperes << QStringLiteral("RECUP_%1").arg(i);
                messagesAttendus.append({QStringLiteral("Un dossier sans nom a été recupéré. Il sera renommé :RECUP_%1").arg(i), false});
                continue;
            }
            const QString nom = client + QStringLiteral("###01-02-2023 10-00-00.xml");
            if (i % 41 == 7) {
                QFile f(d + nom);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write("<Dossier><Client>");
                messagesAttendus.append({QStringLiteral("Le fichier ") + nom + QStringLiteral(" semble corrompu, il ne sera pas pris en compte dans la reindexation"), true});
                continue;
            }
            if (i == 123) {
                // A link to a dossier elsewhere in the data folder is read; one out of it is not.
                const QString cible = m_racine->archives() + QStringLiteral("cible.xml");
                ecrisDossier(cible, QStringLiteral("Lié"), {{QStringLiteral("FA"), QStringLiteral("123")}});
                QVERIFY(QFile::link(cible, d + nom));
            } else if (i == 124) {
                const QString dehors = m_racine->racine() + QStringLiteral("/../dehors.xml");
                ecrisDossier(dehors, QStringLiteral("Secret"), {{QStringLiteral("FA"), QStringLiteral("124")}});
                QVERIFY(QFile::link(dehors, d + nom));
                messagesAttendus.append({QStringLiteral("Le fichier ") + nom + QStringLiteral(" semble corrompu, il ne sera pas pris en compte dans la reindexation"), true});
                continue;
            } else {
                ecrisDossier(d + nom, QStringLiteral("En cours"), {{QStringLiteral("FA"), QString::number(i)}});
            }
            attendus << client;
        }
        IndexDossiers index(d, poste);
        const auto [bilan, erreur, messages, avancement, totaux] = reindexe(index);
        QVERIFY2(bilan, qPrintable(erreur));
        QCOMPARE(messages, messagesAttendus);
        QCOMPARE(avancement.size(), 300);
        QVERIFY(std::is_sorted(avancement.begin(), avancement.end()) && avancement.back() == 300);
        QCOMPARE(bilan->recuperes.size(), recuperes.size());
        QVERIFY(index.charge());
        QStringList clients;
        for (int i = index.nombreLignes() - 1; i >= 0; --i)
            clients << index.cellule(i, IndexDossiers::ColClient);
        QCOMPARE(clients, attendus);
        const int lie = int(attendus.indexOf(QStringLiteral("C123")));
        QCOMPARE(index.cellule(index.nombreLignes() - 1 - lie, IndexDossiers::ColEtat), QStringLiteral("Lié"));
        QCOMPARE(index.cellule(0, IndexDossiers::ColNumeros), QStringLiteral("F-299; "));
    }

    void recuperationSurUnNomPris()
    {
        // The recovered name of the same second is taken already: the stamp moves on.
        const QString d = m_racine->dossiers();
        ecrisDossier(d + QStringLiteral("SANSNOM1.xml"), QString(), {});
        IndexDossiers index(d, poste);
        index.horloge = [] { return momentTest(); };
        ecrisDossier(d + QStringLiteral("RECUP_1###19-02-2022 10-05-33.xml"), QStringLiteral("déjà là"), {});
        ReindexationDossiers reindexation(index);
        const auto bilan = reindexation.execute();
        QVERIFY(bilan);
        QCOMPARE(bilan->recuperes.value(0).second, QStringLiteral("RECUP_1###19-02-2022 10-05-34.xml"));
        QCOMPARE(bilan->dossiers, 2);
    }

    void dossierManquant()
    {
        IndexDossiers index(m_racine->dossiers() + QStringLiteral("absent/"), poste);
        QString erreur;
        QVERIFY(!ReindexationDossiers(index).execute(&erreur));
        QVERIFY(erreur.contains(QStringLiteral("absent")));
        const SortieCli s = cli(m_racine->racine() + QStringLiteral("/nulle-part"), {QStringLiteral("reindex")});
        QCOMPARE(s.statut, 1);
        QVERIFY(s.erreurs.contains("n'existe pas"));
    }

    void cliReindexEtListe()
    {
        // The fixture data root: two dossiers and a corrupt file, no index yet.
        const QString racine = m_racine->racine();
        for (const QString &nom : QDir(QStringLiteral(ORDIVAL_FIXTURES "/browse/fixtures/dossiers")).entryList(QDir::Files))
            QVERIFY(QFile::copy(QStringLiteral(ORDIVAL_FIXTURES "/browse/fixtures/dossiers/") + nom, m_racine->dossiers() + nom));
        SortieCli s = cli(racine, {QStringLiteral("reindex")});
        QCOMPARE(s.statut, 0);
        QVERIFY2(s.sortie.startsWith("2 dossier(s) dans l'index "), qPrintable(s.sortie));
        QVERIFY(s.sortie.contains("ignoré : ABIME###03-04-2023 11-12-13.xml\n"));

        s = cli(racine, {QStringLiteral("list"), QStringLiteral("--format"), QStringLiteral("json")});
        QCOMPARE(s.statut, 0);
        QJsonParseError e;
        const QJsonDocument json = QJsonDocument::fromJson(s.sortie.toUtf8(), &e);
        QVERIFY2(json.isArray(), qPrintable(e.errorString()));
        const QJsonArray lignes = json.array();
        QCOMPARE(lignes.size(), 2);
        const QJsonObject dupont = lignes[1].toObject();
        QCOMPARE(dupont.keys(), (QStringList{QStringLiteral("client"), QStringLiteral("created"), QStringLiteral("invoices"), QStringLiteral("lock"),
                                             QStringLiteral("modified"), QStringLiteral("numbers"), QStringLiteral("progress"), QStringLiteral("quotes"),
                                             QStringLiteral("state")}));
        QCOMPARE(dupont.value(QStringLiteral("client")).toString(), QStringLiteral("DUPONT Frères"));
        QCOMPARE(dupont.value(QStringLiteral("created")).toString(), QStringLiteral("19/02/2022 10:05:33"));
        QCOMPARE(dupont.value(QStringLiteral("state")).toString(), QStringLiteral("Facturé"));
        QVERIFY(dupont.value(QStringLiteral("quotes")).isDouble());
        QCOMPARE(dupont.value(QStringLiteral("quotes")).toInt(), 1);
        QCOMPARE(dupont.value(QStringLiteral("invoices")).toInt(), 1);
        QCOMPARE(dupont.value(QStringLiteral("progress")).toInt(), 0);
        QCOMPARE(dupont.value(QStringLiteral("lock")).toString(), QStringLiteral("Dispo"));
        QCOMPARE(dupont.value(QStringLiteral("numbers")).toString(), QStringLiteral("D-125; F-88; "));
        QCOMPARE(lignes[0].toObject().value(QStringLiteral("client")).toString(), QStringLiteral("MARTIN"));

        s = cli(racine, {QStringLiteral("list"), QStringLiteral("--format=csv")});
        QCOMPARE(s.statut, 0);
        const QStringList csv = s.sortie.split(QStringLiteral("\r\n"));
        QCOMPARE(csv.value(0), QStringLiteral("client,created,modified,state,quotes,invoices,progress,lock,numbers"));
        QCOMPARE(csv.value(2), QStringLiteral("DUPONT Frères,19/02/2022 10:05:33,19/02/2022 10:05:33,Facturé,1,1,0,Dispo,D-125; F-88; "));

        s = cli(racine, {QStringLiteral("list"), QStringLiteral("--format"), QStringLiteral("xml")});
        QCOMPARE(s.statut, 2);
    }

private:
    std::unique_ptr<RacineTest> m_racine;
};

QTEST_GUILESS_MAIN(TestReindexation)
#include "tst_index_reindexation.moc"
