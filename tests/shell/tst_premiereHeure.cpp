// The first hour of a new user on a 1366 x 768 laptop: the totals stay in view, the label
// column fills the table, the wheel scrolls without changing values, disabled commands say
// why, refused entries say why, closing without saving asks first.
#include "browse/FenetresTest.h"

#include "browse/Balance.h"
#include "browse/ui/UBalance.h"
#include "browse/ui/UContenuDossier.h"
#include "catalogue/ui/UChoixModele.h"
#include "core/UDmFonction.h"
#include "core/ui/Ruban.h"
#include "dossier/UDmGestion.h"
#include "editing/DocumentEdite.h"
#include "editing/ui/UFrameClient.h"
#include "editing/ui/UFrameDocument.h"
#include "session/SessionDossier.h"
#include "shell/UMain.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>
#include <QWheelEvent>

class TestPremiereHeure : public QObject
{
    Q_OBJECT

    std::unique_ptr<EnvFenetres> m_env;
    TDMFonction *m_fonction = nullptr;
    MessagerieTest *m_messages = nullptr;
    std::unique_ptr<TFormMainORV> m_fenetre;

    QTableView *grille() const { return m_fenetre->frameDocument()->grille(); }
    QScrollArea *zone() const { return m_fenetre->findChild<QScrollArea *>("ZoneTravail"); }
    BoutonRuban *bouton(const QString &nom) const { return m_fenetre->ruban()->bouton(nom); }

