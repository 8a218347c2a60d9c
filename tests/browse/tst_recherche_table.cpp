// The document table "StatsORV.dtx": what it reads from the dossier files, and how it is
// brought up to date (unchanged files kept without reading, changed ones reread even when
// their time and size stay the same, vanished ones dropped, unreadable ones reported and
// skipped).
#include "DossiersTest.h"
#include "TestEnv.h"
#include "browse/TableDocuments.h"
#include "core/AtomicFile.h"
#include "core/TableSnapshot.h"
#include "core/UDmFonction.h"

#include <QFileInfo>
#include <QTest>
#include <numeric>
#include <thread>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <future>

namespace {

using T = TableDocuments;

QStringList colonne(const TableDocuments &t, T::Colonne c)
{
    QStringList v;
    for (qsizetype i = 0; i < t.size(); ++i)
        v << t.texte(i, c);
    return v;
}

// A time long after the files of the test were written: none of them counts as just changed.
qint64 plusTard()
{
    return QDateTime::currentMSecsSinceEpoch() + 3600 * 1000;
}

} // namespace

class TestTableDocuments : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_dossiers = m_home->path() + QStringLiteral("/Dossiers/");
        copieFixtures(m_dossiers);
    }
    void cleanup() { m_home.reset(); }

    void contenu()
    {
        T::Rapport r;
        const TableDocuments t = T::actualise({}, m_dossiers, r);
        // SANSNOM and files without "###" are not dossiers; the empty dossier keeps a "V" row.
        QStringList fichiers = colonne(t, T::Fichier);
        fichiers.removeDuplicates();
        QCOMPARE(fichiers, (QStringList{"DEMI###03-03-2024 10-00-00.xml", "DUPONT Jean###12-03-2024 10-22-33.xml",
                                        "MARTIN###01-12-2023 09-00-00.xml", "VIDE###04-04-2024 10-00-00.xml"}));
        QCOMPARE(colonne(t, T::Numero), (QStringList{"F-0100", "D-0012", "F-0007", "S-0001", "F-0001", "F-0002", ""}));
        QCOMPARE(colonne(t, T::Etat), (QStringList{"C", "C", "C", "C", "C", "C", "V"}));
        QCOMPARE(r.fichiers, 5);
        QCOMPARE(r.relus, 5);
        QCOMPARE(r.erreurs, (QStringList{
            "Le fichier CASSE###02-02-2024 10-00-00.xml semble corrompu, il ne sera pas pris en compte dans les recherches",
            "Le fichier DEMI###03-03-2024 10-00-00.xml semble corrompu, il ne sera pas pris en compte dans les recherches"}));

        const auto f7 = [&t](T::Colonne c) { return t.texte(2, c); };
        QCOMPARE(f7(T::Fichier), QStringLiteral("DUPONT Jean###12-03-2024 10-22-33.xml"));
        QCOMPARE(f7(T::Civilite), QStringLiteral("M."));
        QCOMPARE(f7(T::Client), QStringLiteral("DUPONT Jean"));
        QCOMPARE(f7(T::Position), QStringLiteral("Devis accepté"));
        QCOMPARE(f7(T::Type), QStringLiteral("FA"));
        QCOMPARE(f7(T::TotalHT).toDouble(), 1234.5);
        QCOMPARE(f7(T::TauxTVA).toDouble(), 10.0);
        QCOMPARE(f7(T::MontantTVA).toDouble(), 123.45);
        QCOMPARE(f7(T::TotalTTC).toDouble(), 1357.95);
        // 15/04/2024 10:30
        QCOMPARE(f7(T::Date).toDouble(), numeroJour(QDate(2024, 4, 15)) + 10.5 / 24);
        QCOMPARE(t.texte(1, T::Titre), QStringLiteral("Rénovation cuisine"));
        // 99,99 at 20 % gives 19,998 of VAT: rounded to 20,00, and the total is not rounded again.
        QCOMPARE(t.texte(5, T::MontantTVA).toDouble(), 20.0);
        QCOMPARE(t.texte(5, T::TotalTTC).toDouble(), 119.99);
    }

    // Files the quick reading of the headers leaves to the whole tree (a comment, a CDATA
    // section, markup in a value) give the same rows; their faults are told all the same.
    void lectureParLArbre()
    {
        const QString dossiers = m_home->path() + QStringLiteral("/Arbre/");
        QVERIFY(ecritFichier(dossiers + QStringLiteral("A###01-01-2024 10-00-00.xml"),
                             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- écrit à la main -->\n<Dossier>\n"
                             "<Client><Nom>DUPONT<!-- fils --> &amp; Cie</Nom><Titre><![CDATA[M. & Mme]]></Titre></Client>\n"
                             "<DocumentS><Titre>  Cuisine <b>neuve</b> </Titre><Numero>F-1</Numero><Date>01/02/2024</Date>"
                             "<TypeDoc>FA</TypeDoc><TotalHT>1 000,50</TotalHT><TauxTVA>20</TauxTVA></DocumentS>\n</Dossier>\n"));
        QVERIFY(ecritFichier(dossiers + QStringLiteral("B###01-01-2024 10-00-00.xml"),
                             "<Dossier><Client><Nom>B</Nom></Client><DocumentS><Date>01/02/2024</Date><TypeDoc>DE</TypeDoc>"
                             "<TotalHT>5</TotalHT></DocumentS><!-- coupé -->"));
        T::Rapport r;
        const TableDocuments t = T::actualise({}, dossiers, r);
        QCOMPARE(t.size(), 1);
        QCOMPARE(t.texte(0, T::Client), QStringLiteral("DUPONT & Cie"));
        QCOMPARE(t.texte(0, T::Civilite), QStringLiteral("M. & Mme"));
        QCOMPARE(t.texte(0, T::Titre), QStringLiteral("Cuisine"));
        QCOMPARE(t.texte(0, T::TotalTTC).toDouble(), 1200.6);
        QCOMPARE(r.erreurs, QStringList{"Le fichier B###01-01-2024 10-00-00.xml semble corrompu, il ne sera pas pris en compte dans les recherches"});
    }

    // Titles are trimmed of the blanks QString::trimmed knows, whichever way the file is read.
    void titresSansBlancs_data()
    {
        QTest::addColumn<QString>("titre");
        QTest::newRow("espaces et tabulations") << "\t  Cuisine neuve \r\n ";
        QTest::newRow("espaces insécables") << QStringLiteral("\u00A0Cuisine\u202F\u00A0");
        QTest::newRow("espaces typographiques") << QStringLiteral("\u3000\u2003Cuisine\u2009\u0085");
        QTest::newRow("accent et emoji aux bouts") << QStringLiteral(" é Cuisine 😀 ");
        QTest::newRow("que des blancs") << QStringLiteral(" \u00A0 ");
    }
    void titresSansBlancs()
    {
        QFETCH(QString, titre);
        const QString dossiers = m_home->path() + QStringLiteral("/Titres/");
        for (const QString &commentaire : {QString(), QStringLiteral("<!-- lu par l'arbre -->")})
            QVERIFY(ecritFichier(dossiers + (commentaire.isEmpty() ? QStringLiteral("A") : QStringLiteral("B")) + QStringLiteral("###01-01-2024 10-00-00.xml"),
                                 (QStringLiteral("<Dossier><DocumentS><Titre>") + titre + QStringLiteral("</Titre><Date>01/02/2024</Date></DocumentS>")
                                  + commentaire + QStringLiteral("</Dossier>")).toUtf8()));
        T::Rapport r;
        const TableDocuments t = T::actualise({}, dossiers, r);
        QCOMPARE(colonne(t, T::Titre), QStringList(2, titre.trimmed()));
    }

    // A number cell reads as from_chars reads it, to the last bit, on the short forms read
    // digit by digit as on the others.
    void nombres_data()
    {
        QTest::addColumn<QByteArray>("cellule");
        for (const char *c : {"0", "-0", "1234.5", "-7.05", "45397.4375", "0.1", "0.30000000000000004", "1.", ".5",
                              "123456789012345.6", "9007199254740993", "9007199254740992", "1e-05", "-1.5e+20", "12abc",
                              "", "-", ".", "+1", "1.2.3"})
            QTest::newRow(c) << QByteArray(c);
    }
    void nombres()
    {
        QFETCH(QByteArray, cellule);
        double attendu = 0;
        if (std::from_chars(cellule.constData(), cellule.constData() + cellule.size(), attendu).ec != std::errc())
            attendu = 0;
        const double lu = T::nombre(QUtf8StringView(cellule));
        QCOMPARE(std::memcmp(&lu, &attendu, sizeof lu), 0);
    }

    void miseAJour()
    {
        T::Rapport r;
        QString erreur;
        const TableDocuments premiere = T::actualiseFichier(m_dossiers, r, {}, &erreur, plusTard());
        QVERIFY2(erreur.isEmpty(), qPrintable(erreur));
        QVERIFY(QFile::exists(m_dossiers + T::nomFichier()));
        QCOMPARE(*T::lisTable(m_dossiers), premiere);
        // The file holds the dossier's cells on its first row only.
        const auto brute = TableSnapshot::lire(m_dossiers + T::nomFichier());
        QCOMPARE(brute->lignes[1][T::Client], QStringLiteral("DUPONT Jean"));
        QCOMPARE(brute->lignes[2][T::Client], QString());
        QCOMPARE(brute->lignes[2][T::Numero], QStringLiteral("F-0007"));
        QCOMPARE(premiere.texte(2, T::Client), QStringLiteral("DUPONT Jean"));

        // Nothing changed: nothing read but the two faulty files, which are read every time
        // so that the fault is told again, and the file is left alone.
        const QDateTime ecrite = QFileInfo(m_dossiers + T::nomFichier()).lastModified();
        QTest::qWait(20);
        QCOMPARE(T::actualiseFichier(m_dossiers, r, {}, nullptr, plusTard()), premiere);
        QCOMPARE(r.reutilises, 3);
        QCOMPARE(r.relus, 2);
        QCOMPARE(r.erreurs.size(), 2);
        QVERIFY(!r.modifie);
        QCOMPARE(QFileInfo(m_dossiers + T::nomFichier()).lastModified(), ecrite);

        // Unchanged file: its rows are kept without reading it. Changed file: read again.
        const QString dupont = m_dossiers + QStringLiteral("DUPONT Jean###12-03-2024 10-22-33.xml");
        QVERIFY(ecritFichier(dupont, texteDossier(QStringLiteral("M."), QStringLiteral("DUPONT Jean"), QStringLiteral("Facturé"),
                                                  {{QStringLiteral("FA"), QStringLiteral("F-0008"), QStringLiteral("Nouvelle"),
                                                    QStringLiteral("01/05/2024"), QStringLiteral("10")}})));
        // Vanished file: its rows go. New file: read.
        QVERIFY(QFile::remove(m_dossiers + QStringLiteral("VIDE###04-04-2024 10-00-00.xml")));
        QVERIFY(ecritFichier(m_dossiers + QStringLiteral("AAA###05-05-2024 10-00-00.xml"),
                             texteDossier(QString(), QStringLiteral("AAA"), QString(),
                                          {{QStringLiteral("DE"), QStringLiteral("D-1"), QString(), QStringLiteral("02/05/2024"), QStringLiteral("1")}})));

        QList<qint64> avance;
        const TableDocuments t = T::actualiseFichier(m_dossiers, r, [&](qint64 fait, qint64 total) { avance << fait << total; },
                                                     nullptr, plusTard());
        QCOMPARE(colonne(t, T::Numero), (QStringList{"D-1", "F-0100", "F-0008", "F-0001", "F-0002"}));
        QCOMPARE(t.texte(3, T::Titre), QStringLiteral("Toiture"));
        QCOMPARE(t.texte(2, T::Position), QStringLiteral("Facturé"));
        QCOMPARE(r.fichiers, 5);
        QCOMPARE(r.relus, 4);
        QCOMPARE(r.reutilises, 1);
        QCOMPARE(r.retires, 1);
        QVERIFY(r.modifie);
        QCOMPARE(avance, (QList<qint64>{1, 4, 2, 4, 3, 4, 4, 4}));
        QCOMPARE(*T::lisTable(m_dossiers), t);
    }

    void fichierDeTableAbime()
    {
        T::Rapport r;
        const TableDocuments juste = T::actualiseFichier(m_dossiers, r);
        QFile ecrite(m_dossiers + T::nomFichier());
        QVERIFY(ecrite.open(QIODevice::ReadOnly));
        const QByteArray octets = ecrite.readAll();
        ecrite.close();
        // A damaged table is only a cache: rebuilt from the dossiers and rewritten. It is
        // written without waiting for the disk, so a power cut may leave it empty or torn.
        for (const QByteArray &abimee : {QByteArray("OrdivalTable\t1\nW\nH\nR\tC\tfaux"), QByteArray(), octets.left(octets.size() / 2),
                                         octets.left(octets.size() - 1), QByteArray(octets).replace("DUPONT", "DUPONS")}) {
            QVERIFY(ecritFichier(m_dossiers + T::nomFichier(), abimee));
            QCOMPARE(T::actualiseFichier(m_dossiers, r), juste);
            QCOMPARE(r.relus, 5);
            QCOMPARE(*T::lisTable(m_dossiers), juste);
        }
    }

    // Enough files to be read on several threads: the rows still come in name order, each
    // with its own file's cells, the faults are told in name order, and the progress only
    // goes up, to the end.
    void nombreuxDossiers()
    {
        const QString dossiers = m_home->path() + QStringLiteral("/Nombreux/");
        QStringList numeros, erreurs;
        for (int i = 0; i < 150; ++i) {
            const QString client = QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0'));
            const QString nom = client + QStringLiteral("###01-01-2024 10-00-00.xml");
            if (i % 17 == 5) {
                QVERIFY(ecritFichier(dossiers + nom, "<Dossier><Client><Nom>"));
                erreurs << QStringLiteral("Le fichier ") + nom + QStringLiteral(" semble corrompu, il ne sera pas pris en compte dans les recherches");
                continue;
            }
            QList<DocTest> documents;
            for (int k = 0; k < i % 3; ++k)
                documents.append({QStringLiteral("FA"), client + QLatin1Char('-') + QString::number(k), QString(), QStringLiteral("02/01/2024"), QString::number(i)});
            QVERIFY(ecritFichier(dossiers + nom, texteDossier(QString(), client, QString(), documents)));
            for (const DocTest &d : std::as_const(documents))
                numeros << d.numero;
            if (documents.isEmpty())
                numeros << QString();
        }

        T::Rapport r;
        QList<qint64> faits;
        const std::thread::id ici = std::this_thread::get_id();
        const TableDocuments t = T::actualise({}, dossiers, r, [&](qint64 fait, qint64 total) {
            QCOMPARE(total, 150);
            QVERIFY(std::this_thread::get_id() == ici);
            faits << fait;
        });
        QCOMPARE(colonne(t, T::Numero), numeros);
        for (qsizetype i = 0; i < t.size(); ++i) {
            const QString client = t.texte(i, T::Client);
            if (t.texte(i, T::Etat) == QLatin1String("V"))
                continue;
            QVERIFY(t.texte(i, T::Fichier).startsWith(client));
            QCOMPARE(t.texte(i, T::TotalHT), QString::number(client.mid(1).toInt()));
        }
        QCOMPARE(r.erreurs, erreurs);
        QCOMPARE(r.relus, 150);
        // Once per file, in order, on this thread, though several threads read.
        QList<qint64> unParUn(150);
        std::iota(unParUn.begin(), unParUn.end(), 1);
        QCOMPARE(faits, unParUn);
    }

    // The table file written on its own thread: whole once the writing is given, and a
    // failed write told by its message.
    void ecritureEnParallele()
    {
        T::Rapport r;
        std::future<QString> ecriture;
        const TableDocuments t = T::actualiseFichier(m_dossiers, r, {}, ecriture, plusTard());
        QCOMPARE(ecriture.get(), QString());
        QCOMPARE(*T::lisTable(m_dossiers), t);

        // Nothing changed: nothing to write, and the writing is given at once.
        T::actualiseFichier(m_dossiers, r, {}, ecriture, plusTard());
        QVERIFY(!r.modifie);
        QCOMPARE(ecriture.wait_for(std::chrono::seconds(0)), std::future_status::ready);
        QCOMPARE(ecriture.get(), QString());

        // A folder where the file should be: the table is still given, the failure told.
        QVERIFY(QFile::remove(m_dossiers + T::nomFichier()));
        QVERIFY(QDir().mkpath(m_dossiers + T::nomFichier()));
        QString erreur;
        QCOMPARE(T::actualiseFichier(m_dossiers, r, {}, &erreur, plusTard()), t);
        QVERIFY(!erreur.isEmpty());
    }

    // A dossier saved again with the same size and given back its old time, as a coarse
    // clock (FAT, some network shares) leaves it after two saves within one tick: read again,
    // whether it was rewritten where it stands or replaced by a new file as the program saves.
    void memeTailleMemeHeure_data()
    {
        QTest::addColumn<bool>("nouveauFichier");
        QTest::newRow("réécrit sur place") << false;
        QTest::newRow("remplacé par un nouveau fichier") << true;
    }
    void memeTailleMemeHeure()
    {
        QFETCH(bool, nouveauFichier);
        const QString chemin = m_dossiers + QStringLiteral("MARTIN###01-12-2023 09-00-00.xml");
        // A time to the second, as a coarse clock gives it.
        const QDateTime heure(QDate(2024, 1, 5), QTime(10, 0, 2));
        const auto metHeure = [&] {
            QFile f(chemin);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(heure, QFileDevice::FileModificationTime));
        };
        metHeure();
        T::Rapport r;
        QCOMPARE(T::actualiseFichier(m_dossiers, r, {}, nullptr, plusTard()).texte(4, T::TotalHT), QStringLiteral("2500"));

        QByteArray octets;
        QVERIFY(readWholeFile(chemin, octets));
        QVERIFY(octets.contains("2 500"));
        octets.replace("2 500", "7 500");
        if (nouveauFichier) {
            QVERIFY(ecritFichier(chemin + QStringLiteral(".tmp"), octets));
            QVERIFY(QFile::remove(chemin));
            QVERIFY(QFile::rename(chemin + QStringLiteral(".tmp"), chemin));
        } else {
            QVERIFY(ecritFichier(chemin, octets));
        }
        metHeure();
        QCOMPARE(QFileInfo(chemin).lastModified(), heure);

        const TableDocuments t = T::actualiseFichier(m_dossiers, r, {}, nullptr, plusTard());
        QCOMPARE(t.texte(4, T::TotalHT), QStringLiteral("7500"));
        QCOMPARE(r.reutilises, 2);
        QVERIFY(r.modifie);
    }

    // A file read within seconds of its last change is read again at the next update, in case
    // it changes again within the same tick of a coarse clock; once older, it is kept.
    void fichierRecent()
    {
        const QString dossiers = m_home->path() + QStringLiteral("/Recents/");
        for (const char *nom : {"A###01-01-2024 10-00-00.xml", "B###01-01-2024 10-00-00.xml"})
            QVERIFY(ecritFichier(dossiers + QString::fromLatin1(nom),
                                 texteDossier(QString(), QStringLiteral("X"), QString(),
                                              {{QStringLiteral("FA"), QStringLiteral("F"), QString(), QStringLiteral("02/01/2024"), QStringLiteral("1")}})));
        const qint64 ecrits = QDateTime::currentMSecsSinceEpoch();
        T::Rapport r;
        T::actualiseFichier(dossiers, r, {}, nullptr, ecrits + 1000);
        QCOMPARE(r.relus, 2);
        T::actualiseFichier(dossiers, r, {}, nullptr, ecrits + 1000);
        QCOMPARE(r.relus, 2);
        QVERIFY(!r.modifie);
        T::actualiseFichier(dossiers, r, {}, nullptr, ecrits + 60000);
        QCOMPARE(r.relus, 2);
        QVERIFY(r.modifie);
        T::actualiseFichier(dossiers, r, {}, nullptr, ecrits + 60000);
        QCOMPARE(r.relus, 0);
        QCOMPARE(r.reutilises, 2);
    }

    // The table of the previous release (sixteen columns, without the change time and the
    // inode) is read, every dossier read again, and the table rewritten with the new columns.
    void tableDeLaVersionPrecedente()
    {
        TableSnapshot ancienne;
        ancienne.entetes = T::entetes().mid(0, T::FichierChange);
        ancienne.largeurs = QList<int>(ancienne.entetes.size(), 64);
        ancienne.lignes = {{"C", "MARTIN###01-12-2023 09-00-00.xml", "", "MARTIN", "", "Vieux", "F-0001", "45000", "FA", "1", "20",
                            "0.2", "1.2", "", "1700000000000", "900"}};
        QVERIFY(ancienne.ecrire(m_dossiers + T::nomFichier()));
        T::Rapport r;
        const TableDocuments t = T::actualiseFichier(m_dossiers, r, {}, nullptr, plusTard());
        QCOMPARE(r.relus, 5);
        QCOMPARE(colonne(t, T::Numero), (QStringList{"F-0100", "D-0012", "F-0007", "S-0001", "F-0001", "F-0002", ""}));
        const auto relue = TableSnapshot::lire(m_dossiers + T::nomFichier());
        QVERIFY(relue);
        QCOMPARE(relue->entetes, T::entetes());
        QCOMPARE(*T::lisTable(m_dossiers), t);
    }

private:
    std::unique_ptr<TestHome> m_home;
    QString m_dossiers;
};

QTEST_GUILESS_MAIN(TestTableDocuments)
#include "tst_recherche_table.moc"
