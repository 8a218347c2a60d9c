// Dossiers with a value the program cannot read, opened and closed in the main window: the
// error is shown, the program goes on, and the file comes back byte for byte as it was.
// Also the unlabelled discount, which must survive the same round trip with its totals.
#include "FenetrePrincipaleTest.h"

#include "dossier/DocumentXml.h"
#include "dossier/UnitDossierXML.h"
#include "editing/DocumentEdite.h"
#include "editing/ui/UFrameListeDocument.h"
#include "session/SessionDossier.h"

#include <QDir>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

namespace {
struct Ligne
{
    QString libelle, quantite, prix, avance;
};

QByteArray octets(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool ecrit(const QString &chemin, const QByteArray &contenu)
{
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(contenu) == contenu.size();
}
} // namespace

class TestDossiersAbimes : public QObject, public BaseFenetrePrincipale
{
    Q_OBJECT

    QString m_type;

    void tape(int rang, const Ligne &l)
    {
        GrilleDocument &g = m_fenetre->document().GridDoc();
        if (rang >= g.rowCount())
            g.insertRows(rang, 1);
        QVERIFY(g.saisit(rang, GrilleDocument::ColLibelle, l.libelle));
        QVERIFY(g.saisit(rang, GrilleDocument::ColQuantite, l.quantite));
        QVERIFY(g.saisit(rang, GrilleDocument::ColPrix, l.prix));
        if (g.situation() && !l.avance.isEmpty())
            QVERIFY(g.saisit(rang, GrilleDocument::ColAvance, l.avance));
    }
    // A dossier made in the window, one document per type given, saved and closed. Returns
    // its file name.
    QString creeDossier(const QString &client, const QStringList &types, const QList<Ligne> &lignes)
    {
        m_type = types.first();
        clic("BT_Dossier_Nouveau");
        m_fenetre->findChild<QLineEdit *>(QStringLiteral("Ed_NomClient"))->setText(client);
        for (int i = 0; i < types.size(); ++i) {
            if (i > 0) {
                m_type = types[i];
                clic("BT_AjouterDocument");
            }
            m_fenetre->findChild<QLineEdit *>(QStringLiteral("edt_Titre"))->setText(QStringLiteral("Travaux"));
            for (int r = 0; r < lignes.size(); ++r)
                tape(r, lignes[r]);
        }
        clic("BT_Dossier_Fermer");
        const QStringList f = QDir(m_fonction->CheminDossiers).entryList({client + QStringLiteral("###*.xml")});
        return f.value(0);
    }
    QString chemin(const QString &fichier) const { return m_fonction->CheminDossiers + fichier; }

private slots:
    void initTestCase()
    {
        ouvreFenetre();
        m_fenetre->choisitTypeDocument = [this] { return TFormMainORV::ChoixDocument{m_type, QStringLiteral("5")}; };
    }
    void cleanupTestCase() { fermeFenetre(); }
    void init() { m_messages->messages.clear(); }

    void ouvertPuisFerme_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("motif");       // what is damaged in the file, as a pattern
        QTest::addColumn<QString>("remplacement");
        QTest::addColumn<QString>("erreur");      // part of the error shown, empty when none
        const QString date = QStringLiteral("<Date>[^<]*</Date>");
        QTest::newRow("date illisible") << "DATE" << "FA" << date << "<Date>32/13/2024</Date>" << "32/13/2024";
        QTest::newRow("date vide") << "VIDE" << "DE" << date << "<Date></Date>" << "Date";
        QTest::newRow("avancement illisible") << "AVANCE" << "SI" << "<AvanceMois>40</AvanceMois>" << "<AvanceMois>4O</AvanceMois>" << "4O";
        QTest::newRow("remise sans libellé") << "REMISE" << "FA" << "" << "" << "";
    }
    void ouvertPuisFerme()
    {
        QFETCH(QString, client);
        QFETCH(QString, type);
        QFETCH(QString, motif);
        QFETCH(QString, remplacement);
        QFETCH(QString, erreur);
        const QString fichier = creeDossier(client, {type}, {{QStringLiteral("Maçonnerie"), QStringLiteral("2"), QStringLiteral("500"), QStringLiteral("40")},
                                                             {QString(), QStringLiteral("1"), QStringLiteral("-100"), {}}});
        QVERIFY(!fichier.isEmpty());
        QByteArray contenu = octets(chemin(fichier));
        if (!motif.isEmpty()) {
            QString texte = QString::fromLatin1(contenu);
            const QRegularExpression re(motif);
            QVERIFY(texte.contains(re));
            texte.replace(texte.indexOf(re), re.match(texte).capturedLength(), remplacement);
            contenu = texte.toLatin1();
            QVERIFY(ecrit(chemin(fichier), contenu));
        }
        m_messages->messages.clear();

        m_fenetre->ouvreDossier(fichier, false);
        QVERIFY(m_fenetre->session().ouvert());
        const QStringList erreurs = m_messages->messages.filter(QStringLiteral("erreur: "));
        if (erreur.isEmpty()) {
            QCOMPARE(erreurs, QStringList());
            QVERIFY(m_fenetre->document().edition());
            // The discount is there again, and the totals are those stored.
            QCOMPARE(m_fenetre->document().GridDoc().rowCount(), 2);
            QCOMPARE(m_fenetre->document().GridTotal().montant(GrilleTotaux::HT), 900.0);
        } else {
            QCOMPARE(erreurs.size(), 1);
            QVERIFY2(erreurs.first().contains(erreur), qPrintable(erreurs.first()));
            // Nothing of the document is edited, so nothing of it can be stored back.
            QVERIFY(!m_fenetre->document().edition());
        }
        clic("BT_Dossier_Fermer");
        QVERIFY(!m_fenetre->session().ouvert());
        QCOMPARE(octets(chemin(fichier)), contenu);
    }

