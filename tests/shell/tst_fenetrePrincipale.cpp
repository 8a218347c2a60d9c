// The main window driven as a user would: a new dossier, a client, lines typed in the
// table (one refused), a deposit rate, save, close, reopen, an invoice, two progress
// invoices (the second derived from the first), a deleted document, quit.
#include "FenetrePrincipaleTest.h"
#include "browse/FenetresTest.h"

#include "browse/IndexDossiers.h"
#include "catalogue/ui/UCatalogue.h"
#include "catalogue/ui/UFormSelection.h"
#include "catalogue/ui/USaisieValeur.h"
#include "core/Montants.h"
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
#include "maintenance/ui/UBackup.h"
#include "output/ConnexionMail.h"
#include "output/RecordingPageSink.h"
#include "output/ui/UPreviewDocument.h"
#include "output/ui/Umail.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

// Drives one real main window through a scripted session, typing, clicking and answering dialogs,
// then checks the window, the stored files and the dossier index. Qt Test runs the private slots
// in declaration order, and they lean on each other: the DUPONT dossier saved by the first quote
// test is reopened, extended, measured, trimmed and closed by later ones. m_messages records what
// would have been shown and supplies preset answers, while m_type and m_numero decide which
// document the next creation gives. Because the window, settings and messages are shared, a test
// that changes them for itself usually puts them back.
class TestFenetrePrincipale : public QObject, public BaseFenetrePrincipale
{
    Q_OBJECT

    QString m_type = QStringLiteral("DE");
    // The defaults DE and 1 are what the first quote test creates without setting anything, and
    // they end up in the index as "D-1; ".
    QString m_numero = QStringLiteral("1");

    // Types into a cell of the line table and presses Enter, as a user does.
    void tape(int row, int col, const QString &texte)
    {
        // The text must not be empty, as its first character is read directly, and that character
        // must exist in Latin-1 to be sent as a key.
        QTableView *g = m_fenetre->frameDocument()->grille();
        // The offscreen platform activates the small information window when it shows.
        QApplication::setActiveWindow(m_fenetre.get());
        g->setFocus();
        g->setCurrentIndex(g->model()->index(row, col));
        // The first character goes to the table, which opens a cell editor on it; the rest must go
        // to that editor. For "12,5" the table gets "1" and the editor gets "2,5" and Enter.
        QTest::keyClick(g, texte.at(0).toLatin1());
        QWidget *editeur = QApplication::focusWidget();
        // If no editor opened, the failure is recorded but only this helper returns; the calling
        // test goes on to its next line.
        QVERIFY(editeur && editeur != g);
        QTest::keyClicks(editeur, texte.mid(1));
        QTest::keyClick(editeur, Qt::Key_Return);
        // The table commits on the next turn of the event loop, as between two key presses.
        QApplication::processEvents();
    }
    // Answers the next value entry dialog with the value.
    static void repondValeur(const QString &valeur)
    {
        // Call this before the action that opens the dialog. The dialog blocks its caller in its
        // own event loop, and that loop is what fires the timer, at a moment when the dialog is
        // the active modal widget. Armed afterwards, it would never get the chance to answer.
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
        // Pending events are handled even when no capture is asked for, so a run with captures and
        // one without go through the same steps.
        QApplication::processEvents();
        if (!dossier.isEmpty())
            m_fenetre->grab().save(dossier + QLatin1Char('/') + nom + QStringLiteral(".png"));
    }
    QString fichierDossier() const
    {
        // The name is given only when exactly one file matches. No match and several matches both
        // give an empty string, so a duplicate left by a rename makes the callers fail instead of
        // picking one at random.
        const QStringList f = QDir(m_fonction->CheminDossiers).entryList({QStringLiteral("DUPONT###*.xml")});
        return f.size() == 1 ? f.first() : QString();
    }

private slots:
    void initTestCase()
    {
        ouvreFenetre();
        // The chooser is replaced, so no dialog opens. The lambda reads both fields when it is
        // called, not now: setting them just before the click is enough.
        m_fenetre->choisitTypeDocument = [this] { return TFormMainORV::ChoixDocument{m_type, m_numero}; };
    }
    void cleanupTestCase() { fermeFenetre(); }

