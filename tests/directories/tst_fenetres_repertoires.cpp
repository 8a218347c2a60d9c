// The client and supplier directory windows driven as a user would, in each way they open,
// and the main window's commands, client header button and name completer that lead to them.
#include "CartesTest.h"
#include "browse/FenetresTest.h"

#include "browse/ui/ModeleTableTexte.h"
#include "core/TableSnapshot.h"
#include "core/ui/BarreRecherche.h"
#include "core/ui/Ruban.h"
#include "directories/ModeleNomsClients.h"
#include "directories/ui/UFormFichierClient.h"
#include "directories/ui/UFormFichierFournisseurs.h"
#include "editing/ui/UFrameClient.h"
#include "session/SessionDossier.h"
#include "shell/UMain.h"

#include <QAbstractProxyModel>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>

namespace {

using R = RepertoireClients;
using Ouverture = R::Ouverture;

// Searches all the descendants of w by object name. A name not found is printed before null goes
// back, because callers such as ouvertures() use the result at once and the warning then tells
// which name was wrong.
QPushButton *bouton(QWidget *w, const char *nom)
{
    auto *b = w->findChild<QPushButton *>(QLatin1String(nom));
    if (!b)
        qWarning("no button %s", nom);
    return b;
}

// A real mouse click, made only once the button is known to exist, be shown and be enabled, as a
// user could reach it. A failed QVERIFY2 returns from this helper alone: the test counts as
// failed, but the caller goes on to its next line.
void clique(QWidget *w, const char *nom)
{
    QPushButton *b = bouton(w, nom);
    QVERIFY2(b && b->isVisible() && b->isEnabled(), nom);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Gives null without a warning when no line edit bears the name; tape() turns that into a failure.
QLineEdit *champ(QWidget *w, const char *nom)
{
    return w->findChild<QLineEdit *>(QLatin1String(nom));
}

// Replaces the text of a field. It must be enabled, so for the card fields an add or an edit has
// to be started first.
void tape(QWidget *w, const char *nom, const QString &texte)
{
    QLineEdit *e = champ(w, nom);
    QVERIFY2(e && e->isEnabled(), nom);
    // Without this, the text typed would join what the field holds: "Aubert" typed over "Martin"
    // would leave both names in it.
    e->clear();
    // QTest types ASCII only; accented texts are put in as an input method would.
    const bool ascii = std::all_of(texte.begin(), texte.end(), [](QChar c) { return c.unicode() < 128; });
    if (ascii)
        QTest::keyClicks(e, texte);
    else
        e->insert(texte);
}

// Takes the displayed texts of one column from the top row down. Given the model of the list it
// follows the order shown, so one comparison checks the contents and the sort together.
QStringList colonne(const QAbstractItemModel *m, int c)
{
    QStringList t;
    for (int r = 0; r < m->rowCount(); ++r)
        t << m->index(r, c).data().toString();
    return t;
}

// Row of the first cell equal to nom, case and spaces included, or -1. Tests look rows up this way
// because a card's row depends on the current sort.
int ligneDe(const QAbstractItemModel *m, const QString &nom, int c = R::Nom)
{
    return int(colonne(m, c).indexOf(nom));
}

// Adds a card through the window: "Ajouter", the name (and a title), "Valider".
void ajoute(TFormFichierClient *f, const QString &nom, const QString &titre = {})
{
    // The click on "Ajouter" has to come first: the inputs are disabled until an add begins, and
    // tape() fails on a disabled field.
    clique(f, "BtnAjouter");
    f->findChild<QComboBox *>(QStringLiteral("CbTitre"))->setEditText(titre);
    tape(f, "Ed_NomClient", nom);
    clique(f, "BtnValider");
}

// A client header with a different text in each field it fills, so that a value landing in the
// wrong column shows in a comparison. An empty nom gives a dossier whose client is not named yet,
// the case copierDansLEntete() needs.
FicheClient entete(const QString &nom)
{
    FicheClient e;
    e.titre = QStringLiteral("Mme");
    e.nom = nom;
    e.adresse1 = QStringLiteral("2 rue Neuve");
    e.codePostal = QStringLiteral("13001");
    e.commune = QStringLiteral("Marseille");
    e.telephone = QStringLiteral("04 91");
    e.mail = QStringLiteral("l@x.fr");
    e.tva = QStringLiteral("FR7");
    return e;
}

} // namespace

// Each test makes its EnvFenetres first, then writes the cards it needs, then builds the window.
// The lambda given to ouvre() runs while the window is up; what follows ouvre() checks what is
// left afterwards: the result, the signals, the file. A QCOMPARE failing in a lambda leaves the
// lambda only.
class TestFenetresRepertoires : public QObject
{
    Q_OBJECT

