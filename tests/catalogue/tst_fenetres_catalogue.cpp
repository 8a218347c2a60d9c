// The catalogue windows on real files: the catalogue tree, the rubric and prestation windows,
// and the line selection window writing into an edited document.
#include "MessagerieEssai.h"

#include "catalogue/CataloguePrix.h"
#include "catalogue/ui/UCatalogue.h"
#include "catalogue/ui/UFormSelection.h"
#include "catalogue/ui/UPrestation.h"
#include "catalogue/ui/UTitre.h"
#include "core/Formats.h"
#include "core/Reglages.h"
#include "dossier/DocumentXml.h"
#include "editing/DocumentEdite.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

// Returns one column as displayed text, top to bottom, so that a single QCOMPARE checks content,
// order and row count together. Without c it reads the first column.
QStringList colonne(const QAbstractItemModel *m, int c = 0)
{
    QStringList r;
    for (int i = 0; i < m->rowCount(); ++i)
        r << m->index(i, c).data().toString();
    return r;
}

// Rubric names in stored order, so a comparison also proves where a moved rubric ended up.
QStringList noms(const TTitre &t)
{
    QStringList r;
    for (const Rubrique &x : t.rubriques())
        r << x.nom;
    return r;
}

// Texts of the prestations in the order of the list given. On the whole catalogue that is the
// stored order with the rubrics mixed, which prestations() needs to see that a move disturbed
// nothing else.
QStringList textes(const QList<Prestation> &l)
{
    QStringList r;
    for (const Prestation &p : l)
        r << p.texte;
    return r;
}

// With ORDIVAL_CAPTURES set, what the window shows is saved there to be looked at.
void capture(QWidget *fenetre, const QString &nom)
{
    // An unset variable reads as an empty string, so an ordinary run writes no image.
    const QString dossier = qEnvironmentVariable("ORDIVAL_CAPTURES");
    if (!dossier.isEmpty())
        fenetre->grab().save(dossier + QLatin1Char('/') + nom + QStringLiteral(".png"));
}

// Clicks a tree node through the viewport, as the mouse would. The scroll comes first because
// visualItemRect is in viewport coordinates: for a node out of view, its centre would lie outside
// the visible area and the click would miss it.
void clique(QTreeWidget *arbre, QTreeWidgetItem *noeud)
{
    arbre->scrollToItem(noeud);
    QTest::mouseClick(arbre->viewport(), Qt::LeftButton, {}, arbre->visualItemRect(noeud).center());
}

// One quote (DE, id 1) with two lines, one SI document (id 2) without lines, and one imported
// project with two rubrics of one line each, at the rates 5,50, 20,00 and 10,00. The ids matter,
// because the selection tests set doc.idDocument to 1 or 2 to say which document is being edited.
// Several numbers have leading spaces and all decimals use a comma, so the expected texts and
// totals also depend on how these are read.
const char *const dossierXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<Dossier>
  <DocumentS ID="1"><Titre>Salle de bain</Titre><Date>03/11/2026</Date><TypeDoc>DE</TypeDoc><TauxTVA>  5,50</TauxTVA>
    <LignesDoc><Libelle>Dépose carrelage</Libelle><Quantite>12,5</Quantite><Unite>m2</Unite><PU>  18,40</PU></LignesDoc>
    <LignesDoc><Libelle>Évacuation</Libelle><Quantite>1</Quantite><Unite>U</Unite><PU>  150,00</PU></LignesDoc>
  </DocumentS>
  <DocumentS ID="2"><Titre>Facture</Titre><Date>04/11/2026</Date><TypeDoc>SI</TypeDoc><TauxTVA>  20,00</TauxTVA></DocumentS>
  <ImportationS ID="7"><Date>01/03/2026</Date><Titre>Extension</Titre><TauxTVAProjet> 10,00</TauxTVAProjet>
    <Rubriques ID="1"><Libelle>Gros œuvre</Libelle>
      <Lignes ID="1"><Libelle>Fondations</Libelle><Quantite>2,5</Quantite><Unite>m3</Unite><PU>  120,00</PU></Lignes>
    </Rubriques>
    <Rubriques ID="2"><Libelle>Toiture</Libelle>
      <Lignes ID="1"><Libelle>Tuiles</Libelle><Quantite>40</Quantite><Unite>m2</Unite><PU>  35,00</PU></Lignes>
    </Rubriques>
  </ImportationS>
