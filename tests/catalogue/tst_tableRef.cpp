// The reference-table window pattern and the sales-condition texts window built on it.
#include "MessagerieEssai.h"

#include "catalogue/TextesConditions.h"
#include "catalogue/ui/UTableRef.h"
#include "catalogue/ui/UTexteMessage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace {
// A small window on the pattern: three rows, one field of each kind the pattern knows.
class FenetreEssai : public TFormTabRef
{
public:
    using TFormTabRef::ajouteBouton;

    // The four widgets laid out in zoneChamps become the fields that the pattern enables, disables
    // and clears. filtre is a child of the window and is excluded explicitly, so it stays usable
    // in navigation. The rows are added straight to the model, which gives the movement tests a
    // known a, b, c order.
    FenetreEssai()
    {
        setColonnes({QStringLiteral("Nom")});
        auto *l = new QVBoxLayout(zoneChamps());
        for (QWidget *w : std::initializer_list<QWidget *>{nom = new QLineEdit, coche = new QCheckBox(QStringLiteral("Actif")),
                                                          nombre = new QSpinBox, choix = new QComboBox})
            l->addWidget(w);
        choix->addItems({QStringLiteral("un"), QStringLiteral("deux")});
        filtre = new QLineEdit(this);
        exclutDesChamps(filtre);
        for (const char *n : {"a", "b", "c"})
            modeleStandard()->appendRow(new QStandardItem(QString::fromLatin1(n)));
    }
    // Hook through which the pattern shows a row. Copying the row's name into nom lets the tests
    // see which row was shown.
    void clicListe(int ligne) override { nom->setText(modele()->index(ligne, 0).data().toString()); ++clics; }

    QLineEdit *nom, *filtre;
    QCheckBox *coche;
    QSpinBox *nombre;
    QComboBox *choix;
    int clics = 0;
};

// First column from top to bottom, so one comparison checks the order after a move as well as the
// content.
QStringList colonne(const QAbstractItemModel *m)
{
    QStringList c;
    for (int i = 0; i < m->rowCount(); ++i)
        c << m->index(i, 0).data().toString();
    return c;
}