    // A directory of three cards written as the window writes it.
    static void troisClients(EnvFenetres &env)
    {
        // The same folder as the one the window reads, so the cards are found there when it opens.
        R r(env.fonction().CheminDatas);
        for (const QStringList &c : {carte(QStringLiteral("M."), QStringLiteral("Martin"), QStringLiteral("Lyon")),
                                     carte(QStringLiteral("Sté"), QStringLiteral("Durand & Fils (SARL)"), QStringLiteral("Nîmes")),
                                     carte(QString(), QStringLiteral("albert"), QStringLiteral("Albi"))})
            r.ajoute(c);
        // The cards go in as Martin, Durand, albert and are saved as albert, Durand, Martin: case
        // does not count in the sort, or the lower-case "albert" would come last.
        r.trieParNom();
        QVERIFY(r.sauve());
    }

    // Opens the window as the program does and acts on it while it is shown.
    static int ouvre(TFormFichierClient &f, Ouverture o, const std::optional<FicheClient> &e, std::function<void(TFormFichierClient *)> action)
    {
        // The guard needs a name: an unnamed result would be destroyed at the end of its own
        // statement, before f.ouvre() shows the window and the action can run.
        const auto garde = quandOuvert<TFormFichierClient>(std::move(action));
        return f.ouvre(o, e);
    }

private slots:
    // Two separate windows are used, so the names the second one shows can only have come through
    // the file written by the first.
    void ajoutDeTroisClientsPuisReouverture()
    {
        EnvFenetres env(false);
        TFormFichierClient f;
        ouvre(f, Ouverture::Simple, std::nullopt, [](TFormFichierClient *f) {
            QCOMPARE(f->windowTitle(), QStringLiteral("Répertoire"));
            // Nothing has been written in this environment, and a directory with no file opens as
            // an empty list, without a message.
            QCOMPARE(colonne(f->liste()->model(), 0).size(), 0);
            QVERIFY(!bouton(f, "BtnMonter")->isVisible() && !bouton(f, "BtnDescendre")->isVisible());
            // With no add or edit under way the inputs are closed to typing.
            QVERIFY(!f->findChild<QComboBox *>(QStringLiteral("CbTitre"))->isEnabled());
            ajoute(f, QStringLiteral("Martin"), QStringLiteral("M."));
            ajoute(f, QStringLiteral("  Durand & Fils (SARL) "), QStringLiteral("Sté"));
            ajoute(f, QStringLiteral("albert"));
            // Added as Martin, Durand, albert, the cards are shown sorted without regard to case,
            // and the spaces typed around Durand's name are gone.
            QCOMPARE(colonne(f->liste()->model(), R::Nom), (QStringList{"albert", "Durand & Fils (SARL)", "Martin"}));
            // The titles have moved with their names; albert, added without one, has an empty
            // cell.
            QCOMPARE(colonne(f->liste()->model(), R::Titre), (QStringList{"", "Sté", "M."}));
            // Validated, the inputs are empty again, the title too.
            QCOMPARE(f->saisie(), QStringList(R::NbColonnes));
            clique(f, "BtnFermer");
        });
        QVERIFY(!f.isVisible());
        TFormFichierClient encore;
        ouvre(encore, Ouverture::Simple, std::nullopt, [](TFormFichierClient *f) {
            QCOMPARE(colonne(f->liste()->model(), R::Nom), (QStringList{"albert", "Durand & Fils (SARL)", "Martin"}));
            QCOMPARE(f->liste()->model()->headerData(R::Telephone, Qt::Horizontal).toString(), QStringLiteral("Téléphone"));
            QCOMPARE(f->liste()->model()->headerData(R::Libre, Qt::Horizontal).toString(), QStringLiteral("Champ Libre"));
        });
        // Adding, closing and reopening raise no message at all, not even a confirmation.
        QCOMPARE(env.messagerie.messages, QStringList());
    }