    // A document whose ID is missing or does not read is given a fresh one when the dossier
    // opens, with a warning; it is edited as any other and keeps its ID from the next save.
    void identifiantRedonne_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("remplacement");
        QTest::newRow("identifiant absent") << "SANSID" << "";
        QTest::newRow("identifiant illisible") << "MAUVAISID" << " ID=\"un\"";
    }
    void identifiantRedonne()
    {
        QFETCH(QString, client);
        QFETCH(QString, remplacement);
        const QString fichier = creeDossier(client, {QStringLiteral("FA")}, {{QStringLiteral("Maçonnerie"), QStringLiteral("2"), QStringLiteral("500"), {}}});
        QVERIFY(!fichier.isEmpty());
        QByteArray contenu = octets(chemin(fichier));
        QVERIFY(contenu.contains(" ID=\"1\""));
        contenu.replace(" ID=\"1\"", remplacement.toLatin1());
        QVERIFY(ecrit(chemin(fichier), contenu));
        m_messages->messages.clear();
        m_fenetre->ouvreDossier(fichier, false);
        QVERIFY(m_fenetre->session().ouvert());
        QCOMPARE(m_messages->messages.filter(QStringLiteral("erreur: ")), QStringList());
        const QStringList avertissements = m_messages->messages.filter(QStringLiteral("avertissement: "));
        QCOMPARE(avertissements.size(), 1);
        QVERIFY2(avertissements.first().contains(QStringLiteral("identifiant")), qPrintable(avertissements.first()));
        QVERIFY(m_fenetre->document().edition());
        QCOMPARE(m_fenetre->document().GridTotal().montant(GrilleTotaux::HT), 1000.0);
        clic("BT_Dossier_Fermer");
        QVERIFY(!m_fenetre->session().ouvert());
        DocumentXml xml;
        QVERIFY(xml.charge(chemin(fichier)));
        QCOMPARE(NoeudDossier(xml).DocumentS().item(0).ID(), 1);
    }

    // A document without an ID beside progress invoices: it is given the next free ID, and
    // saving, adding the next progress invoice, closing and quitting all go on.
    void situationSuivanteMalgreUnIdentifiantAbsent()
    {
        const QString fichier = creeDossier(QStringLiteral("CHANTIER"), {QStringLiteral("SI"), QStringLiteral("FA")},
                                            {{QStringLiteral("Charpente"), QStringLiteral("1"), QStringLiteral("8000"), QStringLiteral("25")}});
        QVERIFY(!fichier.isEmpty());
        QByteArray contenu = octets(chemin(fichier));
        QVERIFY(contenu.contains(" ID=\"2\""));
        contenu.replace(" ID=\"2\"", "");
        QVERIFY(ecrit(chemin(fichier), contenu));

        m_fenetre->ouvreDossier(fichier, false);
        QCOMPARE(m_fenetre->frameListe()->nombreDocuments(), 2);
        clic("Bt_Sauver");
        m_type = QStringLiteral("SI");
        m_messages->reponse = true;   // "Souhaitez-vous créer automatiquement la situation ?"
        clic("BT_AjouterDocument");
        m_messages->reponse = false;
        QVERIFY(m_fenetre->document().edition());
        QCOMPARE(m_fenetre->document().idDocument, 3);
        QCOMPARE(m_fenetre->document().GridDoc().ligne(0).avanceDebut.value_or(-1), 25);
        QVERIFY(m_fenetre->document().GridDoc().saisit(0, GrilleDocument::ColAvance, QStringLiteral("60")));
        clic("Bt_Sauver");
        QVERIFY(m_fenetre->close());
        QCOMPARE(m_messages->messages.filter(QStringLiteral("erreur: ")), QStringList());

        DocumentXml xml;
        QVERIFY(xml.charge(chemin(fichier)));
        const NoeudDossier dossier(xml);
        QCOMPARE(dossier.DocumentS().count(), 3);
        QCOMPARE(dossier.DocumentS().item(1).ID(), 2);   // the invoice, given the next free ID
        QCOMPARE(dossier.DocumentS().item(1).TypeDoc(), QStringLiteral("FA"));
        QCOMPARE(dossier.DocumentS().item(2).ID(), 3);
        QCOMPARE(dossier.DocumentS().item(2).TotalHT(), 2800.0);   // 60 % - 25 % of 8 000
    }
};

QTEST_MAIN(TestDossiersAbimes)
#include "tst_dossiersAbimes.moc"
