// The document table "StatsORV.dtx": what it reads from the dossier files, and how it is
// brought up to date (unchanged files kept without reading, changed ones reread, vanished
// ones dropped, unreadable ones reported and skipped).
#include "DossiersTest.h"
#include "TestEnv.h"
#include "browse/TableDocuments.h"
#include "core/AtomicFile.h"
#include "core/UDmFonction.h"

#include <QFileInfo>
#include <QTest>
#include <algorithm>
#include <future>

namespace {

using T = TableDocuments;

QStringList colonne(const TableSnapshot &t, int c)
{
    QStringList v;
    for (const QStringList &l : t.lignes)
        v << l.value(c);
    return v;
}

// Rewrites a file with new bytes of the same length and gives it back its time, as a
// program that does not touch the time would: the table must not notice.
void remplaceEnDouce(const QString &chemin, QByteArray octets)
{
    const QDateTime heure = QFileInfo(chemin).lastModified();
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QCOMPARE(octets.size(), f.size());
    f.write(octets);
    QVERIFY(f.flush());
    QVERIFY(f.setFileTime(heure, QFileDevice::FileModificationTime));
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
        const TableSnapshot t = T::actualise({}, m_dossiers, r);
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

        const QStringList &f7 = t.lignes[2];
        QCOMPARE(f7.size(), int(T::NombreColonnes));
        QCOMPARE(f7[T::Fichier], QStringLiteral("DUPONT Jean###12-03-2024 10-22-33.xml"));
        QCOMPARE(f7[T::Civilite], QStringLiteral("M."));
        QCOMPARE(f7[T::Client], QStringLiteral("DUPONT Jean"));
        QCOMPARE(f7[T::Position], QStringLiteral("Devis accepté"));
        QCOMPARE(f7[T::Type], QStringLiteral("FA"));
        QCOMPARE(f7[T::TotalHT].toDouble(), 1234.5);
        QCOMPARE(f7[T::TauxTVA].toDouble(), 10.0);
        QCOMPARE(f7[T::MontantTVA].toDouble(), 123.45);
        QCOMPARE(f7[T::TotalTTC].toDouble(), 1357.95);
        // 15/04/2024 10:30
        QCOMPARE(f7[T::Date].toDouble(), numeroJour(QDate(2024, 4, 15)) + 10.5 / 24);
        QCOMPARE(t.lignes[1][T::Titre], QStringLiteral("Rénovation cuisine"));
        // 99,99 at 20 % gives 19,998 of VAT: rounded to 20,00, and the total is not rounded again.
        QCOMPARE(t.lignes[5][T::MontantTVA].toDouble(), 20.0);
        QCOMPARE(t.lignes[5][T::TotalTTC].toDouble(), 119.99);
    }

