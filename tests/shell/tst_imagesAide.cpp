// The pictures of the help pages are the real windows, built offscreen on the example
// dossiers and grabbed. With ORDIVAL_HELP_PICTURES=1 this program writes them into the
// source tree (data/Docs/images/, to be committed); otherwise it checks that every picture
// a page names is one made here and is present, and that every picture made here is used.
#include "browse/FenetresTest.h"

#include "browse/Balance.h"
#include "browse/ui/UBalance.h"
#include "browse/ui/USelectDossier.h"
#include "catalogue/ui/UChoixModele.h"
#include "core/UDmFonction.h"
#include "dossier/UDmGestion.h"
#include "editing/ui/UFrameClient.h"
#include "editing/ui/UFrameDocument.h"
#include "editing/ui/UFrameListeDocument.h"
#include "output/InfosEntreprise.h"
#include "output/PageDeGarde.h"
#include "output/ui/UConfigInit.h"
#include "output/ui/UPreviewDocument.h"
#include "session/SessionDossier.h"
#include "shell/UMain.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

namespace {
// Each picture slot brings the shared main window or a dialog into a known state and passes it to
// garde, which checks the image, notes its name in m_faites and, in writing mode, saves it below
// sourceDocs. The last slot compares m_faites with the names read from the HTML pages. Qt Test
// runs the slots in declaration order, so pagesEtImagesConcordent must stay last: run alone, it
// finds m_faites empty and reports the named pictures as not made.
const QString sourceDocs = QStringLiteral(ORDIVAL_SOURCE_DIR "/data/Docs/");

// A file that cannot be opened reads as an empty string, so an unreadable page simply names no
// picture.
QString lit(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The pictures the pages name ("images/xxx.png"), by file name.
QSet<QString> imagesNommees()
{
    // Only double quotes and a path starting with images/ match: src="images/bilan.png" gives
    // bilan.png, but src="../images/bilan.png" is passed over.
    static const QRegularExpression re(QStringLiteral("src=\"images/([^\"]+)\""));
    QSet<QString> noms;
    for (const QString &page : QDir(sourceDocs).entryList({"*.html"}, QDir::Files))
        for (auto m = re.globalMatch(lit(sourceDocs + page)); m.hasNext();)
            noms << m.next().captured(1);
    return noms;
}

QString fichierExemple(const QString &client)
{
    // The ### ends the client name, so MARTIN does not also match MARTINEZ###1.xml. No match or
    // several give an empty name, which ouvre reports as a failure.
    const QStringList f = QDir(TDMFonction::instance().CheminDossiers).entryList({client + "###*.xml"});
    return f.size() == 1 ? f.first() : QString();
}
} // namespace

class TestImagesAide : public QObject
{
    Q_OBJECT

    std::unique_ptr<EnvFenetres> m_env;
    // Not owned: obtained from m_env and usable only while that lives.
    TDMFonction *m_fonction = nullptr;
    // Declared after m_env, so it is destroyed first even when cleanupTestCase does not run.
    std::unique_ptr<TFormMainORV> m_fenetre;
    QSet<QString> m_faites;

    void garde(const QString &nom, const QImage &image)
    {
        // A failed check leaves garde only, not the calling slot: the remaining pictures are still
        // made, and this name stays out of m_faites. An image of 100 x 50 is refused, 101 x 51
        // passes.
        QVERIFY2(!image.isNull() && image.width() > 100 && image.height() > 50, qPrintable(nom));
        m_faites << nom;
        if (qEnvironmentVariableIntValue("ORDIVAL_HELP_PICTURES") == 1)
            QVERIFY2(image.save(sourceDocs + "images/" + nom), qPrintable(nom));
    }
    void garde(const QString &nom, QWidget *w)
    {
        // Lets pending layout and repaint work finish, for instance after setDeplie, before the
        // widget is grabbed.
        QApplication::processEvents();
        garde(nom, w->grab().toImage());
    }
    // A dialog of the program, shown over the main window as the user sees it.
    void gardeDialogue(const QString &nom, QDialog *d)
    {
        // show() returns at once, where exec() would block before the picture could be taken.
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d));
        garde(nom, d);
        d->close();
    }
    void ouvre(const QString &client)
    {
        if (m_fenetre->session().ouvert())
            m_fenetre->BT_Dossier_FermerClick();
        const QString fichier = fichierExemple(client);
        QVERIFY2(!fichier.isEmpty(), qPrintable(client));
        m_fenetre->ouvreDossier(fichier, false);
        QVERIFY(m_fenetre->session().ouvert());
    }

