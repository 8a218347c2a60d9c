// The editor's commands on the real editor frame: memorised lines (buttons and Ctrl+C /
// Ctrl+V, the system clipboard), the spreadsheet import window, the document titles, the
// search bar, the keys of the line table, the commands a progress invoice leaves off.
#include "../core/MessagerieTest.h"
#include "TestEnv.h"
#include "core/Reglages.h"
#include "editing/DocumentEdite.h"
#include "catalogue/ui/UTitresDocuments.h"
#include "core/Formats.h"
#include "core/FichierEnregistrements.h"
#include "editing/Orthographe.h"
#include "editing/ui/DelegatesGrille.h"
#include "editing/ui/OrthographeEditeur.h"
#include "editing/ui/UFormImport.h"
#include "editing/ui/UFrameDocument.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QPushButton>
#include <QTimer>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <memory>

// Each test gets a new document and frame from init(), fills them with ouvre(), then acts through
// the real buttons, keys and mouse. Modal windows block the click that opens them, so their script
// is queued beforehand with quandOuverte(). The system clipboard, the settings and the home folder
// are shared by all the tests, so a test that depends on their content sets it first.
class TestEditeurLignes : public QObject
{
    Q_OBJECT
    TestHome m_home;
    // Declared before the document and the frame, which are both constructed with it, so it is
    // destroyed after them.
    Reglages m_reglages;
    std::unique_ptr<TDocumentEdite> m_doc;
    std::unique_ptr<TFrameDocument> m_frame;

