// The quick reading of the dossier headers against the whole tree: every file it takes on
// gives the values of the typed nodes; every file it is not sure of is left to the tree.
#include "dossier/EntetesDossier.h"
#include "dossier/UnitDossierXML.h"

#include <QDir>
#include <QTest>

namespace {

using E = EntetesDossier;

// The values the searches list, as the typed nodes of the whole tree give them.
QStringList parArbre(const QByteArray &octets)
{
    DocumentXml xml;
    // An unreadable document gives a one-item list. parEntetes() returns at least three items, so
    // the two can't compare equal and the failure report shows the word.
    if (!xml.chargeOctets(octets, QStringLiteral("essai.xml")))
        return {QStringLiteral("illisible")};
    const NoeudDossier dossier(xml);
    const NoeudClient client = dossier.Client();
    QStringList v{client.Titre(), client.Nom(), client.Etat()};
    // Six values per document, in the order of E::ChampDocument, since parEntetes() walks that
    // enumeration by index. Date is taken as the raw text of its node, so the texts are compared
    // and not parsed dates.
    for (const NoeudDocument d : dossier.DocumentS())
        v << d.Titre() << d.Numero() << QString::fromUtf8(d.noeud().child("Date").child_value()) << d.TypeDoc()
          << d.TotalHTTexte() << d.TauxTVATexte();
    return v;
}

// Flattens the quick reading into the same order as parArbre(): three client values, then the
// fields of each document. Civilite stands against the typed node's Titre. A field added before
// NombreChampsDocument lengthens this list, so parArbre() must then list it too.
QStringList parEntetes(const E &e)
{
    QStringList v{e.client(E::Civilite).toString(), e.client(E::Nom).toString(), e.client(E::Etat).toString()};
    for (int i = 0; i < e.nombreDocuments(); ++i)
        for (int c = 0; c < E::NombreChampsDocument; ++c)
            v << e.document(i, E::ChampDocument(c)).toString();
    return v;
}

// A dossier as the program writes it: ISO-8859-15, characters beyond it as references.
QByteArray dossierDuProgramme()
{
    DocumentXml xml;
    xml.chargeOctets(DocumentXml::fichierVide(QStringLiteral("Dossier")), QStringLiteral("neuf.xml"));
    const NoeudDossier dossier(xml);
    // Of these characters only the long dash has no byte in ISO-8859-15, so it must be written as
    // a reference; Œ, é and the French quotes have one. The ampersand and angle brackets have to
    // be escaped as well.
    dossier.Client().setNom(QStringLiteral("L'Œuvre & Fils <SARL> — « Chez Zoé »"));
    dossier.Client().setTitre(QStringLiteral("Sté"));
    dossier.Client().setEtat(QStringLiteral("Devis accepté"));
    for (int i = 1; i <= 2; ++i) {
        const NoeudDocument d = dossier.DocumentS().append();
        d.setID(i);
        d.setTitre(QStringLiteral("  Réfection toiture — 12 € le m² \"nord\"  "));
        d.setNumero(QStringLiteral("F-%1").arg(i));
        d.setDate(QDateTime(QDate(2024, 3, i), QTime(10, 30)));
        d.setTypeDoc(QStringLiteral("FA"));
        d.setTotalHT(1234.5 * i);
        d.setTauxTVA(20);
        d.setConditions(QStringLiteral("Ligne 1\r\nLigne 2"));
        // The label is text that looks like a tag, inside a nested line. Neither its content nor
        // its depth may make it pass for the document's own Titre.
        d.LignesDoc().append().setLibelle(QStringLiteral("<Titre>Pas un titre</Titre>"));
    }
    return xml.octets();
}

// Joins the bytes as they are, without conversion, so a row can hold invalid UTF-8 or declare
// another encoding. Both arguments end at their first null byte; rows that need one build a
// QByteArray with an explicit length.
QByteArray utf8(const char *corps, const char *declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n")
{
    return QByteArray(declaration) + corps;
}

const char *unDocument = "<Dossier><Client><Nom>Zoé</Nom></Client><DocumentS><Titre>T</Titre><Date>01/02/2024</Date>"
                         "<TotalHT>10</TotalHT></DocumentS></Dossier>";

} // namespace

class TestEntetesDossier : public QObject
{
    Q_OBJECT

private slots:
    void memesValeursQueLArbre_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::newRow("écrit par le programme") << dossierDuProgramme();
        QTest::newRow("UTF-8") << utf8("<Dossier>\r\n<Client><Nom>Chloé 😀</Nom><Etat>Payé €</Etat></Client></Dossier>");
        QTest::newRow("UTF-8 sans déclaration") << utf8("<Dossier><Client><Nom>Chloé</Nom></Client></Dossier>", "");
        QTest::newRow("UTF-8 avec marque d'ordre") << utf8("<Dossier><Client><Nom>Chloé</Nom></Client></Dossier>", "\xEF\xBB\xBF<?xml version='1.0'?>");
        // 0xE9 followed by a space, and 0x80 alone, are not valid UTF-8. As Windows-1252 they give
        // é and €, in spite of the declaration.
        QTest::newRow("UTF-8 invalide, lu en Windows-1252") << utf8("<Dossier><Client><Nom>Chlo\xE9 \x80</Nom></Client></Dossier>");
        // In strict ISO-8859-1, 0x80 and 0x9C are control codes; read as Windows-1252 they are €
        // and œ.
        QTest::newRow("ISO-8859-1 déclaré, lu en Windows-1252")
            << utf8("<Dossier><Client><Nom>\x80 \x9C \xE9</Nom></Client></Dossier>", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");
        // 0xA4 and 0xBD are € and œ here, but ¤ and ½ in Windows-1252, so this row tells the two
        // tables apart.
        QTest::newRow("ISO-8859-15") << utf8("<Dossier><Client><Nom>\xA4 \xBD \xE9</Nom></Client></Dossier>",
                                             "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>");
        // The three spellings of é must give the same character, and 0x1F600 lies above 0xFFFF, so
        // it takes a surrogate pair in a QString.
        QTest::newRow("références") << utf8("<Dossier><Client><Nom>&lt;&gt;&amp;&apos;&quot; &#233;&#xE9;&#xe9; &#x1F600; &#10;</Nom></Client></Dossier>");
        QTest::newRow("champs après les lignes, doublons, vides")
            << utf8("<Dossier><DocumentS ID=\"1\"><LignesDoc><Titre>ligne</Titre><Date>x</Date></LignesDoc><Titre>   </Titre>"
                    "<Titre>second</Titre><Numero/><Date>01/02/2024</Date><TypeDoc></TypeDoc></DocumentS>"
                    "<DocumentS><Date>03/02/2024 10:00</Date><TauxTVA>5,5</TauxTVA></DocumentS></Dossier>");
        // The second client has a Titre that the first lacks, so a reading that mixed the fields
        // of both would show.
        QTest::newRow("client après les documents, second client")
            << utf8("<Dossier><DocumentS><Date>01/02/2024</Date></DocumentS><Client><Nom>Premier</Nom></Client>"
                    "<Client><Nom>Second</Nom><Titre>M.</Titre></Client></Dossier>");
        // A > inside a quoted attribute does not end the tag, and blanks may stand before the
        // closing > of either kind of tag.
        QTest::newRow("attributs et blancs dans les balises")
            << utf8("<Dossier a='x>y' b = \"&amp;\"\n><Client\t><Nom >N</Nom\n></Client><DocumentS ID=\"2\"/></Dossier >\n\n");
        QTest::newRow("racine vide") << utf8("<Dossier/>");
        QTest::newRow("élément inconnu profond")
            << utf8("<Dossier><ImportationS><Rubriques><Lignes><Nom>Pas le client</Nom></Lignes></Rubriques></ImportationS>"
                    "<Client><Autre><Nom>Pas le client</Nom></Autre></Client></Dossier>");
        // The corpus of the benchmarks, written by the program's own code.
        const QDir corpus(QStringLiteral(ORDIVAL_FIXTURES "/browse/fixtures/corpus/dossiers"));
        for (const QString &nom : corpus.entryList({QStringLiteral("*.xml")})) {
            QFile f(corpus.filePath(nom));
            f.open(QIODevice::ReadOnly);
            QTest::newRow(qPrintable(nom)) << f.readAll();
        }
    }
    void memesValeursQueLArbre()
    {
        QFETCH(QByteArray, octets);
        const std::optional<E> e = E::lis(octets);
        // A refusal fails the test here: these rows must be taken on by the quick reading. QVERIFY
        // also leaves the function before an empty optional is dereferenced.
        QVERIFY(e);
        QCOMPARE(parEntetes(*e), parArbre(octets));
    }