    // Which of "Créer" and "Copier" each way of opening offers, and what a double click does.
    void ouvertures_data()
    {
        QTest::addColumn<int>("ouverture");
        QTest::addColumn<bool>("dossierOuvert");
        QTest::addColumn<bool>("creer");
        QTest::addColumn<bool>("copier");
        QTest::addColumn<bool>("doubleClicCopie");
        // The plain directory offers neither button, even with a dossier open.
        QTest::newRow("répertoire clients") << int(Ouverture::Simple) << true << false << false << false;
        QTest::newRow("Ajout") << int(Ouverture::Ajout) << true << true << false << true;
        QTest::newRow("Vide") << int(Ouverture::Vide) << true << false << true << false;
        // Copying needs a header to copy into: the same mode as the row above, but with no dossier
        // open, offers nothing.
        QTest::newRow("Vide sans dossier") << int(Ouverture::Vide) << false << false << false << false;
    }
    void ouvertures()
    {
        QFETCH(int, ouverture);
        QFETCH(bool, dossierOuvert);
        QFETCH(bool, creer);
        QFETCH(bool, copier);
        QFETCH(bool, doubleClicCopie);
        EnvFenetres env(false);
        troisClients(env);
        TFormFichierClient f;
        QSignalSpy copies(&f, &TFormFichierClient::ficheCopiee);
        // nullopt tells the window that no dossier is open, which is not the same as a header with
        // empty fields.
        const std::optional<FicheClient> e = dossierOuvert ? std::optional(entete(QStringLiteral("Leroy"))) : std::nullopt;
        // Noted inside the lambda, right after the double click, because once ouvre() has returned
        // the window's visibility no longer tells what the double click did.
        bool resteOuverte = false;
        ouvre(f, Ouverture(ouverture), e, [&](TFormFichierClient *f) {
            QCOMPARE(bouton(f, "Btn_creer")->isVisible(), creer);
            // "Copier" stays hidden in every mode until a card is chosen, and no row is current at
            // opening. The same button is checked again after the click on Durand's row.
            QVERIFY(!bouton(f, "btn_Copier")->isVisible());
            QCOMPARE(f->ligneCourante(), -1);
            const int durand = ligneDe(f->liste()->model(), QStringLiteral("Durand & Fils (SARL)"));
            // One click on any cell of the row loads the whole card into the inputs, here seen
            // through its commune.
            clicCellule(f->liste(), durand, R::Commune);
            QCOMPARE(f->saisie().value(R::Commune), QStringLiteral("Nîmes"));
            QVERIFY(bouton(f, "BtnEditer")->isEnabled() && bouton(f, "BtnSupprimer")->isEnabled());
            QCOMPARE(bouton(f, "btn_Copier")->isVisible(), copier);
            QCOMPARE(bouton(f, "btn_Copier")->toolTip(), QStringLiteral("Copie la fiche actuelle dans le dossier courant"));
            doubleClicCellule(f->liste(), durand, R::Nom);
            resteOuverte = f->isVisible();
        });
        // Only the "Ajout" row expects the double click to send one ficheCopiee and close the
        // window. In the other three the window stays and the count is 0.
        QCOMPARE(resteOuverte, !doubleClicCopie);
        QCOMPARE(copies.size(), doubleClicCopie ? 1 : 0);
        QCOMPARE(f.ouverture(), Ouverture::Simple);  // the mode lasts one showing
    }

    // "Copier": the card goes to the header, its name cleaned for a file name; the window closes.
    void copierDansLEntete()
    {
        EnvFenetres env(false);
        troisClients(env);
        TFormFichierClient f;
        QSignalSpy copies(&f, &TFormFichierClient::ficheCopiee);
        // The mode is Vide and the header has no name, the state in which the card chosen can fill
        // it.
        const int resultat = ouvre(f, Ouverture::Vide, entete(QString()), [](TFormFichierClient *f) {
            clicCellule(f->liste(), ligneDe(f->liste()->model(), QStringLiteral("Durand & Fils (SARL)")), 0);
            clique(f, "btn_Copier");
        });
        QCOMPARE(resultat, int(QDialog::Accepted));
        QCOMPARE(copies.size(), 1);
        // The first signal recorded, then its first argument, which the spy keeps as a QVariant.
        const FicheClient copiee = copies.first().first().value<FicheClient>();
        // Each parenthesis becomes one space and nothing is trimmed: "Fils (SARL)" gives "Fils",
        // two spaces, "SARL" and a last space. The "&" is kept, and the directory's own card is
        // not what is being checked here.
        QCOMPARE(copiee.nom, QStringLiteral("Durand & Fils  SARL "));
        QCOMPARE(copiee.titre, QStringLiteral("Sté"));
        QCOMPARE(copiee.commune, QStringLiteral("Nîmes"));
    }