    // The editor on an invoice with these labels, each line 2 × 10.
    void ouvre(const QStringList &libelles, const QString &type = QStringLiteral("FA"))
    {
        // Editing is off while the type is set and the grid refilled, and on again once every line
        // is in place.
        m_doc->ActiveEdition(false);
        m_doc->setTypeDocument(type);
        m_doc->InitGrille();
        GrilleDocument &g = m_doc->GridDoc();
        // InitGrille leaves one row, so three labels need two more and a single label needs none.
        g.insertRows(1, int(libelles.size()) - 1);
        for (int i = 0; i < libelles.size(); ++i) {
            LigneDocument l = g.ligneVide();
            l.libelle = libelles[i];
            g.changeLigne(i, l);
            // A line with an empty label gets neither quantity nor price, which keeps it truly
            // blank for the insertion tests. The others are typed in as text, as a user would do,
            // and total 20 each.
            if (!libelles[i].isEmpty()) {
                g.saisit(i, GrilleDocument::ColQuantite, QStringLiteral("2"));
                g.saisit(i, GrilleDocument::ColPrix, QStringLiteral("10"));
            }
        }
        m_doc->ActiveEdition(true);
    }
    // An unknown name gives null and the callers use the result at once, so the names must match
    // the object names in the frame.
    QToolButton *bouton(const char *nom) { return m_frame->findChild<QToolButton *>(QLatin1String(nom)); }
    QStringList libelles()
    {
        QStringList r;
        for (int i = 0; i < m_doc->GridDoc().rowCount(); ++i)
            r << m_doc->GridDoc().ligne(i).libelle;
        return r;
    }
    void selectionne(QList<int> rangs)
    {
        QTableView *g = m_frame->grille();
        // Setting the current cell can replace the selection, so it comes before the rows are
        // added one by one. The list must hold at least one row, since first() is called on it.
        g->setCurrentIndex(m_doc->GridDoc().index(rangs.first(), 0));
        for (int r : rangs)
            g->selectionModel()->select(m_doc->GridDoc().index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Runs `action` on the modal window of type T as soon as it is open.
    template<typename T, typename F>
    static void quandOuverte(F action)
    {
        // Must be called before the click that opens the window: the click does not return until
        // the window closes, and the zero timer fires inside the window's own event loop. The
        // action has to close the window, or the test stays blocked in the click. Anything it
        // captures by reference must live until then.
        QTimer::singleShot(0, [action] {
            auto *w = qobject_cast<T *>(QApplication::activeModalWidget());
            QVERIFY(w);
            action(w);
        });
    }
    // Opens the import on the current line with this clipboard, then does `action` in it.
    template<typename F>
    void importe(const QString &pressePapiers, F action)
    {
        // The clipboard is filled before the window opens, and the action is queued before the
        // click. When this returns, the window is closed and the import is finished.
        QApplication::clipboard()->setText(pressePapiers);
        quandOuverte<TFormImport>(action);
        bouton("BtTableur")->click();
    }
    // With ORDIVAL_CAPTURES set, what the user sees is saved there to be looked at.
    static void capture(QWidget *w, const QString &nom)
    {
        const QString dossier = qEnvironmentVariable("ORDIVAL_CAPTURES");
        if (!dossier.isEmpty())
            w->grab().save(dossier + QLatin1Char('/') + nom + QStringLiteral(".png"));
    }
    QStringList totaux()
    {
        // Reads the totals as displayed text, so the expected values depend on the French formats
        // chosen in initTestCase().
        QStringList r;
        for (int i = 0; i < m_doc->GridDoc().rowCount(); ++i)
            r << m_doc->GridDoc().data(m_doc->GridDoc().index(i, GrilleDocument::ColTotal)).toString();
        return r;
    }

private slots:
    // The tests type and expect French numbers, such as "12,5" and "437,50 €", whatever the locale
    // of the machine.
    void initTestCase() { Formats::definir(Formats::Choix::France); }

    void init()
    {
        m_doc = std::make_unique<TDocumentEdite>(m_reglages);
        m_frame = std::make_unique<TFrameDocument>(*m_doc, m_reglages);
        m_frame->resize(1100, 600);
        m_frame->show();
        // The tests that grab pixels or click at cell positions need a window that is really laid
        // out and shown.
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    }
    void cleanup()
    {
        // The frame was built on *m_doc, so it goes first.
        m_frame.reset();
        m_doc.reset();
    }

    void memoriseEtInsereParLesBoutons()
    {
        ouvre({"Murs", "Plafond", "Sol"});
        QSignalSpy info(m_frame.get(), &TFrameDocument::information);
        selectionne({0, 2});
        bouton("BtMemorise")->click();
        QCOMPARE(info.size(), 1);
        QCOMPARE(info[0][0].toString(), QStringLiteral("Lignes mémorisées : 2"));
        QCOMPARE(info[0][1].toInt(), 600);
        // One line per row, ended by CR LF, with tabs between label, quantity, unit and price. The
        // unit is empty here, hence the two tabs in a row. "Plafond" was not selected and is left
        // out.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Murs\t2\t\t10\r\nSol\t2\t\t10\r\n"));

        // Another document: the memory stays; a blank current line takes them in its place.
        ouvre({"Cuisine", ""});
        m_frame->grille()->setCurrentIndex(m_doc->GridDoc().index(1, 0));
        QSignalSpy modifie(m_frame.get(), &TFrameDocument::celluleModifiee);
        bouton("BtInsereMemorise")->click();
        QCOMPARE(libelles(), (QStringList{"Cuisine", "Murs", "Sol", ""}));
        // Cuisine, Murs and Sol at 2 × 10 make 60. The blank line adds nothing and ends up below
        // the inserted ones.
        QCOMPARE(m_doc->GridTotal().montant(GrilleTotaux::HT), 60.0);
        QVERIFY(modifie.size() >= 1);

        // Nothing selected: the memory empties, inserting then does nothing.
        m_frame->grille()->clearSelection();
        m_frame->grille()->setCurrentIndex({});
        bouton("BtMemorise")->click();
        bouton("BtInsereMemorise")->click();
        QCOMPARE(libelles().size(), 4);
        // Memorising nothing is silent: the only message is still the one from the first click.
        QCOMPARE(info.size(), 1);
    }

    void copierCollerAuClavier()
    {
        ouvre({"Murs", "Plafond", "Sol"});
        QTableView *g = m_frame->grille();
        g->setFocus();
        selectionne({1});
        QTest::keyClick(g, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Plafond\t2\t\t10\r\n"));
        // The copied row is deselected and the current cell moved to "Sol", so the place of the
        // paste comes from the current line and not from what was copied.
        g->clearSelection();
        g->setCurrentIndex(m_doc->GridDoc().index(2, 0));
        QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
        // "Sol" is not blank, so it stays and the copies go below it. The second paste shows that
        // the content can be inserted again.
        QCOMPARE(libelles(), (QStringList{"Murs", "Plafond", "Sol", "Plafond", "Plafond"}));
    }

    void touchesDuTableau()
    {
        MessagerieTest messagerie;
        ouvre({"Murs", "Plafond"});
        QTableView *g = m_frame->grille();
        g->setFocus();
        g->setCurrentIndex(m_doc->GridDoc().index(0, 0));
        // Insert adds a blank line below the current one and moves to it, so the deletions that
        // follow act on row 1.
        QTest::keyClick(g, Qt::Key_Insert);
        QCOMPARE(libelles(), (QStringList{"Murs", "", "Plafond"}));
        QCOMPARE(g->currentIndex().row(), 1);

        // The delete-row key asks first; No keeps the lines.
        messagerie.reponse = false;
        QTest::keyClick(g, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(messagerie.messages, QStringList{"confirmation: Confirmez la suppression de ligne(s)"});
        QCOMPARE(libelles().size(), 3);
        messagerie.reponse = true;
        QTest::keyClick(g, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(libelles(), (QStringList{"Murs", "Plafond"}));
    }

    void commandesHorsSituation_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("actives");
        QTest::newRow("devis") << QStringLiteral("DE") << true;
        QTest::newRow("facture") << QStringLiteral("FA") << true;
        QTest::newRow("situation") << QStringLiteral("SI") << false;
    }
    void commandesHorsSituation()
    {
        QFETCH(QString, type);
        QFETCH(bool, actives);
        ouvre({"Murs"}, type);
        // A command that is off says why: its tooltip mentions the "situation", and that of an
        // active command does not.
        for (const char *nom : {"BtMemorise", "BtInsereMemorise"}) {
            QCOMPARE(bouton(nom)->isEnabled(), actives);
            QCOMPARE(bouton(nom)->toolTip().contains(QStringLiteral("situation")), !actives);
        }
        // Ctrl+V on a progress invoice inserts nothing either.
        selectionne({0});
        // On a progress invoice this button is disabled and click() does nothing. On the other
        // types it memorises "Murs", and the paste then brings the grid to two lines.
        bouton("BtMemorise")->click();
        QTest::keyClick(m_frame->grille(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(libelles().size(), actives ? 2 : 1);
        // With editing off the command is disabled for every type, including those that normally
        // allow it.
        m_doc->ActiveEdition(false);
        QVERIFY(!bouton("BtMemorise")->isEnabled());
    }

    void importDepuisUnTableur()
    {
        MessagerieTest messagerie;
        ouvre({"Murs", "Fin"});
        m_frame->grille()->setCurrentIndex(m_doc->GridDoc().index(1, 0));
        // Three rows as a spreadsheet copies them: a quoted two-line cell, a reference column
        // the user leaves out.
        importe(QStringLiteral("Peinture murs\t35\tm2\t12,5\tR1\n\"Enduit\nde lissage\"\t35\tm2\t4\tR2\nPortes\t3 pièces\tU\t180\tR3\n"),
                [](TFormImport *f) {
                    QCOMPARE(f->windowTitle(), QStringLiteral("Ordival"));
                    // The column choices are numbered from 1, so this one is for the references R1
                    // to R3. The window proposes "Total" for the fifth column, and choosing
                    // "Aucune" drops it.
                    auto *choix = f->findChild<QComboBox *>(QStringLiteral("CbColonne5"));
                    QCOMPARE(choix->currentText(), QStringLiteral("Total"));
                    choix->setCurrentText(QStringLiteral("Aucune"));
                    QCOMPARE(f->table()->model()->rowCount(), 4);
                    f->resize(900, 420);
                    capture(f, QStringLiteral("import"));
                    f->findChild<QPushButton *>(QStringLiteral("BtImporter"))->click();
                });
        // The import goes above the current line "Fin", unlike a paste, which goes below a filled
        // line. The quoted cell stays one label with its line break and does not become two rows.
        QCOMPARE(libelles(), (QStringList{"Murs", "Peinture murs", "Enduit\nde lissage", "Portes", "Fin"}));
        // 35 × 12,5 gives 437,50 and 35 × 4 gives 140,00. "3 pièces" is not a number, so that line
        // has no total and its price of 180 does not count: 20 + 437,5 + 140 + 20 = 617,5.
        QCOMPARE(totaux(), (QStringList{"20,00 €", "437,50 €", "140,00 €", "", "20,00 €"}));
        QCOMPARE(m_doc->GridTotal().montant(GrilleTotaux::HT), 617.5);
        QVERIFY(messagerie.messages.isEmpty());
        // The current line is still "Fin", pushed from row 1 to row 4 by the three new lines.
        QCOMPARE(m_frame->grille()->currentIndex().row(), 4);
        capture(m_frame.get(), QStringLiteral("apres-import"));
    }

    void importSansDonneesOuAnnule_data()
    {
        QTest::addColumn<bool>("image");
        QTest::addColumn<QString>("bouton");
        QTest::addColumn<QStringList>("messages");
        // An image on the clipboard carries no text, so it is treated like an empty clipboard.
        // Cancelling shows no message at all.
        QTest::newRow("image") << true << "BtImporter" << QStringList{"information: Pas de données"};
        QTest::newRow("vide") << false << "BtImporter" << QStringList{"information: Pas de données"};
        QTest::newRow("annulé") << false << "BtAnnuler" << QStringList{};
    }
    void importSansDonneesOuAnnule()
    {
        QFETCH(bool, image);
        QFETCH(QString, bouton);
        MessagerieTest messagerie;
        ouvre({"Murs"});
        // A line with a price and no quantity keeps its price when nothing came in.
        m_doc->GridDoc().saisit(0, GrilleDocument::ColQuantite, QString());
        m_frame->grille()->setCurrentIndex(m_doc->GridDoc().index(0, 0));
        // The clipboard keeps what an earlier test put there, so it is emptied before each case.
        QApplication::clipboard()->clear();
        if (image) {
            QImage img(8, 8, QImage::Format_RGB32);
            img.fill(Qt::red);
            QApplication::clipboard()->setImage(img);
        }
        quandOuverte<TFormImport>([bouton](TFormImport *f) { f->findChild<QPushButton *>(bouton)->click(); });
        // The local string bouton hides the method of the same name, hence this->.
        this->bouton("BtTableur")->click();
        QTEST(messagerie.messages, "messages");
        QCOMPARE(libelles(), QStringList{"Murs"});
        QVERIFY(m_doc->GridDoc().ligne(0).prix);
    }

    void importDeDixMilleRangees()
    {
        ouvre({"Murs"});
        QString texte;
        for (int i = 0; i < 10000; ++i)
            texte += QStringLiteral("Ligne %1\t2\tU\t1,5\r\n").arg(i);
        int progression = 0;
        importe(texte, [&progression](TFormImport *f) {
            auto *barre = f->findChild<QProgressBar *>(QStringLiteral("ProgressBar"));
            // Keeps the highest value seen, so the check still holds if the bar goes back to zero
            // at the end. The counter is captured by reference and outlives the window, which
            // closes before importe() returns.
            QObject::connect(barre, &QProgressBar::valueChanged, f, [&progression](int v) { progression = std::max(progression, v); });
            f->findChild<QPushButton *>(QStringLiteral("BtImporter"))->click();
        });
        QCOMPARE(m_doc->GridDoc().rowCount(), 10001);
        // The imported lines take rows 0 to 9999 and "Murs" is pushed down to row 10000.
        QCOMPARE(m_doc->GridDoc().ligne(9999).libelle, QStringLiteral("Ligne 9999"));
        QCOMPARE(progression, 10000);
        // 10000 lines at 2 × 1,5 make 30000, plus 20 for "Murs".
        QCOMPARE(m_doc->GridTotal().montant(GrilleTotaux::HT), 30020.0);
    }

    void titreChoisiDansLeCatalogue()
    {
        MessagerieTest messagerie;
        const QString fichier = m_home.path() + QStringLiteral("/TitresDocuments.dtx");
        QFile f(fichier);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The titles file is Windows-1252 text with one title per line, each ended by CR LF. The
        // comparison after the first window checks that a save keeps this form.
        f.write(cp1252::encode(QStringLiteral("Rénovation cuisine\r\nExtension garage\r\n")));
        f.close();
        m_frame->setFichierTitres(fichier);
        ouvre({"Murs"});
        m_doc->titre = QStringLiteral("Ancien titre");
        // The title was written straight into the document; this brings it into the header field,
        // which the checks below read.
        m_frame->afficheEntete();
        auto *titre = m_frame->findChild<QLineEdit *>(QStringLiteral("edt_Titre"));

        // Closed without a double-click: nothing changes; a title added is kept trimmed.
        quandOuverte<TFormTitresDocuments>([](TFormTitresDocuments *w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Titres des documents (Sélection et Gestion) "));
            QCOMPARE(w->liste()->model()->rowCount(), 2);
            w->boutonAjouter()->click();
            w->champEdition()->setText(QStringLiteral("  Ravalement façade  "));
            w->boutonValider()->click();
            w->boutonFermer()->click();
        });
        bouton("BtCatalogueTitres")->click();
        QCOMPARE(titre->text(), QStringLiteral("Ancien titre"));
        // The new title is saved even though the window was closed without choosing one, and it
        // goes at the end, so "Extension garage" keeps row 1 for the next step.
        QCOMPARE(contenuFichier(fichier), cp1252::encode(QStringLiteral("Rénovation cuisine\r\nExtension garage\r\nRavalement façade\r\n")));

        quandOuverte<TFormTitresDocuments>([](TFormTitresDocuments *w) {
            QTableView *l = w->liste();
            const QModelIndex i = l->model()->index(1, 0);
            // A single click only loads the title into the edit field; the double-click further
            // down picks it and closes the window. The events go to the viewport because
            // visualRect gives viewport coordinates.
            QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualRect(i).center());
            QCOMPARE(w->champEdition()->text(), QStringLiteral("Extension garage"));
            capture(w, QStringLiteral("titres"));
            QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, l->visualRect(i).center());
        });
        bouton("BtCatalogueTitres")->click();
        QCOMPARE(titre->text(), QStringLiteral("Extension garage"));
        QCOMPARE(m_doc->titre, QStringLiteral("Extension garage"));
        QVERIFY(messagerie.messages.isEmpty());
    }

    void barreDeRecherche()
    {
        MessagerieTest messagerie;
        ouvre({"Peinture murs", "Enduit", "peinture plafond"});
        QTableView *g = m_frame->grille();
        auto *champ = m_frame->findChild<QLineEdit *>(QStringLiteral("EdRecherche"));
        auto *suivant = m_frame->findChild<QPushButton *>(QStringLiteral("BtSuivant"));
        auto *precedent = m_frame->findChild<QPushButton *>(QStringLiteral("BtPrecedent"));
        g->setCurrentIndex(m_doc->GridDoc().index(0, 0));
        // The search ignores case and starts after the current line: from row 0 it finds row 2,
        // then wraps round to row 0, and going back wraps to row 2.
        champ->setText(QStringLiteral("peinture"));
        suivant->click();
        QCOMPARE(g->currentIndex(), m_doc->GridDoc().index(2, 0));
        suivant->click();
        QCOMPARE(g->currentIndex(), m_doc->GridDoc().index(0, 0));
        precedent->click();
        QCOMPARE(g->currentIndex(), m_doc->GridDoc().index(2, 0));
        // With case respected only "peinture plafond" matches. Searching from it comes round to
        // the same line, which counts as found, so there is no beep.
        m_frame->findChild<QCheckBox *>(QStringLiteral("CbMajMin"))->setChecked(true);
        suivant->click();
        QCOMPARE(g->currentIndex(), m_doc->GridDoc().index(2, 0));
        QCOMPARE(messagerie.bips, 0);
        // No label has this word in capitals, so the search fails with one beep. The word stays in
        // the field and matches rows 0 and 2 again once case is ignored.
        champ->setText(QStringLiteral("PEINTURE"));
        suivant->click();
        QCOMPARE(messagerie.bips, 1);
        // "Surbrillance" selects every match.
        m_frame->findChild<QCheckBox *>(QStringLiteral("CbMajMin"))->setChecked(false);
        m_frame->findChild<QCheckBox *>(QStringLiteral("CbSurbrillance"))->setChecked(true);
        QCOMPARE(g->selectionModel()->selectedIndexes().size(), 2);
        // A click on a cell clears the search.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(m_doc->GridDoc().index(1, 1)).center());
        QVERIFY(champ->text().isEmpty());
    }

    void imageInsereeEtVignette()
    {
        ouvre({"Murs", "Fin"});
        const QString png = m_home.path() + QStringLiteral("/capture écran.png");
        QImage img(300, 200, QImage::Format_RGB32);
        img.fill(QColor(0x20, 0x60, 0xc0));
        QVERIFY(img.save(png));
        QString choix = png;
        // Takes the place of the file dialog. The path is captured by reference, so clearing choix
        // later acts as a cancelled dialog.
        m_frame->setChoixImage([&choix] { return choix; });
        m_frame->grille()->setCurrentIndex(m_doc->GridDoc().index(0, 0));
        bouton("BtImage")->click();
        // A picture is an ordinary line whose label holds a marker followed by the path. It goes
        // below the filled current line and becomes the current one.
        QCOMPARE(libelles(), (QStringList{"Murs", "[IMG%100]" + png, "Fin"}));
        QCOMPARE(m_frame->grille()->currentIndex().row(), 1);

        // The thumbnail makes the row taller; a picture gone shows its placeholder.
        const QImage vue = m_frame->grille()->viewport()->grab().toImage();
        const QRect cellule = m_frame->grille()->visualRect(m_doc->GridDoc().index(1, 0));
        QVERIFY(cellule.height() >= 50);
        // PNG is lossless and the picture has a single colour, so a point inside the thumbnail
        // must match exactly.
        QCOMPARE(vue.pixelColor(cellule.topLeft() + QPoint(10, 10)), QColor(0x20, 0x60, 0xc0));
        capture(m_frame.get(), QStringLiteral("image"));
        // Once the file is gone a repaint is enough to change the cell, while the line itself
        // stays in the document.
        QVERIFY(QFile::remove(png));
        m_frame->grille()->viewport()->update();
        QVERIFY(m_frame->grille()->viewport()->grab().toImage().pixelColor(cellule.topLeft() + QPoint(10, 10)) != QColor(0x20, 0x60, 0xc0));
        capture(m_frame.get(), QStringLiteral("image-absente"));
        QCOMPARE(libelles().size(), 3);

        // Cancelled dialog: nothing; a progress invoice: the command is off.
        choix.clear();
        bouton("BtImage")->click();
        QCOMPARE(libelles().size(), 3);
        ouvre({"Murs"}, QStringLiteral("SI"));
        QVERIFY(!bouton("BtImage")->isEnabled());
    }

    void dictionnaireAbsentDitUneFois()
    {
        QSignalSpy info(m_frame.get(), &TFrameDocument::information);
        for (int fois = 0; fois < 2; ++fois) {
            // The spy exists before loading starts, so the signal cannot be missed. Both attempts
            // must finish, but only the first may report the absent dictionary.
            QSignalSpy chargee(m_frame.get(), &TFrameDocument::orthographeChargee);
            m_frame->chargeOrthographe(m_home.path(), {m_home.path() + QStringLiteral("/sans-dictionnaire")});
            QVERIFY(chargee.wait(20000));
        }
        QCOMPARE(info.size(), 1);
        QVERIFY(info[0][0].toString().startsWith(QStringLiteral("Dictionnaire français introuvable")));
        QVERIFY(!m_frame->grille()->findChild<DelegueGrilleDocument *>()->orthographe());
        // The editor works unchanged.
        ouvre({"Peinturre"});
        m_frame->grille()->viewport()->grab();
    }

    void orthographeDesLibelles()
    {
        QSignalSpy chargee(m_frame.get(), &TFrameDocument::orthographeChargee);
        m_frame->chargeOrthographe(m_home.path());
        QVERIFY(chargee.wait(20000));
        const std::shared_ptr<Orthographe> orthographe = m_frame->grille()->findChild<DelegueGrilleDocument *>()->orthographe();
        // Without an installed French dictionary there is nothing to check, so the test is skipped
        // and does not fail.
        if (!orthographe)
            QSKIP("dictionnaire français absent (hunspell-fr, scripts/bootstrap)");
        ouvre({"Peinturre des murs", "Peinture des murs"});
        QTableView *g = m_frame->grille();

        // The misspelt cell gets red underline pixels, the correct one none.
        const QImage vue = g->viewport()->grab().toImage();
        // Counts the clearly red pixels of a label cell in the picture taken above. The loose
        // thresholds also accept the softened edges of the underline.
        const auto rouges = [&](int ligne) {
            const QRect r = g->visualRect(m_doc->GridDoc().index(ligne, 0));
            int n = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) {
                    const QColor c = vue.pixelColor(x, y);
                    n += c.red() > 150 && c.green() < 120 && c.blue() < 120;
                }
            return n;
        };
        capture(m_frame.get(), QStringLiteral("orthographe"));
        QVERIFY(rouges(0) > 5);
        QCOMPARE(rouges(1), 0);

        // In the label editor: underlined, corrected from the suggestions, a word added.
        g->setCurrentIndex(m_doc->GridDoc().index(0, 0));
        g->edit(g->currentIndex());
        auto *editeur = g->findChild<QPlainTextEdit *>(QStringLiteral("EditeurLibelle"));
        QVERIFY(editeur);
        // The underline arrives as layout formats some time after the editor opens, so the check
        // is retried until they are there.
        QTRY_VERIFY(!editeur->document()->firstBlock().layout()->formats().isEmpty());
        QTextCursor c(editeur->document());
        // Position 3 lies inside "Peinturre". The menu takes a point and not a text position, so
        // the cursor rectangle converts one into the other.
        c.setPosition(3);
        std::unique_ptr<QMenu> menu = orthographe::menu(editeur, editeur->cursorRect(c).center(), orthographe);
        // The action belongs to the menu, so this pointer is valid only until menu is replaced
        // further down.
        QAction *peinture = nullptr;
        for (QAction *a : menu->actions())
            if (a->text() == QStringLiteral("Peinture"))
                peinture = a;
        QVERIFY(peinture);
        QVERIFY(menu->findChild<QAction *>(QStringLiteral("ActionAjouterDictionnaire")));
        peinture->trigger();
        QCOMPARE(editeur->toPlainText(), QStringLiteral("Peinture des murs"));
        QTRY_VERIFY(editeur->document()->firstBlock().layout()->formats().isEmpty());

        editeur->setPlainText(QStringLiteral("Fermacell"));
        c = QTextCursor(editeur->document());
        c.setPosition(2);
        menu = orthographe::menu(editeur, editeur->cursorRect(c).center(), orthographe);
        menu->findChild<QAction *>(QStringLiteral("ActionAjouterDictionnaire"))->trigger();
        // The word goes into a file in the folder given to chargeOrthographe. The exact comparison
        // also shows that replacing "Peinturre" by a suggestion added nothing to it.
        QCOMPARE(contenuFichier(m_home.path() + QStringLiteral("/SUGGESTION.adl")), QByteArray("Fermacell\n"));
        // The text has not changed: adding the word is enough to have it checked again and the
        // underline removed.
        QTRY_VERIFY(editeur->document()->firstBlock().layout()->formats().isEmpty());
    }
};

// Widgets, the clipboard and modal windows need a full QApplication, which this macro creates.
QTEST_MAIN(TestEditeurLignes)
#include "tst_editeurLignes.moc"
