// The company header page: the installed template, reading and writing the file, and the
// replacement of the template's placeholders by the company details.
#include "TestEnv.h"

#include "core/AtomicFile.h"
#include "output/InfosEntreprise.h"
#include "output/PageDeGarde.h"

#include <QFile>
#include <QSet>
#include <QTest>

namespace {
// ORDIVAL_PROGRAM_DIR has to expand to a string literal, because the path is glued to it at
// compile time.
QString modele()
{
    return QStringLiteral(ORDIVAL_PROGRAM_DIR "/template/Datas/PageDeGarde.xml");
}

// Keeps the text elements only. The label of a document field is left out, so a placeholder found
// in this list really belongs to an element of kind Texte.
QStringList textes(const PageDeGarde &p)
{
    QStringList r;
    for (const ElementPageDeGarde &e : p.elements())
        if (e.genre == GenreElement::Texte)
            r << e.texte;
    return r;
}

// Sample company with blanks around the name and after the town, to show trimming. The second
// address line, mobile, web site and SIRET stay unset and the middle activity is empty, which
// exercises both ways of treating a missing entry.
InfosEntreprise dupuis()
{
    InfosEntreprise i;
    i.nom = QStringLiteral(" SARL DUPUIS ");
    i.adresse = QStringLiteral("12 rue des Lilas");
    i.codePostal = QStringLiteral("69003");
    i.commune = QStringLiteral("Lyon ");
    i.telephone = QStringLiteral("04 78 00 00 00");
    i.mail = QStringLiteral("dupuis@exemple.fr");
    i.activites = {QStringLiteral("Maçonnerie"), QString(), QStringLiteral("Carrelage")};
    return i;
}
} // namespace