    // "Créer": an add filled from the header; validated, the card is kept and the window closes.
    void creerDepuisLEntete()
    {
        EnvFenetres env(false);
        troisClients(env);
        TFormFichierClient f;
        const FicheClient leroy = entete(QStringLiteral("Leroy"));
        // The header is passed by value to ouvre() as an optional, and leroy is kept for comparing
        // the inputs and then the saved card with it.
        const int resultat = ouvre(f, Ouverture::Ajout, leroy, [&](TFormFichierClient *f) {
            clique(f, "Btn_creer");
            // The button starts an ordinary add, so the mode is the one of "Ajouter", and "Créer"
            // is withdrawn while it lasts.
            QCOMPARE(f->mode(), QLatin1Char('A'));
            QVERIFY(!bouton(f, "Btn_creer")->isVisible());
            // R::cellules() lays the header out by directory column, so this compares all the
            // inputs, including those the header leaves empty.
            QCOMPARE(f->saisie(), R::cellules(leroy));
            clique(f, "BtnValider");
        });
        QCOMPARE(resultat, int(QDialog::Accepted));
        // A fresh directory loaded from disk shows that the card was saved and not just displayed:
        // three cards written at the start and one created make 4.
        R relu(env.fonction().CheminDatas);
        QVERIFY(relu.charge());
        QCOMPARE(relu.nombre(), 4);
        QCOMPARE(relu.fiche(2), R::cellules(leroy));  // albert, Durand, Leroy, Martin
    }

    // Follows one card through a change of name, with a close refused on the way, then empties the
    // directory and looks at the file that remains.
    void editionSuppressionEtFermetureRefusee()
    {
        EnvFenetres env(false);
        troisClients(env);
        TFormFichierClient f;
        ouvre(f, Ouverture::Simple, std::nullopt, [&](TFormFichierClient *f) {
            clicCellule(f->liste(), ligneDe(f->liste()->model(), QStringLiteral("Martin")), 0);
            clique(f, "BtnEditer");
            tape(f, "Ed_NomClient", QStringLiteral("Aubert"));
            // Editing: the window stays open whatever asks it to close.
            f->reject();
            QVERIFY(f->isVisible());
            // The refusal is one beep and no question; "Fermer" is disabled for as long as the
            // edit lasts.
            QCOMPARE(env.messagerie.bips, 1);
            QVERIFY(!bouton(f, "BtnFermer")->isEnabled());
            clique(f, "BtnValider");
            // Martin renamed Aubert moves from the last row to row 1, between albert and Durand.
            // His commune, Lyon, is looked for on that new row to show that the whole card moved.
            QCOMPARE(colonne(f->liste()->model(), R::Nom), (QStringList{"albert", "Aubert", "Durand & Fils (SARL)"}));
            QCOMPARE(colonne(f->liste()->model(), R::Commune).at(1), QStringLiteral("Lyon"));
            // The row count is read again on each pass, and row 0 is always the one taken, since
            // the rows below move up after a deletion. The loop ends only because each pass
            // removes a card.
            while (f->liste()->model()->rowCount() > 0) {
                clicCellule(f->liste(), 0, 0);
                // "Supprimer" alone removes nothing for good: "Valider" has to confirm it, as for
                // an add or an edit.
                clique(f, "BtnSupprimer");
                clique(f, "BtnValider");
            }
            QCOMPARE(f->saisie(), QStringList(R::NbColonnes));
            clique(f, "BtnFermer");
        });
        // An emptied client directory keeps its file, with all its headings and no line. The
        // supplier directory does otherwise: its file goes away with the last card.
        const std::optional<TableSnapshot> t = TableSnapshot::lire(env.fonction().CheminDatas + R::nomFichier());
        QVERIFY(t);
        QCOMPARE(t->entetes, R::entetes());
        QCOMPARE(t->lignes.size(), 0);
    }

