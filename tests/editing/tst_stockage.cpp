// Documents stored into a real dossier file and loaded back: quotes, invoices and chained
// progress invoices, the quantity kept as typed, IDs and the number summary; the CLI's view.
#include "TestEnv.h"

#include "core/Formats.h"
#include "core/UDmFonction.h"
#include "dossier/DocumentXml.h"
#include "dossier/UnitDossierXML.h"
#include "editing/DocumentEdite.h"
#include "editing/DocumentsDossier.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// Drives the document editor the way a user would, stores the result into a dossier tree, and
// checks either the stored nodes or a second editor loaded from them. Most round trips go through
// a real file, so the checks cover writing and parsing and not just the tree in memory. Inside a
// test the order matters: prepare or load a document, type its lines, store it, reload the tree,
// then wrap the new tree before reading it. The function object rebuilt before each test holds the
// settings the editors work on. The last test looks at a dossier from outside, through the command
// line's JSON.
class TestStockage : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> m_home;
    // Editors are built from its reglages alone, yet the tests expect SauveDocument to update its
    // ResumeNumeros and to obey its Abandon flag. It therefore has to be alive whenever a document
    // is stored.
    std::unique_ptr<TDMFonction> m_fonction;

    // Usable only between init and cleanup, since it reads m_home. A test that reloads twice
    // overwrites the same file.
    QString chemin() const { return m_home->path() + QStringLiteral("/dossier.xml"); }

    // Writes the tree to its file and reads it back, as a save does.
    static void recharge(DocumentXml &xml, const QString &chemin)
    {
        QString erreur;
        // A failed QVERIFY2 in a helper leaves only the helper: the test is marked as failed but
        // its remaining lines still run.
        QVERIFY2(xml.enregistre(chemin, &erreur), qPrintable(erreur));
        DocumentXml relu;
        QVERIFY2(relu.charge(chemin, &erreur), qPrintable(erreur));
        // Reached only when both the write and the read succeeded, so a failure leaves the
        // caller's tree as it was. Callers build a new NoeudDossier afterwards instead of going on
        // with the one made before the swap.
        xml = std::move(relu);
    }
    static void tape(TDocumentEdite &d, int row, const QString &libelle, const QString &q, const QString &pu)
    {
        // Adds one row at most, so rows must be typed in order: with one row present, row 1 can be
        // typed next but row 2 cannot.
        if (row >= d.GridDoc().rowCount())
            d.GridDoc().insertRows(row, 1);
        // saisit is the checked entry path, which returns false for text it refuses; a refusal
        // here fails the test.
        QVERIFY(d.GridDoc().saisit(row, GrilleDocument::ColLibelle, libelle));
        QVERIFY(d.GridDoc().saisit(row, GrilleDocument::ColQuantite, q));
        QVERIFY(d.GridDoc().saisit(row, GrilleDocument::ColPrix, pu));
    }
    // Returns the text as displayed, so a comparison covers the rounding, the grouping of
    // thousands and the currency sign as well as the value.
    static QString montant(const TDocumentEdite &d, GrilleTotaux::Ligne l)
    {
        return d.GridTotal().data(d.GridTotal().index(l, GrilleTotaux::ColMontant)).toString();
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_fonction = std::make_unique<TDMFonction>();
        // The amounts expected below are written with a decimal comma and a trailing euro sign, so
        // they depend on this choice.
        Formats::definir(Formats::Choix::France);
    }
    void cleanup()
    {
        // Released in the reverse order of init, so the function object never outlives the home it
        // was created in.
        m_fonction.reset();
        m_home.reset();
    }

    void devisStockeEtRecharge()
    {
        DocumentXml xml;
        xml.initialise("Dossier");
        const NoeudDossier dossier(xml);
        Reglages &r = m_fonction->reglages;
        TDocumentEdite d(r);
        d.prepareNouveau(QStringLiteral("DE"), QStringLiteral("125"), QStringLiteral("Validité 3 mois"));
        d.titre = QStringLiteral("Cuisine");
        tape(d, 0, QStringLiteral("Pose de faïence"), QStringLiteral("1,234"), QStringLiteral("12,3456"));
        tape(d, 1, QString(), QString(), QStringLiteral("-5"));  // no label, a price: kept
        tape(d, 2, QStringLiteral("Peinture"), QStringLiteral("2"), QStringLiteral("10"));
        // Sets a rate, not an amount. The rate is what has to survive the reload, and the amount
        // is worked out again from the new total.
        d.CalculPourcentage(GrilleTotaux::Acomptes, 30);
        d.SauveDocument(dossier);
        // The ID is given by the store; an empty dossier starts at 1.
        QCOMPARE(d.idDocument, 1);
        QCOMPARE(m_fonction->ResumeNumeros, QStringLiteral("D-125; "));
        recharge(xml, chemin());

        const NoeudDossier relu(xml);
        QCOMPARE(relu.DocumentS().count(), 1);
        const NoeudDocument doc = relu.DocumentS().item(0);
        // The test never sets this value, so it comes from the store itself.
        QCOMPARE(doc.TypeCompte(), QStringLiteral("Z"));
        QCOMPARE(doc.LignesDoc().count(), 3);
        // The quantity is kept as typed from the first store on.
        QCOMPARE(doc.LignesDoc().item(0).QuantiteTexte(), QStringLiteral("1,234"));
        // The price, unlike the quantity, is stored rounded to two decimals, and with leading
        // spaces that belong to the expected text.
        QCOMPARE(doc.LignesDoc().item(0).PUTexte(), QStringLiteral("  12,35"));

        TDocumentEdite e(r);
        QVERIFY(e.ChargeDocument(relu, 1));
        QCOMPARE(e.numero, QStringLiteral("125"));
        QCOMPARE(e.conditions, QStringLiteral("Validité 3 mois"));
        // Reloaded, the price is 12,35: 1,234 x 12,35 = 15,24 (it was 15,23 with 12,3456).
        QCOMPARE(e.GridDoc().data(e.GridDoc().index(0, GrilleDocument::ColTotal)).toString(), QStringLiteral("15,24 €"));
        // 15,24 + 0 + 20,00: the line priced -5 has no quantity, which counts as zero, so it is
        // kept without changing the total.
        QCOMPARE(montant(e, GrilleTotaux::HT), QStringLiteral("35,24 €"));
        // VAT at 20 % on 35,24 is 7,05, which gives 42,29 with tax; 30 % of that is 12,687,
        // rounded to 12,69.
        QCOMPARE(montant(e, GrilleTotaux::Acomptes), QStringLiteral("12,69 €"));
        QCOMPARE(*e.GridTotal().taux(GrilleTotaux::Acomptes), 30.0);
    }

    void situationsChainees()
    {
        DocumentXml xml;
        xml.initialise("Dossier");
        const NoeudDossier dossier(xml);
        Reglages &r = m_fonction->reglages;
        TDocumentEdite d(r);
        d.prepareNouveau(QStringLiteral("SI"), QStringLiteral("41"), {});
        tape(d, 0, QStringLiteral("Gros œuvre"), QStringLiteral("1"), QStringLiteral("10000"));
        tape(d, 1, QStringLiteral("Charpente"), QStringLiteral("2"), QStringLiteral("2500"));
        QVERIFY(d.GridDoc().saisit(0, GrilleDocument::ColAvance, QStringLiteral("30")));
        QVERIFY(d.GridDoc().saisit(1, GrilleDocument::ColAvance, QStringLiteral("50")));
        d.CalculPourcentage(GrilleTotaux::Retenue, 5);
        // 30 % of 10 000 is 3 000 and 50 % of 2 x 2 500 is 2 500. Only the progress is billed, not
        // the full value of the lines.
        QCOMPARE(montant(d, GrilleTotaux::HT), QStringLiteral("5 500,00 €"));
        d.SauveDocument(dossier);
        recharge(xml, chemin());

        // A second, then a third progress invoice, each from the one with the highest ID.
        NoeudDossier relu(xml);
        QCOMPARE(documents::DerniereSituation(relu), 1);
        // Adds the new document to the tree itself and returns its ID, so it can be loaded
        // straight away.
        const int deux = documents::CreeSituationSuivante(relu, documents::DerniereSituation(relu));
        QCOMPARE(deux, 2);
        TDocumentEdite e(r);
        QVERIFY(e.ChargeDocument(relu, deux));
        // Each line starts at the progress already billed, 30 % and 50 %, so nothing is due until
        // a higher figure is typed.
        QCOMPARE(montant(e, GrilleTotaux::HT), QStringLiteral("0,00 €"));
        // The retention rate is carried over from the previous progress invoice.
        QCOMPARE(*e.GridTotal().taux(GrilleTotaux::Retenue), 5.0);
        // Lowering below what was billed is refused; 80 % bills 50 % more of 10 000.
        QVERIFY(!e.GridDoc().saisit(0, GrilleDocument::ColAvance, QStringLiteral("20")));
        QVERIFY(e.GridDoc().saisit(0, GrilleDocument::ColAvance, QStringLiteral("80")));
        QVERIFY(e.GridDoc().saisit(1, GrilleDocument::ColAvance, QStringLiteral("100")));
        e.numero = QStringLiteral("42");
        // The editor was loaded from ID 2, so this replaces that document instead of adding one;
        // the next ID, 3, confirms it.
        e.SauveDocument(relu);
        QCOMPARE(montant(e, GrilleTotaux::HT), QStringLiteral("7 500,00 €"));   // 5 000 + 2 500
        QCOMPARE(montant(e, GrilleTotaux::TTC), QStringLiteral("9 000,00 €"));
        // The retention is taken on the total with tax: 5 % of 9 000. No deposit was entered, so 9
        // 000 - 450 remains due.
        QCOMPARE(montant(e, GrilleTotaux::Retenue), QStringLiteral("450,00 €"));
        QCOMPARE(montant(e, GrilleTotaux::Reste), QStringLiteral("8 550,00 €"));
        recharge(xml, chemin());

        // recharge has replaced the tree, so the wrapper is built again before it is used.
        relu = NoeudDossier(xml);
        const int trois = documents::CreeSituationSuivante(relu, documents::DerniereSituation(relu));
        QCOMPARE(trois, 3);
        const NoeudDocument t = documents::trouve(relu, trois);
        // The starting progress is what the second invoice reached, not what it billed: 80, not
        // 50.
        QCOMPARE(t.LignesDoc().item(0).AvanceDebut(), 80);
        QCOMPARE(t.LignesDoc().item(1).AvanceDebut(), 100);
        QCOMPARE(t.Numero(), QString());
        // A document with no number yet still gets its entry, "S-; ", in the order of the
        // documents.
        QCOMPARE(documents::resumeNumeros(relu), QStringLiteral("S-41; S-42; S-; "));
    }

    // Which lines the store keeps: every line that carries a label or a price, so that the
    // total before tax stored and the lines stored agree after a reload.
    void lignesGardees_data()
    {
        QTest::addColumn<QString>("libelle");
        QTest::addColumn<QString>("quantite");
        QTest::addColumn<QString>("prix");
        QTest::addColumn<bool>("gardee");
        QTest::newRow("ligne vide") << "" << "" << "" << false;
        // A quantity alone is worth nothing, so dropping the line cannot change the total.
        QTest::newRow("quantité seule") << "" << "2" << "" << false;
        QTest::newRow("remise sans libellé") << "" << "1" << "-50" << true;
        // Kept because a price was typed, although the empty quantity makes the line total zero.
        QTest::newRow("prix négatif sans quantité") << "" << "" << "-5" << true;
        QTest::newRow("prix sans libellé") << "" << "2" << "30" << true;
        QTest::newRow("texte") << "Nota" << "" << "" << true;
    }
    void lignesGardees()
    {
        QFETCH(QString, libelle);
        QFETCH(QString, quantite);
        QFETCH(QString, prix);
        QFETCH(bool, gardee);
        DocumentXml xml;
        xml.initialise("Dossier");
        TDocumentEdite d(m_fonction->reglages);
        d.prepareNouveau(QStringLiteral("FA"), QStringLiteral("3"), {});
        d.titre = QStringLiteral("Salle de bains");
        // This line is always kept, which gives a base of 400 and makes the expected count 1 or 2.
        tape(d, 0, QStringLiteral("Carrelage"), QStringLiteral("10"), QStringLiteral("40"));
        tape(d, 1, libelle, quantite, prix);
        const QString ht = montant(d, GrilleTotaux::HT);
        d.SauveDocument(NoeudDossier(xml));
        recharge(xml, chemin());

        const NoeudDossier relu(xml);
        QCOMPARE(relu.DocumentS().item(0).LignesDoc().count(), gardee ? 2 : 1);
        TDocumentEdite e(m_fonction->reglages);
        QVERIFY(e.ChargeDocument(relu, 1));
        // For the discount row the total is 400 - 50 = 350. If the store dropped that line, the
        // reloaded document would show 400.
        QCOMPARE(montant(e, GrilleTotaux::HT), ht);
        // The total written in the file must match the one the editor works out again from the
        // stored lines.
        QCOMPARE(relu.DocumentS().item(0).TotalHT(), e.GridTotal().montant(GrilleTotaux::HT));
    }

    // A document whose ID does not read is left aside: new IDs, the latest progress invoice,
    // the search by ID and the store of another document go on without it.
    void identifiantIllisible_data()
    {
        QTest::addColumn<QString>("attribut");
        QTest::newRow("absent") << "";
        // The text is spliced into the tag as it stands, hence its leading space. An empty text
        // gives no attribute at all, which is a different case from the empty attribute of the
        // last row.
        QTest::newRow("lettres") << " ID=\"abc\"";
        QTest::newRow("vide") << " ID=\"\"";
    }
    void identifiantIllisible()
    {
        QFETCH(QString, attribut);
        // The damaged document carries the later date, so picking the latest progress invoice by
        // date would find it instead of ID 2.
        const QByteArray texte = "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?><Dossier>"
                                 "<DocumentS ID=\"2\"><TypeDoc>SI</TypeDoc><Date>01/02/2024</Date></DocumentS>"
                                 "<DocumentS" + attribut.toLatin1() + "><TypeDoc>SI</TypeDoc><Date>01/03/2024</Date></DocumentS>"
                                 "</Dossier>";
        DocumentXml xml;
        QVERIFY(xml.chargeOctets(texte, QStringLiteral("abime.xml")));
        const NoeudDossier dossier(xml);
        QCOMPARE(documents::NouvelIdDocument(dossier), 3);
        QCOMPARE(documents::DerniereSituation(dossier), 2);
        // An ID that does not read must not pass for 0, otherwise a search for 0 would return the
        // damaged document.
        QVERIFY(documents::trouve(dossier, 0).estNul());
        TDocumentEdite d(m_fonction->reglages);
        QString erreur;
        QVERIFY(!d.ChargeDocument(dossier, 0, &erreur));
        QVERIFY(erreur.contains(QStringLiteral("identifiant")));
        d.prepareNouveau(QStringLiteral("FA"), QStringLiteral("8"), {});
        d.SauveDocument(dossier);
        QCOMPARE(d.idDocument, 3);
        QCOMPARE(documents::CreeSituationSuivante(dossier, 2), 4);
        // Two documents from the text, the invoice stored as 3 and the progress invoice derived as
        // 4: the damaged one is still in the tree.
        QCOMPARE(dossier.DocumentS().count(), 4);
    }

    // A progress that does not read stops the derivation before anything is added.
    void situationSuivanteSurAvancementIllisible()
    {
        DocumentXml xml;
        // The unreadable progress is on the second line, after a good one, so a derivation that
        // copied lines as it read them would leave half a document behind.
        QVERIFY(xml.chargeOctets("<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?><Dossier><DocumentS ID=\"1\"><TypeDoc>SI</TypeDoc>"
                                 "<LignesDoc><Libelle>Murs</Libelle><AvanceMois>40</AvanceMois></LignesDoc>"
                                 "<LignesDoc><Libelle>Toit</Libelle><AvanceMois>x</AvanceMois></LignesDoc>"
                                 "</DocumentS></Dossier>",
                                 QStringLiteral("abime.xml")));
        const NoeudDossier dossier(xml);
        QString erreur;
        // operationDossier turns the failure of the call into false and a message that names the
        // field.
        QVERIFY(!operationDossier([&] { documents::CreeSituationSuivante(dossier, 1); }, &erreur));
        QVERIFY(erreur.contains(QStringLiteral("AvanceMois")));
        QCOMPARE(dossier.DocumentS().count(), 1);
    }

    void identifiantsEtResume()
    {
        DocumentXml xml;
        xml.initialise("Dossier");
        const NoeudDossier dossier(xml);
        QCOMPARE(documents::NouvelIdDocument(dossier), 1);
        for (int id : {1, 2, 7}) {
            NoeudDocument doc = dossier.DocumentS().append();
            doc.setID(id);
            doc.setTypeDoc(QStringLiteral("FA"));
            // 95 digits plus the letter, the dash and the closing "; " make an entry of 99
            // characters.
            doc.setNumero(QString(95, QLatin1Char('9')));
        }
        // One more than the highest ID; the gap between 2 and 7 is not filled.
        QCOMPARE(documents::NouvelIdDocument(dossier), 8);
        for (int i = 0; i < 5; ++i) {
            NoeudDocument doc = dossier.DocumentS().append();
            doc.setID(10 + i);
            doc.setTypeDoc(QStringLiteral("DE"));
            doc.setNumero(QString(95, QLatin1Char('1')));
        }
        // Six entries of 99 characters: the sixth starts at 495 and carries the text past 500.
        const QString resume = documents::resumeNumeros(dossier);
        // Eight documents exist but only six are listed. An entry is never cut: the text stops
        // growing once it has passed the limit.
        QCOMPARE(resume.size(), 6 * 99);
    }

    void documentIntrouvableEtNonLisible()
    {
        DocumentXml xml;
        QString erreur;
        QVERIFY(xml.chargeOctets("<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?><Dossier><DocumentS ID=\"4\"><TypeDoc>FA</TypeDoc></DocumentS></Dossier>",
                                 QStringLiteral("vieux.xml"), &erreur));
        const NoeudDossier dossier(xml);
        TDocumentEdite d(m_fonction->reglages);
        // An unknown ID is not a failure: the editor is left with one blank row. A true result
        // therefore does not prove that the document was found.
        QVERIFY(d.ChargeDocument(dossier, 9));
        QCOMPARE(d.GridDoc().rowCount(), 1);
        // The document has no date: loading it stops with a message, and the editor holds
        // nothing of it, not even its ID, so nothing can be stored over it.
        QVERIFY(!d.ChargeDocument(dossier, 4, &erreur));
        QVERIFY(!erreur.isEmpty());
        QCOMPARE(d.idDocument, 0);
        QCOMPARE(d.GridDoc().rowCount(), 1);
    }

    void abandonNeStockeRien()
    {
        DocumentXml xml;
        xml.initialise("Dossier");
        const NoeudDossier dossier(xml);
        TDocumentEdite d(m_fonction->reglages);
        d.prepareNouveau(QStringLiteral("FA"), QStringLiteral("1"), {});
        // The flag is read during the store, which must then leave the tree without a new
        // document.
        m_fonction->Abandon = true;
        d.SauveDocument(dossier);
        m_fonction->Abandon = false;
        QCOMPARE(dossier.DocumentS().count(), 0);
    }

    void cliShowJson()
    {
        // ORDIVAL_FIXTURES has to be a string literal set by the build, because it is joined to
        // the path at compile time.
        const SortieCli s = lanceCli({QStringLiteral("show"), QStringLiteral(ORDIVAL_FIXTURES "/editing/fixtures/chantier-dupont.xml"),
                                      QStringLiteral("--format"), QStringLiteral("json")});
        QCOMPARE(s.statut, 0);
        const QJsonObject o = QJsonDocument::fromJson(s.sortie.toUtf8()).object();
        // The accented capital shows that the text keeps its characters from the file to the JSON
        // output.
        QCOMPARE(o[QStringLiteral("client")][QStringLiteral("Adresse1")].toString(), QStringLiteral("12 rue des Écoles"));
        const QJsonArray docs = o[QStringLiteral("documents")].toArray();
        QCOMPARE(docs.size(), 3);
        const auto totaux = [&](int i) { return docs[i][QStringLiteral("totals")].toObject(); };
        // Quote: 12,5 x 18,40 + 150 = 380; VAT 10 %; the 30 % deposit is not deducted.
        QCOMPARE(totaux(0)[QStringLiteral("ttc")].toDouble(), 418.0);
        QCOMPARE(totaux(0)[QStringLiteral("deposit")].toDouble(), 125.4);
        QCOMPARE(totaux(0)[QStringLiteral("due")].toDouble(), 418.0);
        // isNull is true only for an explicit null. A missing key would give an undefined value
        // and fail here, so the output must name the price of a text line.
        QVERIFY(docs[0][QStringLiteral("lines")][0][QStringLiteral("price")].isNull());
        // Invoice: 3 x 99,99; VAT 59,99; typed deposit 100 and 5 % retention deducted.
        QCOMPARE(totaux(1)[QStringLiteral("tva")].toDouble(), 59.99);
        // The total with tax is 299,97 + 59,99 = 359,96; 5 % of it is 17,998, rounded to 18,00,
        // and 359,96 - 100 - 18 = 241,96.
        QCOMPARE(totaux(1)[QStringLiteral("retention")].toDouble(), 18.0);
        QCOMPARE(totaux(1)[QStringLiteral("due")].toDouble(), 241.96);
        // A deposit typed as an amount has no rate, and the output says so with null, not 0.
        QVERIFY(totaux(1)[QStringLiteral("deposit_rate")].isNull());
        // Progress invoice: 60 % reached, 30 % billed before, of 10 000.
        QCOMPARE(docs[2][QStringLiteral("lines")][0][QStringLiteral("progress_amount")].toDouble(), 3000.0);
        QCOMPARE(totaux(2)[QStringLiteral("ht")].toDouble(), 3000.0);
        QCOMPARE(docs[2][QStringLiteral("date")].toString(), QStringLiteral("01/12/2026"));

        QCOMPARE(lanceCli({QStringLiteral("show"), QStringLiteral("/nulle/part.xml")}).statut, 1);
    }
};

// The grids are used as plain models, so an application without a GUI is enough. The .moc include
// is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestStockage)
#include "tst_stockage.moc"