private slots:
    void initTestCase()
    {
        m_env = std::make_unique<EnvFenetres>();
        m_fonction = &m_env->fonction();
        // Set before the window is shown: a Tva of -1 marks a first run, which asks the VAT
        // question in a modal window.
        m_fonction->reglages.Tva = 20;
        // A company of the pictures, so that the printed page shows a real header.
        InfosEntreprise infos;
        infos.nom = "SARL DUPUIS Rénovation";
        infos.adresse = "12 rue des Artisans";
        infos.codePostal = "69003";
        infos.commune = "Lyon";
        infos.telephone = "04 72 00 00 00";
        infos.mail = "contact@dupuis-renovation.fr";
        infos.siret = "123 456 789 00012";
        infos.activites = {"Plomberie - Chauffage", "Carrelage - Faïence", QString()};
        // Has to precede devis, whose PDF carries this header.
        QVERIFY(substitueEmplacements(m_fonction->CheminDatas + PageDeGarde::nomFichier(), infos));

        m_fenetre = std::make_unique<TFormMainORV>();
        m_fenetre->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_fenetre.get()));
        // Shown first: its first placement would size it for this virtual screen.
        m_fenetre->setGeometry(0, 0, 1200, 700);
    }
    void cleanupTestCase()
    {
        // The window goes before the environment it works on.
        m_fenetre.reset();
        m_env.reset();
    }

    void devis()
    {
        ouvre("MARTIN");
        garde("fenetre-principale.png", m_fenetre.get());
        garde("editeur-devis.png", m_fenetre->frameDocument());
        m_fenetre->frameClient()->setDeplie(true);
        garde("fiche-client.png", m_fenetre->frameClient());
        m_fenetre->frameClient()->setDeplie(false);

        // The first page of the quote as a PDF reader shows it.
        const QString pdf = m_env->exports() + "devis.pdf";
        // Takes the place of the file choice. The path is captured by value because the function
        // stays in the window after this slot returns.
        m_fenetre->choisitFichierPdf = [pdf](const QString &) { return pdf; };
        // Must be in place before BT_envoyerClick, during which the preview opens: the handler
        // clicks its PDF button, and the file is expected as soon as that call returns.
        const auto apercu = quandOuvert<TFormPreviewDossier>([](TFormPreviewDossier *f) {
            QWidget *pdf = f->findChild<QWidget *>(QStringLiteral("Bt_PDF"));
            QVERIFY(pdf && pdf->isVisible());
            QTest::mouseClick(pdf, Qt::LeftButton);
        });
        m_fenetre->BT_envoyerClick(2);
        QVERIFY(QFileInfo::exists(pdf));
        const QString racine = m_env->exports() + "page";
        QProcess p;
        // With -singlefile the output is page.png, without a page number in its name. At 60 dpi an
        // A4 page is about 496 x 702 pixels, well above the minimum garde accepts.
        p.start("pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile", pdf, racine});
        QVERIFY(p.waitForFinished(60000) && p.exitCode() == 0);
        garde("page-pdf.png", QImage(racine + ".png"));
    }

    void situation()
    {
        ouvre("COMMUNE DE SAINT-ROMAIN");
        m_fenetre->frameDocument()->grille()->setFocus();
        garde("situation.png", m_fenetre->frameDocument());
        const Reglages &r = m_fonction->reglages;
        // The balance is built from the tree of the open dossier, so ouvre comes first and the
        // dossier is closed only after the picture.
        TFormBalance bilan(Balance(TDMGestion::instance().racine(), r.RetGar, r.cptProrata), m_fenetre.get());
        gardeDialogue("bilan.png", &bilan);
        m_fenetre->BT_Dossier_FermerClick();
    }

    void dialogues()
    {
        TFormChoixModele type(m_fenetre.get());
        type.proposeNumeros("D2025-032", "F2025-015");
        gardeDialogue("type-document.png", &type);
        TFormSelectiondossier selection(m_fenetre.get());
        gardeDialogue("selection-dossier.png", &selection);
        TFormConfigInit entete(m_fenetre.get(), m_env->exports() + "inutilisee.xml");
        gardeDialogue("entete-entreprise.png", &entete);
    }

    void pagesEtImagesConcordent()
    {
        const QSet<QString> nommees = imagesNommees();
        // Faults are gathered rather than failing at the first, so one run lists them all; a
        // picture can be both not made and absent.
        QStringList fautes;
        for (const QString &nom : nommees) {
            if (!m_faites.contains(nom))
                fautes << nom + " : nommée par une page, faite par personne";
            if (!QFileInfo(sourceDocs + "images/" + nom).isFile())
                fautes << nom + " : absente (ORDIVAL_HELP_PICTURES=1 la fait)";
        }
        for (const QString &nom : m_faites)
            if (!nommees.contains(nom))
                fautes << nom + " : faite, nommée par aucune page";
        QVERIFY2(fautes.isEmpty(), qPrintable(fautes.join('\n')));
    }
};

QTEST_MAIN(TestImagesAide)
#include "tst_imagesAide.moc"
#include "core/moc_NavigateurTest.cpp"
