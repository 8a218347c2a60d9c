// Every answer of the "Type de document" dialog, pressed in the real dialog, through both
// commands that open it: "Nouveau" of the dossier group and "Nouveau" of the document group.
#include "FenetrePrincipaleTest.h"

#include "catalogue/TextesConditions.h"
#include "catalogue/ui/UChoixModele.h"
#include "core/IniFile.h"
#include "dossier/Numerotation.h"
#include "editing/DocumentEdite.h"
#include "editing/ui/UFrameListeDocument.h"
#include "session/SessionDossier.h"

#include <QApplication>
#include <QCommandLinkButton>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class TestTypesDocument : public QObject, public BaseFenetrePrincipale
{
    Q_OBJECT

    // Presses a button of the dialog once it is shown (modal, from the command).
    static void repondDialogue(const QString &bouton)
    {
        QTimer::singleShot(0, [bouton] {
            auto *d = qobject_cast<TFormChoixModele *>(QApplication::activeModalWidget());
            QVERIFY2(d, "le dialogue « Type de document » n'est pas ouvert");
            auto *b = d->findChild<QAbstractButton *>(bouton);
            QVERIFY2(b, qPrintable(bouton));
            b->click();
        });
    }
    // Closes the unnamed dossier, answering "Fermer SANS enregistrer".
    void fermeSansNom()
    {
        if (!m_fenetre->session().ouvert())
            return;
        m_messages->choixTache = 0;
        clic("BT_Dossier_Fermer");
        m_messages->choixTache = -1;
        QVERIFY(!m_fenetre->session().ouvert());
    }

private slots:
    void initTestCase() { ouvreFenetre(); }
    void cleanupTestCase() { fermeFenetre(); }
    void cleanup() { fermeSansNom(); }

    void choix_data()
    {
        QTest::addColumn<QString>("commande");
        QTest::addColumn<QString>("bouton");
        QTest::addColumn<QString>("type");    // empty: nothing created
        QTest::addColumn<QString>("cle");     // the numbering key the number goes back to
        for (const char *commande : {"BT_Dossier_Nouveau", "BT_AjouterDocument"}) {
            const QByteArray c(commande);
            QTest::newRow(c + " devis") << commande << "BtnDevis" << "DE" << "Devis";
            QTest::newRow(c + " facture") << commande << "BtnFacture" << "FA" << "Facture";
            // In a dossier without any progress invoice: an empty one, no question asked.
            QTest::newRow(c + " situation") << commande << "BtnSituation" << "SI" << "Facture";
            QTest::newRow(c + " annuler") << commande << "BtnAnnuler" << "" << "";
        }
    }
    void choix()
    {
        QFETCH(QString, commande);
        QFETCH(QString, bouton);
        QFETCH(QString, type);
        QFETCH(QString, cle);
        const bool ajout = commande == QStringLiteral("BT_AjouterDocument");
        if (ajout) {
            // A dossier holding one invoice, being edited.
            repondDialogue(QStringLiteral("BtnFacture"));
            clic("BT_Dossier_Nouveau");
            QVERIFY(m_fenetre->session().ouvert());
        }
        const numerotation::Proposition avant = numerotation::propose(m_fonction->CheminDatas);
        // What the dialog proposes: past the numbers that wait for their document's first save.
        const numerotation::Proposition propose = m_fenetre->session().propositionNumeros();
        const int messages = int(m_messages->messages.size());

        repondDialogue(bouton);
        clic(commande.toLatin1().constData());

        if (type.isEmpty()) {
            QCOMPARE(m_fenetre->session().ouvert(), ajout);
            QCOMPARE(m_fenetre->document().typeDocument(), QStringLiteral("FA"));
            QCOMPARE(numerotation::propose(m_fonction->CheminDatas).facture, avant.facture);
            QCOMPARE(numerotation::propose(m_fonction->CheminDatas).devis, avant.devis);
            return;
        }
        QVERIFY(m_fenetre->session().ouvert());
        QVERIFY(m_fenetre->document().edition());
        QCOMPARE(m_fenetre->document().typeDocument(), type);
        QCOMPARE(m_fenetre->document().numero, cle == QStringLiteral("Devis") ? propose.devis : propose.facture);
        // The number reaches the numbering file at the document's first save, not before.
        QCOMPARE(numerotation::propose(m_fonction->CheminDatas).devis, avant.devis);
        QCOMPARE(numerotation::propose(m_fonction->CheminDatas).facture, avant.facture);
        QCOMPARE(m_fenetre->document().GridDoc().ligne(0).avanceDebut.value_or(0), 0);
        // Nothing asked, nothing reported: not even "create the progress invoice automatically?".
        QCOMPARE(m_messages->messages.mid(messages), QStringList());
        if (ajout)
            QCOMPARE(m_fenetre->frameListe()->nombreDocuments(), 1);   // the invoice, stored
    }

    // A new document shows the first sales-condition text of its type; "conditions >" then
    // shows the second one, and the first again after the last.
    void conditionsSuivantes_data()
    {
        QTest::addColumn<QString>("commande");
        QTest::addColumn<QString>("bouton");
        QTest::addColumn<QString>("type");
        for (const char *commande : {"BT_Dossier_Nouveau", "BT_AjouterDocument"}) {
            const QByteArray c(commande);
            QTest::newRow(c + " devis") << commande << "BtnDevis" << "DE";
            QTest::newRow(c + " facture") << commande << "BtnFacture" << "FA";
        }
    }
    void conditionsSuivantes()
    {
        QFETCH(QString, commande);
        QFETCH(QString, bouton);
        QFETCH(QString, type);
        TextesConditions textes;
        QVERIFY(textes.charge(m_fonction->CheminDatas + TextesConditions::nomFichier()));
        QStringList attendus;
        int position = 0;
        while (const std::optional<QString> t = textes.texteSuivant(position, type))
            attendus << *t;
        QCOMPARE(attendus.size(), 2);   // the template has two texts of each of these types
        if (commande == QStringLiteral("BT_AjouterDocument")) {
            repondDialogue(QStringLiteral("BtnSituation"));
            clic("BT_Dossier_Nouveau");
        }
        repondDialogue(bouton);
        clic(commande.toLatin1().constData());
        // Line breaks as the memo gives them back (CR LF) or as the texts hold them (LF).
        const auto conditions = [this] { return QString(m_fenetre->document().conditions).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); };
        QCOMPARE(conditions(), attendus[0]);
        auto *suivantes = m_fenetre->findChild<QPushButton *>(QStringLiteral("BtConditions"));
        QVERIFY(suivantes && suivantes->isEnabled());
        for (const QString &attendu : {attendus[1], attendus[0], attendus[1]}) {
            suivantes->click();
            QCOMPARE(conditions(), attendu);
        }
    }
};

QTEST_MAIN(TestTypesDocument)
#include "tst_typesDocument.moc"
