// Search rules on the document table, the result columns and total, and the saved searches.
#include "DossiersTest.h"
#include "TestEnv.h"
#include "browse/RecherchesSauvees.h"
#include "browse/TableDocuments.h"
#include "core/Montants.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

QDate jour(const char *texte)
{
    return QDate::fromString(QString::fromLatin1(texte), QStringLiteral("dd/MM/yyyy"));
}

// A folder of dossiers covering every rule: names, states, titles, the three types, dates
// around the turn of the year and at the edges of months, amounts that round.
TableDocuments tableDeTest(const QString &dossiers)
{
    ecritFichier(dossiers + QStringLiteral("/DUPONT Jean###01-01-2023 10-00-00.xml"),
                 texteDossier(QStringLiteral("M."), QStringLiteral("DUPONT Jean"), QStringLiteral("Devis accepté"),
                              {{QStringLiteral("DE"), QStringLiteral("D1"), QStringLiteral("Rénovation CUISINE"), QStringLiteral("30/11/2023"), QStringLiteral(" 1 000,00")},
                               {QStringLiteral("FA"), QStringLiteral("F1"), QStringLiteral("Cuisine"), QStringLiteral("01/12/2023"), QStringLiteral(" 1 234,50"), QStringLiteral(" 10,00")},
                               {QStringLiteral("FA"), QStringLiteral("F2"), QStringLiteral("Salle de bain"), QStringLiteral("31/12/2023 18:45:00"), QStringLiteral("99,99")},
                               {QStringLiteral("SI"), QStringLiteral("S1"), QStringLiteral("Situation 1"), QStringLiteral("01/01/2024"), QStringLiteral("500")}}));
    ecritFichier(dossiers + QStringLiteral("/Martin###02-01-2023 10-00-00.xml"),
                 texteDossier(QStringLiteral("Mme"), QStringLiteral("Martin Chloé"), QStringLiteral("Dossier clos"),
                              {{QStringLiteral("FA"), QStringLiteral("F3"), QStringLiteral("Toiture"), QStringLiteral("31/01/2024 08:00:00"), QStringLiteral("2 500"), QStringLiteral("lettres")},
                               {QStringLiteral("FA"), QStringLiteral("F4"), QStringLiteral("Gouttières"), QStringLiteral("01/02/2024"), QStringLiteral("1 234,50"), QStringLiteral(" 10,00")},
                               {QStringLiteral("FA"), QStringLiteral("F5"), QStringLiteral("Ancien"), QStringLiteral("15/06/2022"), QStringLiteral("10")}}));
    TableDocuments::Rapport rapport;
    TableDocuments t = TableDocuments::actualise({}, dossiers, rapport);
    if (!rapport.erreurs.isEmpty())
        qWarning() << rapport.erreurs;
    return t;
}

QStringList numerosRetenus(const TableDocuments &table, const CriteresRecherche &c, const QDate &aujourdhui)
{
    const Recherche recherche(c, aujourdhui);
    QStringList n, uneParUne;
    for (const qsizetype i : recherche.retenues(table))
        n << table.texte(i, TableDocuments::Numero);
    // Asked row by row, the search keeps the same rows.
    for (qsizetype i = 0; i < table.size(); ++i)
        if (recherche.retient(table.lignes()[size_t(i)]))
            uneParUne << table.texte(i, TableDocuments::Numero);
    return uneParUne == n ? n : QStringList{QStringLiteral("retient() garde"), uneParUne.join(QLatin1Char(','))};
}

CriteresRecherche tousTypes()
{
    CriteresRecherche c;
    c.devis = c.factures = c.situations = true;
    return c;
}

} // namespace