</Dossier>
)";

} // namespace

// Runs the catalogue windows on files in a temporary folder renewed for each test. catalogueEssai
// writes a known catalogue there, a window opened on the same folder changes it through clicks and
// typed text, and relu loads the files again, so the checks bear on what was saved and not on what
// the window remembers. The selection tests add a dossier parsed from dossierXml and an edited
// document that receives the lines. MessagerieEssai collects the beeps and messages, and answers
// the questions asked.
class TestFenetresCatalogue : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    // Path of the temporary folder, ending with a slash because file names are appended to it
    // directly.
    QString m_dossier;
    // Ids handed out by the catalogue when catalogueEssai creates the rubrics. init does not reset
    // them, so a test that uses them has to call catalogueEssai first.
    qint32 m_plomberie = 0, m_peinture = 0;

    // Two rubrics: Plomberie with three prestations, Peinture with one; Vide without any.
    void catalogueEssai()
    {
        CataloguePrix c(m_dossier);
        // The folder has no catalogue files yet, so charge has to accept their absence as an empty
        // catalogue.
        QVERIFY(c.charge());
        m_plomberie = c.titres().ajoute(QStringLiteral("Plomberie"));
        m_peinture = c.titres().ajoute(QStringLiteral("Peinture"));
        c.titres().ajoute(QStringLiteral("Vide"));
        const auto ajoute = [&](qint32 r, const char *texte, double prix, const char *unite, double qte) {
            Prestation p;
            p.rubrique = r;
            p.texte = QString::fromUtf8(texte);
            // prix is an integer counting ten-thousandths, which keeps four decimals exactly:
            // 12.3456 is stored as 123456.
            p.prix = Prestation::prixStocke(prix);
            p.unite = QString::fromUtf8(unite);
            p.quantite = qte;
            c.prestations().ajoute(p);
        };
        ajoute(m_plomberie, "Robinet", 45.9, "U", 1);
        // Murs is stored between two Plomberie entries, giving Robinet, Murs, Joint, Siphon.
        // prestations() relies on this order to show that a move inside one rubric leaves the
        // other rubric where it was.
        ajoute(m_peinture, "Murs", 12.3456, "m²", 20);
        ajoute(m_plomberie, "Joint", 0.35, "U", 10);
        ajoute(m_plomberie, "Siphon", 18, "U", 1);
        // The windows load the catalogue from the folder themselves, so it has to be on disk
        // before one is built.
        QVERIFY(c.sauve());
    }
    // Loads a separate catalogue from the folder. A change that a window holds only in memory does
    // not appear in it, which makes it the proof that something was written.
    CataloguePrix relu()
    {
        CataloguePrix c(m_dossier);
        c.charge();
        return c;
    }