    // Sorts by a click on a heading, then searches in the order that sort gives; the row numbers
    // below all depend on it.
    void triEtRecherche()
    {
        EnvFenetres env(false);
        troisClients(env);
        TFormFichierClient f;
        ouvre(f, Ouverture::Simple, std::nullopt, [&](TFormFichierClient *f) {
            QHeaderView *h = f->liste()->horizontalHeader();
            // The click lands ten pixels inside the section: at its very edge the header could
            // take the press for a change of width.
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(R::Commune) + 10, 10));
            // By commune the rows are now 0 albert (Albi), 1 Martin (Lyon), 2 Durand (Nîmes).
            QCOMPARE(colonne(f->liste()->model(), R::Commune), (QStringList{"Albi", "Lyon", "Nîmes"}));

            BarreRecherche *b = f->barreRecherche();
            // The case box is not ticked yet, so "FILS" finds "Fils" in Durand's name on row 2,
            // and the card found is loaded into the inputs.
            QTest::keyClicks(b->champ(), QStringLiteral("FILS"));
            QTest::mouseClick(b->boutonSuivant(), Qt::LeftButton);
            QCOMPARE(f->ligneCourante(), 2);
            QCOMPARE(f->saisie().value(R::Nom), QStringLiteral("Durand & Fils (SARL)"));
            b->champ()->setText(QStringLiteral("l"));
            QTest::mouseClick(b->boutonSuivant(), Qt::LeftButton);  // nothing further on Durand's row: round to "albert"
            QCOMPARE(f->ligneCourante(), 0);
            // Backwards from row 0 the search goes round the other way, to the last row, where
            // "Fils" holds an "l".
            QTest::mouseClick(b->boutonPrecedent(), Qt::LeftButton);
            QCOMPARE(f->ligneCourante(), 2);
            // With case counting, "FILS" is nowhere in the list: the search beeps and leaves the
            // current row alone. A total of one beep also shows that going round, in both
            // directions, was silent.
            b->caseMajMin()->setChecked(true);
            b->champ()->setText(QStringLiteral("FILS"));
            QTest::mouseClick(b->boutonSuivant(), Qt::LeftButton);
            QCOMPARE(env.messagerie.bips, 1);
            QCOMPARE(f->ligneCourante(), 2);
        });
    }

    // Supplies the bool column that tableur() fetches as "oui"; the two names have to agree.
    void tableur_data() { deuxCas("oui", "oui", "non"); }
    void tableur()
    {
        QFETCH(bool, oui);
        EnvFenetres env(false);
        troisClients(env);
        // The answer the test's message service will give to the confirmation, set before the
        // window can ask.
        env.messagerie.reponse = oui;
        TFormFichierClient f;
        QString propose;
        // Takes the place of the file dialog. It notes the folder proposed and returns a path
        // without an extension: the window adds ".xlsx" itself, as the file looked for below
        // shows.
        f.choisitFichierExport = [&](const QString &dossier) {
            propose = dossier;
            return dossier + QStringLiteral("clients");
        };
        ouvre(f, Ouverture::Simple, std::nullopt, [](TFormFichierClient *f) { clique(f, "BtExport"); });
        // The question is asked in both cases, so it is checked before the test splits on the
        // answer.
        QCOMPARE(env.messagerie.messages, QStringList{QStringLiteral("confirmation: Confirmez la copie de la liste des clients vers un tableur")});
        const QString fichier = env.exports() + QStringLiteral("clients.xlsx");
        // Refused, the export leaves no file, and the rest of the test has nothing to look at.
        QCOMPARE(QFileInfo::exists(fichier), oui);
        if (!oui)
            return;
        QCOMPARE(propose, env.exports());
        // One row of headings and the three cards.
        QCOMPARE(lignesFeuille(fichier), 4);
        const QString texte = texteFeuille(fichier);
        // The sheet is read as raw XML, where the "&" of the name is written as an entity.
        QVERIFY(texte.contains(QStringLiteral("N°TVA")) && texte.contains(QStringLiteral("Durand &amp; Fils (SARL)")));
        // A finished export is opened at once, through the navigator that the test records.
        QCOMPARE(env.navigateur.ouvertes, QList<QUrl>{QUrl::fromLocalFile(fichier)});
    }

    // An import is all or nothing: the same file is brought in first with a faulty line, then
    // without it, and the directory is exported as vCard.
    void importEtVCard()
    {
        EnvFenetres env(false);
        troisClients(env);
        const QString datas = env.fonction().CheminDatas;
        const QString csv = env.exports() + QStringLiteral("contacts.csv");
        // QFile creates the file but not its folder, which has to exist before the open.
        QDir().mkpath(env.exports());
        QFile fichier(csv);
        QVERIFY(fichier.open(QIODevice::WriteOnly));
        fichier.write("Civilité;Nom;Ville;Portable\r\n;Leroy;Marseille;06\r\nM.;Martin;Lyon;\r\n;;Paris;07\r\n");
        fichier.close();
        // The bytes of the directory before the import, to show that a refusal does not even
        // rewrite the file.
        const QByteArray avant = octets(datas + R::nomFichier());
        TFormFichierClient f;
        f.choisitFichierImport = [&](const QString &) { return csv; };
        f.choisitFichierVCard = [&](const QString &dossier) { return dossier + QStringLiteral("clients"); };
        ouvre(f, Ouverture::Simple, std::nullopt, [&](TFormFichierClient *f) {
            clique(f, "BtImporter");
            QCOMPARE(env.messagerie.messages.size(), 1);
            // The path of the file stands between this start and the end checked next, so the two
            // are tested apart.
            QVERIFY2(env.messagerie.messages.first().startsWith(QStringLiteral("erreur: Le fichier ")), qPrintable(env.messagerie.messages.first()));
            QVERIFY(env.messagerie.messages.first().endsWith(QStringLiteral("ligne 4 : le nom du client manque")));
            // Leroy, on a good line, is not brought in either: one fault and the whole file is
            // refused.
            QCOMPARE(f->liste()->model()->rowCount(), 3);
            QCOMPARE(octets(datas + R::nomFichier()), avant);

            // Same path, since the chooser set above returns csv each time; the old contents are
            // dropped, or the faulty line would survive.
            QVERIFY(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
            fichier.write("Civilité;Nom;Ville;Portable\r\n;Leroy;Marseille;06\r\nM.;Martin;Lyon;\r\n");
            fichier.close();
            // Emptied so that the comparison after the second import sees its message alone.
            env.messagerie.messages.clear();
            clique(f, "BtImporter");
            // M. Martin of Lyon was there already, with nothing more: he is not brought twice.
            QCOMPARE(env.messagerie.messages, QStringList{"information: 1 fiche importée.\n1 fiche était déjà dans le répertoire."});
            QCOMPARE(colonne(f->liste()->model(), R::Nom), (QStringList{"albert", "Durand & Fils (SARL)", "Leroy", "Martin"}));
            // Loaded while the window is still open: an import is saved at once, without waiting
            // for the close. Three cards and Leroy make 4.
            R relu(datas);
            QVERIFY(relu.charge());
            QCOMPARE(relu.nombre(), 4);

            clique(f, "BtVCard");
            // One card per client, in the path the chooser returned with ".vcf" added by the
            // window.
            QCOMPARE(octets(env.exports() + QStringLiteral("clients.vcf")).count("BEGIN:VCARD"), 4);
        });
    }

    // A directory that can't be read is reported and left as it is. Were the window to open on an
    // empty list instead, its next save would replace the damaged file.
    void repertoireIllisibleNonOuvert()
    {
        EnvFenetres env(false);
        QDir().mkpath(env.fonction().CheminDatas);
        const QString chemin = env.fonction().CheminDatas + R::nomFichier();
        QFile abime(chemin);
        QVERIFY(abime.open(QIODevice::WriteOnly));
        // A table file with the single heading "Titre", far from the columns a client directory
        // has.
        abime.write("OrdivalTable\t1\nW\nH\tTitre\nR\tM.\n");
        abime.close();
        TFormFichierClient f;
        bool montree = false;
        // The action runs only if the window is shown, so montree staying false shows that ouvre()
        // gave up first.
        const int resultat = ouvre(f, Ouverture::Simple, std::nullopt, [&](TFormFichierClient *) { montree = true; });
        QCOMPARE(resultat, int(QDialog::Rejected));
        QVERIFY(!montree);
        QCOMPARE(env.messagerie.messages.size(), 1);
        QVERIFY(env.messagerie.messages.first().contains(R::nomFichier()));
        QCOMPARE(octets(chemin), QByteArray("OrdivalTable\t1\nW\nH\tTitre\nR\tM.\n"));
    }

    // The supplier window is shown with show(), so the test drives it directly, with no guard or
    // lambda. Unlike the client window it writes its file on closing and may be closed during an
    // add.
    void fournisseurs()
    {
        EnvFenetres env(false);
        const QString fichier = env.fonction().CheminDatas + RepertoireFournisseurs::nomFichier();
        {
            // The block destroys this first window before the file is read and before a second one
            // loads it.
            TFormFichierfournisseurs f;
            f.show();
            QCOMPARE(f.windowTitle(), QStringLiteral("Répertoire Fournisseurs"));
            QVERIFY(!bouton(&f, "BtnMonter")->isVisible());
            QVERIFY(f.liste()->isColumnHidden(RepertoireFournisseurs::Adresse1) && !f.liste()->isColumnHidden(RepertoireFournisseurs::Portable));
            const std::initializer_list<std::pair<const char *, const char *>> cartes{{"Point P, Nîmes", "04 66"}, {"bigmat", "04 67"}};
            for (const auto &[nom, tel] : cartes) {
                clique(&f, "BtnAjouter");
                // After "Ajouter" the name can be typed straight away.
                QCOMPARE(f.focusWidget(), champ(&f, "Ed_Nomfournisseur"));
                tape(&f, "Ed_Nomfournisseur", QString::fromUtf8(nom));
                tape(&f, "Ed_Tel", QString::fromUtf8(tel));
                tape(&f, "ed_TVA", QStringLiteral("FR1"));
                clique(&f, "BtnValider");
            }
            QCOMPARE(colonne(f.liste()->model(), 0), (QStringList{"bigmat", "Point P, Nîmes"}));
            QVERIFY(!QFileInfo::exists(fichier));  // written when the window closes
            clique(&f, "BtnFermer");
        }
        // The bytes expected are exact: fields in quotes, so that the comma of "Point P, Nîmes"
        // does not split it, a comma and a lone quote at the end of each line, and "î" as the
        // single byte EE, where UTF-8 would take two.
        QCOMPARE(octets(fichier), QByteArray("\"bigmat\",\"04 67\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"FR1\",\"\r\n"
                                             "\"Point P, N\xEEmes\",\"04 66\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"FR1\",\"\r\n"));
        TFormFichierfournisseurs f;
        f.show();
        // Row 1 in the saved order, after bigmat; its fields come back with the accent restored.
        clicCellule(f.liste(), 1, 0);
        QCOMPARE(champ(&f, "Ed_Nomfournisseur")->text(), QStringLiteral("Point P, Nîmes"));
        QCOMPARE(champ(&f, "ed_TVA")->text(), QStringLiteral("FR1"));
        // Closed during an add, the card is given up.
        clique(&f, "BtnAjouter");
        tape(&f, "Ed_Nomfournisseur", QStringLiteral("Perdu"));
        // The client window refuses to close in this state; here reject() closes it, and the two
        // saved cards are all that remain.
        f.reject();
        QVERIFY(!f.isVisible());
        QCOMPARE(f.repertoire().nombre(), 2);
        // Every card deleted: no file left.
        f.show();
        for (int i = 0; i < 2; ++i) {
            clicCellule(f.liste(), 0, 0);
            clique(&f, "BtnSupprimer");
            clique(&f, "BtnValider");
        }
        clique(&f, "BtnFermer");
        // With no card left the file is removed, not written empty.
        QVERIFY(!QFileInfo::exists(fichier));
        QCOMPARE(env.messagerie.messages, QStringList());
    }

    // From the main window: the two commands, the client header's button in its two modes, the
    // card copied into the header, and the names proposed as one is typed.
    void fenetrePrincipale()
    {
        // The order of the steps matters: the header button needs an open dossier, and its mode
        // changes once the header has a name.
        EnvFenetres env(false);
        troisClients(env);
        env.fonction().reglages.Tva = 20;  // no first-run welcome
        TFormMainORV principale;
        // Answers the choice of document type that a new dossier asks for, so no dialog waits for
        // a user.
        principale.choisitTypeDocument = [] { return TFormMainORV::ChoixDocument{QStringLiteral("DE"), QStringLiteral("1")}; };
        principale.show();
        QVERIFY(QTest::qWaitForWindowExposed(&principale));
        Ouverture vue = Ouverture::Simple;
        {
            // Each guard lives in its own block, so it is gone before the next window of the same
            // type opens with another action.
            const auto garde = quandOuvert<TFormFichierClient>([&](TFormFichierClient *f) {
                vue = f->ouverture();
                clique(f, "BtnFermer");
            });
            QTest::mouseClick(principale.ruban()->bouton(QStringLiteral("btn_Client")), Qt::LeftButton);
        }
        QCOMPARE(vue, Ouverture::Simple);
        bool fournisseurs = false;
        {
            const auto garde = quandOuvert<TFormFichierfournisseurs>([&](TFormFichierfournisseurs *f) { fournisseurs = true; f->accept(); });
            QTest::mouseClick(principale.ruban()->bouton(QStringLiteral("BtnFournisseurs")), Qt::LeftButton);
        }
        QVERIFY(fournisseurs);

        // Until now no dossier was open; from here the header and its directory button can be
        // used.
        principale.BT_Dossier_NouveauClick();
        QVERIFY(principale.session().ouvert());
        TFrameclient *cadre = principale.frameClient();
        auto *synchronise = cadre->findChild<QToolButton *>(QStringLiteral("BtRepertoireClients"));
        QVERIFY(synchronise->isEnabled());
        {
            const auto garde = quandOuvert<TFormFichierClient>([&](TFormFichierClient *f) {
                vue = f->ouverture();
                clicCellule(f->liste(), ligneDe(f->liste()->model(), QStringLiteral("Durand & Fils (SARL)")), 0);
                clique(f, "btn_Copier");
            });
            QTest::mouseClick(synchronise, Qt::LeftButton);
        }
        // The new dossier has no client name, so the button opens the directory for copying a card
        // into the header.
        QCOMPARE(vue, Ouverture::Vide);
        // The header receives the cleaned name, while its label puts the title in front with a
        // space.
        QCOMPARE(cadre->nom(), QStringLiteral("Durand & Fils  SARL "));
        QCOMPARE(cadre->fiche().commune, QStringLiteral("Nîmes"));
        QCOMPARE(cadre->findChild<QLabel *>(QStringLiteral("LabelNomClient"))->text(), QStringLiteral("Sté Durand & Fils  SARL "));
        {
            const auto garde = quandOuvert<TFormFichierClient>([&](TFormFichierClient *f) {
                vue = f->ouverture();
                clique(f, "BtnFermer");
            });
            QTest::mouseClick(synchronise, Qt::LeftButton);
        }
        // The same button, now that the header has a name, opens the directory in the mode that
        // offers to create a card from it.
        QCOMPARE(vue, Ouverture::Ajout);

        // The completer offers the directory's names; the one chosen brings its card.
        QCompleter *c = principale.completeurClients();
        QCOMPARE(cadre->findChild<QLineEdit *>(QStringLiteral("Ed_NomClient"))->completer(), c);
        // "ALB" finds "albert": the completer takes no account of case.
        c->setCompletionPrefix(QStringLiteral("ALB"));
        QCOMPARE(c->completionCount(), 1);
        // What would be put in the field is the bare name, while the list shows the commune beside
        // it to tell namesakes apart.
        QCOMPARE(c->currentCompletion(), QStringLiteral("albert"));
        QCOMPARE(c->completionModel()->index(0, 0).data().toString(), QStringLiteral("albert — Albi"));
        // Sent by hand, as if the line had been picked in the list. The index must come from the
        // completion model, which holds only the matches, and it selects the index form of the
        // signal. The chosen card replaces Durand's in the header.
        emit c->activated(c->completionModel()->index(0, 0));
        QCOMPARE(cadre->nom(), QStringLiteral("albert"));
        QCOMPARE(cadre->fiche().commune, QStringLiteral("Albi"));
    }
};

// Widgets need a full QApplication, which this macro creates before running the tests.
QTEST_MAIN(TestFenetresRepertoires)
#include "tst_fenetres_repertoires.moc"
#include "core/moc_NavigateurTest.cpp"