    void accueilDuPremierDemarrage()
    {
        m_fonction->reglages.Tva = -20;   // the first-run marker
        m_messages->choixTache = 1;       // "Non, plus tard"
        // Two dialogs are met in one call: the advice, answered by choixTache, and the rate entry,
        // answered by this timer. Both answers must be ready before premiereActivation starts. The
        // decimal comma is part of the check: "5,5" has to become 5.5.
        repondValeur(QStringLiteral("5,5"));
        m_fenetre->premiereActivation();
        QVERIFY(m_messages->messages.contains(QStringLiteral("tache: Conseils pour bien débuter")));
        QCOMPARE(m_fonction->reglages.Tva, 5.5);
        m_messages->choixTache = -1;
        // Later totals count on this rate: 330 before tax becomes 396 with 20 % VAT, and a 30 %
        // deposit on that is 118.8.
        m_fonction->reglages.Tva = 20;
    }

    // The backup reminder of the first activation: when it shows, and what it says (its "Oui"
    // opening the wizard is tested below).
    void rappelDeSauvegarde_data()
    {
        QTest::addColumn<bool>("alerte");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("jours");
        QTest::addColumn<int>("choix");      // the button pressed
        QTest::addColumn<bool>("rappel");
        // The first two rows sit on each side of the limit: 15 days is still silent, 16 is not.
        // The others use 40 days, well past it, so that only the mode or the switched-off alert
        // can explain the silence.
        QTest::newRow("15 jours") << true << 0 << 15 << 1 << false;
        QTest::newRow("16 jours, plus tard") << true << 0 << 16 << 1 << true;
        QTest::newRow("réseau") << true << 1 << 40 << 0 << false;
        QTest::newRow("mode 2") << true << 2 << 40 << 0 << false;
        QTest::newRow("alerte coupée") << false << 0 << 40 << 0 << false;
    }
    void rappelDeSauvegarde()
    {
        QFETCH(bool, alerte);
        QFETCH(int, mode);
        QFETCH(int, jours);
        QFETCH(int, choix);
        QFETCH(bool, rappel);
        Reglages &r = m_fonction->reglages;
        // A full copy of the settings, put back before the first check. A failed check leaves the
        // function at once, and a restore placed after it would be skipped, passing the altered
        // settings on to the next row.
        const Reglages avant = r;
        r.AlerteBackup = alerte;
        r.Mode = mode;
        // The date is held as a day number, so going back some days is a plain subtraction.
        r.DateBackup = numeroJour(QDate::currentDate()) - jours;
        m_messages->messages.clear();
        m_messages->choixTache = choix;
        m_fenetre->premiereActivation();
        m_messages->choixTache = -1;
        r = avant;
        if (!rappel) {
            // The whole list is compared, not just the reminder: a first activation with nothing
            // to say must not show any other message either.
            QCOMPARE(m_messages->messages, QStringList());
            return;
        }
        const Messagerie::Tache &t = m_messages->derniereTache;
        QCOMPARE(t.titre, QStringLiteral("Alerte sauvegarde"));
        QCOMPARE(t.instruction, QStringLiteral("ATTENTION, vous devez réaliser une sauvegarde de sécurité sans tarder..."));
        QCOMPARE(t.contenu, QStringLiteral("La dernière sauvegarde a été faite il y a %1 jours.").arg(jours));
        // The order matters as much as the words, since choixTache is a position in this list: 0
        // presses "Oui", 1 presses "Non".
        QCOMPARE(t.boutons, (QStringList{QStringLiteral("Oui"), QStringLiteral("Non")}));
        QCOMPARE(t.libelleDetails, QStringLiteral("En savoir plus..."));
        // Two line breaks, hence three lines of details.
        QCOMPARE(t.details.count(QLatin1Char('\n')), 2);
        QVERIFY(t.avertissement);
    }

    // No calculator on this computer: one beep, one message.
    void calculatriceAbsente()
    {
        // With PATH reduced to an empty folder, no calculator can be found through it, whatever is
        // installed on the computer. The real PATH comes back before the checks, as the change
        // applies to the whole process.
        QTemporaryDir vide;
        const QByteArray chemin = qgetenv("PATH");
        qputenv("PATH", vide.path().toUtf8());
        m_messages->messages.clear();
        const int bips = m_messages->bips;
        m_fenetre->ruban()->bouton(QStringLiteral("btnCalc"))->click();
        qputenv("PATH", chemin);
        QCOMPARE(m_messages->messages, QStringList{QStringLiteral("erreur: Erreur lors de l'appel de la calculatrice !!!")});
        QCOMPARE(m_messages->bips, bips + 1);
        // The count goes back to its earlier value because nouveauDevisSaisiEtEnregistre compares
        // it with fixed numbers, 1 and then 2.
        m_messages->bips = bips;
        m_messages->messages.clear();
    }

