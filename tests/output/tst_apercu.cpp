// The preview window: what each showing offers, the options that recompose the pages, page
// numbers and navigation, and the way out to a PDF file, the printer and the mail window.
#include "ApercuTest.h"

#include "core/ui/RaisonInactif.h"
#include "output/ui/VuePages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

using namespace apercu;

namespace {

void clic(QWidget *w)
{
    QVERIFY(w);
    QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
    QTest::mouseClick(w, Qt::LeftButton);
}

} // namespace

class TestApercu : public QObject
{
    Q_OBJECT

private slots:
    void controlesSelonModeEtType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("titre");
        QTest::addColumn<bool>("prix");    // the quote's price-hiding tool bar
        QTest::addColumn<bool>("tampon");  // the stamp check box
        QTest::newRow("devis à l'imprimante") << "DE" << 1 << "Devis" << true << false;
        QTest::newRow("facture en PDF") << "FA" << 2 << "Facture" << false << true;
        QTest::newRow("situation par mail") << "SI" << 3 << "Situation" << false << true;
    }
    void controlesSelonModeEtType()
    {
        QFETCH(QString, type);
        QFETCH(int, mode);
        QFETCH(QString, titre);
        QFETCH(bool, prix);
        QFETCH(bool, tampon);
        Banc b(type, 3);
        b.montre(TFormPreviewDossier::Mode(mode), [&](TFormPreviewDossier *f) {
            QCOMPARE(f->windowTitle(), QStringLiteral("Previsualisation de l'état"));
            QCOMPARE(b.controle("Bt_Imprimer")->isVisible(), mode == 1);
            QCOMPARE(b.controle("Bt_PDF")->isVisible(), mode == 2);
            QCOMPARE(b.controle("btn_Mail")->isVisible(), mode == 3);
            QCOMPARE(b.controle("BarrePrixDevis")->isVisible(), prix);
            QCOMPARE(b.controle("CbPaye")->isVisible(), tampon);
            QVERIFY(b.controle("BarreEntete")->isVisible());
            QCOMPARE(b.controle<QComboBox>("CbRenommer")->currentText(), titre);
            QCOMPARE(b.controle<QComboBox>("CbRenommer")->findText(QStringLiteral("Facture récapitulative")), 5);
            // Until the mail window comes, "Mail" is off and says why.
            QVERIFY(!b.controle("btn_Mail")->isEnabled());
            QVERIFY(raisonInactif::raison(b.controle("btn_Mail")).contains(QStringLiteral("prochaine version")));
            b.capture(QStringLiteral("apercu-") + type);
        });
    }

    // No stamp picture: the stamp is not offered; no second header page: no switch.
    void sansTamponNiSecondeEntete()
    {
        Banc b(QStringLiteral("FA"), 3, false);
        QVERIFY(QFile::remove(b.env.fonction().CheminImages + QStringLiteral("paye.bmp")));
        b.montre(TFormPreviewDossier::Pdf, [&](TFormPreviewDossier *) {
            QVERIFY(!b.controle("CbPaye")->isVisible());
            QVERIFY(!b.controle("BarreEntete")->isVisible());
        });
    }

    // Page numbers stand alone on the first composition and read "n/N" on every later one;
    // the navigation follows the page shown, by buttons and keys; the zoom by steps and wheel.
    void numerosNavigationEtZoom()
    {
        Banc b;
        b.montre(TFormPreviewDossier::Imprimante, [&](TFormPreviewDossier *f) {
            QCOMPARE(f->nombrePages(), 2);
            QCOMPARE(numeroPage(*f->pages(), 1), QStringLiteral("1"));
            QCOMPARE(numeroPage(*f->pages(), 2), QStringLiteral("2"));
            auto *prior = b.controle("GButPrior");
            auto *next = b.controle("GButNext");
            auto *libelle = b.controle<QLabel>("LabelPage");
            QVERIFY(!prior->isEnabled());
            QVERIFY(next->isEnabled());
            QCOMPARE(libelle->text(), QStringLiteral("Page 1 / 2"));
            clic(next);
            QCOMPARE(f->vue()->page(), 2);
            QVERIFY(!next->isEnabled());
            QVERIFY(prior->isEnabled());
            QCOMPARE(libelle->accessibleName(), QStringLiteral("Page 2 / 2"));
            QTest::keyClick(f->vue(), Qt::Key_PageUp);
            QCOMPARE(f->vue()->page(), 1);
            QTest::keyClick(f->vue(), Qt::Key_PageUp);  // stays on the first page
            QCOMPARE(f->vue()->page(), 1);
            QTest::keyClick(f->vue(), Qt::Key_PageDown);
            QCOMPARE(f->vue()->page(), 2);

            clic(b.controle("CBPrixNet"));
            QCOMPARE(numeroPage(*f->pages(), 1), QStringLiteral("1/2"));
            QCOMPARE(numeroPage(*f->pages(), 2), QStringLiteral("2/2"));
            QCOMPARE(f->vue()->page(), 2);  // the page shown is kept

            auto *zoom = b.controle<QToolButton>("GButZoom");
            clic(b.controle("GButZoomPlus"));
            QCOMPARE(f->vue()->zoom(), 125);
            QCOMPARE(zoom->text(), QStringLiteral("125%"));
            clic(b.controle("GButZoomMoins"));
            clic(b.controle("GButZoomMoins"));
            QCOMPARE(f->vue()->zoom(), 75);
            clic(zoom);
            QCOMPARE(f->vue()->zoom(), 100);
            QCOMPARE(f->vue()->imagePage(1).width(), qRound(21.0 * VuePages::pixelsParCm()));

            // The wheel scrolls; with Ctrl it zooms.
            QWidget *vue = f->vue()->viewport();
            const QPoint centre = vue->rect().center();
            QWheelEvent molette(centre, vue->mapToGlobal(centre), {}, QPoint(0, -240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(vue, &molette);
            QVERIFY(f->vue()->verticalScrollBar()->value() > 0);
            QCOMPARE(f->vue()->zoom(), 100);
            QWheelEvent zoomMolette(centre, vue->mapToGlobal(centre), {}, QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(vue, &zoomMolette);
            QCOMPARE(f->vue()->zoom(), 125);
        });
    }

    // Each option draws what it says, and the next showing starts from the defaults again.
    void optionsRecomposees()
    {
        Banc devis(QStringLiteral("DE"), 3);
        devis.montre(TFormPreviewDossier::Imprimante, [&](TFormPreviewDossier *f) {
            auto *prix = devis.controle<QToolButton>("Btn_PrixDevis");
            QCOMPARE(prix->text(), QStringLiteral("Masquer"));
            QVERIFY(contientTexte(*f->pages(), QStringLiteral("12,50 €")));
            clic(prix);
            QCOMPARE(prix->text(), QStringLiteral("Afficher"));
            QVERIFY(!contientTexte(*f->pages(), QStringLiteral("12,50 €")));
            QVERIFY(f->options().prixMasques);
            devis.capture(QStringLiteral("apercu-devis-prix-masques"));
        });

        Banc b(QStringLiteral("FA"), 3);
        const auto verifieDefauts = [&](TFormPreviewDossier *f) {
            QVERIFY(!contientImage(*f->pages()));
            QVERIFY(contientTexte(*f->pages(), QStringLiteral("Votre entreprise")));
            QCOMPARE(f->champs().valeur(ChampsDocument::CodeTitreImpression), QStringLiteral("Facture"));
            QCOMPARE(f->options().titreImpression, QString());
            QVERIFY(!f->options().tamponPaye && !f->options().enteteAlternatif && !f->options().prixNet);
        };
        b.montre(TFormPreviewDossier::Pdf, [&](TFormPreviewDossier *f) {
            verifieDefauts(f);
            clic(b.controle("CbPaye"));
            QVERIFY(contientImage(*f->pages()));

            auto *titre = b.controle<QComboBox>("CbRenommer");
            titre->setCurrentText(QStringLiteral("Avoir"));
            QVERIFY(!contientTexte(*f->pages(), QStringLiteral("Avoir")));  // not applied yet
            clic(b.controle("Bt_Renommer"));
            QVERIFY(contientTexte(*f->pages(), QStringLiteral("Avoir")));
            QCOMPARE(f->champs().valeur(ChampsDocument::CodeTitreImpression), QStringLiteral("Avoir"));
            titre->setCurrentText(QStringLiteral("Bon de commande"));  // applied while the button is down
            QVERIFY(contientTexte(*f->pages(), QStringLiteral("Bon de commande")));
            b.capture(QStringLiteral("apercu-facture-tampon-titre"));

            clic(b.controle("BT_ChangerEntete"));
            QVERIFY(contientTexte(*f->pages(), QStringLiteral("Seconde entete")));
            QVERIFY(!contientTexte(*f->pages(), QStringLiteral("Votre entreprise")));
            b.capture(QStringLiteral("apercu-seconde-entete"));
        });
        QVERIFY(b.fenetre->entrepriseACompleter());
        b.montre(TFormPreviewDossier::Pdf, [&](TFormPreviewDossier *f) {
            verifieDefauts(f);
            QVERIFY(!qobject_cast<QCheckBox *>(b.controle("CbPaye"))->isChecked());
            QCOMPARE(b.controle<QComboBox>("CbRenommer")->currentText(), QStringLiteral("Facture"));
        });
    }

    void pdfDepuisLaFenetre_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::newRow("écrit") << "écrit";
        QTest::newRow("annulé") << "annulé";
        QTest::newRow("dossier impossible") << "impossible";
    }
    // The PDF is the description on screen (page numbers alone right after opening), under
    // the name chosen, with its trace line; a cancelled dialog writes nothing; a file that
    // cannot be written is named in the message.
    void pdfDepuisLaFenetre()
    {
        QFETCH(QString, cas);
        Banc b;
        const QString exports = b.env.fonction().CheminExports;
        QString attendu;
        if (cas == "écrit") {
            b.fichierPdf = exports + QStringLiteral("facture dupont");
            attendu = b.fichierPdf + QStringLiteral(".pdf");
        } else if (cas == "impossible") {
            QVERIFY(ecritFichier(exports + QStringLiteral("bloque"), "pas un dossier"));
            b.fichierPdf = exports + QStringLiteral("bloque/facture.pdf");
        }
        b.montre(TFormPreviewDossier::Pdf, [&](TFormPreviewDossier *f) { clic(b.controle("Bt_PDF")); QVERIFY(!f->isVisible()); });
        QVERIFY(!b.fenetre->isVisible());
        QCOMPARE(b.proposes, QStringList{exports + QStringLiteral("DUPONT.pdf")});
        if (cas == "écrit") {
            QVERIFY(QFileInfo::exists(attendu));
            const QString texte = sortieOutil(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), attendu, QStringLiteral("-")});
            QVERIFY(texte.contains(QStringLiteral("DUPONT")));
            QVERIFY2(!texte.contains(QStringLiteral("1/2")) && !texte.contains(QStringLiteral("2/2")), qPrintable(texte));
            QCOMPARE(b.traces(), QStringList{QStringLiteral("Génération d'un PDF - Facture N°: N-1 - M.  DUPONT")});
            QVERIFY(b.env.messagerie.messages.isEmpty());
        } else {
            QVERIFY(QDir(exports).entryList({QStringLiteral("*.pdf")}).isEmpty());
            QVERIFY(b.traces().isEmpty());
            if (cas == "annulé") {
                QVERIFY(b.env.messagerie.messages.isEmpty());
            } else {
                QCOMPARE(b.env.messagerie.messages.size(), 1);
                QVERIFY2(b.env.messagerie.messages.first().startsWith(QStringLiteral("erreur: ")), qPrintable(b.env.messagerie.messages.first()));
                QVERIFY(b.env.messagerie.messages.first().contains(QDir::toNativeSeparators(b.fichierPdf)));
            }
        }
    }

    // Without a printer the command says so; a cancelled print dialog prints nothing, writes
    // no trace and closes the window. The dialog offers pages 1 to the page count.
    void impressionSansImprimanteOuAnnulee()
    {
        Banc b;
        b.fenetre->imprimantes = [] { return QStringList(); };
        b.montre(TFormPreviewDossier::Imprimante, [&](TFormPreviewDossier *) { clic(b.controle("Bt_Imprimer")); });
        QCOMPARE(b.env.messagerie.messages.size(), 1);
        QVERIFY(b.env.messagerie.messages.first().contains(QStringLiteral("Aucune imprimante")));

        b.env.messagerie.messages.clear();
        b.fenetre->imprimantes = [] { return QStringList{QStringLiteral("Bureau")}; };
        int de = 0, a = 0, pages = 0;
        b.fenetre->dialogueImpression = [&](QPrinter &p, int n) {
            de = p.fromPage();
            a = p.toPage();
            pages = n;
            return false;
        };
        b.montre(TFormPreviewDossier::Imprimante, [&](TFormPreviewDossier *) { clic(b.controle("Bt_Imprimer")); });
        QCOMPARE(pages, 2);
        QCOMPARE(de, 1);
        QCOMPARE(a, 2);
        QVERIFY(!b.fenetre->isVisible());
        QVERIFY(b.traces().isEmpty());
        QVERIFY(b.env.messagerie.messages.isEmpty());
    }

    void impressionPlageEtCopies_data()
    {
        QTest::addColumn<int>("de");        // 0: every page
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("copies");
        QTest::addColumn<QStringList>("numeros");
        QTest::newRow("tout, une fois") << 0 << 0 << 1 << QStringList{"1/2", "2/2"};
        QTest::newRow("la seconde page, deux fois") << 2 << 2 << 2 << QStringList{"2/2"};
    }
    // The printer receives the chosen range, composed again with "n/N" page numbers; the
    // trace line counts the copies.
    void impressionPlageEtCopies()
    {
        QFETCH(int, de);
        QFETCH(int, a);
        QFETCH(int, copies);
        QFETCH(QStringList, numeros);
        Banc b;
        const QString sortie = b.env.fonction().CheminExports + QStringLiteral("imprime.pdf");
        b.fenetre->imprimantes = [] { return QStringList{QStringLiteral("Fichier")}; };
        QString travail;
        b.fenetre->dialogueImpression = [&](QPrinter &p, int) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(sortie);
            if (de > 0) {
                p.setPrintRange(QPrinter::PageRange);
                p.setFromTo(de, a);
            }
            p.setCopyCount(copies);
            return true;
        };
        b.montre(TFormPreviewDossier::Imprimante, [&](TFormPreviewDossier *) { clic(b.controle("Bt_Imprimer")); });
        QVERIFY(b.env.messagerie.messages.isEmpty());
        const QString texte = sortieOutil(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), sortie, QStringLiteral("-")});
        for (const QString &n : {QStringLiteral("1/2"), QStringLiteral("2/2")})
            QCOMPARE(texte.contains(n), numeros.contains(n));
        // A file cannot make copies itself: they are in it, one after the other.
        const QString info = sortieOutil(QStringLiteral("pdfinfo"), {sortie});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(numeros.size() * copies))), qPrintable(info));
        QCOMPARE(b.traces(), QStringList{QStringLiteral("Impression en %1 exemplaire(s) - Facture N°: N-1 - M.  DUPONT").arg(copies)});
    }

    // "Mail" hands the window's document fields to the mail window, then the preview closes.
    void versLeMail()
    {
        Banc b(QStringLiteral("FA"), 3);
        QString champ;
        bool cachee = false;
        b.fenetre->ouvreMail = [&](TFormPreviewDossier &f) {
            champ = f.champs().valeur(1);
            cachee = !f.isVisible();
        };
        b.montre(TFormPreviewDossier::Mail, [&](TFormPreviewDossier *) { clic(b.controle("btn_Mail")); });
        QCOMPARE(champ.simplified(), QStringLiteral("M. DUPONT"));
        QVERIFY(cachee);
        QVERIFY(!b.fenetre->isVisible());
    }

    // What the preview shows is what the PDF prints: the page on screen and the PDF's page
    // drawn by another renderer look alike, and unlike the other page.
    void ecranEtPapierConcordent()
    {
        Banc b;
        b.fichierPdf = b.env.fonction().CheminExports + QStringLiteral("concordance.pdf");
        QImage ecran1, ecran2;
        b.montre(TFormPreviewDossier::Pdf, [&](TFormPreviewDossier *f) {
            clic(b.controle("CbPaye"));
            ecran1 = f->vue()->imagePage(1);
            ecran2 = f->vue()->imagePage(2);
            clic(b.controle("Bt_PDF"));
        });
        const QImage papier = pagePdf(b.fichierPdf, 1, b.env.fonction().CheminExports);
        if (!qEnvironmentVariableIsEmpty("ORDIVAL_CAPTURES")) {
            ecran1.save(qEnvironmentVariable("ORDIVAL_CAPTURES") + QStringLiteral("/concordance-ecran.png"));
            papier.save(qEnvironmentVariable("ORDIVAL_CAPTURES") + QStringLiteral("/concordance-papier.png"));
        }
        QVERIFY(!papier.isNull());
        QVERIFY(qAbs(papier.width() - ecran1.width()) <= 2 && qAbs(papier.height() - ecran1.height()) <= 2);
        // Seen from afar, the page on screen and the printed page look alike, and unlike the
        // other page; the rows of ink fall at the same heights, which they no longer do when
        // the paper is moved by a millimetre.
        const double meme = ecartMoyen(deLoin(ecran1), deLoin(papier));
        const double autre = ecartMoyen(deLoin(ecran2), deLoin(papier));
        const double lignes = correlation(encre(ecran1, true), encre(papier, true));
        const double decale = correlation(encre(ecran1, true), encre(papier, true), 4);
        QVERIFY2(meme < 2.0 && autre > 2 * meme && lignes > 0.85 && decale < 0.5,
                 qPrintable(QStringLiteral("%1 / %2 / %3 / %4").arg(meme).arg(autre).arg(lignes).arg(decale)));
    }
};

QTEST_MAIN(TestApercu)
#include "tst_apercu.moc"
#include "core/moc_NavigateurTest.cpp"
