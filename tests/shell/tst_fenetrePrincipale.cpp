// The main window driven as a user would: a new dossier, a client, lines typed in the
// table (one refused), a deposit rate, save, close, reopen, an invoice, two progress
// invoices (the second derived from the first), a deleted document, quit.
#include "core/MessagerieTest.h"
#include "TestEnv.h"

#include "browse/IndexDossiers.h"
#include "catalogue/ui/UCatalogue.h"
#include "catalogue/ui/UFormSelection.h"
#include "catalogue/ui/USaisieValeur.h"
#include "core/UDmFonction.h"
#include "core/ui/Ruban.h"
#include "shell/UMain.h"
#include "dossier/DocumentXml.h"
#include "session/SessionDossier.h"
#include "dossier/UDmGestion.h"
#include "dossier/UnitDossierXML.h"
#include "editing/DocumentEdite.h"
#include "editing/ui/UFrameDocument.h"
#include "editing/ui/UFrameListeDocument.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

class TestFenetrePrincipale : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<TDMFonction> m_fonction;
    std::unique_ptr<MessagerieTest> m_messages;
    std::unique_ptr<TFormMainORV> m_fenetre;
    QString m_type = QStringLiteral("DE");
    QString m_numero = QStringLiteral("1");

    void clic(const char *commande)
    {
        BoutonRuban *b = m_fenetre->ruban()->bouton(QLatin1String(commande));
        QVERIFY2(b, commande);
        QVERIFY2(b->isEnabled(), commande);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Types into a cell of the line table and presses Enter, as a user does.
    void tape(int row, int col, const QString &texte)
    {
        QTableView *g = m_fenetre->frameDocument()->grille();
        // The offscreen platform activates the small information window when it shows.
        QApplication::setActiveWindow(m_fenetre.get());
        g->setFocus();
        g->setCurrentIndex(g->model()->index(row, col));
        QTest::keyClick(g, texte.at(0).toLatin1());
        QWidget *editeur = QApplication::focusWidget();
        QVERIFY(editeur && editeur != g);
        QTest::keyClicks(editeur, texte.mid(1));
        QTest::keyClick(editeur, Qt::Key_Return);
        // The table commits on the next turn of the event loop, as between two key presses.
        QApplication::processEvents();
    }
    // Answers the next value entry dialog with the value.
    static void repondValeur(const QString &valeur)
    {
        QTimer::singleShot(0, [valeur] {
            auto *d = qobject_cast<TFormSaisieValeur *>(QApplication::activeModalWidget());
            QVERIFY(d);
            d->champValeur()->setText(valeur);
            d->accept();
        });
    }
    // With ORDIVAL_CAPTURES set, what the window shows is saved there to be looked at.
    void capture(const QString &nom) const
    {
        const QString dossier = qEnvironmentVariable("ORDIVAL_CAPTURES");
        QApplication::processEvents();
        if (!dossier.isEmpty())
            m_fenetre->grab().save(dossier + QLatin1Char('/') + nom + QStringLiteral(".png"));
    }
    QString fichierDossier() const
    {
        const QStringList f = QDir(m_fonction->CheminDossiers).entryList({QStringLiteral("DUPONT###*.xml")});
        return f.size() == 1 ? f.first() : QString();
    }

private slots:
    void initTestCase()
    {
        m_home = std::make_unique<TestHome>();
        TDMFonction::Options o;
        o.installation = true;
        o.cheminProgramme = QStringLiteral(ORDIVAL_PROGRAM_DIR);
        m_fonction = std::make_unique<TDMFonction>(o);
        m_fonction->reglages.Tva = 20;
        m_messages = std::make_unique<MessagerieTest>();
        m_fenetre = std::make_unique<TFormMainORV>();
        m_fenetre->choisitTypeDocument = [this] { return TFormMainORV::ChoixDocument{m_type, m_numero}; };
        m_fenetre->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_fenetre.get()));
    }
    void cleanupTestCase()
    {
        m_fenetre.reset();
        m_messages.reset();
        m_fonction.reset();
        m_home.reset();
    }

    void accueilDuPremierDemarrage()
    {
        m_fonction->reglages.Tva = -20;   // the first-run marker
        m_messages->choixTache = 1;       // "Non, plus tard"
        repondValeur(QStringLiteral("5,5"));
        m_fenetre->premiereActivation();
        QVERIFY(m_messages->messages.contains(QStringLiteral("tache: Conseils pour bien débuter")));
        QCOMPARE(m_fonction->reglages.Tva, 5.5);
        m_messages->choixTache = -1;
        m_fonction->reglages.Tva = 20;
    }

    void nouveauDevisSaisiEtEnregistre()
    {
        QVERIFY(!m_fenetre->ruban()->pageVisible(m_fenetre->ruban()->page(1)));
        clic("BT_Dossier_Nouveau");
        QVERIFY(m_fenetre->session().ouvert());
        QVERIFY(m_fenetre->ruban()->pageVisible(m_fenetre->ruban()->page(1)));
        QCOMPARE(m_fenetre->document().typeDocument(), QStringLiteral("DE"));

        auto *nom = m_fenetre->findChild<QLineEdit *>(QStringLiteral("Ed_NomClient"));
        QTest::keyClicks(nom, QStringLiteral("DUP/ONT"));
        QCOMPARE(nom->text(), QStringLiteral("DUPONT"));
        QCOMPARE(m_messages->bips, 1);

        tape(0, 0, QStringLiteral("Peinture des murs"));
        tape(0, 1, QStringLiteral("12,5"));
        tape(0, 3, QStringLiteral("18,40"));
        m_fenetre->document().GridDoc().insertRows(1, 2);
        tape(1, 0, QStringLiteral("Fourniture"));
        tape(1, 1, QStringLiteral("abc"));   // refused with a beep
        QCOMPARE(m_messages->bips, 2);
        tape(1, 1, QStringLiteral("3"));
        tape(1, 3, QStringLiteral("20"));
        tape(2, 0, QStringLiteral("Nettoyage"));
        tape(2, 1, QStringLiteral("1"));
        tape(2, 3, QStringLiteral("40"));
        const GrilleTotaux &t = m_fenetre->document().GridTotal();
        QCOMPARE(t.montant(GrilleTotaux::HT), 330.0);   // 230 + 60 + 40

        repondValeur(QStringLiteral("30"));
        QTest::mouseClick(m_fenetre->findChild<QWidget *>(QStringLiteral("BtTauxAcomptes")), Qt::LeftButton);
        QCOMPARE(t.montant(GrilleTotaux::Acomptes), 118.8);   // 30 % of 396

        // The PDF through the save dialog, with its trace line.
        const QString pdf = m_home->path() + QStringLiteral("/devis.pdf");
        m_fenetre->choisitFichierPdf = [pdf](const QString &) { return pdf; };
        clic("BT_envoyer2");
        QVERIFY(QFileInfo(pdf).size() > 1000);
        QVERIFY(QFileInfo::exists(m_fonction->CheminDatas + QStringLiteral("Traces.dtx")));

        capture(QStringLiteral("1-devis-saisi"));
        clic("Bt_Sauver");
        QVERIFY2(m_messages->messages.filter(QStringLiteral("erreur")).isEmpty(), qPrintable(m_messages->messages.join(QLatin1Char('\n'))));
        const QString fichier = fichierDossier();
        QVERIFY(!fichier.isEmpty());
        QVERIFY(!QFileInfo::exists(TDMGestion::instance().cheminSansNom()));
        IndexDossiers index(m_fonction->CheminDossiers, m_fonction->IdentifiantPoste);
        QVERIFY(index.charge());
        QCOMPARE(index.cellule(0, IndexDossiers::ColClient), QStringLiteral("DUPONT"));
        QCOMPARE(index.cellule(0, IndexDossiers::ColDevis), QStringLiteral("1"));
        QCOMPARE(index.cellule(0, IndexDossiers::ColNumeros), QStringLiteral("D-1; "));
    }

    void fermeEtRouvre()
    {
        clic("BT_Dossier_Fermer");
        QVERIFY(!m_fenetre->session().ouvert());
        QVERIFY(m_fenetre->ruban()->bouton(QStringLiteral("BT_Dossier_Nouveau"))->isEnabled());
        IndexDossiers index(m_fonction->CheminDossiers, m_fonction->IdentifiantPoste);
        QVERIFY(index.charge());
        QCOMPARE(index.cellule(0, IndexDossiers::ColVerrou), IndexDossiers::libre());

        m_fenetre->ouvreDossier(fichierDossier(), false);
        QVERIFY(m_fenetre->session().ouvert());
        // One document: it opens in the editor at once, with what was stored.
        QCOMPARE(m_fenetre->document().numero, QStringLiteral("1"));
        QCOMPARE(m_fenetre->document().GridDoc().rowCount(), 3);
        QCOMPARE(m_fenetre->document().GridTotal().montant(GrilleTotaux::Acomptes), 118.8);
        QVERIFY(index.charge());
        QCOMPARE(index.cellule(0, IndexDossiers::ColVerrou), m_fonction->IdentifiantPoste);
    }

    void factureEtSituations()
    {
        m_type = QStringLiteral("FA");
        m_numero = QStringLiteral("7");
        clic("BT_AjouterDocument");
        QCOMPARE(m_fenetre->document().typeDocument(), QStringLiteral("FA"));
        tape(0, 0, QStringLiteral("Acompte travaux"));
        tape(0, 1, QStringLiteral("1"));
        tape(0, 3, QStringLiteral("100"));

        m_type = QStringLiteral("SI");
        m_numero = QStringLiteral("8");
        clic("BT_AjouterDocument");   // no progress invoice yet: an empty one
        tape(0, 0, QStringLiteral("Gros oeuvre"));
        tape(0, 1, QStringLiteral("1"));
        tape(0, 3, QStringLiteral("10000"));
        tape(0, 5, QStringLiteral("40"));
        QCOMPARE(m_fenetre->document().GridTotal().montant(GrilleTotaux::HT), 4000.0);
        tape(0, 5, QStringLiteral("120"));   // refused with the warning
        QVERIFY(m_messages->messages.last().startsWith(QStringLiteral("avertissement: impossible l'avancement")));

        m_numero = QStringLiteral("9");
        m_messages->reponse = true;   // "Souhaitez-vous créer automatiquement la situation ?"
        clic("BT_AjouterDocument");
        QCOMPARE(m_fenetre->document().numero, QStringLiteral("9"));
        QCOMPARE(m_fenetre->document().GridDoc().ligne(0).avanceDebut, 40);
        tape(0, 5, QStringLiteral("70"));
        QCOMPARE(m_fenetre->document().GridTotal().montant(GrilleTotaux::HT), 3000.0);
        QCOMPARE(m_fenetre->frameListe()->nombreDocuments(), 4);
        m_fenetre->frameListe()->setDeplie(true);
        capture(QStringLiteral("2-situation-derivee"));
    }

    // "Catalogue des prix" opens the catalogue (the template's starter one); a rubric added
    // there reaches the selection window, which the editor's button opens on this dossier.
    void catalogueEtSelection()
    {
        QTreeWidgetItem *catalogue = m_fenetre->fenetreSelection()->arbre()->topLevelItem(0);
        const int rubriques = catalogue->childCount();
        QVERIFY(rubriques >= 3);
        QTimer::singleShot(0, [] {
            auto *f = qobject_cast<TFormCatalogue *>(QApplication::activeModalWidget());
            QVERIFY(f);
            QCOMPARE(f->arbre()->topLevelItemCount(), f->catalogue().titres().rubriques().size());
            f->catalogue().titres().ajoute(QStringLiteral("Nouvelle rubrique"));
            QVERIFY(f->catalogue().sauve());
            f->accept();
        });
        clic("btn_Catalogue");
        QCOMPARE(catalogue->childCount(), rubriques + 1);
        QCOMPARE(catalogue->child(rubriques)->text(0), QStringLiteral("Nouvelle rubrique"));

        bool devisOffert = false;
        QTimer::singleShot(0, [&devisOffert] {
            auto *f = qobject_cast<TFormSelection *>(QApplication::activeModalWidget());
            QVERIFY(f);
            for (int i = 0; i < f->arbre()->topLevelItemCount(); ++i)
                devisOffert |= f->arbre()->topLevelItem(i)->text(0).startsWith(QStringLiteral("Devis du : "));
            f->reject();
        });
        auto *bouton = m_fenetre->frameDocument()->findChild<QToolButton *>(QStringLiteral("BtSelection"));
        QVERIFY(bouton && bouton->isEnabled());
        QTest::mouseClick(bouton, Qt::LeftButton);
        QVERIFY(devisOffert);
    }

    void supprimeUnDocumentPuisQuitte()
    {
        // The derived progress invoice is deleted (OK to the question).
        clic("BT_SupprimerDocument");
        QVERIFY(m_messages->messages.last().contains(QStringLiteral("Confirmez la suppression de la Situation N° : 9")));
        QCOMPARE(m_fenetre->frameListe()->nombreDocuments(), 3);
        QVERIFY(!m_fenetre->document().edition());

        clic("Bt_Sauver");
        DocumentXml xml;
        QVERIFY(xml.charge(m_fonction->CheminDossiers + fichierDossier()));
        const NoeudDossier dossier(xml);
        QCOMPARE(dossier.DocumentS().count(), 3);
        QCOMPARE(dossier.Client().Nom(), QStringLiteral("DUPONT"));
        IndexDossiers index(m_fonction->CheminDossiers, m_fonction->IdentifiantPoste);
        QVERIFY(index.charge());
        QCOMPARE(index.cellule(0, IndexDossiers::ColNumeros), QStringLiteral("D-1; F-7; S-8; "));

        // Expert mode: quitting asks nothing and closes the dossier first.
        QVERIFY(m_fenetre->close());
        QVERIFY(!m_fenetre->session().ouvert());
        QVERIFY(index.charge());
        QCOMPARE(index.cellule(0, IndexDossiers::ColVerrou), IndexDossiers::libre());
    }

    void fermerSansNomDeClient()
    {
        m_fenetre->show();
        m_type = QStringLiteral("FA");
        clic("BT_Dossier_Nouveau");
        m_messages->choixTache = 1;   // "Annuler"
        clic("BT_Dossier_Fermer");
        QVERIFY(m_fenetre->session().ouvert());
        QVERIFY(!m_fenetre->session().fermetureAutorisee);
        QVERIFY(!m_fenetre->close());
        m_messages->choixTache = 0;   // "Fermer SANS enregistrer"
        clic("BT_Dossier_Fermer");
        QVERIFY(!m_fenetre->session().ouvert());
        // The unnamed file stays, out of the index.
        QVERIFY(QFileInfo::exists(TDMGestion::instance().cheminSansNom()));
    }
};

QTEST_MAIN(TestFenetrePrincipale)
#include "tst_fenetrePrincipale.moc"