class TestRecherche : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_fonction = std::make_unique<TDMFonction>();
        m_table = tableDeTest(m_home->path() + QStringLiteral("/Dossiers"));
    }
    void cleanup()
    {
        m_fonction.reset();
        m_home.reset();
    }

    void regles_data()
    {
        QTest::addColumn<CriteresRecherche>("criteres");
        QTest::addColumn<QDate>("aujourdhui");
        QTest::addColumn<QStringList>("attendus");
        const QDate mi2024 = jour("15/05/2024");
        const auto avec = [](auto modifie) {
            CriteresRecherche c = tousTypes();
            modifie(c);
            return c;
        };

        QTest::newRow("factures seules par défaut") << CriteresRecherche() << mi2024 << QStringList{"F1", "F2", "F3", "F4", "F5"};
        QTest::newRow("devis et situations") << avec([](auto &c) { c.factures = false; }) << mi2024 << QStringList{"D1", "S1"};
        QTest::newRow("client, casse et blancs ignorés") << avec([](auto &c) { c.client = QStringLiteral("  mARTIN "); }) << mi2024 << QStringList{"F3", "F4", "F5"};
        QTest::newRow("titre") << avec([](auto &c) { c.titre = QStringLiteral("cuisine"); }) << mi2024 << QStringList{"D1", "F1"};
        QTest::newRow("position") << avec([](auto &c) { c.position = QStringLiteral("ACCEPT"); }) << mi2024 << QStringList{"D1", "F1", "F2", "S1"};
        QTest::newRow("filtre de blancs = aucun filtre") << avec([](auto &c) { c.titre = QStringLiteral("   "); }) << mi2024 << QStringList{"D1", "F1", "F2", "S1", "F3", "F4", "F5"};

        const auto dates = [&](ChoixDates choix, QDate d1 = {}, QDate d2 = {}) {
            return avec([=](auto &c) { c.dates = choix; c.date1 = d1; c.date2 = d2; });
        };
        QTest::newRow("depuis le") << dates(ChoixDates::Depuis, jour("31/12/2023")) << mi2024 << QStringList{"F2", "S1", "F3", "F4"};
        QTest::newRow("avant le") << dates(ChoixDates::Avant, jour("31/12/2023")) << mi2024 << QStringList{"D1", "F1", "F5"};
        // A document of the last day counts, whatever its time of day.
        QTest::newRow("entre, bornes comprises") << dates(ChoixDates::Entre, jour("01/12/2023"), jour("31/12/2023")) << mi2024 << QStringList{"F1", "F2"};
        QTest::newRow("ce mois ci") << dates(ChoixDates::CeMois) << jour("29/02/2024") << QStringList{"F4"};
        QTest::newRow("le mois dernier en janvier") << dates(ChoixDates::MoisDernier) << jour("10/01/2024") << QStringList{"F1", "F2"};
        QTest::newRow("le mois dernier en mars") << dates(ChoixDates::MoisDernier) << jour("01/03/2024") << QStringList{"F4"};
        QTest::newRow("le mois dernier, fin de mois le 31") << dates(ChoixDates::MoisDernier) << jour("29/02/2024") << QStringList{"S1", "F3"};
        QTest::newRow("cette année") << dates(ChoixDates::CetteAnnee) << jour("01/01/2024") << QStringList{"S1", "F3", "F4"};
        QTest::newRow("l'année dernière") << dates(ChoixDates::AnneeDerniere) << jour("31/12/2024") << QStringList{"D1", "F1", "F2"};

        const auto montants = [&](ChoixMontants choix, double m1, double m2 = 0, bool ht = false) {
            return avec([=](auto &c) { c.montants = choix; c.montant1 = m1; c.montant2 = m2; c.baseHT = ht; });
        };
        // F1 and F4: 1 234,50 HT at 10 % = 1 357,95 TTC; F2: 99,99 HT at 20 % = 119,99 TTC;
        // F3: a rate holding letters reads 0, so 2 500 both ways.
        QTest::newRow("égal TTC") << montants(ChoixMontants::Egal, 1357.95) << mi2024 << QStringList{"F1", "F4"};
        QTest::newRow("égal, montant tapé arrondi") << montants(ChoixMontants::Egal, 1357.9499) << mi2024 << QStringList{"F1", "F4"};
        QTest::newRow("égal HT") << montants(ChoixMontants::Egal, 1234.5, 0, true) << mi2024 << QStringList{"F1", "F4"};
        QTest::newRow("égal HT, rien en TTC") << montants(ChoixMontants::Egal, 1234.5) << mi2024 << QStringList{};
        QTest::newRow("supérieur ou égal") << montants(ChoixMontants::SuperieurOuEgal, 1357.95) << mi2024 << QStringList{"F1", "F3", "F4"};
        QTest::newRow("inférieur ou égal") << montants(ChoixMontants::InferieurOuEgal, 119.99) << mi2024 << QStringList{"F2", "F5"};
        QTest::newRow("entre deux montants") << montants(ChoixMontants::Entre, 119.99, 600) << mi2024 << QStringList{"F2", "S1"};
        QTest::newRow("entre, HT") << montants(ChoixMontants::Entre, 99.99, 500, true) << mi2024 << QStringList{"F2", "S1"};
        QTest::newRow("tous les critères") << avec([&](auto &c) {
            c.client = QStringLiteral("dupont");
            c.devis = false;
            c.dates = ChoixDates::AnneeDerniere;
            c.montants = ChoixMontants::SuperieurOuEgal;
            c.montant1 = 200;
        }) << jour("05/01/2024") << QStringList{"F1"};
    }
    void regles()
    {
        QFETCH(CriteresRecherche, criteres);
        QFETCH(QDate, aujourdhui);
        QFETCH(QStringList, attendus);
        QCOMPARE(numerosRetenus(m_table, criteres, aujourdhui), attendus);
    }

    void colonnesEtTotal()
    {
        CriteresRecherche c;
        c.client = QStringLiteral("dupont");
        const QList<qsizetype> retenues = Recherche(c).retenues(m_table);
        const QStringList colonnes{QStringLiteral("Montant TTC"), QStringLiteral("Date"), QStringLiteral("Taux TVA"),
                                   QStringLiteral("Numero du document"), QStringLiteral("Type de document"),
                                   QStringLiteral("Titre  du document"), QStringLiteral("Civilité")};
        const ResultatRecherche r = Recherche::resultat(m_table, retenues, m_fonction->ColonnesResultat, colonnes);
        QCOMPARE(r.table.entetes, (QStringList{"Mnt TTC", "Date", "Tx TVA", "N°", "Type doc.", "Titre", "Civ."}));
        QCOMPARE(r.definitions, (QList<int>{9, 3, 7, 4, 2, 5, 0}));
        QCOMPARE(r.table.largeurs, (QList<int>{80, 70, 80, 80, 70, 200, 60}));
        QCOMPARE(m_fonction->ColonnesResultat[9].position, 1);
        QCOMPARE(m_fonction->ColonnesResultat[1].position, 0);
        QCOMPARE(r.table.lignes.size(), 2);
        const QList<QVariant> &f1 = r.table.lignes[0];
        QCOMPARE(f1[0].typeId(), QMetaType::Double);
        QCOMPARE(f1[0].toDouble(), 1357.95);
        QCOMPARE(f1[1].toDate(), jour("01/12/2023"));
        QCOMPARE(f1[2].toString(), montants::texteGroupe(10, 2) + QStringLiteral(" %"));
        QCOMPARE(f1[3].toString(), QStringLiteral("F1"));
        QCOMPARE(f1[4].toString(), QStringLiteral("Facture"));
        QCOMPARE(r.table.lignes[1][1].toDate(), jour("31/12/2023"));
        QCOMPARE(montants::arrondi(r.totalTTC), 1477.94);

        // The total is the rows' total, even when its column is not shown.
        const ResultatRecherche sans = Recherche::resultat(m_table, retenues, m_fonction->ColonnesResultat, {QStringLiteral("Nom du client")});
        QCOMPARE(sans.table.entetes, QStringList{"Client"});
        QCOMPARE(montants::arrondi(sans.totalTTC), 1477.94);
    }

    void affichageDesNombres_data()
    {
        QTest::addColumn<double>("valeur");
        for (double v : {0.0, 5.0, -5.0, 0.05, -0.05, 1234.5, 1357.95, 1481.4000000000001, 999999.99, 1234567890.5,
                         -1234567.891, 12.345, 2.675, 0.005, 0.015, 1e14 + 0.25})
            QTest::newRow(qPrintable(QString::number(v, 'g', 17))) << v;
    }
    void affichageDesNombres()
    {
        // The quick path of the listings gives the amount text of the whole program.
        QFETCH(double, valeur);
        QCOMPARE(TableTypee::texteCellule(valeur), montants::texteGroupe(valeur, 2));
    }

    void recherchesSauvees()
    {
        const QString chemin = m_home->path() + QStringLiteral("/ListeRecherche.dtx");
        CriteresRecherche c = tousTypes();
        c.nom = QStringLiteral("Impayés \"gros\", 2023");
        c.client = QStringLiteral("Dupont, Jean");
        c.dates = ChoixDates::Entre;
        c.date1 = jour("01/12/2023");
        c.date2 = jour("31/12/2023");
        c.montants = ChoixMontants::Entre;
        c.montant1 = 99.99;
        c.montant2 = 1234.5;
        c.baseHT = true;
        c.colonnes = {QStringLiteral("Montant TTC"), QStringLiteral("Titre  du document"), QStringLiteral("Civilité")};
        c.colonnesMasquees = {QStringLiteral("Date"), QStringLiteral("Nom du client")};

        RecherchesSauvees liste;
        QCOMPARE(liste.ajoute(CriteresRecherche()), std::optional<QString>(QStringLiteral("Donnez un nom à votre recherche")));
        QCOMPARE(liste.count(), 0);
        QVERIFY(!liste.ajoute(c));
        CriteresRecherche autre = CriteresRecherche::parDefaut();
        autre.nom = QStringLiteral("Toutes");
        QVERIFY(!liste.ajoute(autre));
        QVERIFY(liste.sauve(chemin));

        RecherchesSauvees relue;
        QVERIFY(relue.charge(chemin));
        QCOMPARE(relue.table().entetes.first(), QStringLiteral("Liste de vos précedentes recherches"));
        QCOMPARE(relue.table().largeurs.first(), 430);
        QCOMPARE(relue.count(), 2);
        QCOMPARE(relue.item(0), c);
        QCOMPARE(relue.item(1), autre);
        QCOMPARE(relue.trouve(QStringLiteral("Toutes")), 1);
        // The column order comes back exactly.
        const ResultatRecherche r = Recherche::resultat(m_table, {}, m_fonction->ColonnesResultat, relue.item(0).colonnes);
        QCOMPARE(r.table.entetes, (QStringList{"Mnt TTC", "Titre", "Civ."}));
        QCOMPARE(relue.table().lignes[0][RecherchesSauvees::Colonnes],
                 QStringLiteral("\"Montant TTC\",\"Titre  du document\",\"Civilité\""));

        QVERIFY(relue.remplace(0, CriteresRecherche()).has_value());
        QCOMPARE(relue.item(0), c);
        relue.supprime(0);
        QCOMPARE(relue.count(), 1);
        QCOMPARE(relue.item(0).nom, QStringLiteral("Toutes"));
    }

    void listeAncienneDe17Colonnes()
    {
        TableSnapshot ancienne;
        ancienne.entetes = QStringList(17);
        ancienne.entetes[0] = RecherchesSauvees::titreListe();
        ancienne.largeurs = QList<int>(17, 0);
        QStringList ligne = RecherchesSauvees::versLigne(tousTypes());
        ligne[0] = QStringLiteral("Ancienne");
        ligne[RecherchesSauvees::Colonnes] = QStringLiteral("Date,\"Nom du client\",\"Montant TTC\"");
        ligne.removeLast();
        ancienne.lignes = {ligne};
        const QString chemin = m_home->path() + QStringLiteral("/ListeRecherche.dtx");
        QVERIFY(ancienne.ecrire(chemin));

        RecherchesSauvees liste;
        QVERIFY(liste.charge(chemin));
        QCOMPARE(liste.table().lignes[0].size(), 18);
        QCOMPARE(liste.table().entetes.size(), 18);
        const CriteresRecherche c = liste.item(0);
        QVERIFY(!c.baseHT);
        QCOMPARE(c.colonnes, (QStringList{"Date", "Nom du client", "Montant TTC"}));
        QVERIFY(liste.sauve(chemin));
        QCOMPARE(TableSnapshot::lire(chemin)->lignes[0].size(), 18);
    }

    void texteVirgules_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("vide") << QString() << QStringList{};
        QTest::newRow("guillemets") << "\"Titre  du document\",\"Date\"" << QStringList{"Titre  du document", "Date"};
        QTest::newRow("sans guillemets") << "Date,Civilité" << QStringList{"Date", "Civilité"};
        QTest::newRow("blanc hors guillemets sépare") << "Montant TTC" << QStringList{"Montant", "TTC"};
        QTest::newRow("guillemet doublé") << "\"a \"\"b\"\"\",c" << QStringList{"a \"b\"", "c"};
        QTest::newRow("virgule finale") << "a," << QStringList{"a", ""};
    }
    void texteVirgules()
    {
        QFETCH(QString, texte);
        QFETCH(QStringList, items);
        QCOMPARE(RecherchesSauvees::listeVirgules(texte), items);
        QCOMPARE(RecherchesSauvees::listeVirgules(RecherchesSauvees::texteVirgules(items)), items);
    }

private:
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<TDMFonction> m_fonction;
    TableDocuments m_table;
};

QTEST_GUILESS_MAIN(TestRecherche)
#include "tst_recherche.moc"