private slots:
    void initTestCase()
    {
        Formats::definir(Formats::Choix::France);
        // QSignalSpy keeps signal arguments as QVariant, so the type carried by exportDemande has
        // to be registered before arbreEtBoutons spies on it.
        qRegisterMetaType<TableTypee>();
    }
    void init()
    {
        // The new folder is created before the assignment deletes the old one, so a test never
        // starts on files left by the previous one.
        m_dir = std::make_unique<QTemporaryDir>();
        m_dossier = m_dir->path() + QLatin1Char('/');
    }

    void arbreEtBoutons()
    {
        catalogueEssai();
        MessagerieEssai messagerie;
        TFormCatalogue f(m_dossier);
        f.show();
        QCOMPARE(f.windowTitle(), QStringLiteral("Catalogue de prix"));
        QTreeWidget *arbre = f.arbre();
        QCOMPARE(arbre->topLevelItemCount(), 3);
        QCOMPARE(arbre->topLevelItem(0)->childCount(), 3);
        QCOMPARE(arbre->topLevelItem(0)->child(1)->text(0), QStringLiteral("Joint"));
        // The tree shows prices with two decimals, so 12.3456 appears as "12,35"; trimmed removes
        // the padding around the number.
        QCOMPARE(arbre->topLevelItem(1)->child(0)->text(1).trimmed(), QStringLiteral("12,35"));
        QVERIFY(f.findChild<QPushButton *>(QStringLiteral("BtPrestations"))->isEnabled());
        arbre->expandAll();
        capture(&f, QStringLiteral("catalogue"));

        // Without a selected node: a beep and the warning.
        QTest::mouseClick(f.findChild<QPushButton *>(QStringLiteral("BtPrestations")), Qt::LeftButton);
        QCOMPARE(messagerie.bips, 1);
        QCOMPARE(messagerie.messages, QStringList{QStringLiteral("Commencez par selectionner une rubrique ou une prestation.")});

        QSignalSpy export_(&f, &TFormCatalogue::exportDemande);
        QTest::mouseClick(f.findChild<QPushButton *>(QStringLiteral("BtExporter")), Qt::LeftButton);
        QCOMPARE(export_.size(), 1);
        const TableTypee t = export_.first().first().value<TableTypee>();
        QCOMPARE(t.entetes, (QStringList{"Rubrique", "Libellé", "Prix", "Unité", "Qté"}));
        QCOMPARE(t.lignes.size(), 7);  // 3 + empty, 1 + empty, the empty rubric
        QCOMPARE(t.lignes[0][0].toString(), QStringLiteral("Plomberie"));
        QCOMPARE(t.lignes[1][1].toString(), QStringLiteral("Joint"));
        // The export carries the full stored price, not the rounded 12,35 of the tree. Row 4 is
        // Murs: rows 0 to 2 hold Plomberie's prestations and row 3 is the empty row after them.
        QCOMPARE(t.lignes[4][2].toDouble(), 12.3456);
        QCOMPARE(t.lignes[6][0].toString(), QStringLiteral("Vide"));
        QTest::mouseClick(f.findChild<QPushButton *>(QStringLiteral("BtFermer")), Qt::LeftButton);
        QVERIFY(!f.isVisible());
    }

    void catalogueVide()
    {
        TFormCatalogue f(m_dossier);
        f.show();
        QCOMPARE(f.arbre()->topLevelItemCount(), 0);
        // Without a rubric there is nothing to list or export. The rubric button stays enabled,
        // since creating a rubric is the way out of an empty catalogue.
        QVERIFY(!f.findChild<QPushButton *>(QStringLiteral("BtPrestations"))->isEnabled());
        QVERIFY(!f.findChild<QPushButton *>(QStringLiteral("BtExporter"))->isEnabled());
        QVERIFY(f.findChild<QPushButton *>(QStringLiteral("BtRubriques"))->isEnabled());
    }

    // A damaged file: the message names it, nothing can be changed, the file stays as it was.
    void fichierEndommage()
    {
        catalogueEssai();
        QFile f(m_dossier + TPrestation::nomFichier());
        QVERIFY(f.open(QIODevice::Append));
        f.write("xyz");
        f.close();
        // The damaged content is read before any window exists, to be compared with the file once
        // the window is gone.
        const QByteArray avant = [&] { f.open(QIODevice::ReadOnly); return f.readAll(); }();
        f.close();
        MessagerieEssai messagerie;
        {
            // The window lives in its own block so that its destructor has run before the file is
            // compared. A write made on closing or on destruction would therefore be noticed too.
            TFormCatalogue fenetre(m_dossier);
            fenetre.show();
            // The message may arrive only once the event loop runs, after show has returned, so
            // the check keeps trying for a while instead of looking once.
            QTRY_COMPARE(messagerie.messages.size(), 1);
            QVERIFY2(messagerie.messages.first().contains(QStringLiteral("Prestation.dtx")), qPrintable(messagerie.messages.first()));
            QVERIFY(!fenetre.findChild<QPushButton *>(QStringLiteral("BtPrestations"))->isEnabled());
            QVERIFY(!fenetre.findChild<QPushButton *>(QStringLiteral("BtRubriques"))->isEnabled());
            // The button leading here is disabled, so the prestation window is reached through its
            // accessor. It has to hide its own add button and not count on the catalogue window to
            // keep users out.
            fenetre.fenetrePrestations()->prepare(m_plomberie, 0);
            fenetre.fenetrePrestations()->show();
            QVERIFY(!fenetre.fenetrePrestations()->boutonAjouter()->isVisible());
            fenetre.fenetrePrestations()->close();
        }
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), avant);
    }

    // Three rubrics typed in the rubric window, one moved up; closing writes them.
    void rubriques()
    {
        MessagerieEssai messagerie;
        TFormCatalogue catalogue(m_dossier);
        TFormTitre *f = catalogue.fenetreRubriques();
        f->show();
        QCOMPARE(f->windowTitle(), QStringLiteral("Gestion des  titres des rubriques du catalogue"));
        for (const char *nom : {"Maconnerie", "Carrelage", "Peinture"}) {
            // One round is add, type, Return. Return in the name field validates the entry, which
            // brings the window back to navigation and makes the add button usable for the next
            // name.
            QTest::mouseClick(f->boutonAjouter(), Qt::LeftButton);
            QTest::keyClicks(f->champNom(), QString::fromLatin1(nom));
            QTest::keyClick(f->champNom(), Qt::Key_Return);
        }
        QCOMPARE(colonne(f->modele()), (QStringList{"Maconnerie", "Carrelage", "Peinture"}));
        f->selectionneLigne(2);
        QTest::mouseClick(f->boutonMonter(), Qt::LeftButton);
        QCOMPARE(colonne(f->modele()), (QStringList{"Maconnerie", "Peinture", "Carrelage"}));
        capture(f, QStringLiteral("rubriques"));
        // renamed through edit mode
        f->selectionneLigne(0);
        QTest::mouseClick(f->boutonEditer(), Qt::LeftButton);
        f->champNom()->setText(QStringLiteral("Gros œuvre"));
        QTest::mouseClick(f->boutonValider(), Qt::LeftButton);
        f->close();
        QCOMPARE(noms(relu().titres()), (QStringList{"Gros œuvre", "Peinture", "Carrelage"}));
        QVERIFY(messagerie.messages.isEmpty());
    }

    void rubriqueOccupee()
    {
        catalogueEssai();
        MessagerieEssai messagerie;
        TFormCatalogue catalogue(m_dossier);
        TFormTitre *f = catalogue.fenetreRubriques();
        // Set before show, because the window opens on the remembered rubric: row 0 is current and
        // its name is already in the field.
        f->setRubriqueChoisie(m_plomberie);
        f->show();
        QCOMPARE(f->ligneCourante(), 0);
        QCOMPARE(f->champNom()->text(), QStringLiteral("Plomberie"));
        QTest::mouseClick(f->boutonSupprimer(), Qt::LeftButton);
        // Still '_', the navigation mode: a rubric that has prestations is refused at the first
        // click, without passing through the 'S' mode that waits for a confirmation.
        QCOMPARE(f->mode(), QLatin1Char('_'));
        QCOMPARE(messagerie.bips, 1);
        QCOMPARE(messagerie.messages, QStringList{QStringLiteral("Suppression impossible, il reste des prestations pour cette rubrique")});
        // the empty rubric goes
        f->selectionneLigne(2);
        QTest::mouseClick(f->boutonSupprimer(), Qt::LeftButton);
        // For an empty rubric the click only enters 'S'; the deletion is confirmed by
        // boutonValider on the next line.
        QCOMPARE(f->mode(), QLatin1Char('S'));
        QTest::mouseClick(f->boutonValider(), Qt::LeftButton);
        f->close();
        QCOMPARE(noms(relu().titres()), (QStringList{"Plomberie", "Peinture"}));
        // and the tree no longer shows it once the catalogue window rebuilds it
    }

    void prestations()
    {
        catalogueEssai();
        MessagerieEssai messagerie;
        TFormCatalogue catalogue(m_dossier);
        TFormPrestation *f = catalogue.fenetrePrestations();
        // The 0 means that no particular prestation is remembered, so the whole rubric is listed.
        // prestationChoisie passes an id there and gets a single row.
        f->prepare(m_plomberie, 0);
        f->show();
        QCOMPARE(f->windowTitle(), QStringLiteral("Gestion des Prestations "));
        QCOMPARE(colonne(f->modele()), (QStringList{"Robinet", "Joint", "Siphon"}));
        QCOMPARE(f->choixRubrique()->currentText(), QStringLiteral("Plomberie"));

        // added with a price of four decimals
        QTest::mouseClick(f->boutonAjouter(), Qt::LeftButton);
        QTest::keyClicks(f->champTexte(), QStringLiteral("Flexible inox"));
        QTest::keyClicks(f->champPrix(), QStringLiteral("12.3456"));
        // The unit field keeps three characters: of "Uxyz" the last one is dropped, and "Uxy" is
        // what reaches the file.
        QTest::keyClicks(f->champUnite(), QStringLiteral("Uxyz"));
        QTest::keyClicks(f->champQuantite(), QStringLiteral("2"));
        QTest::mouseClick(f->boutonValider(), Qt::LeftButton);
        QCOMPARE(colonne(f->modele()), (QStringList{"Robinet", "Joint", "Siphon", "Flexible inox"}));
        QCOMPARE(colonne(f->modele(), 1).last().trimmed(), QStringLiteral("12,35 €"));
        const Prestation flexible = relu().prestations().prestations().last();  // saved on validate
        QCOMPARE(flexible.prix, 123456);
        QCOMPARE(flexible.unite, QStringLiteral("Uxy"));
        QCOMPARE(flexible.quantite, 2.0);

        // moved up twice: only Plomberie's places change, the price stays whole
        f->selectionneLigne(3);
        // The field shows the rounded price while 123456 stays in the catalogue. From here on,
        // reading this text back as the price would store 123500 and lose two decimals.
        QCOMPARE(f->champPrix()->text(), QStringLiteral("12,35"));
        // Each move keeps the row current, so two clicks carry it from row 3 to 2 and then to 1
        // without a new selection.
        QTest::mouseClick(f->boutonMonter(), Qt::LeftButton);
        QTest::mouseClick(f->boutonMonter(), Qt::LeftButton);
        QCOMPARE(colonne(f->modele()), (QStringList{"Robinet", "Flexible inox", "Joint", "Siphon"}));
        capture(f, QStringLiteral("prestations"));
        // an edit of another field keeps the four decimals
        f->selectionneLigne(1);
        QTest::mouseClick(f->boutonEditer(), Qt::LeftButton);
        // Only the quantity changes. The price field still holds its displayed "12,35", and
        // validating has to keep the stored 123456 in that case.
        f->champQuantite()->setText(QStringLiteral("3"));
        QTest::mouseClick(f->boutonValider(), Qt::LeftButton);
        f->close();
        const CataloguePrix c = relu();
        // In the whole catalogue Plomberie holds places 0, 2, 3 and 4. The moves exchange entries
        // among those places only, so Murs is still at 1.
        QCOMPARE(textes(c.prestations().prestations()), (QStringList{"Robinet", "Murs", "Flexible inox", "Joint", "Siphon"}));
        QCOMPARE(c.prestations().deLaRubrique(m_plomberie)[1].prix, 123456);
        QCOMPARE(c.prestations().deLaRubrique(m_plomberie)[1].quantite, 3.0);
        QVERIFY(messagerie.messages.isEmpty());
    }

    // The three refusals: what was edited or deleted is no longer there, an add without rubric.
    void erreursPrestation_data()
    {
        QTest::addColumn<QString>("bouton");
        QTest::addColumn<QString>("message");
        QTest::newRow("modification") << "BtnEditer" << "Erreur, modification annulée";
        QTest::newRow("suppression") << "BtnSupprimer" << "Erreur, suppression annulée";
        QTest::newRow("ajout sans rubrique") << "BtnAjouter" << "Erreur, enregistrement annulé";
    }
    void erreursPrestation()
    {
        QFETCH(QString, bouton);
        QFETCH(QString, message);
        catalogueEssai();
        MessagerieEssai messagerie;
        TFormCatalogue catalogue(m_dossier);
        TFormPrestation *f = catalogue.fenetrePrestations();
        f->prepare(m_peinture, 0);
        f->show();
        f->selectionneLigne(0);
        QTest::mouseClick(f->findChild<QPushButton *>(bouton), Qt::LeftButton);
        if (bouton == QLatin1String("BtnAjouter")) {
            f->champTexte()->setPlainText(QStringLiteral("Sans rubrique"));
            // Index -1 leaves the drop-down without a current rubric, so the new prestation has
            // nothing to be attached to when it is validated.
            f->choixRubrique()->setCurrentIndex(-1);
        } else {
            // Deletes the prestation from the shared catalogue while the window still has it in
            // edit or delete mode. The id is taken from the window's code field; validating then
            // finds no such entry.
            QVERIFY(catalogue.catalogue().prestations().supprime(f->champCode()->text().toInt()));
        }
        QTest::mouseClick(f->boutonValider(), Qt::LeftButton);
        QCOMPARE(messagerie.messages, QStringList{message});
        QCOMPARE(messagerie.bips, 1);
        // A refusal also ends the mode: the window goes back to navigation and does not stay in an
        // edit that can no longer succeed.
        QCOMPARE(f->mode(), QLatin1Char('_'));
    }

    // One prestation remembered: the window lists it alone and shows it.
    void prestationChoisie()
    {
        catalogueEssai();
        TFormCatalogue catalogue(m_dossier);
        // Index 1 counts within the rubric: Joint is second in Plomberie although it is third in
        // the file, after Murs.
        const qint32 joint = catalogue.catalogue().prestations().deLaRubrique(m_plomberie)[1].id;
        TFormPrestation *f = catalogue.fenetrePrestations();
        f->prepare(m_plomberie, joint);
        f->show();
        QCOMPARE(colonne(f->modele()), QStringList{"Joint"});
        QCOMPARE(f->ligneCourante(), 0);
        QCOMPARE(f->champCode()->text(), QString::number(joint));
        QCOMPARE(f->champPrix()->text(), QStringLiteral("0,35"));
        QCOMPARE(f->champQuantite()->text(), QStringLiteral("10,00"));
    }

    // The selection window: catalogue rubrics, a quote at another rate, an imported project;
    // it stays open while lines go in.
    void selection()
    {
        catalogueEssai();
        DocumentXml xml;
        QVERIFY(xml.chargeOctets(QByteArray(dossierXml), QStringLiteral("essai.xml")));
        Reglages reglages;
        reglages.Tva = 20;
        TDocumentEdite doc(reglages);
        doc.setTypeDocument(QStringLiteral("SI"));
        doc.InitGrille();
        doc.ActiveEdition(true);
        doc.idDocument = 2;
        doc.GridTotal().setTaux(GrilleTotaux::TVA, 20.0);
        MessagerieEssai messagerie;
        // Answers No to the question about the VAT rate, so the document keeps its 20 %.
        // selectionDuDevisEdite leaves the default answer, which is Yes.
        messagerie.reponse = false;

        TFormSelection f(doc, m_dossier);
        // The window asks for the dossier through this function instead of holding a node. The
        // lambda refers to xml, which therefore has to outlive the window's use of it.
        f.dossier = [&] { return NoeudDossier(xml); };
        // Imported projects are given by a separate call. selectionDuDevisEdite leaves it out, and
        // its tree has no import root.
        f.construitImportations(NoeudDossier(xml));
        QSignalSpy inserees(&f, &TFormSelection::lignesInserees);
        f.show();
        QTreeWidget *arbre = f.arbre();
        QStringList racines;
        for (int i = 0; i < arbre->topLevelItemCount(); ++i)
            racines << arbre->topLevelItem(i)->text(0);
        // The catalogue comes first, then the quote, then the import. The SI document has no root
        // here. The gap before 5,50% is padding of the rate and part of the expected text.
        QCOMPARE(racines, (QStringList{"Catalogue des prix", "Devis du : 03/11/2026 (TVA :   5,50%) Salle de bain",
                                       "Importation du devis du : 01/03/2026 (TVA :  10,00%) Extension"}));
        QCOMPARE(arbre->topLevelItem(0)->childCount(), 3);

        // a rubric: its prestations; two chosen go in, in list order
        clique(arbre, arbre->topLevelItem(0)->child(0));
        QCOMPARE(f.liste()->topLevelItemCount(), 3);
        // Column 5 is the line total: 10 joints at 0,35 make 3,50.
        QCOMPARE(f.liste()->topLevelItem(1)->text(5).trimmed(), QStringLiteral("3,50"));
        capture(&f, QStringLiteral("selection"));
        // Selected in reverse, Siphon before Robinet, so that insertion in click order would be
        // seen below.
        f.liste()->topLevelItem(2)->setSelected(true);
        f.liste()->topLevelItem(0)->setSelected(true);
        QTest::mouseClick(f.boutonSelectionner(), Qt::LeftButton);
        QVERIFY(f.isVisible());
        QCOMPARE(inserees.size(), 1);
        QCOMPARE(doc.GridDoc().ligne(0).libelle, QStringLiteral("Robinet"));
        QCOMPARE(doc.GridDoc().ligne(1).libelle, QStringLiteral("Siphon"));
        // In this SI document an inserted line starts with a progress of 0, which is why the HT
        // total is still 0.0 further down.
        QCOMPARE(doc.GridDoc().ligne(1).avance, 0);
        // The current row ends on the last inserted line; the next insertion goes after it, in row
        // 2.
        QCOMPARE(f.ligneCourante(), 1);

        // the empty rubric with nothing chosen: its title line only
        clique(arbre, arbre->topLevelItem(0)->child(2));
        QCOMPARE(f.liste()->topLevelItemCount(), 0);
        QTest::mouseClick(f.boutonSelectionner(), Qt::LeftButton);
        QCOMPARE(doc.GridDoc().ligne(2).libelle, QStringLiteral("Vide"));

        // the quote at 5,5 %: asked once, No keeps 20 %, its lines are listed; double-click inserts one
        clique(arbre, arbre->topLevelItem(1));
        QCOMPARE(messagerie.messages.size(), 1);
        QVERIFY(messagerie.messages.first().startsWith(QStringLiteral("Souhaitez-vous appliquer le même taux de TVA (5,5%) pour votre ")));
        QCOMPARE(doc.GridTotal().taux(GrilleTotaux::TVA), 20.0);
        QCOMPARE(f.liste()->topLevelItemCount(), 2);
        const QRect rang = f.liste()->visualItemRect(f.liste()->topLevelItem(1));
        QTest::mouseClick(f.liste()->viewport(), Qt::LeftButton, {}, rang.center());
        // Three lines have been inserted so far, and the fourth row is the blank one that ends the
        // grid.
        QCOMPARE(doc.GridDoc().rowCount(), 4);  // a click alone inserts nothing
        QTest::mouseDClick(f.liste()->viewport(), Qt::LeftButton, {}, rang.center());
        QCOMPARE(doc.GridDoc().ligne(3).libelle, QStringLiteral("Évacuation"));
        // nothing chosen in the list: the whole quote
        f.liste()->clearSelection();
        QTest::mouseClick(f.boutonSelectionner(), Qt::LeftButton);
        QCOMPARE(doc.GridDoc().ligne(4).libelle, QStringLiteral("Dépose carrelage"));
        QCOMPARE(doc.GridDoc().ligne(5).libelle, QStringLiteral("Évacuation"));
        QCOMPARE(doc.GridTotal().montant(GrilleTotaux::HT), 0.0);  // nothing billed until progress is typed

        // the imported project's root: every rubric with its title
        clique(arbre, arbre->topLevelItem(2));
        QTest::mouseClick(f.boutonSelectionner(), Qt::LeftButton);
        QStringList suite;
        // Rows 0 to 5 are already taken: two prestations, the title "Vide", the double-clicked
        // line and the two lines of the whole quote. What the project adds starts at 6.
        for (int i = 6; i < doc.GridDoc().rowCount(); ++i)
            suite << doc.GridDoc().ligne(i).libelle;
        // Each rubric title comes before its own lines, and the closing empty string is the blank
        // last row of the grid.
        QCOMPARE(suite, (QStringList{"Gros œuvre", "Fondations", "Toiture", "Tuiles", ""}));
        // one rubric of it: listed with its lines
        clique(arbre, arbre->topLevelItem(2)->child(1));
        QCOMPARE(f.liste()->topLevelItemCount(), 1);
        // 40 m2 at 35,00 make 1 400,00.
        QCOMPARE(f.liste()->topLevelItem(0)->text(5).trimmed(), QStringLiteral("1 400,00"));

        QTest::mouseClick(f.findChild<QPushButton *>(QStringLiteral("BtFermer")), Qt::LeftButton);
        QVERIFY(!f.isVisible());
        // the dossier closes: only the catalogue stays
        f.retireDossier();
        // The function is replaced as well, so that the tree shown next gets an empty node and not
        // the old dossier.
        f.dossier = [] { return NoeudDossier(); };
        f.show();
        QCOMPARE(arbre->topLevelItemCount(), 1);
    }

    // The edited quote is never a source; Yes takes the quote's rate.
    void selectionDuDevisEdite()
    {
        DocumentXml xml;
        QVERIFY(xml.chargeOctets(QByteArray(dossierXml), QStringLiteral("essai.xml")));
        Reglages reglages;
        TDocumentEdite doc(reglages);
        doc.setTypeDocument(QStringLiteral("DE"));
        doc.InitGrille();
        doc.ActiveEdition(true);
        doc.idDocument = 1;
        TFormSelection f(doc, m_dossier);
        f.dossier = [&] { return NoeudDossier(xml); };
        f.show();
        // The dossier's quote has id 1, the same as the edited document, so it is left out and
        // only the catalogue root remains.
        QCOMPARE(f.arbre()->topLevelItemCount(), 1);
        // The list of sources is brought up to date when the window is shown, so it is hidden
        // before the id changes and shown again afterwards.
        f.hide();
        // Id 0 matches no document of the dossier, so the quote becomes available as a source.
        doc.idDocument = 0;
        doc.GridTotal().setTaux(GrilleTotaux::TVA, 20.0);
        MessagerieEssai messagerie;
        f.show();
        QCOMPARE(f.arbre()->topLevelItemCount(), 2);
        clique(f.arbre(), f.arbre()->topLevelItem(1));
        QCOMPARE(messagerie.messages.size(), 1);
        // The document had 20.0; accepting the question replaced it with the quote's rate, on the
        // click alone and before any line was inserted.
        QCOMPARE(doc.GridTotal().taux(GrilleTotaux::TVA), 5.5);
    }
};

QTEST_MAIN(TestFenetresCatalogue)
#include "tst_fenetres_catalogue.moc"
