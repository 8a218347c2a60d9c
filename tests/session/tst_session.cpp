// The dossier command sequences on real files: a renamed client keeps the dossier's stamp,
// a duplicate takes the next number and today's date, refused duplicates, closing without saving.
#include "TestEnv.h"

#include "browse/IndexDossiers.h"
#include "core/Formats.h"
#include "core/IniFile.h"
#include "core/UDmFonction.h"
#include "session/SessionDossier.h"
#include "dossier/UDmGestion.h"
#include "editing/DocumentEdite.h"

#include <QDir>
#include <QTest>

// Each test runs the session's commands against a fresh data folder, then checks the outcome in
// three places: the session's own state, the XML files on disk and the index reloaded from them.
// Qt Test calls init before and cleanup after each test slot, so no dossier, counter or lock
// carries over. The tests that need an existing dossier first have dossierFerme save and close
// one, then reopen it by the file name it returns.
class TestSession : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> m_home;
    // Declared in the order they are built: each object below takes what it needs from those above
    // it.
    std::unique_ptr<TDMFonction> m_fonction;
    std::unique_ptr<TDMGestion> m_gestion;
    std::unique_ptr<IndexDossiers> m_index;
    std::unique_ptr<TDocumentEdite> m_doc;
    std::unique_ptr<TSessionDossier> m_session;

    FicheClient client(const QString &nom) const
    {
        FicheClient f;
        f.nom = nom;
        return f;
    }
    // Bare file names, without the folder, so they can be compared with what a rename should give.
    QStringList fichiers() const { return QDir(m_fonction->CheminDossiers).entryList({QStringLiteral("*.xml")}); }
    // A saved dossier with the documents of the given types, closed.
    QString dossierFerme(const QString &nom, const QStringList &types)
    {
        // The first type creates the dossier with number 12; the loop then adds the others as 21,
        // 22 and so on.
        m_session->nouveau(types.first(), QStringLiteral("12"), {});
        for (int i = 1; i < types.size(); ++i)
            m_session->ajouteDocument(types[i], QString::number(20 + i), {}, false);
        // One line priced 10 gives the dossier known content, which
        // fermerSansEnregistrerGardeCeQuiEtaitStocke later looks for on disk.
        m_doc->GridDoc().saisit(0, GrilleDocument::ColLibelle, QStringLiteral("Pose"));
        m_doc->GridDoc().saisit(0, GrilleDocument::ColPrix, QStringLiteral("10"));
        // QVERIFY cannot be used in a function that returns a value, so a failed close is reported
        // as an empty name.
        if (!m_session->ferme(client(nom), QStringLiteral("Devis en cours")))
            return {};
        // The stamp after ### is not known in advance, hence the wildcard; value(0) gives an empty
        // string when nothing matches.
        const QStringList f = QDir(m_fonction->CheminDossiers).entryList({nom + QStringLiteral("###*.xml")});
        return f.value(0);
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        TDMFonction::Options o;
        o.racine = m_home->path() + QStringLiteral("/racine");
        for (const char *d : {"Dossiers", "Datas", "Catalogue", "Archives"})
            QDir().mkpath(o.racine + QStringLiteral("/Ordival/") + QLatin1String(d));
        m_fonction = std::make_unique<TDMFonction>(o);
        Formats::definir(Formats::Choix::France);
        m_gestion = std::make_unique<TDMGestion>(*m_fonction);
        m_index = std::make_unique<IndexDossiers>(m_fonction->CheminDossiers, m_fonction->IdentifiantPoste);
        m_doc = std::make_unique<TDocumentEdite>(m_fonction->reglages);
        m_session = std::make_unique<TSessionDossier>(*m_gestion, *m_index, *m_doc, m_fonction->reglages);
    }
    void cleanup()
    {
        // Reverse order of construction, so that no object outlives one it was built from; the
        // home goes last, once nothing uses its files.
        m_session.reset();
        m_doc.reset();
        m_index.reset();
        m_gestion.reset();
        m_fonction.reset();
        m_home.reset();
    }

    void clientRenommeGardeLEstampille()
    {
        QVERIFY(m_session->nouveau(QStringLiteral("DE"), QStringLiteral("1"), {}));
        QVERIFY(m_session->enregistre(client(QStringLiteral("DUPONT")), QString()));
        const QString premier = fichiers().value(0);
        QVERIFY(premier.startsWith(QStringLiteral("DUPONT###")));
        QVERIFY(m_session->enregistre(client(QStringLiteral("DURAND")), QString()));
        // "DUPONT###" is 9 characters, so mid(9) keeps the stamp and extension. Comparing the
        // whole list also proves that the old file is gone.
        QCOMPARE(fichiers(), QStringList{QStringLiteral("DURAND###") + premier.mid(9)});
        QCOMPARE(m_session->nom(), QStringLiteral("DURAND"));
        QVERIFY(m_index->charge());
        QCOMPARE(m_index->nombreLignes(), 1);
        QCOMPARE(m_index->cellule(0, IndexDossiers::ColClient), QStringLiteral("DURAND"));
        // Saved without a client's name: refused, nothing written.
        QVERIFY(!m_session->enregistre(client(QStringLiteral("  ")), QString()));
        QVERIFY(!m_session->fermetureAutorisee);
    }

    void duplicationNumeroteEtDate()
    {
        const QString fichier = dossierFerme(QStringLiteral("MARTIN"), {QStringLiteral("DE")});
        QVERIFY(!fichier.isEmpty());
        // The counter is set to 40 on disk before the duplication, so the copy must get 41,
        // whatever number the original has.
        IniFile num(m_fonction->CheminDatas + QStringLiteral("Numerotation.dtx"));
        num.setValue(QStringLiteral("Numero"), QStringLiteral("Devis"), QStringLiteral("40"));
        QVERIFY(num.save());
        QVERIFY(m_session->ouvre(QStringLiteral("MARTIN"), fichier, true));
        QVERIFY(m_session->sansNom());
        const NoeudDocument copie = m_gestion->racine().DocumentS().item(0);
        QCOMPARE(copie.Numero(), QStringLiteral("41"));
        QCOMPARE(copie.Date().date(), QDate::currentDate());
        // A new IniFile reads the disk again, since num still holds the 40 it wrote. The copy's
        // number is already in the file here, before any save of the copy.
        QCOMPARE(IniFile(num.path()).value(QStringLiteral("Numero"), QStringLiteral("Devis")), QStringLiteral("41"));
        // The original is untouched and free again.
        QVERIFY(m_index->charge());
        QCOMPARE(m_index->cellule(0, IndexDossiers::ColVerrou), IndexDossiers::libre());
    }

    void duplicationRefusee()
    {
        const QString fichier = dossierFerme(QStringLiteral("ROUX"), {QStringLiteral("DE"), QStringLiteral("FA")});
        QVERIFY(!fichier.isEmpty());
        QVERIFY(!m_session->ouvre(QStringLiteral("ROUX"), fichier, true));
        // Tells this refusal apart from other reasons for ouvre to return false.
        QVERIFY(m_session->refusDuplication());
        QCOMPARE(m_session->erreur(), QStringLiteral("La duplication n'est possible qu'avec les dossiers ne contenant qu'un seul devis ou une seule fatcure"));
        QVERIFY(!m_session->ouvert());
        QVERIFY(m_index->charge());
        // A refused duplication must not leave the dossier locked.
        QCOMPARE(m_index->cellule(0, IndexDossiers::ColVerrou), IndexDossiers::libre());
    }

    void fermerSansEnregistrerGardeCeQuiEtaitStocke()
    {
        const QString fichier = dossierFerme(QStringLiteral("BLANC"), {QStringLiteral("FA")});
        QVERIFY(m_session->ouvre(QStringLiteral("BLANC"), fichier, false));
        m_doc->setTypeDocument(QStringLiteral("FA"));
        QVERIFY(m_doc->ChargeDocument(m_gestion->racine(), 1));
        m_doc->ActiveEdition(true);
        // The 999 exists only in the editor; closing without saving has to drop it.
        m_doc->GridDoc().saisit(0, GrilleDocument::ColPrix, QStringLiteral("999"));
        QVERIFY(m_session->fermeSansEnregistrer());
        QVERIFY(!m_session->ouvert());
        QVERIFY(!m_fonction->Abandon);
        DocumentXml xml;
        // The file is read directly, not through m_gestion, so the price checked is the stored
        // one.
        QVERIFY(xml.charge(m_fonction->CheminDossiers + fichier));
        QCOMPARE(NoeudDossier(xml).DocumentS().item(0).LignesDoc().item(0).PU(), 10.0);
        QVERIFY(m_index->charge());
        QCOMPARE(m_index->cellule(0, IndexDossiers::ColVerrou), IndexDossiers::libre());
    }

    void documentSupprimeNeRevientPas()
    {
        QVERIFY(m_session->nouveau(QStringLiteral("FA"), QStringLiteral("3"), {}));
        QVERIFY(m_session->enregistre(client(QStringLiteral("NOIR")), QString()));
        QCOMPARE(m_gestion->CompteDocuments(QStringLiteral("FA")), 1);
        QCOMPARE(m_session->questionSuppression(), QStringLiteral("Confirmez la suppression de la Facture N° : 3 - Document sans nom"));
        m_session->supprimeDocument();
        // This second save is the real test: the deleted document must not be written back from
        // the editor.
        QVERIFY(m_session->enregistre(client(QStringLiteral("NOIR")), QString()));
        QCOMPARE(m_gestion->CompteDocuments(QStringLiteral("FA")), 0);
    }
};

QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