    void miseAJour()
    {
        T::Rapport r;
        QString erreur;
        const TableSnapshot premiere = T::actualiseFichier(m_dossiers, r, {}, &erreur);
        QVERIFY2(erreur.isEmpty(), qPrintable(erreur));
        QVERIFY(QFile::exists(m_dossiers + T::nomFichier()));
        QCOMPARE(*T::lisTable(m_dossiers), premiere);
        // The file holds the dossier's cells on its first row only.
        const auto brute = TableSnapshot::lire(m_dossiers + T::nomFichier());
        QCOMPARE(brute->lignes[1][T::Client], QStringLiteral("DUPONT Jean"));
        QCOMPARE(brute->lignes[2][T::Client], QString());
        QCOMPARE(brute->lignes[2][T::Numero], QStringLiteral("F-0007"));
        QCOMPARE(premiere.lignes[2][T::Client], QStringLiteral("DUPONT Jean"));

        // Nothing changed: nothing read but the two faulty files, which are read every time
        // so that the fault is told again, and the file is left alone.
        const QDateTime ecrite = QFileInfo(m_dossiers + T::nomFichier()).lastModified();
        QTest::qWait(20);
        QCOMPARE(T::actualiseFichier(m_dossiers, r), premiere);
        QCOMPARE(r.reutilises, 3);
        QCOMPARE(r.relus, 2);
        QCOMPARE(r.erreurs.size(), 2);
        QVERIFY(!r.modifie);
        QCOMPARE(QFileInfo(m_dossiers + T::nomFichier()).lastModified(), ecrite);

        // Unchanged file (same time, same size): its rows are kept without reading it.
        const QString martin = m_dossiers + QStringLiteral("MARTIN###01-12-2023 09-00-00.xml");
        QByteArray octets;
        QVERIFY(readWholeFile(martin, octets));
        remplaceEnDouce(martin, QByteArray(octets).replace("Toiture", "TOITURE"));
        // Changed file: read again.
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
        const TableSnapshot t = T::actualiseFichier(m_dossiers, r, [&](qint64 fait, qint64 total) { avance << fait << total; });
        QCOMPARE(colonne(t, T::Numero), (QStringList{"D-1", "F-0100", "F-0008", "F-0001", "F-0002"}));
        QCOMPARE(t.lignes[3][T::Titre], QStringLiteral("Toiture"));
        QCOMPARE(t.lignes[2][T::Position], QStringLiteral("Facturé"));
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
        const TableSnapshot juste = T::actualiseFichier(m_dossiers, r);
        // A damaged table is only a cache: rebuilt from the dossiers and rewritten.
        QVERIFY(ecritFichier(m_dossiers + T::nomFichier(), "OrdivalTable\t1\nW\nH\nR\tC\tfaux"));
        QCOMPARE(T::actualiseFichier(m_dossiers, r), juste);
        QCOMPARE(r.relus, 5);
        QCOMPARE(*T::lisTable(m_dossiers), juste);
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
        const TableSnapshot t = T::actualise({}, dossiers, r, [&](qint64 fait, qint64 total) {
            QCOMPARE(total, 150);
            faits << fait;
        });
        QCOMPARE(colonne(t, T::Numero), numeros);
        for (const QStringList &l : t.lignes) {
            QVERIFY(l[T::Fichier].startsWith(l[T::Client]));
            if (l[T::Etat] == QLatin1String("C"))
                QCOMPARE(l[T::TotalHT], QString::number(l[T::Client].mid(1).toInt()));
        }
        QCOMPARE(r.erreurs, erreurs);
        QCOMPARE(r.relus, 150);
        QVERIFY(!faits.isEmpty());
        QVERIFY(std::is_sorted(faits.begin(), faits.end()));
        QCOMPARE(faits.last(), 150);
        QCOMPARE(faits.count(150), 1);
    }

    // The table file written on its own thread: whole once the writing is given, and a
    // failed write told by its message.
    void ecritureEnParallele()
    {
        T::Rapport r;
        std::future<QString> ecriture;
        const TableSnapshot t = T::actualiseFichier(m_dossiers, r, {}, ecriture);
        QCOMPARE(ecriture.get(), QString());
        QCOMPARE(*T::lisTable(m_dossiers), t);

        // Nothing changed: nothing to write, and the writing is given at once.
        T::actualiseFichier(m_dossiers, r, {}, ecriture);
        QVERIFY(!r.modifie);
        QCOMPARE(ecriture.wait_for(std::chrono::seconds(0)), std::future_status::ready);
        QCOMPARE(ecriture.get(), QString());

        // A folder where the file should be: the table is still given, the failure told.
        QVERIFY(QFile::remove(m_dossiers + T::nomFichier()));
        QVERIFY(QDir().mkpath(m_dossiers + T::nomFichier()));
        QString erreur;
        QCOMPARE(T::actualiseFichier(m_dossiers, r, {}, &erreur), t);
        QVERIFY(!erreur.isEmpty());
    }

private:
    std::unique_ptr<TestHome> m_home;
    QString m_dossiers;
};

QTEST_GUILESS_MAIN(TestTableDocuments)
#include "tst_recherche_table.moc"