class TestPageDeGarde : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row, so a PageDeGarde.xml written
    // by one case is not there for the next.
    void init() { m_home = std::make_unique<TestHome>(); }
    void cleanup() { m_home.reset(); }

    void modeleInstalle()
    {
        PageDeGarde p;
        QString erreur;
        QVERIFY2(p.charge(modele(), &erreur), qPrintable(erreur));
        QVERIFY(p.estValide());
        const QStringList t = textes(p);
        namespace E = Emplacements;
        // The list is searched for whole strings: a placeholder must be the complete text of an
        // element, not a part of a longer one.
        for (const QString &e : {E::Entreprise, E::Adresse, E::AdresseSuite, E::CommuneLe, E::CodePostalCommune, E::Telephone,
                                 E::Portable, E::Mail, E::SiteWeb, E::Siret, E::Activites[0], E::Activites[1],
                                 E::Activites[2], E::AdresseComplete})
            QVERIFY2(t.contains(e), qPrintable(e));

        QSet<int> ids;
        for (const ElementPageDeGarde &e : p.elements()) {
            QVERIFY(e.genre != GenreElement::Inconnu);
            ids.insert(e.codeId);
            // Everything fits the page; the footer alone (below 28 cm) repeats on every page,
            // and nothing of the header reaches the body of the first page (from 9 cm).
            QVERIFY(e.gauche >= 0 && e.gauche + e.largeur <= PageDeGarde::LargeurPage);
            // Positions are stored in units of 1/34 cm, so the lowest edge allowed is 29.2 x 34 =
            // 992.8 units.
            QVERIFY(e.haut + e.hauteur <= 29.2 * 34);
            // The footer is told apart by the element's reference height, not by its top edge. An
            // element at or above the limit has to end within the first 9 cm.
            const bool pied = e.yReferenceCm() > PageDeGarde::LimiteToutesPagesCm;
            QVERIFY(pied || e.hautCm() + e.hauteurCm() <= 9.0);
            if (e.genre == GenreElement::Champ) {
                // The file stores a field's name and label beside its code; both must match what
                // the program derives from the code.
                QCOMPARE(e.nomChamp, PageDeGarde::nomChamp(e.codeChamp));
                QCOMPARE(e.texte, PageDeGarde::libelleChamp(e.codeChamp));
            }
        }
        // A set drops duplicates, so equal sizes mean that no two elements share an id.
        QCOMPARE(ids.size(), p.elements().size());
        // The next id is the largest plus one; with distinct ids this also shows that the
        // template's numbering has no gaps.
        QCOMPARE(p.prochainCodeId(), p.elements().size() + 1);
    }

    void allerRetour()
    {
        PageDeGarde p;
        QVERIFY(p.charge(modele()));
        const QString chemin = m_home->path() + QStringLiteral("/PageDeGarde.xml");
        QVERIFY(p.sauve(chemin));
        PageDeGarde relu;
        QVERIFY(relu.charge(chemin));
        // Compares the elements in memory, in order, so a field lost or altered by the save shows
        // here.
        QCOMPARE(relu.elements(), p.elements());
        QByteArray premier, second;
        readWholeFile(chemin, premier);
        QVERIFY(relu.sauve(chemin));
        readWholeFile(chemin, second);
        // The second save is compared with the first, not with the installed file, whose layout
        // may differ from what sauve writes.
        QCOMPARE(second, premier);
    }

    void fichierEtranger()
    {
        // An older file in ISO-8859-15, with another root name, spaces kept in a text, a child
        // and a kind this program does not know: all of it survives a rewrite.
        const QString chemin = m_home->path() + QStringLiteral("/PageDeGarde.xml");
        // Byte A4 is the euro sign in ISO-8859-15 but another sign in ISO-8859-1, so this text is
        // read properly only if the declared encoding is obeyed.
        const QByteArray ancien =
            "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\r\n<Entete>"
            "<Objet><CodeId>4</CodeId><CodeElement>Texte</CodeElement><P1G>34</P1G><P1H>68</P1H><P2G>200</P2G><P2H>20</P2H>"
            "<Texte>Soci\xe9t\xe9 \xa4 </Texte><Couleur>255</Couleur><Police>Arial</Police><Taille>12</Taille>"
            "<CodeAttribut>TFTF</CodeAttribut><Alignement>2</Alignement><Calque>3</Calque></Objet>"
            "<Objet><CodeId>9</CodeId><CodeElement>Ligne</CodeElement><P1G>34</P1G><P1H>100</P1H><P2G>300</P2G><P2H>10</P2H>"
            "<Couleur>0</Couleur><Epaisseur>2</Epaisseur><Sens>1</Sens></Objet>"
            "<Objet><CodeId>11</CodeId><CodeElement>Etoile</CodeElement><Branches>5</Branches></Objet>"
            "</Entete>";
        QVERIFY(writeFileAtomically(chemin, ancien));
        PageDeGarde p;
        QVERIFY(p.charge(chemin));
        QCOMPARE(p.elements().size(), 3);
        const ElementPageDeGarde &t = p.elements().at(0);
        QCOMPARE(t.texte, QStringLiteral("Société € "));
        const FontSpec f = t.fontSpec();
        // CodeAttribut holds one letter per style, in the order bold, italic, underline,
        // strike-out: TFTF gives bold and underline.
        QVERIFY(f.bold && !f.italic && f.underline && !f.strikeOut);
        // The stored colour has red in its low byte, so 255 is pure red.
        QCOMPARE(f.color, QColor(Qt::red));
        QCOMPARE(f.size, 12.0);
        // Top 68 plus height 20 gives a bottom edge of 88 units, or 2.59 cm; the baseline lies 0.1
        // cm above it, at about 2.49 cm.
        QCOMPARE(t.ligneDeBaseCm(), (68 + 20) / 34.0 - 0.1);
        QCOMPARE(p.elements().at(1).yReferenceCm(), 105 / 34.0); // middle of a horizontal line
        QCOMPARE(p.elements().at(2).genre, GenreElement::Inconnu);
        // The ids are 4, 9 and 11. The element of unknown kind counts too, otherwise a new element
        // could receive its id 11.
        QCOMPARE(p.prochainCodeId(), 12);

        QVERIFY(p.sauve(chemin));
        PageDeGarde relu;
        QVERIFY(relu.charge(chemin));
        QCOMPARE(relu.nomRacine(), QStringLiteral("Entete"));
        QCOMPARE(relu.elements(), p.elements());
        // Calque is a child the program has no field for; it is carried as a name and value pair
        // and written back.
        QCOMPARE(relu.elements().at(0).autres, (QList<QPair<QString, QString>>{{QStringLiteral("Calque"), QStringLiteral("3")}}));
        QCOMPARE(relu.elements().at(2).autres.size(), 1);
    }

    void fichierIllisible_data()
    {
        QTest::addColumn<QByteArray>("contenu");
        // Empty contents stand for a file that is not created at all.
        QTest::newRow("manquant") << QByteArray();
        QTest::newRow("pas du XML") << QByteArray("<Objet><CodeId>1</Objet>");
    }
    void fichierIllisible()
    {
        QFETCH(QByteArray, contenu);
        const QString chemin = m_home->path() + QStringLiteral("/PageDeGarde.xml");
        if (!contenu.isEmpty())
            QVERIFY(writeFileAtomically(chemin, contenu));
        PageDeGarde p;
        QString erreur;
        QVERIFY(!p.charge(chemin, &erreur));
        QVERIFY2(erreur.contains(chemin), qPrintable(erreur));
    }

    void substitution()
    {
        const QString chemin = m_home->path() + QStringLiteral("/PageDeGarde.xml");
        // The work is done on a copy because the substitution rewrites the file in place.
        // QFile::copy refuses an existing target, which the fresh home rules out.
        QVERIFY(QFile::copy(modele(), chemin));
        PageDeGarde avant;
        QVERIFY(avant.charge(chemin));
        QString erreur;
        QVERIFY2(substitueEmplacements(chemin, dupuis(), &erreur), qPrintable(erreur));

        PageDeGarde p;
        QVERIFY(p.charge(chemin));
        const QStringList t = textes(p);
        // Replaced, with every entry trimmed.
        for (const char *attendu : {"SARL DUPUIS", "12 rue des Lilas", "69003 Lyon", "Lyon, le ", "04 78 00 00 00",
                                    "dupuis@exemple.fr", "Maçonnerie", "Carrelage", "SIRET : A renseigner",
                                    "SARL DUPUIS-12 rue des Lilas 69003 Lyon"})
            QVERIFY2(t.contains(QString::fromUtf8(attendu)), attendu);
        // Empty optional entries remove their element.
        namespace E = Emplacements;
        for (const QString &parti : {E::AdresseSuite, E::Portable, E::SiteWeb, E::Activites[1]})
            QVERIFY2(!t.contains(parti), qPrintable(parti));
        // The four elements are those checked just above; the missing SIRET is not among them,
        // since its element stays with a reminder text.
        QCOMPARE(p.elements().size(), avant.elements().size() - 4);
        QVERIFY(p.estValide());

        // A second run finds no placeholder left.
        InfosEntreprise autre = dupuis();
        autre.nom = QStringLiteral("AUTRE");
        // The return value counts the replacements made, so 0 proves that the first run consumed
        // the placeholders.
        QCOMPARE(substitueEmplacements(p, autre), 0);
    }

    void siret_data()
    {
        QTest::addColumn<QString>("siret");
        QTest::addColumn<QString>("attendu");
        // Outer blanks go, the spaces between the groups of digits stay.
        QTest::newRow("renseigné") << QStringLiteral(" 123 456 789 00012 ") << QStringLiteral("SIRET : 123 456 789 00012");
        // An entry made of blanks only is treated like an empty one.
        QTest::newRow("vide") << QStringLiteral("  ") << QStringLiteral("SIRET : A renseigner");
    }
    void siret()
    {
        QFETCH(QString, siret);
        QFETCH(QString, attendu);
        PageDeGarde p;
        ElementPageDeGarde e;
        e.texte = Emplacements::Siret;
        p.ajoute(e);
        InfosEntreprise i;
        i.siret = siret;
        // The element counts as replaced even when the SIRET is blank, because its text changes to
        // the fallback.
        QCOMPARE(substitueEmplacements(p, i), 1);
        QCOMPARE(p.elements().at(0).texte, attendu);
    }

private:
    std::unique_ptr<TestHome> m_home;
};

// The test class is declared in a .cpp file, so the moc output has to be included after it for the
// Q_OBJECT code to be compiled.
QTEST_MAIN(TestPageDeGarde)
#include "tst_pagedegarde.moc"