    void laisseALArbre_data()
    {
        QTest::addColumn<QByteArray>("octets");
        const QByteArray bon = utf8(unDocument);
        // The base document has to be accepted first; only then does a refusal below come from the
        // one change each row makes.
        QVERIFY(E::lis(bon));
        // Edits a copy. If the searched text were absent, the copy would stay acceptable and
        // laisseALArbre() would fail, so a row can't pass by changing nothing.
        const auto avec = [&](QByteArrayView avant, QByteArrayView apres) { return QByteArray(bon).replace(avant, apres); };
        QTest::newRow("commentaire") << avec("<Client>", "<Client><!-- x -->");
        QTest::newRow("section CDATA") << avec("Zoé", "<![CDATA[Zoé]]>");
        QTest::newRow("instruction de traitement") << avec("<Client>", "<?pi x?><Client>");
        QTest::newRow("déclaration de type") << avec("<Dossier>", "<!DOCTYPE Dossier><Dossier>");
        QTest::newRow("balise dans une valeur") << avec("<Titre>T</Titre>", "<Titre>a<b/>c</Titre>");
        QTest::newRow("référence inconnue") << avec("Zoé", "Zo&eacute;");
        QTest::newRow("esperluette seule") << avec("Zoé", "A & B");
        QTest::newRow("référence en X majuscule") << avec("Zoé", "&#X41;");
        QTest::newRow("référence nulle") << avec("Zoé", "&#0;");
        QTest::newRow("référence à une moitié de paire") << avec("Zoé", "&#xD800;");
        // The last twelve bytes are "S>" and the ten of "</Dossier>", so the cut falls inside a
        // closing tag.
        QTest::newRow("coupé") << bon.left(bon.size() - 12);
        QTest::newRow("balise fermante fausse") << avec("</Nom>", "</Non>");
        QTest::newRow("texte après la racine") << bon + "x";
        QTest::newRow("seconde racine") << bon + "<Dossier/>";
        // The text occurs in both the opening and the closing tag, so the document stays well
        // formed and only its root name is wrong.
        QTest::newRow("autre racine") << avec("Dossier>", "Dossiers>");
        QTest::newRow("nom hors ASCII") << avec("<Client>", "<Client><Données/>");
        // The length is given because a QByteArray built from a plain string would stop at the
        // null byte.
        QTest::newRow("octet nul") << avec("Zoé", QByteArray("Zo\0", 3));
        QTest::newRow("attribut sans guillemets") << avec("<DocumentS>", "<DocumentS ID=1>");
        QTest::newRow("attributs collés") << avec("<DocumentS>", "<DocumentS a=\"1\"b=\"2\">");
        QTest::newRow("encodage inconnu") << utf8(unDocument, "<?xml version=\"1.0\" encoding=\"KOI8-R\"?>");
        QTest::newRow("UTF-16") << QByteArray("\xFF\xFE<\0D\0", 6);
        QTest::newRow("vide") << QByteArray();
    }
    void laisseALArbre()
    {
        QFETCH(QByteArray, octets);
        QVERIFY(!E::lis(octets));
    }
};

QTEST_GUILESS_MAIN(TestEntetesDossier)
#include "tst_entetes.moc"