    // The reminder at the first activation: more than 15 days, reminders on; "Oui" opens the
    // wizard, and closing it puts the reminder off for 15 days.
    void rappelSauvegarde_data()
    {
        QTest::addColumn<int>("jours");
        QTest::addColumn<bool>("alerte");
        QTest::addColumn<int>("choix");
        QTest::addColumn<bool>("rappel");
        QTest::newRow("15 jours") << 15 << true << 1 << false;
        QTest::newRow("16 jours, Non") << 16 << true << 1 << true;
        QTest::newRow("40 jours, Oui") << 40 << true << 0 << true;
        QTest::newRow("rappel coupé") << 40 << false << 0 << false;
    }
    // Calls the reminder directly, without the rest of the first activation, and follows it as far
    // as the wizard and the date it leaves behind.
    void rappelSauvegarde()
    {
        QFETCH(int, jours);
        QFETCH(bool, alerte);
        QFETCH(int, choix);
        QFETCH(bool, rappel);
        const int aujourdhui = numeroJour(QDate::currentDate());
        m_fonction->reglages.DateBackup = aujourdhui - jours;
        m_fonction->reglages.AlerteBackup = alerte;
        m_messages->messages.clear();
        m_messages->choixTache = choix;
        bool assistant = false;
        // The timer does nothing unless the wizard is the active modal window, so the flag tells
        // whether it opened. In the rows without a wizard this is no failure, only a false flag.
        QTimer::singleShot(0, [&assistant] {
            if (auto *w = qobject_cast<TFormBackup *>(QApplication::activeModalWidget())) {
                assistant = true;
                w->reject();
            }
        });
        m_fenetre->rappelSauvegarde();
        // When no wizard opened, the timer may still be waiting. It holds a reference to a local
        // variable, so it has to run before this function returns.
        QApplication::processEvents();
        QCOMPARE(m_messages->messages.contains(QStringLiteral("tache: ATTENTION, vous devez réaliser une sauvegarde de sécurité sans tarder...")), rappel);
        if (rappel)
            QCOMPARE(m_messages->contenuTache, QStringLiteral("La dernière sauvegarde a été faite il y a %1 jours.").arg(jours));
        QCOMPARE(assistant, rappel && choix == 0);
        // Closing the wizard moves the date to today even though no backup was made; answering
        // "Non" leaves it alone. For 40 days and "Oui" the date becomes today, for 16 days and
        // "Non" it stays 16 days back.
        QCOMPARE(m_fonction->reglages.DateBackup, assistant ? aujourdhui : aujourdhui - jours);
        m_messages->choixTache = -1;
        m_fonction->reglages.AlerteBackup = true;
    }