// Raw bytes of a file, with no text decoding or line-end conversion, so CRLF and accented bytes
// are compared as stored. A file that cannot be opened gives an empty array, which differs from
// every expected content here.
QByteArray octets(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// Takes the window pattern through its modes on FenetreEssai, then does the same with the texts
// window on a real file. Mode '_' is navigation, with the list active and the fields disabled;
// 'A', 'E' and 'S' lock the list until the user validates or cancels. The texts window adds a life
// cycle to this: it reads its file when shown, writes it when closed, and refreshes the
// TextesConditions it was given. The tests therefore compare the file's bytes after close.
class TestTableRef : public QObject
{
    Q_OBJECT
private slots:
    void navigationALOuverture()
    {
        FenetreEssai f;
        // Values set before show have to be gone once the window is open, because opening starts
        // in navigation with no row chosen.
        f.nom->setText(QStringLiteral("reste"));
        f.nombre->setValue(7);
        f.show();
        QCOMPARE(f.mode(), QLatin1Char('_'));
        QCOMPARE(f.ligneCourante(), -1);
        QVERIFY(f.liste()->isEnabled());
        QCOMPARE(f.champs().size(), 4);  // not the filter, not the spin box's own edit box
        for (QWidget *c : f.champs())
            QVERIFY2(!c->isEnabled(), qPrintable(c->metaObject()->className()));
        QVERIFY(f.nom->text().isEmpty());
        QCOMPARE(f.nombre->value(), 0);
        QVERIFY(f.filtre->isEnabled());
        QVERIFY(f.boutonAjouter()->isEnabled() && f.boutonFermer()->isEnabled());
        // These need a current row or an edit in progress, and the window opens with neither.
        for (QPushButton *b : {f.boutonEditer(), f.boutonSupprimer(), f.boutonMonter(), f.boutonDescendre(),
                               f.boutonValider(), f.boutonAnnuler()})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    }

    void selection_data()
    {
        QTest::addColumn<int>("ligne");
        QTest::addColumn<bool>("monter");
        QTest::addColumn<bool>("descendre");
        // With three rows, the first cannot go up, the last cannot go down and the middle one can
        // do both.
        QTest::newRow("premiere") << 0 << false << true;
        QTest::newRow("milieu") << 1 << true << true;
        QTest::newRow("derniere") << 2 << true << false;
    }
    void selection()
    {
        QFETCH(int, ligne);
        QFETCH(bool, monter);
        QFETCH(bool, descendre);
        FenetreEssai f;
        f.show();
        // The rows are drawn in the viewport, so the click goes there, at the centre of the row's
        // cell, and passes through the view's real selection path.
        QTest::mouseClick(f.liste()->viewport(), Qt::LeftButton, {}, f.liste()->visualRect(f.modele()->index(ligne, 0)).center());
        QCOMPARE(f.ligneCourante(), ligne);
        QCOMPARE(f.nom->text(), colonne(f.modele()).at(ligne));  // the click shows the row
        QVERIFY(f.boutonEditer()->isEnabled());
        QVERIFY(f.boutonSupprimer()->isEnabled());
        QCOMPARE(f.boutonMonter()->isEnabled(), monter);
        QCOMPARE(f.boutonDescendre()->isEnabled(), descendre);
    }

    void modes_data()
    {
        QTest::addColumn<QString>("bouton");
        QTest::addColumn<QChar>("mode");
        QTest::addColumn<bool>("champsActifs");
        QTest::addColumn<QString>("texte");  // the field's content once in the mode
        // Adding starts from an empty field although row 1 is current; editing and deleting keep
        // showing "b".
        QTest::newRow("ajout") << "BtnAjouter" << QChar(u'A') << true << "";
        QTest::newRow("edition") << "BtnEditer" << QChar(u'E') << true << "b";
        // Deleting shows the entry with its fields disabled: it can be confirmed or given up, not
        // changed.
        QTest::newRow("suppression") << "BtnSupprimer" << QChar(u'S') << false << "b";
    }
    void modes()
    {
        QFETCH(QString, bouton);
        QFETCH(QChar, mode);
        QFETCH(bool, champsActifs);
        QFETCH(QString, texte);
        MessagerieEssai messagerie;
        FenetreEssai f;
        f.show();
        f.selectionneLigne(1);
        // Ticked before the mode begins, so that the check below can tell clearing from keeping:
        // only adding unticks it.
        f.coche->setChecked(true);
        QTest::mouseClick(f.findChild<QPushButton *>(bouton), Qt::LeftButton);
        QCOMPARE(f.mode(), mode);
        QCOMPARE(f.nom->text(), texte);
        QCOMPARE(f.coche->isChecked(), mode != QLatin1Char('A'));
        QCOMPARE(f.choix->currentIndex(), 0);  // drop-downs are never cleared
        for (QWidget *c : f.champs())
            QCOMPARE(c->isEnabled(), champsActifs);
        QVERIFY(!f.liste()->isEnabled());
        for (QPushButton *b : {f.boutonAjouter(), f.boutonFermer(), f.boutonMonter(), f.boutonDescendre(),
                               f.boutonEditer(), f.boutonSupprimer()})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        QVERIFY(f.boutonValider()->isEnabled() && f.boutonAnnuler()->isEnabled());

        // No way out while editing: the window stays and beeps.
        f.close();
        f.reject();
        QVERIFY(f.isVisible());
        // One beep for close and one for reject. A direct reject is refused during an edit, while
        // the Escape key is treated as a cancel, as the next step shows.
        QCOMPARE(messagerie.bips, 2);
        // Escape gives up the edit; then the window closes.
        QTest::keyClick(&f, Qt::Key_Escape);
        QCOMPARE(f.mode(), QLatin1Char('_'));
        QVERIFY(f.isVisible());
        f.close();
        QVERIFY(!f.isVisible());
    }

    void validationCommune()
    {
        FenetreEssai f;
        f.show();
        f.selectionneLigne(2);
        f.editer();
        f.nombre->setValue(5);
        QTest::mouseClick(f.boutonValider(), Qt::LeftButton);
        QCOMPARE(f.mode(), QLatin1Char('_'));
        // Validating ends as opening begins: no current row, empty and disabled fields, active
        // list.
        QCOMPARE(f.ligneCourante(), -1);
        QVERIFY(f.nom->text().isEmpty());
        QCOMPARE(f.nombre->value(), 0);
        QVERIFY(!f.nom->isEnabled());
        QVERIFY(f.liste()->isEnabled() && f.boutonAjouter()->isEnabled());
    }

    // A list that could not be read is shown as it is: nothing to add, edit, delete or move.
    void lectureSeule()
    {
        FenetreEssai f;
        f.show();
        f.setLectureSeule(true);
        f.selectionneLigne(1);
        for (QPushButton *b : {f.boutonAjouter(), f.boutonEditer(), f.boutonSupprimer(), f.boutonMonter(), f.boutonDescendre()})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        QVERIFY(f.boutonFermer()->isEnabled() && f.liste()->isEnabled());
        // The methods are called directly too, since a disabled button only stops clicks. Each has
        // to refuse on its own, leaving the mode and the row order unchanged.
        f.ajouter();
        f.editer();
        f.supprimer();
        f.monter();
        QCOMPARE(f.mode(), QLatin1Char('_'));
        QCOMPARE(colonne(f.modele()), QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
        f.setLectureSeule(false);
        // The row chosen earlier is still current, so the edit button comes back without a new
        // selection.
        QVERIFY(f.boutonAjouter()->isEnabled() && f.boutonEditer()->isEnabled());
    }

    void monterDescendre()
    {
        FenetreEssai f;
        f.show();
        // Needed for the hasFocus check after the first move, as focus belongs to the active
        // window.
        QApplication::setActiveWindow(&f);
        f.selectionneLigne(2);
        QTest::mouseClick(f.boutonMonter(), Qt::LeftButton);
        QCOMPARE(colonne(f.modele()), QStringList({QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("b")}));
        // The selection follows the moved row: "c" goes from 2 to 1 and stays current, so repeated
        // clicks keep carrying the same entry.
        QCOMPARE(f.ligneCourante(), 1);
        QVERIFY(f.liste()->hasFocus());
        QTest::mouseClick(f.boutonMonter(), Qt::LeftButton);
        QCOMPARE(colonne(f.modele()), QStringList({QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b")}));
        QCOMPARE(f.ligneCourante(), 0);
        // At either end the matching button goes off at once, which keeps a move from leaving the
        // list.
        QVERIFY(!f.boutonMonter()->isEnabled());
        QTest::mouseClick(f.boutonDescendre(), Qt::LeftButton);
        QTest::mouseClick(f.boutonDescendre(), Qt::LeftButton);
        QCOMPARE(colonne(f.modele()), QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
        QCOMPARE(f.ligneCourante(), 2);
        QVERIFY(!f.boutonDescendre()->isEnabled());
    }

    void boutonsEtiquetes()
    {
        FenetreEssai f;
        auto *navigation = new QPushButton(QStringLiteral("Exporter"));
        auto *edition = new QPushButton(QStringLiteral("Couleur"));
        // The number says when an added button is usable: 1 in navigation, 2 while editing. The
        // pattern then switches it with its own buttons.
        f.ajouteBouton(navigation, 1);
        f.ajouteBouton(edition, 2);
        f.show();
        QVERIFY(navigation->isEnabled() && !edition->isEnabled());
        f.ajouter();
        QVERIFY(!navigation->isEnabled() && edition->isEnabled());
        f.annuler();
        QVERIFY(navigation->isEnabled() && !edition->isEnabled());
    }

    // ------------------------------------------------------------------ texts window

    void textesAllerRetour()
    {
        MessagerieEssai messagerie;
        QTemporaryDir dir;
        const QString chemin = dir.filePath(QStringLiteral("MessageORV.dtx"));
        {
            QFile f(chemin);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // One text per line: a two-letter family code, then the text, with ###/### where it
            // breaks into a new line. Accents are single bytes (\xE8 is è) and lines end with
            // CRLF.
            f.write("FAR\xE8glement comptant.\r\nDEPremi\xE8re phrase.###/###Seconde phrase.\r\n");
        }
        TextesConditions enMemoire;
        TFormTexteMessage f(enMemoire, chemin);
        f.show();
        const QAbstractItemModel *m = f.modele();
        QCOMPARE(m->rowCount(), 2);
        QCOMPARE(m->index(1, 0).data().toString(), QStringLiteral("Devis"));
        f.selectionneLigne(1);
        QCOMPARE(f.memoTexte()->toPlainText().split(QLatin1Char('\n')),
                 QStringList({QStringLiteral("Première phrase."), QStringLiteral("Seconde phrase.")}));
        QCOMPARE(f.familleChoisie(), QStringLiteral("Devis"));
        QVERIFY(!f.memoTexte()->isEnabled());
        f.close();
        QVERIFY(messagerie.messages.isEmpty());
        // Opening, selecting and closing without an edit has to give back the same bytes,
        // separators and line ends included.
        QCOMPARE(octets(chemin), QByteArray("FAR\xE8glement comptant.\r\nDEPremi\xE8re phrase.###/###Seconde phrase.\r\n"));
        // enMemoire started empty; its two entries come from the file handled by the window.
        QCOMPARE(enMemoire.entrees().size(), 2);
    }

    void textesModes()
    {
        QTemporaryDir dir;
        const QString chemin = dir.filePath(QStringLiteral("MessageORV.dtx"));
        TextesConditions enMemoire;
        TFormTexteMessage f(enMemoire, chemin);
        f.show();  // no file yet: an empty list
        QCOMPARE(f.modele()->rowCount(), 0);
        // Facture is the family when none has been chosen.
        QCOMPARE(f.familleChoisie(), QStringLiteral("Facture"));

        // A text entered as a progress-invoice text.
        f.ajouter();
        QVERIFY(f.memoTexte()->isEnabled() && f.groupeFamille()->findChild<QRadioButton *>(QStringLiteral("RbSituation"))->isEnabled());
        f.memoTexte()->setPlainText(QStringLiteral("Situation à 30 jours.\nRetenue 5 %."));
        f.findChild<QRadioButton *>(QStringLiteral("RbSituation"))->click();
        f.valider();
        f.ajouter();
        f.memoTexte()->setPlainText(QStringLiteral("Devis valable 3 mois."));
        // Chooses the family by name, where the previous text used a click on the radio button;
        // both end up as the code at the start of the line.
        f.choisitFamille(QStringLiteral("Devis"));
        f.valider();
        f.ajouter();
        f.memoTexte()->setPlainText(QStringLiteral("A supprimer"));
        f.valider();
        QCOMPARE(f.modele()->rowCount(), 3);
        // Edit the quote's text, delete the third row.
        f.selectionneLigne(1);
        f.editer();
        f.memoTexte()->setPlainText(QStringLiteral("Devis valable 6 mois."));
        f.valider();
        f.selectionneLigne(2);
        // Deletion takes two steps: supprimer enters the mode and valider removes the row.
        f.supprimer();
        f.valider();
        f.close();

        // The lines follow the order of the list. A line break in the memo becomes ###/###, à
        // becomes \xE0, and the deleted text leaves nothing behind.
        QCOMPARE(octets(chemin), QByteArray("SISituation \xE0 30 jours.###/###Retenue 5 %.\r\nDEDevis valable 6 mois.\r\n"));
        // The program's list was reloaded: the text is offered to progress invoices only.
        int position = 0;
        // The search starts from position, so it is set back to 0 before another family is asked
        // for. An empty optional means that no text suits the family.
        QCOMPARE(enMemoire.texteSuivant(position, QStringLiteral("SI")), std::optional<QString>(QStringLiteral("Situation à 30 jours.\nRetenue 5 %.")));
        position = 0;
        QVERIFY(!enMemoire.texteSuivant(position, QStringLiteral("FA")));
        // Opening again shows the file.
        f.show();
        QCOMPARE(f.modele()->rowCount(), 2);
        QCOMPARE(f.modele()->index(0, 0).data().toString(), QStringLiteral("Situation"));
    }

    void textesEcritureImpossible()
    {
        MessagerieEssai messagerie;
        QTemporaryDir dir;
        // A folder stands where the file should be: the write fails and says so.
        const QString chemin = dir.filePath(QStringLiteral("MessageORV.dtx"));
        QVERIFY(QDir().mkpath(chemin));
        TextesConditions enMemoire;
        TFormTexteMessage f(enMemoire, chemin);
        f.show();
        f.close();
        // The window closes even though the file could not be written; the failure is reported in
        // a message and does not hold the user there.
        QVERIFY(!f.isVisible());
        QVERIFY(!messagerie.messages.isEmpty());
        QVERIFY(messagerie.messages.first().contains(QStringLiteral("MessageORV.dtx")));
    }

    // The file could not be read when the window opened (a share that did not answer): the
    // window lists nothing and must not write that empty list over the texts on closing.
    void textesIllisiblesJamaisEcrases()
    {
        MessagerieEssai messagerie;
        QTemporaryDir dir;
        const QString chemin = dir.filePath(QStringLiteral("MessageORV.dtx"));
        QVERIFY(QDir().mkpath(chemin));
        TextesConditions enMemoire;
        TFormTexteMessage f(enMemoire, chemin);
        f.show();
        QCOMPARE(f.modele()->rowCount(), 0);
        // The folder gives way to a real file while the window is open. A write would now succeed,
        // so only the window's memory of the failed read keeps the texts from being replaced by
        // its empty list.
        QVERIFY(QDir().rmdir(chemin));
        const QByteArray precieux("FAPaiement \xE0 30 jours.\r\n");
        {
            QFile fichier(chemin);
            QVERIFY(fichier.open(QIODevice::WriteOnly));
            fichier.write(precieux);
        }
        f.close();
        QCOMPARE(octets(chemin), precieux);
        // Other messages may have been collected as well, so only those saying that the file is
        // not rewritten are counted, and there has to be exactly one.
        QVERIFY2(messagerie.messages.filter(QStringLiteral("n'est pas réécrit")).size() == 1, qPrintable(messagerie.messages.join(QLatin1Char('\n'))));
        // Opened again on a readable file, the window writes it back as usual.
        f.show();
        // Showing the window again reads the file afresh, and a successful read lifts the ban on
        // writing.
        QCOMPARE(f.modele()->rowCount(), 1);
        f.close();
        QCOMPARE(octets(chemin), precieux);
    }
};

QTEST_MAIN(TestTableRef)
#include "tst_tableRef.moc"
