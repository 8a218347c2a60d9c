// The page composition drawn into the recording sink: where each part of a document lands.
#include "TestEnv.h"

#include "core/Formats.h"
#include "dossier/DocumentXml.h"
#include "dossier/UnitDossierXML.h"
#include "editing/DocumentEdite.h"
#include "output/PageDeGarde.h"
#include "output/RecordingPageSink.h"
#include "output/TextesEtat.h"
#include "output/UGenerateurEtat.h"
#include "output/UnitStyle.h"

#include <QImage>
#include <QTest>
#include <functional>
#include <memory>

namespace {

constexpr double kLigne = 18 / 34.0; // one HauteurLigne, cm

struct L
{
    QString libelle;
    double quantite = 0;
    QString unite;
    double prix = 0;
    int debut = 0;
    int mois = 0;
};

// A document as the editor holds it after loading it from a dossier.
std::unique_ptr<TDocumentEdite> document(Reglages &r, const QString &type, const QList<L> &lignes,
                                         const std::function<void(const NoeudDocument &)> &entete = {})
{
    DocumentXml xml;
    xml.initialise("Dossier");
    const NoeudDossier dossier(xml);
    const NoeudDocument d = dossier.DocumentS().append();
    d.setID(1);
    d.setNumero(QStringLiteral("N-1"));
    d.setTitre(QStringLiteral("Chantier"));
    d.setDate(QDateTime(QDate(2025, 3, 12), QTime(0, 0)));
    d.setTypeDoc(type);
    d.setTauxTVA(20);
    if (entete)
        entete(d);
    for (const L &l : lignes) {
        const NoeudLigneDoc n = d.LignesDoc().append();
        n.setLibelle(l.libelle);
        n.setQuantiteTexte(QString::number(l.quantite));
        n.setUnite(l.unite);
        n.setPU(l.prix);
        n.setAvanceDebut(l.debut);
        n.setAvanceMois(l.mois);
    }
    auto doc = std::make_unique<TDocumentEdite>(r);
    doc->setTypeDocument(type);
    if (!doc->ChargeDocument(dossier, 1))
        qFatal("document de test illisible");
    doc->CalculTotaux();
    return doc;
}

QList<L> lignesPrix(int n, double prix = 10)
{
    QList<L> l;
    for (int i = 1; i <= n; ++i)
        l.append({QStringLiteral("Ouvrage %1").arg(i), 1, QStringLiteral("U"), prix});
    return l;
}

// Every text operation of a page whose text or wrapped line equals t.
QList<const RecordedOp *> tous(const RecordingPageSink &s, int page, const QString &t)
{
    QList<const RecordedOp *> r;
    for (const RecordedOp &op : s.page(page))
        if (op.isText() && (op.text == t || op.lines.contains(t)))
            r.append(&op);
    return r;
}

// The text operation of a page with that text on that baseline.
const RecordedOp *texteA(const RecordingPageSink &s, int page, const QString &t, double y)
{
    for (const RecordedOp *op : tous(s, page, t))
        if (qFuzzyCompare(op->y1, y))
            return op;
    return nullptr;
}

int compte(const RecordingPageSink &s, const QString &t)
{
    int n = 0;
    for (int p = 1; p <= s.pageCount(); ++p)
        n += int(tous(s, p, t).size());
    return n;
}

bool ligneVerticale(const RecordingPageSink &s, int page, double x, double y1, double y2)
{
    const QList<RecordedOp> &ops = s.page(page);
    for (qsizetype i = 0; i + 1 < ops.size(); ++i)
        if (ops[i].kind == RecordedOp::Kind::MoveTo && ops[i + 1].kind == RecordedOp::Kind::LineTo && qFuzzyCompare(ops[i].x1, x)
            && qFuzzyCompare(ops[i + 1].x1, x) && qFuzzyCompare(ops[i].y1, y1) && qFuzzyCompare(ops[i + 1].y1, y2))
            return true;
    return false;
}

} // namespace

class TestComposition : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> m_home;
    TStyle m_styles;
    PageDeGarde m_entete;

    EntreesEtat entrees(const TDocumentEdite &doc, const Reglages &r) const
    {
        EntreesEtat e;
        e.document = &doc;
        e.champs = ChampsDocument(doc, ClientEtat{QStringLiteral("M."), QStringLiteral("DUPONT")}, r);
        e.entete = &m_entete;
        e.styles = &m_styles;
        e.reglages = r;
        e.cheminDatas = m_home->path() + QStringLiteral("/Datas/");
        e.cheminImages = m_home->path() + QStringLiteral("/Images/");
        return e;
    }

    RecordingPageSink compose(const EntreesEtat &e, ResultatEtat *resultat = nullptr)
    {
        RecordingPageSink s;
        TGenerateurEtat g;
        const ResultatEtat r = g.Genere(e, s);
        if (resultat)
            *resultat = r;
        return s;
    }