    void nouveauDevisSaisiEtEnregistre()
    {
        // The second ribbon page follows the dossier: hidden while none is open, shown once one
        // is.
        QVERIFY(!m_fenetre->ruban()->pageVisible(m_fenetre->ruban()->page(1)));
        clic("BT_Dossier_Nouveau");
        QVERIFY(m_fenetre->session().ouvert());
        QVERIFY(m_fenetre->ruban()->pageVisible(m_fenetre->ruban()->page(1)));
        QCOMPARE(m_fenetre->document().typeDocument(), QStringLiteral("DE"));

        auto *nom = m_fenetre->findChild<QLineEdit *>(QStringLiteral("Ed_NomClient"));
        // The slash is refused with a beep and the other letters are kept. The client's name
        // begins the dossier's file name, where a slash would be read as a folder separator.
        QTest::keyClicks(nom, QStringLiteral("DUP/ONT"));
        QCOMPARE(nom->text(), QStringLiteral("DUPONT"));
        QCOMPARE(m_messages->bips, 1);

        tape(0, 0, QStringLiteral("Peinture des murs"));
        tape(0, 1, QStringLiteral("12,5"));
        tape(0, 3, QStringLiteral("18,40"));
        // A new document starts with a single line, so two more make the three that are filled
        // here and counted again after reopening.
        m_fenetre->document().GridDoc().insertRows(1, 2);
        tape(1, 0, QStringLiteral("Fourniture"));
        tape(1, 1, QStringLiteral("abc"));   // refused with a beep
        // One beep for the slash in the name, one for "abc". The refused entry must leave the cell
        // usable, as the next line types 3 into it.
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
        // Replaces the file dialog, which would otherwise wait for a user.
        m_fenetre->choisitFichierPdf = [pdf](const QString &) { return pdf; };
        const auto apercu = quandOuvert<TFormPreviewDossier>([](TFormPreviewDossier *f) {
            QWidget *pdf = f->findChild<QWidget *>(QStringLiteral("Bt_PDF"));
            QVERIFY(pdf && pdf->isVisible());
            QTest::mouseClick(pdf, Qt::LeftButton);
        });
        clic("BT_envoyer2");
        // A rough floor that rules out an empty or barely started file, without tying the test to
        // an exact size.
        QVERIFY(QFileInfo(pdf).size() > 1000);
        QVERIFY(QFileInfo::exists(m_fonction->CheminDatas + QStringLiteral("Traces.dtx")));

        // "Imprimante" shows the document being edited in the preview, in printer mode; the
        // installed header page still reads "Votre entreprise": the company question follows.
        m_messages->messages.clear();
        {
            // The block gives this handler a short life, so it is gone before the mail step sets
            // its own for the same kind of window.
            const auto apercu = quandOuvert<TFormPreviewDossier>([](TFormPreviewDossier *f) {
                QVERIFY(f->findChild<QWidget *>(QStringLiteral("Bt_Imprimer"))->isVisible());
                QVERIFY(!f->findChild<QWidget *>(QStringLiteral("Bt_PDF"))->isVisible());
                QVERIFY(f->pages() && f->pages()->texts(1).join(QLatin1Char('\n')).contains(QStringLiteral("Peinture des murs")));
                QVERIFY(f->findChild<QWidget *>(QStringLiteral("BarrePrixDevis"))->isVisible());
            });
            clic("BT_envoyer1");
        }
        // Exactly one: the question must come, and must not be repeated.
        QCOMPARE(m_messages->messages.filter(QStringLiteral("Souhaitez-vous saisir vos informations d'entreprise")).size(), 1);

        // "Mail": the preview in mail mode hands over to the mail window, addressed to the
        // client, whose message keeps the preview's pages as its PDF attachment.
        // No server is set: the message can still be kept as a ".eml" file.
        m_fonction->ecritReglage(ConnexionMail::Section, QStringLiteral("Mail"), QStringLiteral("artisan@exemple.fr"));
        QTest::keyClicks(m_fenetre->findChild<QLineEdit *>(QStringLiteral("Ed_Mail")), QStringLiteral("dupont@exemple.fr"));
        const QString eml = m_home->path() + QStringLiteral("/devis.eml");
        {
            // The checks on the mail window sit inside two nested handlers. If the window never
            // opened they would simply not run and the test would pass; this flag turns that into
            // a failure.
            bool vu = false;
            const auto apercu = quandOuvert<TFormPreviewDossier>([&](TFormPreviewDossier *f) {
                QWidget *mail = f->findChild<QWidget *>(QStringLiteral("btn_Mail"));
                QVERIFY(mail && mail->isVisible() && mail->isEnabled());
                const auto fenetreMail = quandOuvert<TFormMail>([&](TFormMail *m) {
                    vu = true;
                    QCOMPARE(m->findChild<QLineEdit *>(QStringLiteral("EdMailDest"))->text(), QStringLiteral("dupont@exemple.fr"));
                    m->choisitFichierEml = [eml](const QString &) { return eml; };
                    QTest::mouseClick(m->findChild<QWidget *>(QStringLiteral("btnEml")), Qt::LeftButton);
                });
                QTest::mouseClick(mail, Qt::LeftButton);
            });
            clic("BT_envoyer3");
            QVERIFY(vu);
        }
        const QByteArray message = contenuFichier(eml);
        QVERIFY2(message.contains("To: dupont@exemple.fr") && message.contains("application/pdf") && message.contains("Devis 1.pdf"), qPrintable(m_messages->messages.join(QLatin1Char('\n'))));

        capture(QStringLiteral("1-devis-saisi"));
        clic("Bt_Sauver");
        // The messages were last cleared before the printer preview, so this covers printing and
        // mailing as well as the save.
        QVERIFY2(m_messages->messages.filter(QStringLiteral("erreur")).isEmpty(), qPrintable(m_messages->messages.join(QLatin1Char('\n'))));
        const QString fichier = fichierDossier();
        QVERIFY(!fichier.isEmpty());
        // Once the client has a name, the dossier lives under its own file name and the unnamed
        // file must be gone.
        QVERIFY(!QFileInfo::exists(TDMGestion::instance().cheminSansNom()));
        // A separate index object reads the folder again, so the checks bear on what was written
        // to disk and not on what the window holds in memory.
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
        // The object still holds the index as it was before the dossier was opened. Without this
        // second load the lock column would still read as free.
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
        // Column 5 is the progress in percent: 40 % of 10 000 gives the 4 000 checked next.
        tape(0, 5, QStringLiteral("40"));
        QCOMPARE(m_fenetre->document().GridTotal().montant(GrilleTotaux::HT), 4000.0);
        tape(0, 5, QStringLiteral("120"));   // refused with the warning
        QVERIFY(m_messages->messages.last().startsWith(QStringLiteral("avertissement: impossible l'avancement")));

        m_numero = QStringLiteral("9");
        // Nothing in this class sets the answer back to false, so later questions, such as the one
        // before a deletion, meet the same yes.
        m_messages->reponse = true;   // "Souhaitez-vous créer automatiquement la situation ?"
        clic("BT_AjouterDocument");
        QCOMPARE(m_fenetre->document().numero, QStringLiteral("9"));
        // The new progress invoice starts where the previous one ended. That this is 40 also shows
        // that the refused 120 did not replace the earlier entry.
        QCOMPARE(m_fenetre->document().GridDoc().ligne(0).avanceDebut, 40);
        tape(0, 5, QStringLiteral("70"));
        // Only the progress made since the last invoice is billed: 70 % - 40 % = 30 % of 10 000.
        QCOMPARE(m_fenetre->document().GridTotal().montant(GrilleTotaux::HT), 3000.0);
        // The quote, the invoice and the two progress invoices.
        QCOMPARE(m_fenetre->frameListe()->nombreDocuments(), 4);
        m_fenetre->frameListe()->setDeplie(true);
        capture(QStringLiteral("2-situation-derivee"));
    }