    // A new quote of `lignes` priced lines, the client card open.
    void nouveauDevis(int lignes)
    {
        if (m_fenetre->session().ouvert())
            m_fenetre->BT_Fermer_Sans_EnregClick();
        m_fenetre->BT_Dossier_NouveauClick();
        QVERIFY(m_fenetre->session().ouvert());
        GrilleDocument &g = m_fenetre->document().GridDoc();
        g.insertRows(1, lignes - 1);
        for (int l = 0; l < lignes; ++l) {
            g.saisit(l, GrilleDocument::ColLibelle, QString("Fourniture et pose, ligne %1").arg(l + 1));
            g.saisit(l, GrilleDocument::ColQuantite, "2");
            g.saisit(l, GrilleDocument::ColPrix, "10");
        }
        m_fenetre->frameClient()->setDeplie(true);
        QApplication::processEvents();
    }
    // The example dossier MARTIN, named, its quote in the editor.
    void ouvreExemple()
    {
        if (m_fenetre->session().ouvert())
            m_fenetre->BT_Fermer_Sans_EnregClick();
        const QStringList f = QDir(m_fonction->CheminDossiers).entryList({"MARTIN###*.xml"});
        QCOMPARE(f.size(), 1);
        m_fenetre->ouvreDossier(f.first(), false);
        QVERIFY(m_fenetre->document().edition());
    }
    // With ORDIVAL_CAPTURES set, the screen as the user sees it (tooltips included) is saved
    // there to be looked at.
    static void capture(const QString &nom)
    {
        const QString dossier = qEnvironmentVariable("ORDIVAL_CAPTURES");
        QApplication::processEvents();
        if (!dossier.isEmpty())
            QGuiApplication::primaryScreen()->grabWindow(0).save(dossier + '/' + nom + ".png");
    }
    // A turn of the wheel over the middle of the widget, delivered as from the mouse: to the
    // widget, then to each parent in turn while none takes it.
    static void molette(QWidget *w)
    {
        for (QPointF p = w->rect().center(); w; p += w->pos(), w = w->parentWidget()) {
            QWheelEvent e(p, w->mapToGlobal(p), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            if ((QApplication::sendEvent(w, &e) && e.isAccepted()) || w->isWindow())
                break;
        }
    }

private slots:
    void initTestCase()
    {
        m_env = std::make_unique<EnvFenetres>();
        m_fonction = &m_env->fonction();
        m_messages = &m_env->messagerie;
        m_fonction->reglages.Tva = 20;
        m_fonction->reglages.Confirm = true;   // expert mode, as installed
        m_fenetre = std::make_unique<TFormMainORV>();
        m_fenetre->choisitTypeDocument = [] { return TFormMainORV::ChoixDocument{"DE", "1"}; };
        m_fenetre->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_fenetre.get()));
    }
    void cleanupTestCase()
    {
        m_fenetre.reset();
        m_env.reset();
    }
    void init()
    {
        m_messages->messages.clear();
        m_messages->bips = 0;
    }

    // The window on a 1366 x 768 screen: at the size of a first start (nine tenths of the
    // screen) and maximised under a desktop's panel and title bar.
    void totauxVisibles_data()
    {
        QTest::addColumn<QSize>("taille");
        QTest::newRow("premier démarrage") << QSize(1229, 691);
        QTest::newRow("maximisée") << QSize(1366, 704);
    }
    void totauxVisibles()
    {
        QFETCH(QSize, taille);
        m_fenetre->setGeometry(QRect(QPoint(0, 0), taille));
        nouveauDevis(20);
        QVERIFY(m_fenetre->frameClient()->deplie());
        auto *totaux = m_fenetre->findChild<QTableView *>("GridTotal");
        QVERIFY(totaux->isVisible());
        // Nothing of the totals is cut by the work area: no scrolling needed to read them.
        capture("totaux-" + QString::number(taille.width()));
        QCOMPARE(totaux->visibleRegion().boundingRect(), totaux->rect());
        // The table gave up height, and still shows a few lines.
        QVERIFY(grille()->viewport()->height() >= 2 * grille()->verticalHeader()->defaultSectionSize());
    }

    // The label column takes the width left by the others; the setting is its minimum and
    // follows the user's resizing, wider or narrower.
    void libelleOccupeLaLargeur_data()
    {
        QTest::addColumn<int>("ecart");   // the user's width, from the width offered
        QTest::newRow("plus large") << 150;
        QTest::newRow("plus étroite") << -150;
    }
    void libelleOccupeLaLargeur()
    {
        QFETCH(int, ecart);
        m_fenetre->resize(1366, 704);
        nouveauDevis(3);
        QHeaderView *h = grille()->horizontalHeader();
        const int offerte = grille()->viewport()->width();
        QCOMPARE(h->length(), offerte);
        QVERIFY(h->sectionSize(0) >= m_fonction->reglages.LargeurLibelle);

        const int autres = h->length() - h->sectionSize(0);
        h->resizeSection(0, offerte - autres + ecart);
        QCOMPARE(m_fonction->reglages.LargeurLibelle, offerte - autres + ecart);
        QCOMPARE(h->sectionSize(0), std::max(offerte - autres, offerte - autres + ecart));
        m_fonction->reglages.LargeurLibelle = 392;
    }

    // On a window too small for everything the work area scrolls: the wheel scrolls it over
    // anything that has no use for the wheel, drop-downs and dates included, which keep their
    // value; the line table scrolls itself.
    void molette_data()
    {
        QTest::addColumn<QString>("controle");
        QTest::addColumn<bool>("zoneDefile");
        QTest::newRow("date") << "dtpDateDoc" << true;
        QTest::newRow("civilité") << "CbTitre" << true;
        QTest::newRow("étiquette") << "LabelTypeDocument" << true;
        QTest::newRow("lignes") << "GridDoc" << false;
    }
    void molette()
    {
        QFETCH(QString, controle);
        QFETCH(bool, zoneDefile);
        m_fenetre->resize(900, 560);
        nouveauDevis(30);
        QScrollBar *barre = zone()->verticalScrollBar();
        QVERIFY(barre->maximum() > 0);
        barre->setValue(0);
        QScrollBar *barreLignes = grille()->verticalScrollBar();
        barreLignes->setValue(0);
        auto *date = m_fenetre->findChild<QDateEdit *>("dtpDateDoc");
        auto *civilite = m_fenetre->findChild<QComboBox *>("CbTitre");
        civilite->setCurrentIndex(3);
        const QDate jour = date->date();

        auto *w = m_fenetre->findChild<QWidget *>(controle);
        QVERIFY(w);
        molette(qobject_cast<QTableView *>(w) ? grille()->viewport() : w);
        QCOMPARE(date->date(), jour);
        QCOMPARE(civilite->currentIndex(), 3);
        QCOMPARE(barre->value() > 0, zoneDefile);
        QCOMPARE(barreLignes->value() > 0, !zoneDefile);
    }

    // A disabled command's tooltip gives its hint and why it is off; enabled, the hint alone.
    void commandesInactivesDisentPourquoi_data()
    {
        QTest::addColumn<QString>("etat");     // "aucun", "nouveau" (unnamed), "ouvert" (named)
        QTest::addColumn<QString>("commande");
        QTest::addColumn<QString>("raison");   // empty: enabled
        QTest::newRow("fermer, aucun dossier") << "aucun" << "BT_Dossier_Fermer" << "Ouvrez d'abord un dossier";
        QTest::newRow("bilan, aucun dossier") << "aucun" << "BT_Balance" << "Ouvrez d'abord un dossier";
        QTest::newRow("sans enregistrer, aucun dossier") << "aucun" << "BT_Fermer_Sans_Enreg" << "Ouvrez d'abord un dossier";
        QTest::newRow("sans enregistrer, nouveau") << "nouveau" << "BT_Fermer_Sans_Enreg" << "pas encore enregistré";
        QTest::newRow("nouveau, dossier ouvert") << "ouvert" << "BT_Dossier_Nouveau" << "Fermez d'abord le dossier ouvert";
        QTest::newRow("fermer, dossier ouvert") << "ouvert" << "BT_Dossier_Fermer" << "";
        QTest::newRow("recherches, dossier ouvert") << "ouvert" << "Btn_Recherches" << "Fermez d'abord le dossier ouvert";
        QTest::newRow("recherches, aucun dossier") << "aucun" << "Btn_Recherches" << "";
        QTest::newRow("mail") << "ouvert" << "BT_envoyer3" << "";
        QTest::newRow("imprimante") << "ouvert" << "BT_envoyer1" << "";
        QTest::newRow("pdf") << "ouvert" << "BT_envoyer2" << "";
        QTest::newRow("sauvegarde") << "aucun" << "btnSauve" << "";
        QTest::newRow("dictionnaire") << "aucun" << "Btn_Dico" << "prochaine version";
        QTest::newRow("traces") << "aucun" << "Bt_traces" << "";
        QTest::newRow("post-it") << "aucun" << "btnPostIt" << "";
        QTest::newRow("sélection de lignes, aucun dossier") << "aucun" << "BtSelection" << "Ouvrez d'abord un dossier";
        QTest::newRow("catalogue des prix") << "aucun" << "btn_Catalogue" << "";
        QTest::newRow("réglages du programme") << "aucun" << "BtnConfigProg" << "";
        QTest::newRow("lignes, aucun dossier") << "aucun" << "BtNouvellesLignes" << "Ouvrez d'abord un dossier";
        QTest::newRow("supprimer des lignes, rien de choisi") << "ouvert" << "BtSupprimeLignes" << "Choisissez d'abord les lignes";
    }
    void commandesInactivesDisentPourquoi()
    {
        QFETCH(QString, etat);
        QFETCH(QString, commande);
        QFETCH(QString, raison);
        if (etat == "nouveau")
            nouveauDevis(1);
        else if (etat == "ouvert")
            ouvreExemple();
        else if (m_fenetre->session().ouvert())
            m_fenetre->BT_Fermer_Sans_EnregClick();
        auto *w = m_fenetre->findChild<QWidget *>(commande);
        QVERIFY(w);
        QCOMPARE(w->isEnabled(), raison.isEmpty());
        QVERIFY(!w->toolTip().isEmpty());
        if (raison.isEmpty()) {
            QVERIFY2(!w->toolTip().contains("<i>"), qPrintable(w->toolTip()));
        } else {
            QVERIFY2(w->toolTip().contains(raison.toHtmlEscaped()), qPrintable(w->toolTip()));
            QVERIFY2(w->accessibleDescription().contains(raison), qPrintable(w->accessibleDescription()));
            // The tooltip shows on the disabled command, as when the pointer rests on it.
            const QPoint centre = w->rect().center();
            QHelpEvent survol(QEvent::ToolTip, centre, w->mapToGlobal(centre));
            QApplication::sendEvent(w, &survol);
            QTRY_VERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), w->toolTip());
            capture("bulle-" + commande);
            QToolTip::hideText();
        }
    }

    // The welcome names the backup command only when it works; until then, the copy by hand.
    void accueilNommeCeQuiMarche_data()
    {
        QTest::addColumn<bool>("sauvegarde");
        QTest::newRow("sans la fenêtre de sauvegarde") << false;
        QTest::newRow("avec") << true;
    }
    void accueilNommeCeQuiMarche()
    {
        QFETCH(bool, sauvegarde);
        if (m_fenetre->session().ouvert())
            m_fenetre->BT_Fermer_Sans_EnregClick();
        QVERIFY(bouton("btnSauve")->isEnabled());
        bouton("btnSauve")->setEnabled(sauvegarde);
        m_fonction->reglages.Tva = -1;   // the first-run marker
        QTimer::singleShot(0, [] {
            if (QWidget *d = QApplication::activeModalWidget())
                d->close();   // the VAT question
        });
        m_fenetre->premiereActivation();
        m_fonction->reglages.Tva = 20;
        bouton("btnSauve")->setEnabled(true);
        const QString &contenu = m_messages->contenuTache;
        QCOMPARE(contenu.contains("OUTILS->SAUVEGARDES"), sauvegarde);
        QCOMPARE(contenu.contains(QDir::toNativeSeparators(m_fonction->CheminDonnees)), !sauvegarde);
    }

    // " Fermer SANS enregistrer" asks before dropping changes, except in expert mode.
    void fermerSansEnregistrer_data()
    {
        QTest::addColumn<bool>("expert");
        QTest::addColumn<bool>("modifie");
        QTest::addColumn<bool>("reponse");
        QTest::addColumn<bool>("demande");
        QTest::addColumn<bool>("ferme");
        QTest::newRow("expert") << true << true << false << false << true;
        QTest::newRow("modifié, non") << false << true << false << true << false;
        QTest::newRow("modifié, oui") << false << true << true << true << true;
        QTest::newRow("rien de modifié") << false << false << false << false << true;
    }
    void fermerSansEnregistrer()
    {
        QFETCH(bool, expert);
        QFETCH(bool, modifie);
        QFETCH(bool, reponse);
        QFETCH(bool, demande);
        QFETCH(bool, ferme);
        ouvreExemple();
        m_fonction->reglages.Confirm = expert;
        m_messages->reponse = reponse;
        if (modifie)
            QTest::keyClicks(m_fenetre->findChild<QLineEdit *>("edt_Titre"), " bis");
        QVERIFY(bouton("BT_Fermer_Sans_Enreg")->isEnabled());
        QTest::mouseClick(bouton("BT_Fermer_Sans_Enreg"), Qt::LeftButton);
        QCOMPARE(m_messages->messages.contains("confirmation: Fermer sans enregistrer les modifications ?"), demande);
        QCOMPARE(!m_fenetre->session().ouvert(), ferme);
        m_fonction->reglages.Confirm = true;
    }

    // A refused entry says why once: a beep and the status line, or the warning of its own.
    void saisieRefuseeExpliquee_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("colonne");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("etat");
        QTest::addColumn<int>("messages");
        QTest::newRow("quantité") << "DE" << int(GrilleDocument::ColQuantite) << "abc" << "Quantité : saisissez un nombre, par exemple 12,5" << 0;
        QTest::newRow("prix") << "DE" << int(GrilleDocument::ColPrix) << "12,5,3" << "Prix : saisissez un nombre, par exemple 18,5" << 0;
        QTest::newRow("avancement décimal") << "SI" << int(GrilleDocument::ColAvance) << "12,5" << "Avancement : saisissez un pourcentage entier, par exemple 50" << 0;
        QTest::newRow("avancement trop grand") << "SI" << int(GrilleDocument::ColAvance) << "120" << "" << 1;
    }
    void saisieRefuseeExpliquee()
    {
        QFETCH(QString, type);
        QFETCH(int, colonne);
        QFETCH(QString, texte);
        QFETCH(QString, etat);
        QFETCH(int, messages);
        m_fenetre->choisitTypeDocument = [type] { return TFormMainORV::ChoixDocument{type, "1"}; };
        nouveauDevis(1);
        m_fenetre->choisitTypeDocument = [] { return TFormMainORV::ChoixDocument{"DE", "1"}; };
        m_fenetre->statusBar()->clearMessage();
        m_messages->messages.clear();
        QVERIFY(!m_fenetre->document().GridDoc().saisit(0, colonne, texte));
        QCOMPARE(m_messages->bips, 1);
        QCOMPARE(m_fenetre->statusBar()->currentMessage(), etat);
        QCOMPARE(m_messages->messages.size(), messages);
    }

    // The editor's help button opens the local page of its help number, online or not.
    void aideDepuisLEditeur()
    {
        ouvreExemple();
        m_env->navigateur.ouvertes.clear();
        QTest::mouseClick(m_fenetre->findChild<QToolButton *>("BtAide"), Qt::LeftButton);
        QCOMPARE(m_env->navigateur.ouvertes, QList<QUrl>{QUrl::fromLocalFile(m_fonction->CheminDocs + "aide-2001.html")});
    }

    // The document-type dialog opens centred on the main window, wherever that stands.
    void typeDocumentCentre_data()
    {
        QTest::addColumn<QRect>("principale");
        QTest::newRow("à gauche") << QRect(0, 0, 1229, 691);
        QTest::newRow("déplacée") << QRect(120, 60, 1000, 640);
    }
    void typeDocumentCentre()
    {
        QFETCH(QRect, principale);
        if (m_fenetre->session().ouvert())
            m_fenetre->BT_Fermer_Sans_EnregClick();
        m_fenetre->setGeometry(principale);
        QApplication::processEvents();
        TFormChoixModele dialogue(m_fenetre.get());
        dialogue.proposeNumeros("D2025-032", "F2025-015");
        dialogue.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialogue));
        capture("type-document-" + QString::number(principale.x()));
        QVERIFY(qAbs(dialogue.frameGeometry().center().x() - m_fenetre->frameGeometry().center().x()) <= 1);
        QVERIFY(qAbs(dialogue.frameGeometry().center().y() - m_fenetre->frameGeometry().center().y()) <= 1);
        dialogue.reject();
    }

    // At their first opening the balance and contents windows show every column.
    void toutesLesColonnesVisibles()
    {
        ouvreExemple();
        const Reglages &r = m_fonction->reglages;
        TFormBalance bilan(Balance(TDMGestion::instance().racine(), r.RetGar, r.cptProrata), m_fenetre.get());
        bilan.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bilan));
        QVERIFY2(bilan.grille()->header()->length() <= bilan.grille()->viewport()->width(), "bilan");
        TFormContenuDossier contenu(m_fenetre.get());
        const QStringList f = QDir(m_fonction->CheminDossiers).entryList({"SCI LES TILLEULS###*.xml"});
        QVERIFY(contenu.remplit(m_fonction->CheminDossiers + f.value(0), "SCI LES TILLEULS"));
        contenu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&contenu));
        QVERIFY2(contenu.grille()->horizontalHeader()->length() <= contenu.grille()->viewport()->width(), "contenu");
        bilan.reject();
        contenu.reject();
    }

    // Characters refused in the client name are named beside the field.
    void nomClientRefuse_data()
    {
        QTest::addColumn<QString>("tape");
        QTest::addColumn<bool>("colle");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("nommes");
        QTest::newRow("tapé") << "DUP/" << false << "DUP" << "/";
        QTest::newRow("collé") << "A:B*C:" << true << "ABC" << ": *";
    }
    void nomClientRefuse()
    {
        QFETCH(QString, tape);
        QFETCH(bool, colle);
        QFETCH(QString, nom);
        QFETCH(QString, nommes);
        nouveauDevis(1);
        auto *champ = m_fenetre->findChild<QLineEdit *>("Ed_NomClient");
        champ->clear();
        if (colle) {
            QApplication::clipboard()->setText(tape);
            QTest::keySequence(champ, QKeySequence::Paste);
        } else {
            QTest::keyClicks(champ, tape);
        }
        QCOMPARE(champ->text(), nom);
        QVERIFY(m_messages->bips >= 1);
        QVERIFY2(QToolTip::isVisible() && QToolTip::text().endsWith(" : " + nommes), qPrintable(QToolTip::text()));
        QToolTip::hideText();
    }
};

QTEST_MAIN(TestPremiereHeure)
#include "tst_premiereHeure.moc"
#include "core/moc_NavigateurTest.cpp"