private slots:
    void initTestCase()
    {
        Formats::definir(Formats::Choix::France);
        m_styles.courant = StyleLigne::titre();
        m_styles.ajoute();
        m_styles.courant = StyleLigne::sousTotal();
        m_styles.ajoute();
    }
    void init()
    {
        m_home = std::make_unique<TestHome>();
        QDir(m_home->path()).mkpath(QStringLiteral("Datas"));
        QDir(m_home->path()).mkpath(QStringLiteral("Images"));
        m_entete = PageDeGarde();
    }

    void bandeauEtColonnes_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("titre");
        QTest::addColumn<QStringList>("colonnes");
        QTest::addColumn<QList<double>>("centres");
        QTest::addColumn<QList<double>>("tailles");
        QTest::addColumn<QList<double>>("separateurs");
        QTest::newRow("devis") << "DE" << "Devis" << QStringList{"Libellé", "Qté", "Un.", "P.U.", "Total"}
                               << QList<double>{6.5, 13, 14.5, 16.25, 18.75} << QList<double>{11, 11, 11, 11, 11}
                               << QList<double>{12, 14, 15, 17.5};
        QTest::newRow("facture") << "FA" << "Facture" << QStringList{"Libellé", "Qté", "Un.", "P.U.", "Total"}
                                 << QList<double>{6.5, 13, 14.5, 16.25, 18.75} << QList<double>{11, 11, 11, 11, 11}
                                 << QList<double>{12, 14, 15, 17.5};
        QTest::newRow("situation") << "SI" << "Situation" << QStringList{"Libellé", "Prix", "Facturé", "A payer", "Total"}
                                   << QList<double>{6.5, 13.25, 15.25, 16.75, 18.75} << QList<double>{11, 11, 9, 9, 11}
                                   << QList<double>{12, 14.5, 16, 17.5};
    }
    void bandeauEtColonnes()
    {
        QFETCH(QString, type);
        QFETCH(QString, titre);
        QFETCH(QStringList, colonnes);
        QFETCH(QList<double>, centres);
        QFETCH(QList<double>, tailles);
        QFETCH(QList<double>, separateurs);
        Reglages r;
        const auto doc = document(r, type, lignesPrix(1));
        const RecordingPageSink s = compose(entrees(*doc, r));

        const RecordedOp *t = s.findText(1, titre);
        QVERIFY(t);
        QCOMPARE(t->kind, RecordedOp::Kind::TextLeft);
        QCOMPARE(t->x1, 1.2);
        QCOMPARE(t->y1, 9.6);
        QCOMPARE(t->font.size, 14.0);
        QCOMPARE(t->font.color, QColor(0, 0, 128)); // the kind's colour setting, navy
        const RecordedOp *n = s.findText(1, QStringLiteral("N° : N-1"));
        QVERIFY(n);
        QCOMPARE(n->x1, 5.7);
        QCOMPARE(s.findText(1, QStringLiteral("Chantier"))->x1, 9.2);

        for (qsizetype i = 0; i < colonnes.size(); ++i) {
            const RecordedOp *c = s.findText(1, colonnes[i]);
            QVERIFY2(c, qPrintable(colonnes[i]));
            QCOMPARE(c->kind, RecordedOp::Kind::TextCentered);
            QCOMPARE(c->x1, centres[i]);
            QCOMPARE(c->y1, 10.4);
            QCOMPARE(c->font.size, tailles[i]);
            QVERIFY(c->font.bold);
        }
        for (double x : separateurs)
            QVERIFY2(ligneVerticale(s, 1, x, 10, 24), qPrintable(QString::number(x)));
        QVERIFY(ligneVerticale(s, 1, 1, 10, 24));
        QVERIFY(ligneVerticale(s, 1, 20, 10, 24));
    }

    void lignesEtMontants()
    {
        Reglages r;
        const auto devis = document(r, "DE", {{QStringLiteral("Fourniture"), 2.5, QStringLiteral("M2"), 10}});
        RecordingPageSink s = compose(entrees(*devis, r));
        const RecordedOp *d = s.findText(1, QStringLiteral("1/ Fourniture"));
        QVERIFY(d);
        QCOMPARE(d->kind, RecordedOp::Kind::TextBox);
        QCOMPARE(d->x1, 1.6);
        QCOMPARE(d->x2, 12.0);
        QCOMPARE(d->y1, 11.0);
        QCOMPARE(d->lineSpacing, kLigne);
        const struct { QString texte; double x; RecordedOp::Kind genre; } attendus[] = {
            {"2,5", 13.9, RecordedOp::Kind::TextRight}, {"M2", 14.1, RecordedOp::Kind::TextLeft},
            {"10,00 €", 17.4, RecordedOp::Kind::TextRight}, {"25,00 €", 19.9, RecordedOp::Kind::TextRight}};
        for (const auto &a : attendus) {
            const RecordedOp *op = s.findText(1, a.texte);
            QVERIFY2(op, qPrintable(a.texte));
            QCOMPARE(op->x1, a.x);
            QCOMPARE(op->y1, 11.0);
            QCOMPARE(op->kind, a.genre);
        }

        // Progress invoice: line amount, already billed, billed now, amount now.
        const auto si = document(r, "SI", {{QStringLiteral("Gros œuvre"), 1, QStringLiteral("Ens"), 1000, 30, 60}});
        s = compose(entrees(*si, r));
        const struct { QString texte; double x; } colonnes[] = {{"1 000,00 €", 14.4}, {"30%", 15.9}, {"30%", 17.4}, {"300,00 €", 19.9}};
        QStringList vus;
        for (const RecordedOp &op : s.page(1))
            if (op.kind == RecordedOp::Kind::TextRight && qFuzzyCompare(op.y1, 11.0))
                vus << QStringLiteral("%1@%2").arg(op.text).arg(op.x1);
        for (const auto &c : colonnes)
            QVERIFY2(vus.contains(QStringLiteral("%1@%2").arg(c.texte).arg(c.x)), qPrintable(vus.join(" | ")));
    }

    void totaux_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("prixNet");
        QTest::addColumn<bool>("toujoursTva");
        QTest::addColumn<double>("tva");
        QTest::addColumn<double>("acompte");
        QTest::addColumn<double>("retenue");
        QTest::addColumn<QStringList>("attendus"); // label=amount, top to bottom
        QTest::newRow("facture simple") << "FA" << false << true << 20.0 << 0.0 << 0.0
                                        << QStringList{"Total HT:=100,00 €", "TVA 20% :=20,00 €", "Total TTC:=120,00 €"};
        QTest::newRow("acompte et retenue")
            << "FA" << false << true << 20.0 << 30.0 << 5.0
            << QStringList{"Total HT:=100,00 €", "TVA 20% :=20,00 €", "Total TTC:=120,00 €", "Acompte(s):=30,00 €",
                           "Ret. Gar. :  5%  =6,00 €", "Reste à regler:=84,00 €"};
        QTest::newRow("devis: acompte ni montré ni déduit")
            << "DE" << false << true << 20.0 << 30.0 << 0.0
            << QStringList{"Total HT:=100,00 €", "TVA 20% :=20,00 €", "Total TTC:=120,00 €"};
        QTest::newRow("devis avec retenue")
            << "DE" << false << true << 20.0 << 30.0 << 5.0
            << QStringList{"Total HT:=100,00 €", "TVA 20% :=20,00 €", "Total TTC:=120,00 €", "Ret. Gar. :  5%  =6,00 €",
                           "Reste à regler:=114,00 €"};
        QTest::newRow("prix net") << "FA" << true << true << 20.0 << 0.0 << 0.0 << QStringList{"Total TTC:=100,00 €"};
        QTest::newRow("sans TVA, TVA masquée") << "FA" << false << false << 0.0 << 0.0 << 0.0 << QStringList{"Total HT:=100,00 €"};
        QTest::newRow("sans TVA, TVA toujours vue")
            << "FA" << false << true << 0.0 << 0.0 << 0.0
            << QStringList{"Total HT:=100,00 €", "TVA 0% :=0,00 €", "Total TTC:=100,00 €"};
    }
    void totaux()
    {
        QFETCH(QString, type);
        QFETCH(bool, prixNet);
        QFETCH(bool, toujoursTva);
        QFETCH(double, tva);
        QFETCH(double, acompte);
        QFETCH(double, retenue);
        QFETCH(QStringList, attendus);
        Reglages r;
        r.ToujoursVoirTVA_TTC = toujoursTva;
        r.OffsetPied = 1;
        const auto doc = document(r, type, lignesPrix(1, 100), [&](const NoeudDocument &d) {
            d.setTauxTVA(tva);
            d.setAcomptes(acompte);
            d.setRetenueTaux(retenue);
        });
        EntreesEtat e = entrees(*doc, r);
        e.options.prixNet = prixNet;
        const RecordingPageSink s = compose(e);

        // Labels right-aligned at 17.4, amounts at 19.9, on one baseline per row, OffsetPied
        // raising the block.
        QStringList lus;
        for (const RecordedOp &op : s.page(1))
            if (op.kind == RecordedOp::Kind::TextRight && qFuzzyCompare(op.x1, 17.4) && op.font.bold)
                for (const RecordedOp &m : s.page(1))
                    if (m.kind == RecordedOp::Kind::TextRight && qFuzzyCompare(m.x1, 19.9) && qFuzzyCompare(m.y1, op.y1)
                        && qFuzzyCompare(op.y1, 23.6 + 0.5 * lus.size())) {
                        lus << op.text + QLatin1Char('=') + m.text;
                        break;
                    }
        QCOMPARE(lus, attendus);
        int cadres = 0;
        for (const RecordedOp &op : s.page(1))
            if (op.kind == RecordedOp::Kind::Rectangle && qFuzzyCompare(op.x1, 17.5))
                QCOMPARE(op.y1, 23.2 + 0.5 * cadres++);
        QCOMPARE(cadres, attendus.size());
    }

    void reportsSurDeuxPages()
    {
        Reglages r;
        const auto doc = document(r, "FA", lignesPrix(30));
        EntreesEtat e = entrees(*doc, r);
        PageDeGarde entete;
        ElementPageDeGarde page;
        page.genre = GenreElement::Champ;
        page.codeElement = QStringLiteral("Champ");
        page.codeChamp = 13;
        page.haut = 970;
        page.hauteur = 17;
        page.texte = PageDeGarde::libelleChamp(13);
        entete.ajoute(page);
        e.entete = &entete;
        RecordingPageSink s = compose(e);
        QCOMPARE(s.pageCount(), 2);
        // Page 1 holds the lines from 11 cm (374) while they end before 24 cm (816).
        const int surPage1 = 24;
        const QString report = QStringLiteral("Report...          %1,00 €").arg(10 * surPage1);
        const RecordedOp *bas = s.findText(1, report);
        QVERIFY(bas);
        QCOMPARE(bas->kind, RecordedOp::Kind::TextRight);
        QCOMPARE(bas->x1, 19.5);
        QCOMPARE(bas->y1, 24.5);
        QVERIFY(bas->font.italic);
        const RecordedOp *haut = s.findText(2, report);
        QVERIFY(haut);
        QCOMPARE(haut->y1, 11.0);
        const RecordedOp *suite = s.findText(2, QStringLiteral("%1/ Ouvrage %1").arg(surPage1 + 1));
        QVERIFY(suite);
        QCOMPARE(suite->y1, 11.0 + kLigne);
        // A first composition numbers pages alone, a later one "n/N".
        const double pied = (970 + 17) / 34.0 - 0.1;
        QVERIFY(texteA(s, 1, QStringLiteral("1"), pied) && texteA(s, 2, QStringLiteral("2"), pied));
        e.pagesPrecedentes = 2;
        s = compose(e);
        QVERIFY(texteA(s, 1, QStringLiteral("1/2"), pied) && texteA(s, 2, QStringLiteral("2/2"), pied));

        // Nothing left to carry when page 2 holds only text lines; nor on a single page.
        QList<L> texte = lignesPrix(20);
        for (int i = 0; i < 10; ++i)
            texte.append({QStringLiteral("Note %1").arg(i)});
        const auto notes = document(r, "FA", texte);
        s = compose(entrees(*notes, r));
        QCOMPARE(s.pageCount(), 2);
        QCOMPARE(compte(s, QStringLiteral("Report...          200,00 €")), 0);
        const auto court = document(r, "FA", lignesPrix(3));
        s = compose(entrees(*court, r));
        QCOMPARE(s.pageCount(), 1);
        for (const QString &t : s.texts(1))
            QVERIFY(!t.startsWith(QStringLiteral("Report...")));
        // A progress invoice always carries.
        QList<L> si;
        for (int i = 0; i < 30; ++i)
            si.append({QStringLiteral("Lot %1").arg(i), 1, QStringLiteral("U"), i < 20 ? 100.0 : 0.0, 0, 50});
        const auto situation = document(r, "SI", si);
        s = compose(entrees(*situation, r));
        QCOMPARE(compte(s, QStringLiteral("Report...          1 000,00 €")), 2);
    }

    void limiteBas_data()
    {
        QTest::addColumn<int>("hauteurLigne");
        QTest::addColumn<double>("offsetPied");
        QTest::addColumn<int>("lignesPage1");
        QTest::newRow("réglages d'origine") << 18 << 0.0 << 24;
        QTest::newRow("lignes hautes") << 30 << 0.0 << 14;
        QTest::newRow("pied relevé de 1,4 cm: 23 cm") << 18 << 1.4 << 22;
        QTest::newRow("1,5 cm: 22 cm, moitié vers le pair") << 18 << 1.5 << 20;
        QTest::newRow("2,5 cm: 22 cm aussi") << 18 << 2.5 << 20;
    }
    void limiteBas()
    {
        QFETCH(int, hauteurLigne);
        QFETCH(double, offsetPied);
        QFETCH(int, lignesPage1);
        Reglages r;
        r.HauteurLigne = hauteurLigne;
        r.OffsetPied = offsetPied;
        const auto doc = document(r, "FA", lignesPrix(40));
        const RecordingPageSink s = compose(entrees(*doc, r));
        const RecordedOp *derniere = s.findText(1, QStringLiteral("%1/ Ouvrage %1").arg(lignesPage1));
        QVERIFY(derniere);
        QCOMPARE(derniere->y1, 11 + (lignesPage1 - 1) * hauteurLigne / 34.0);
        QCOMPARE(derniere->lineSpacing, hauteurLigne / 34.0);
        QVERIFY(s.findText(2, QStringLiteral("%1/ Ouvrage %1").arg(lignesPage1 + 1)));
        QVERIFY(ligneVerticale(s, 1, 12, 10, 24 - offsetPied));
        QCOMPARE(s.findText(1, QStringLiteral("Report...          %1,00 €").arg(10 * lignesPage1))->y1, 24.5 - offsetPied);
    }

    void tamponPaye_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("tampon");
        QTest::newRow("facture") << "FA" << true;
        QTest::newRow("situation") << "SI" << true;
        QTest::newRow("jamais sur un devis") << "DE" << false;
    }
    void tamponPaye()
    {
        QFETCH(QString, type);
        QFETCH(bool, tampon);
        QImage bmp(40, 20, QImage::Format_RGB32);
        bmp.fill(Qt::white);
        bmp.setPixel(20, 10, qRgb(200, 0, 0));
        QVERIFY(bmp.save(m_home->path() + QStringLiteral("/Images/paye.bmp"), "BMP"));
        Reglages r;
        r.OffsetPied = 1; // the stamp keeps its place
        const auto doc = document(r, type, {{QStringLiteral("Travaux"), 1, QStringLiteral("U"), 100, 0, 100}});
        EntreesEtat e = entrees(*doc, r);
        e.options.tamponPaye = true;
        const RecordingPageSink s = compose(e);
        const RecordedOp *image = nullptr;
        for (const RecordedOp &op : s.page(1))
            if (op.kind == RecordedOp::Kind::Picture)
                image = &op;
        QCOMPARE(image != nullptr, tampon);
        bool mots = false;
        for (const QString &t : s.texts(1))
            mots |= t.startsWith(QStringLiteral("Reste à régler la somme de"));
        QVERIFY(!mots); // the stamp replaces the words line; a quote has none
        if (!tampon)
            return;
        QCOMPARE(QRectF(QPointF(image->x1, image->y1), QPointF(image->x2, image->y2)), QRectF(QPointF(10, 24), QPointF(15.147, 25.911)));
        QCOMPARE(qAlpha(image->image.pixel(0, 0)), 0); // the bitmap's background is left out
        QCOMPARE(image->image.pixel(20, 10), qRgb(200, 0, 0));
    }

    void sansRappelEntete()
    {
        Reglages r;
        r.RappelEntete = false;
        PageDeGarde entete;
        for (const int haut : {40, 960}) {
            ElementPageDeGarde t;
            t.texte = QStringLiteral("en-tête à %1").arg(haut);
            t.haut = haut;
            t.hauteur = 17;
            entete.ajoute(t);
        }
        const auto doc = document(r, "FA", lignesPrix(30));
        EntreesEtat e = entrees(*doc, r);
        e.entete = &entete;
        const RecordingPageSink s = compose(e);
        QCOMPARE(s.pageCount(), 2);
        QVERIFY(s.findText(1, QStringLiteral("en-tête à 40")));
        QVERIFY(!s.findText(2, QStringLiteral("en-tête à 40")));
        QVERIFY(s.findText(2, QStringLiteral("en-tête à 960"))); // below 28 cm: on every page
        QCOMPARE(s.findText(2, QStringLiteral("Facture"))->y1, 3.6);
        bool bandeau = false;
        for (const RecordedOp &op : s.page(2))
            bandeau |= op.kind == RecordedOp::Kind::Rectangle && op.y1 == 3 && op.y2 == 3.7;
        QVERIFY(bandeau);
        QCOMPARE(s.findText(2, QStringLiteral("Libellé"))->y1, 4.4);
        QCOMPARE(s.findText(2, QStringLiteral("Report...          240,00 €"))->y1, 5.0);
        QCOMPARE(s.findText(2, QStringLiteral("25/ Ouvrage 25"))->y1, 5.0 + kLigne);
    }

    void conditionVoulue_data()
    {
        QTest::addColumn<int>("choix");
        QTest::addColumn<int>("lignes");
        QTest::addColumn<QList<int>>("parPage"); // "Conditions générales de ventes :" on each page
        QTest::newRow("0, une page") << 0 << 3 << QList<int>{1};
        QTest::newRow("0, deux pages") << 0 << 30 << QList<int>{0, 1};
        QTest::newRow("1, une page") << 1 << 3 << QList<int>{0};
        QTest::newRow("1, deux pages") << 1 << 30 << QList<int>{1, 0};
        QTest::newRow("2, une page") << 2 << 3 << QList<int>{1};
        QTest::newRow("2, deux pages") << 2 << 30 << QList<int>{1, 1};
        QTest::newRow("3, trois pages") << 3 << 55 << QList<int>{1, 1, 1};
        QTest::newRow("4, deux pages") << 4 << 30 << QList<int>{0, 0};
    }
    void conditionVoulue()
    {
        QFETCH(int, choix);
        QFETCH(int, lignes);
        QFETCH(QList<int>, parPage);
        Reglages r;
        r.ConditionVoulue = choix;
        const auto doc = document(r, "FA", lignesPrix(lignes),
                                  [](const NoeudDocument &d) { d.setConditions(QStringLiteral("Paiement à 30 jours.")); });
        const RecordingPageSink s = compose(entrees(*doc, r));
        QCOMPARE(s.pageCount(), parPage.size());
        for (int p = 1; p <= s.pageCount(); ++p) {
            QCOMPARE(tous(s, p, QStringLiteral("Conditions générales de ventes :")).size(), parPage[p - 1]);
            QCOMPARE(tous(s, p, QStringLiteral("Paiement à 30 jours.")).size(), parPage[p - 1]);
        }
    }

    void conditionsDeveloppees_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("date") << "Échéance : [DATDOC+30]." << "Échéance : 11/04/2025.";
        QTest::newRow("date avant") << "[ DATDOC - 12 ]" << "28/02/2025";
        QTest::newRow("montant") << "soit [TTC/2]la moitié" << "soit 60,00 € la moitié";
        QTest::newRow("montant explicite") << "[HT*2#M]" << "200,00 € ";
        QTest::newRow("taux") << "TVA [TXTVA#%]" << "TVA 20,00% ";
        QTest::newRow("fonction") << "[max(HT;TVA)]" << "100,00 € ";
        QTest::newRow("produit implicite") << "[2HT]" << "200,00 € ";
        QTest::newRow("soustraction") << "[RAR-RG]" << "120,00 € ";
        QTest::newRow("nom inconnu") << "a [HT+PRIX] b" << "a ERREUR b";
        QTest::newRow("division par zéro") << "[HT/ACPT]" << "ERREUR";
        QTest::newRow("crochet non fermé") << "total [HT" << "total 100,00 € ";
        QTest::newRow("plusieurs") << "[HT] et [TVA]" << "100,00 €  et 20,00 € ";
    }
    void conditionsDeveloppees()
    {
        QFETCH(QString, texte);
        QFETCH(QString, attendu);
        Reglages r;
        const auto doc = document(r, "FA", lignesPrix(1, 100));
        QCOMPARE(etat::developpeConditions(texte, QDate(2025, 3, 12), doc->GridTotal()), attendu);
    }

    void sousTotaux()
    {
        Reglages r;
        const auto doc = document(r, "FA",
                                  {{QStringLiteral("Mur"), 1, QStringLiteral("U"), 100},
                                   {QStringLiteral("Porte"), 1, QStringLiteral("U"), 50},
                                   {QStringLiteral("[STOT]")},
                                   {QStringLiteral("Fenêtre"), 1, QStringLiteral("U"), 30},
                                   {QStringLiteral("[stot]")},
                                   {QStringLiteral("§")}});
        const RecordingPageSink s = compose(entrees(*doc, r));
        const RecordedOp *premier = s.findText(1, QStringLiteral("Sous total : 150,00 €"));
        QVERIFY(premier);
        QCOMPARE(premier->x1, 6 + 1.1); // the STOT style's indent
        QVERIFY(premier->font.bold);
        // The sub-total restarts from 0 and the numbering from 1; the blank line after it is no sub-total.
        QVERIFY(s.findText(1, QStringLiteral("1/ Fenêtre")));
        QVERIFY(s.findText(1, QStringLiteral("Sous total : 30,00 €")));
        QCOMPARE(compte(s, QStringLiteral("Sous total : 0,00 €")), 0);
        // Hidden prices on a quote leave no amount to show.
        const auto devis = document(r, "DE", {{QStringLiteral("Mur"), 1, QStringLiteral("U"), 100}, {QStringLiteral("[STOT]")}});
        EntreesEtat e = entrees(*devis, r);
        e.options.prixMasques = true;
        const RecordingPageSink masque = compose(e);
        for (const QString &t : masque.texts(1))
            QVERIFY2(!t.contains(QStringLiteral("100,00")) && !t.startsWith(QStringLiteral("Sous total")), qPrintable(t));
    }

    void sommeUnite_data()
    {
        QTest::addColumn<QString>("libelle");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("somme");
        QTest::newRow("M2 en toute casse") << "Mur [M2]" << "M2" << "15,7";
        QTest::newRow("code en minuscules, stylé") << "[TITRE]Mur [m2]" << "M2" << "15,7";
        QTest::newRow("autre unité") << "Linéaire [ml]" << "ML" << "4";
        QTest::newRow("somme nulle") << "Rien [KG]" << "KG" << "";
    }
    void sommeUnite()
    {
        QFETCH(QString, libelle);
        QFETCH(QString, code);
        QFETCH(QString, somme);
        Reglages r;
        const auto doc = document(r, "FA",
                                  {{QStringLiteral("Enduit"), 12.5, QStringLiteral("m2"), 10},
                                   {QStringLiteral("Peinture"), 3.2, QStringLiteral(" M2 "), 10},
                                   {QStringLiteral("Plinthe"), 4, QStringLiteral("ML"), 5},
                                   {QStringLiteral("Poids"), 0, QStringLiteral("kg"), 5},
                                   {libelle},
                                   {QStringLiteral("Fin")}});
        const RecordingPageSink s = compose(entrees(*doc, r));
        const double y = 11 + 4 * kLigne;
        // Not numbered, and when nothing is drawn the next line takes its place.
        const RecordedOp *fin = s.findText(1, QStringLiteral("5/ Fin"));
        QVERIFY(fin);
        if (somme.isEmpty()) {
            QCOMPARE(fin->y1, y);
            QVERIFY(!s.findText(1, code));
            return;
        }
        QCOMPARE(fin->y1, y + kLigne);
        const QString texte = libelle.left(libelle.indexOf('[', 1)).remove(QStringLiteral("[TITRE]")).trimmed();
        QCOMPARE(texteA(s, 1, texte, y)->kind, RecordedOp::Kind::TextBox);
        const RecordedOp *c = texteA(s, 1, code, y);
        QVERIFY(c);
        QCOMPARE(c->x1, 14.1);
        const RecordedOp *n = texteA(s, 1, somme, y);
        QVERIFY(n);
        QCOMPARE(n->kind, RecordedOp::Kind::TextRight);
        QCOMPARE(n->x1, 13.9);
    }

    void lignesImage()
    {
        QImage image(68, 34, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(m_home->path() + QStringLiteral("/Images/plan.png")));
        Reglages r;
        const auto doc = document(r, "FA",
                                  {{QStringLiteral("Avant"), 1, QStringLiteral("U"), 10},
                                   {QStringLiteral("[IMG%100]/nulle/part/absente.jpg")},
                                   {QStringLiteral("[img%50]C:\\Photos\\plan.png")},
                                   {QStringLiteral("[IMG%x]plan.png")},
                                   {QStringLiteral("Après"), 1, QStringLiteral("U"), 10}});
        const RecordingPageSink s = compose(entrees(*doc, r));
        QList<const RecordedOp *> images;
        for (const RecordedOp &op : s.page(1))
            if (op.kind == RecordedOp::Kind::Picture)
                images.append(&op);
        // The missing file draws nothing and takes no room; the Windows path is found by name
        // in the images folder; a scale that is no number counts as 100.
        QCOMPARE(images.size(), 2);
        const double y = 11 + kLigne;
        QCOMPARE(images[0]->x1, 1.2);
        QCOMPARE(images[0]->y1, y);
        QCOMPARE(images[0]->x2, 1.2 + 1.0);
        QCOMPARE(images[0]->y2, y + 0.5);
        const double y2 = y + (17 + 18) / 34.0;
        QCOMPARE(images[1]->y1, y2);
        QCOMPARE(images[1]->x2, 1.2 + 2.0);
        QCOMPARE(s.findText(1, QStringLiteral("2/ Après"))->y1, y2 + (34 + 18) / 34.0);
    }

    void numerotation()
    {
        Reglages r;
        QList<L> lignes;
        for (int i = 0; i < 30; ++i) {
            lignes.append({QStringLiteral("[*]Lot")});
            lignes.append({QStringLiteral("Ouvrage"), 1, QStringLiteral("U"), 1});
            lignes.append({QStringLiteral("Suite"), 1, QStringLiteral("U"), 1});
        }
        const auto doc = document(r, "FA", lignes);
        const RecordingPageSink s = compose(entrees(*doc, r));
        QStringList titres;
        QStringList articles;
        for (int p = 1; p <= s.pageCount(); ++p)
            for (const QString &t : s.texts(p)) {
                if (t.endsWith(QStringLiteral("Lot")))
                    titres << t;
                if (t.endsWith(QStringLiteral("Ouvrage")) || t.endsWith(QStringLiteral("Suite")))
                    articles << t;
            }
        QCOMPARE(titres.size(), 30);
        QCOMPARE(titres[0], QStringLiteral("A/ Lot"));
        QCOMPARE(titres[25], QStringLiteral("Z/ Lot"));
        QCOMPARE(titres[26], QStringLiteral("AA/ Lot"));
        QCOMPARE(titres[29], QStringLiteral("AD/ Lot"));
        QCOMPARE(articles.mid(0, 4), (QStringList{"1/ Ouvrage", "2/ Suite", "1/ Ouvrage", "2/ Suite"}));

        r.Numerotation = false;
        const auto sans = document(r, "FA", lignes.mid(0, 3));
        const RecordingPageSink s2 = compose(entrees(*sans, r));
        QVERIFY(s2.findText(1, QStringLiteral("Lot")) && s2.findText(1, QStringLiteral("Ouvrage")));
    }

    void titreImpressionEtMotsMontant_data()
    {
        QTest::addColumn<QString>("titre");
        QTest::addColumn<QString>("mots"); // empty: no words line
        QTest::newRow("facture") << "" << "Reste à régler la somme de : 1 234,50 € (Mille deux cent trente quatre Euros et cinquante centimes.)";
        QTest::newRow("avoir") << "Avoir" << "";
        QTest::newRow("avoir en majuscules") << "  AVOIR n° 3" << "";
        QTest::newRow("acompte") << "Acompte" << "Reste à régler la somme de : 1 234,50 € (Mille deux cent trente quatre Euros et cinquante centimes.)";
    }
    void titreImpressionEtMotsMontant()
    {
        QFETCH(QString, titre);
        QFETCH(QString, mots);
        Reglages r;
        const auto doc = document(r, "FA", {{QStringLiteral("Travaux"), 1, QStringLiteral("U"), 1234.5}},
                                  [](const NoeudDocument &d) { d.setTauxTVA(0); });
        EntreesEtat e = entrees(*doc, r);
        e.options.titreImpression = titre;
        e.champs.setValeur(ChampsDocument::CodeTitreImpression, titre);
        const RecordingPageSink s = compose(e);
        const QString bande = titre.trimmed().isEmpty() ? QStringLiteral("Facture") : titre.trimmed();
        const RecordedOp *b = s.findText(1, bande);
        QVERIFY(b);
        QCOMPARE(b->font.color, bande == QStringLiteral("Facture") ? QColor(0, 0, 128) : QColor(Qt::black));
        const RecordedOp *m = nullptr;
        for (const RecordedOp &op : s.page(1))
            if (op.isText() && op.y1 == 28)
                m = &op;
        if (mots.isEmpty()) {
            QVERIFY(!m);
            return;
        }
        QVERIFY(m);
        QCOMPARE(m->text, mots);
        QCOMPARE(m->kind, RecordedOp::Kind::TextCentered);
        QCOMPARE(m->x1, 10.5);
        QVERIFY(m->font.italic && m->font.underline);
    }

    void montantEnMots_data()
    {
        QTest::addColumn<double>("montant");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("centimes") << 1234.5 << "Mille deux cent trente quatre Euros et cinquante centimes.";
        QTest::newRow("rond") << 1234.0 << "Mille deux cent trente quatre Euros .";
        QTest::newRow("un centime") << 0.01 << "Zéro Euros et un centime.";
        QTest::newRow("dixièmes") << 7.1 << "Sept Euros et dix centimes.";
        QTest::newRow("négatif") << -5.5 << "MOINS Cinq Euros .";
        QTest::newRow("deux millions") << 2000000.0 << "Deux millions de Euros .";
    }
    void montantEnMots()
    {
        QFETCH(double, montant);
        QFETCH(QString, attendu);
        QCOMPARE(etat::montantEnMots(montant), attendu);
    }

    void enteteEtChamps()
    {
        QImage logo(10, 10, QImage::Format_RGB32);
        logo.fill(Qt::blue);
        QVERIFY(logo.save(m_home->path() + QStringLiteral("/Datas/logo.png")));
        QFile memo(m_home->path() + QStringLiteral("/Datas/mentions.txt"));
        QVERIFY(memo.open(QIODevice::WriteOnly));
        memo.write("Assurance d\xe9""cennale n\xb0 42"); // Windows code page
        memo.close();

        PageDeGarde p;
        const auto element = [&](GenreElement g, const QString &code, const QString &texte, int champ = 0) {
            ElementPageDeGarde e;
            e.genre = g;
            e.codeElement = code;
            e.texte = texte;
            e.codeChamp = champ;
            e.gauche = 34;
            e.haut = 68;
            e.largeur = 340;
            e.hauteur = 34;
            e.chemin = texte;
            return e;
        };
        p.ajoute(element(GenreElement::Texte, "Texte", "Votre entreprise"));
        p.ajoute(element(GenreElement::Texte, "Texte", "Texte_3"));
        p.ajoute(element(GenreElement::Champ, "Champ", PageDeGarde::libelleChamp(1), 1));
        p.ajoute(element(GenreElement::Champ, "Champ", "SansNom", 12));
        p.ajoute(element(GenreElement::Champ, "Champ", PageDeGarde::libelleChamp(11), 11));
        p.ajoute(element(GenreElement::Image, "Image", "D:\\Logos\\logo.png"));
        p.ajoute(element(GenreElement::Image, "Image", "/nulle/part.png"));
        p.ajoute(element(GenreElement::Memo, "Memo_", "mentions.txt"));
        ElementPageDeGarde droite = element(GenreElement::Texte, "Texte", "à droite");
        droite.alignement = 1;
        p.ajoute(droite);

        Reglages r;
        const auto doc = document(r, "FA", lignesPrix(1));
        EntreesEtat e = entrees(*doc, r);
        e.entete = &p;
        ClientEtat client{QStringLiteral("Mme"), QStringLiteral("DURAND")};
        client.tva = QStringLiteral("FR12");
        e.champs = ChampsDocument(*doc, client, r);
        ResultatEtat resultat;
        const RecordingPageSink s = compose(e, &resultat);
        QVERIFY(resultat.entrepriseACompleter);
        QVERIFY(s.findText(1, QStringLiteral("Votre entreprise")));
        QVERIFY(!s.findText(1, QStringLiteral("Texte_3")));
        const RecordedOp *nom = s.findText(1, QStringLiteral("Mme DURAND"));
        QVERIFY(nom);
        QCOMPARE(nom->y1, 2 + 1 - 0.1); // baseline 0.1 cm above the box's bottom
        QVERIFY(!s.findText(1, QStringLiteral("12/03/2025")));
        QVERIFY(s.findText(1, QStringLiteral("TVA intra : FR12")));
        QCOMPARE(s.findText(1, QStringLiteral("à droite"))->kind, RecordedOp::Kind::TextRight);
        QCOMPARE(s.findText(1, QStringLiteral("à droite"))->x1, 11.0);
        QVERIFY(s.findText(1, QStringLiteral("Assurance décennale n° 42")));
        int images = 0;
        for (const RecordedOp &op : s.page(1))
            images += op.kind == RecordedOp::Kind::Picture;
        QCOMPARE(images, 1);

        // A header file that cannot be read draws no header and says why.
        e.entete = nullptr;
        e.options.enteteAlternatif = true;
        compose(e, &resultat);
        QVERIFY(resultat.erreurEntete.contains(QStringLiteral("PageDeGarde2.xml")));
        QVERIFY(!resultat.entrepriseACompleter);
    }

    void signatureDevisEtAcompteDemande()
    {
        Reglages r;
        r.OffsetPied = 0.5;
        const auto doc = document(r, "DE", lignesPrix(1, 1000), [](const NoeudDocument &d) { d.setAcomptesTaux(30); });
        const RecordingPageSink s = compose(entrees(*doc, r));
        const RecordedOp *l1 = s.findText(1, r.LigneDevis1);
        const RecordedOp *l2 = s.findText(1, r.LigneDevis2);
        QVERIFY(l1 && l2);
        QCOMPARE(l1->x1, 1.0);
        QCOMPARE(l1->y1, 25.2);
        QCOMPARE(l2->y1, 25.7);
        QVERIFY(l1->font.bold);
        QCOMPARE(l1->font.size, 9.0);
        const RecordedOp *a = s.findText(1, QStringLiteral("Acompte demandé : 360,00 € (Trois cent soixante Euros .)"));
        QVERIFY(a);
        QCOMPARE(a->y1, 27.5);
        QCOMPARE(compte(s, QStringLiteral("Acompte(s):")), 0);
    }
};

QTEST_MAIN(TestComposition)
#include "tst_composition.moc"