    // The line and totals tables of the progress invoice being edited: money columns wide
    // enough for the largest amount and no wider than the editor's widths unless it needs it,
    // computed amounts in black whatever the theme, the totals right-aligned with a VAT
    // rate of 0 in red.
    void tableauxDuDocument()
    {
        // Needs the derived progress invoice still open in the editor, as the previous test left
        // it; its progress columns are measured and painted below.
        QTableView *lignes = m_fenetre->frameDocument()->grille();
        auto *totaux = m_fenetre->findChild<QTableView *>(QStringLiteral("GridTotal"));
        QVERIFY(totaux);
        const QString plusGrand = montants::texteMonnaie(999999999.99);
        // The width must exceed the text and stay within the larger of the usual width and the
        // text plus 16 pixels. With a usual width of 80, a text of 60 allows 61 to 80 pixels, and
        // a text of 90 allows 91 to 106.
        const auto tient = [&](QTableView *vue, int colonne, int largeur) {
            const int texte = vue->fontMetrics().horizontalAdvance(plusGrand);
            const int l = vue->columnWidth(colonne);
            QVERIFY2(l > texte && l <= std::max(largeur, texte + 16), qPrintable(QStringLiteral("colonne %1 : %2 px pour %3 px de texte").arg(colonne).arg(l).arg(texte)));
        };
        tient(lignes, GrilleDocument::ColPrix, 70);
        tient(lignes, GrilleDocument::ColTotal, 80);
        tient(lignes, GrilleDocument::ColSituation, 80);
        tient(totaux, GrilleTotaux::ColMontant, 80);
        // The label column takes what the others leave, never less than its minimum.
        QVERIFY(lignes->columnWidth(GrilleDocument::ColLibelle) >= 272);
        const QList<int> fixes{lignes->columnWidth(GrilleDocument::ColQuantite), lignes->columnWidth(GrilleDocument::ColUnite),
                               lignes->columnWidth(GrilleDocument::ColAvance), lignes->columnWidth(GrilleDocument::ColBarre),
                               lignes->columnWidth(GrilleDocument::ColAvanceDebut)};
        QCOMPARE(fixes, (QList<int>{70, 45, 40, 120, 40}));
        QCOMPARE(totaux->columnWidth(GrilleTotaux::ColLibelle), 120);
        QCOMPARE(totaux->columnWidth(GrilleTotaux::ColTaux), 50);

        GrilleTotaux &t = m_fenetre->document().GridTotal();
        const auto couleur = [&](int ligne, int colonne) { return t.index(ligne, colonne).data(Qt::ForegroundRole).value<QColor>(); };
        for (int ligne = 0; ligne < GrilleTotaux::NbLignes; ++ligne)
            for (int colonne = 0; colonne < GrilleTotaux::NbColonnes; ++colonne) {
                // The role also carries the vertical alignment, so the mask keeps the horizontal
                // part alone.
                QCOMPARE(t.index(ligne, colonne).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, int(Qt::AlignRight));
                QCOMPARE(couleur(ligne, colonne), QColor(Qt::black));
            }
        // Kept so that the document leaves this test with its own rate; the zero is there only to
        // show the colour change.
        const double tva = t.taux(GrilleTotaux::TVA).value_or(0);
        m_fenetre->document().CalculPourcentage(GrilleTotaux::TVA, 0);
        QCOMPARE(couleur(GrilleTotaux::TVA, GrilleTotaux::ColTaux), QColor(Qt::red));
        QCOMPARE(couleur(GrilleTotaux::TVA, GrilleTotaux::ColMontant), QColor(Qt::black));
        m_fenetre->document().CalculPourcentage(GrilleTotaux::TVA, tva);

        // A theme whose text is magenta: the computed amounts stay black.
        const QPalette avant = lignes->palette();
        QPalette theme = avant;
        theme.setColor(QPalette::Text, QColor(255, 0, 255));
        lignes->setPalette(theme);
        // A selected cell is painted in the highlight colours, which would hide the text colour
        // being looked for.
        lignes->selectionModel()->clear();
        for (int colonne : {int(GrilleDocument::ColTotal), int(GrilleDocument::ColSituation), int(GrilleDocument::ColAvanceDebut)}) {
            const QModelIndex cellule = lignes->model()->index(0, colonne);
            QVERIFY(!cellule.data().toString().isEmpty());
            // The grab covers only what the viewport shows, so the cell must be brought into view
            // before its rectangle is asked for.
            lignes->scrollTo(cellule);
            const QImage image = lignes->viewport()->grab(lignes->visualRect(cellule)).toImage();
            int noirs = 0, magentas = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    // Each test adds 0 or 1. The thresholds leave out the blended pixels at the
                    // edges of the letters: halfway between magenta and white, about (255, 128,
                    // 255), counts as neither colour.
                    noirs += c.red() < 60 && c.green() < 60 && c.blue() < 60;
                    magentas += c.red() > 150 && c.green() < 100 && c.blue() > 150;
                }
            // Black pixels prove that something was drawn; without that condition an empty cell
            // would pass for having no magenta.
            QVERIFY2(noirs > 0 && magentas == 0, qPrintable(QStringLiteral("colonne %1 : %2 noirs, %3 magenta").arg(colonne).arg(noirs).arg(magentas)));
        }
        lignes->setPalette(avant);
    }

    // "Catalogue des prix" opens the catalogue (the template's starter one); a rubric added
    // there reaches the selection window, which the editor's button opens on this dossier.
    void catalogueEtSelection()
    {
        // The item is kept and read again after the catalogue closes, so the selection window has
        // to refresh its tree without replacing this top item.
        QTreeWidgetItem *catalogue = m_fenetre->fenetreSelection()->arbre()->topLevelItem(0);
        const int rubriques = catalogue->childCount();
        QVERIFY(rubriques >= 3);
        QTimer::singleShot(0, [] {
            auto *f = qobject_cast<TFormCatalogue *>(QApplication::activeModalWidget());
            QVERIFY(f);
            // The catalogue window lists the rubrics at the top level, whereas the selection
            // window puts them under its first item.
            QCOMPARE(f->arbre()->topLevelItemCount(), f->catalogue().titres().rubriques().size());
            f->catalogue().titres().ajoute(QStringLiteral("Nouvelle rubrique"));
            QVERIFY(f->catalogue().sauve());
            f->accept();
        });
        clic("btn_Catalogue");
        QCOMPARE(catalogue->childCount(), rubriques + 1);
        // The old count is the position of the new last child: with 3 rubrics before, the added
        // one is child 3.
        QCOMPARE(catalogue->child(rubriques)->text(0), QStringLiteral("Nouvelle rubrique"));

        bool devisOffert = false;
        QTimer::singleShot(0, [&devisOffert] {
            auto *f = qobject_cast<TFormSelection *>(QApplication::activeModalWidget());
            QVERIFY(f);
            // The position of the dossier's quote in the tree is not fixed by the test, so the
            // top-level items are searched by the start of their text. The flag stays false if the
            // window never opened.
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
        // The deleted document was the one being edited, and no other takes its place in the
        // editor.
        QVERIFY(!m_fenetre->document().edition());

        clic("Bt_Sauver");
        DocumentXml xml;
        // The file is read only after the save, to show that the deletion reached the disk and not
        // just the list.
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
        // Loaded again because closing the window releases the lock after the previous reading.
        QVERIFY(index.charge());
        QCOMPARE(index.cellule(0, IndexDossiers::ColVerrou), IndexDossiers::libre());
    }

    void fermerSansNomDeClient()
    {
        // The previous test closed the window, so it has to be shown again before it can be used.
        m_fenetre->show();
        m_type = QStringLiteral("FA");
        clic("BT_Dossier_Nouveau");
        m_messages->choixTache = 1;   // "Annuler"
        clic("BT_Dossier_Fermer");
        QVERIFY(m_fenetre->session().ouvert());
        QVERIFY(!m_fenetre->session().fermetureAutorisee);
        // The "Annuler" answer is still set, so quitting meets the same refusal as closing the
        // dossier: the window stays and so does the dossier.
        QVERIFY(!m_fenetre->close());
        m_messages->choixTache = 0;   // "Fermer SANS enregistrer"
        clic("BT_Dossier_Fermer");
        QVERIFY(!m_fenetre->session().ouvert());
        // The unnamed file stays, out of the index.
        QVERIFY(QFileInfo::exists(TDMGestion::instance().cheminSansNom()));
    }

    // "HT": accounting rounding is on by the time the user types the total with tax, and
    // stays on when the entry is cancelled.
    void assistantHTArrondiAvantLaSaisie()
    {
        m_type = QStringLiteral("FA");
        clic("BT_Dossier_Nouveau");
        m_fonction->reglages.ArrondiComptable = false;
        TFrameDocument *cadre = m_fenetre->frameDocument();
        // The real entry function is kept and put back before the checks, since its replacement
        // refers to a local variable that dies with this test.
        const auto demande = cadre->demandeValeur;
        bool arrondiPendantLaSaisie = false;
        cadre->demandeValeur = [&](const QString &legende, const QString &, double) -> std::optional<double> {
            // Noted at the very moment the total is asked for; looking only afterwards could not
            // tell whether rounding was on in time.
            if (legende == QStringLiteral("Entrez le TTC"))
                arrondiPendantLaSaisie = m_fonction->reglages.ArrondiComptable;
            // No value means the user cancelled, and that is the reply to any entry asked for
            // here.
            return std::nullopt;
        };
        QTest::mouseClick(m_fenetre->findChild<QWidget *>(QStringLiteral("Bt_TtcToHt")), Qt::LeftButton);
        cadre->demandeValeur = demande;
        QVERIFY(arrondiPendantLaSaisie);
        QVERIFY(m_fonction->reglages.ArrondiComptable);
        // Still the single line of a new document: the cancelled entry added nothing.
        QCOMPARE(m_fenetre->document().GridDoc().rowCount(), 1);
        m_fonction->reglages.ArrondiComptable = false;
        m_messages->choixTache = 0;   // "Fermer SANS enregistrer"
        clic("BT_Dossier_Fermer");
        m_messages->choixTache = -1;
    }
};

// Supplies main() with the QApplication that widgets need. The include after it brings in the
// meta-object code, required because a Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestFenetrePrincipale)
#include "tst_fenetrePrincipale.moc"
