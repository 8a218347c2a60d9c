// The repairs of the troubleshooting assistant and the maintenance screen, below the windows:
// the default settings written over their keys only, the header page taken from a backup
// (only that file, never outside the data folder, the page in place kept when the backup has
// none), the download that never leaves a broken file, and the lines of a safety copy brought
// back into a document as they were.
#include "TestEnv.h"
#include "maintenance/ArchivesTest.h"

#include "core/IniFile.h"
#include "core/TableSnapshot.h"
#include "editing/GrilleDocument.h"
#include "maintenance/Depannage.h"
#include "maintenance/RestaurationSauvegarde.h"

#include <QTest>
#include <QUrl>

// Each test starts from a new TestHome holding one file, the header page with "la mienne". That
// text is the baseline: a test that expects the page to be left alone compares it with these exact
// bytes.
class TestDepannage : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> m_home;

    QString donnees() const { return m_home->path() + QStringLiteral("/Ordival"); }
    QString page() const { return donnees() + QStringLiteral("/Datas/PageDeGarde.xml"); }

private slots:
    void init()
    {
        // make_unique builds the new home before the assignment destroys the one of the previous
        // test, so both exist for a moment.
        m_home = std::make_unique<TestHome>();
        ecris(page(), "<Page>la mienne</Page>");
    }

    void parametrageDefaut_data()
    {
        // Each row names one key and the value expected after the defaults are written. The rows
        // marked "gardé" or "gardée" expect the value seeded by the test, the others a default.
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("cle");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("placement de la fenêtre principale") << "WindowPositions" << "FormMainORVLeft" << "210";
        QTest::newRow("taille de la fenêtre principale") << "WindowPositions" << "FormMainORVHeight" << "600";
        QTest::newRow("état") << "WindowPositions" << "FormImportState" << "0";
        QTest::newRow("largeur non fixée : gardée") << "WindowPositions" << "FormTexteMessageWidth" << "777";
        QTest::newRow("autre fenêtre : gardée") << "WindowPositions" << "FormBackupLeft" << "12";
        QTest::newRow("couleur de grille") << "Grille" << "Color2" << "15203838";
        QTest::newRow("mode expert coupé") << "GeneralSettingsORV" << "Confirm" << "0";
        QTest::newRow("texte accentué") << "GeneralSettingsORV" << "LigneDevis1" << "Signature précédée de : Lu et approuvé. Bon pour accord";
        QTest::newRow("libellé") << "GeneralSettingsORV" << "Libelle" << "Libellé";
        QTest::newRow("taux de TVA : gardé") << "GeneralSettingsORV" << "TVA" << "5,5";
        QTest::newRow("mode PDF : gardé") << "GeneralSettingsORV" << "VersPDF" << "1";
        QTest::newRow("dernière sauvegarde : gardée") << "Backup" << "Date" << "46000";
    }
    void parametrageDefaut()
    {
        QFETCH(QString, section);
        QFETCH(QString, cle);
        QFETCH(QString, attendu);
        const QString ini = m_home->path() + QStringLiteral("/Settings.ini");
        // The seed mixes three situations: keys with a default that differs (FormMainORVLeft goes
        // from 5 to 210, Confirm from 1 to 0), keys that must survive (TVA stays 5,5), and keys
        // left out, such as FormMainORVHeight, which must be added with 600.
        ecris(ini, "[WindowPositions]\nFormMainORVLeft=5\nFormTexteMessageWidth=777\nFormBackupLeft=12\n"
                   "[GeneralSettingsORV]\nConfirm=1\nTVA=5,5\nVersPDF=1\nLibelle=Désignation\n[Backup]\nDate=46000\n");
        QString erreur;
        QVERIFY2(depannage::ecritParametrageDefaut(ini, &erreur), qPrintable(erreur));
        // A new IniFile is built after the write, so the value compared comes from the file and
        // not from an object filled earlier.
        QCOMPARE(IniFile(ini).value(section, cle), attendu);
    }

    void pageDepuisSauvegarde_data()
    {
        // extraits is the number of files taken out. The -1 of the refused rows is never compared,
        // because a refusal returns no number at all; it only keeps those rows from being read as
        // an extraction.
        QTest::addColumn<QByteArray>("entree");
        QTest::addColumn<int>("extraits");
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<bool>("refus");
        QTest::newRow("à sa place") << QByteArray("Datas/PageDeGarde.xml") << 1 << QByteArray("<Page>sauvée</Page>") << false;
        // The name is matched without regard to case, but the file is written under the spelling
        // found in the archive.
        QTest::newRow("nom en minuscules") << QByteArray("Datas/pagedegarde.xml") << 1 << QByteArray("<Page>sauvée</Page>") << false;
        // A backup without the page is not an error: the count is 0 and the page in place stays.
        QTest::newRow("absente : la page reste") << QByteArray("Datas/Autre.xml") << 0 << QByteArray("<Page>la mienne</Page>") << false;
        QTest::newRow("hors du dossier") << QByteArray("../Datas/PageDeGarde.xml") << -1 << QByteArray("<Page>la mienne</Page>") << true;
        QTest::newRow("chemin absolu") << QByteArray("/tmp/PageDeGarde.xml") << -1 << QByteArray("<Page>la mienne</Page>") << true;
    }
    void pageDepuisSauvegarde()
    {
        QFETCH(QByteArray, entree);
        QFETCH(int, extraits);
        QFETCH(QByteArray, contenu);
        QFETCH(bool, refus);
        const QString archive = m_home->path() + QStringLiteral("/Sauvegarde.KMR");
        // The entry under test stands between two ordinary ones, so the checks at the end can show
        // that neither the entry before it nor the one after it was extracted.
        archiveForgee(archive, {{"Dossiers/Dupont.xml", "<Dossier/>"}, {entree, "<Page>sauvée</Page>"}, {"Settings.ini", "[x]"}});
        QString erreur;
        const std::optional<int> n = RestaurationSauvegarde::extraitNommes(archive, donnees(), QStringLiteral("PageDeGarde.xml"), &erreur);
        // An empty optional means refusal, and 0 means that nothing matched; the two must not be
        // confused.
        QCOMPARE(!n, refus);
        if (n)
            QCOMPARE(*n, extraits);
        else
            QVERIFY2(erreur.contains(QStringLiteral("refusée")), qPrintable(erreur));
        // After an extraction the file is looked for under the entry's own name, which for the
        // lower-case row is Datas/pagedegarde.xml. In the other cases the existing page is read,
        // to show that it kept its content.
        const QString arrivee = extraits == 1 ? donnees() + QLatin1Char('/') + QString::fromUtf8(entree) : page();
        QCOMPARE(contenuFichier(arrivee), contenu);
        // Only the header page comes out; nothing lands beside the data folder.
        QVERIFY(!QFileInfo::exists(donnees() + QStringLiteral("/Dossiers/Dupont.xml")));
        QVERIFY(!QFileInfo::exists(donnees() + QStringLiteral("/Settings.ini")));
        // This is where ../Datas/PageDeGarde.xml would land, one level above the data folder.
        QVERIFY(!QFileInfo::exists(m_home->path() + QStringLiteral("/Datas")));
    }

    void pageDepuisSauvegardeLienRefuse()
    {
        const QString archive = m_home->path() + QStringLiteral("/Sauvegarde.KMR");
        // The archive holds a single entry, a symbolic link bearing the very name that is asked
        // for, so the name alone cannot be the reason for the refusal.
        archiveForgee(archive, {}, "Datas/PageDeGarde.xml");
        QVERIFY(!RestaurationSauvegarde::extraitNommes(archive, donnees(), QStringLiteral("PageDeGarde.xml"), nullptr));
        QCOMPARE(contenuFichier(page()), QByteArray("<Page>la mienne</Page>"));
    }

    void telechargement_data()
    {
        QTest::addColumn<QByteArray>("reponse"); // empty: no such file on the site
        QTest::addColumn<bool>("reussi");
        QTest::newRow("page reçue") << QByteArray("<Page>vierge</Page>") << true;
        QTest::newRow("introuvable") << QByteArray() << false;
    }
    void telechargement()
    {
        QFETCH(QByteArray, reponse);
        QFETCH(bool, reussi);
        const QString site = m_home->path() + QStringLiteral("/site/PageDeGarde.xml");
        if (!reponse.isEmpty())
            ecris(site, reponse);
        QString erreur;
        // A file URL stands in for the site, so the test needs no network. For the empty answer no
        // file was written there, and the download fails on a missing source.
        QCOMPARE(depannage::telecharge(QUrl::fromLocalFile(site), page(), &erreur), reussi);
        // A failed download leaves the page in place as it was.
        QCOMPARE(contenuFichier(page()), reussi ? reponse : QByteArray("<Page>la mienne</Page>"));
        QCOMPARE(erreur.isEmpty(), reussi);
        // The page must be the sole file in Datas, hidden ones included: a temporary file left by
        // the download, finished or not, would make the count 2.
        QCOMPARE(QDir(donnees() + QStringLiteral("/Datas")).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    void lignesRecuperees_data()
    {
        // A "situation" document has one more input, ColAvance, filled in below for that row only;
        // the same round trip must hold with and without it.
        QTest::addColumn<bool>("situation");
        QTest::newRow("facture") << false;
        QTest::newRow("situation") << true;
    }
    void lignesRecuperees()
    {
        // The safety copy of a document, written as the editor writes it, then read back into
        // another document that already had a line typed: that line goes, the others come back.
        QFETCH(bool, situation);
        GrilleDocument source;
        source.setSituation(situation);
        source.setEditable(true);
        // The tab and the backslash check that the copy escapes its special characters: an
        // unescaped tab could be read back as a column break.
        source.saisit(0, GrilleDocument::ColLibelle, QStringLiteral("Dépose de l'ancien carrelage, tab\tet \\"));
        source.saisit(0, GrilleDocument::ColQuantite, QStringLiteral("12,5"));
        source.saisit(0, GrilleDocument::ColUnite, QStringLiteral("m²"));
        source.saisit(0, GrilleDocument::ColPrix, QStringLiteral("1234,567"));
        if (situation)
            source.saisit(0, GrilleDocument::ColAvance, QStringLiteral("40"));
        // Two rows go in after row 0. Row 1 gets only a text, row 2 only a negative quantity and a
        // price, so empty cells have to keep their place in the copy too.
        source.insertRows(1, 2);
        source.saisit(1, GrilleDocument::ColLibelle, QStringLiteral("Texte libre"));
        source.saisit(2, GrilleDocument::ColQuantite, QStringLiteral("-3"));
        source.saisit(2, GrilleDocument::ColPrix, QStringLiteral("0,1"));
        const QString copie = m_home->path() + QStringLiteral("/Dupont-10-31-02.zzz");
        TableSnapshot t;
        t.entetes = source.entetes();
        // mid(1) leaves out the first entry of textes(), which is not a document line; the
        // headings travel separately in entetes.
        t.lignes = source.textes().mid(1);
        QVERIFY(t.ecrire(copie));

        GrilleDocument cible;
        cible.setSituation(situation);
        cible.setEditable(true);
        // Typed so that the final comparison also proves replacement: if the lines read back were
        // added after this one, the texts would differ.
        cible.saisit(0, GrilleDocument::ColLibelle, QStringLiteral("Ligne tapée avant"));
        const std::optional<TableSnapshot> lue = TableSnapshot::lire(copie);
        QVERIFY(lue);
        cible.remplaceTextes(lue->lignes);
        // The texts are compared whole, then the total, which shows that the numbers were worked
        // out again from the texts and not just displayed.
        QCOMPARE(cible.textes(), source.textes());
        QCOMPARE(cible.sommeHT(), source.sommeHT());
    }
};

// No GUI application is created, so nothing tested here may need a window.
QTEST_GUILESS_MAIN(TestDepannage)
#include "tst_depannage.moc"
