// The grid print of the search result (title, header row on every page, page foot, right-
// aligned amounts, page set-up) read back from PDF files, its set-up kept in the settings,
// and the clipboard text of a list.
#include "TestEnv.h"
#include "browse/ExportTableur.h"
#include "browse/ImpressionTableau.h"
#include "core/Formats.h"
#include "core/IniFile.h"

#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

// The text of each page.
QStringList pages(const QString &pdf)
{
    QStringList p = sortieOutil(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}).split(QLatin1Char('\f'));
    if (!p.isEmpty() && p.last().trimmed().isEmpty())
        p.removeLast();
    return p;
}

struct Mot
{
    QString texte;
    double xMin, xMax, yMin;
};

// The words of the first page, from pdftotext -bbox.
QList<Mot> mots(const QString &pdf)
{
    static const QRegularExpression re(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"[\\d.]+\">([^<]*)</word>"));
    QList<Mot> r;
    const QString html = sortieOutil(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        r << Mot{m.captured(4), m.captured(1).toDouble(), m.captured(3).toDouble(), m.captured(2).toDouble()};
    }
    return r;
}

// A client, a date and an amount per row, as the result window shows them.
TableSnapshot table(int lignes)
{
    TableSnapshot t;
    t.entetes = {QStringLiteral("Client"), QStringLiteral("Date"), QStringLiteral("Mnt TTC")};
    for (int i = 1; i <= lignes; ++i)
        t.lignes << QStringList{QStringLiteral("Client%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("15/04/2024"),
                                i % 2 ? QStringLiteral("5,00 €") : QStringLiteral("12 345,67 €")};
    return t;
}

int imprime(const QString &pdf, const TableSnapshot &t, const MiseEnPageTableau &m)
{
    QPdfWriter ecrivain(pdf);
    ecrivain.setResolution(300);
    ecrivain.setPageSize(QPageSize(QPageSize::A4));
    ImpressionTableau::appliqueMiseEnPage(ecrivain, m);
    return ImpressionTableau(t, {2}, m).imprime(ecrivain, QDateTime(QDate(2024, 5, 2), QTime(9, 30)));
}

} // namespace

class TestImpression : public QObject
{
    Q_OBJECT

private slots:
    // Every row printed once, in order; the header row on every page, the title on the first
    // only; the foot tells the moment and the page among all. Landscape pages hold fewer rows.
    void pagesEtPied_data()
    {
        QTest::addColumn<bool>("paysage");
        QTest::newRow("portrait") << false;
        QTest::newRow("paysage") << true;
    }
    void pagesEtPied()
    {
        QFETCH(bool, paysage);
        TestHome home;
        const QString pdf = home.path() + QStringLiteral("/grille.pdf");
        MiseEnPageTableau m;
        m.titre = QStringLiteral("Factures du mois");
        m.paysage = paysage;
        const int n = imprime(pdf, table(150), m);
        const QStringList p = pages(pdf);
        QCOMPARE(p.size(), n);
        QVERIFY2(paysage ? n >= 4 : (n >= 2 && n <= 4), qPrintable(QString::number(n)));
        const QString taille = sortieOutil(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY2(taille.contains(paysage ? QStringLiteral("842 x 595") : QStringLiteral("595 x 842")), qPrintable(taille));
        QString tout;
        for (int i = 0; i < n; ++i) {
            QVERIFY(p[i].contains(QStringLiteral("Client")));
            QVERIFY(p[i].contains(QStringLiteral("Mnt TTC")));
            QCOMPARE(p[i].contains(QStringLiteral("Factures du mois")), i == 0);
            QVERIFY2(p[i].contains(QStringLiteral("Page %1 / %2").arg(i + 1).arg(n)), qPrintable(p[i].right(200)));
            QVERIFY(p[i].contains(QStringLiteral("Imprimé le 02/05/2024 à 09:30")));
            tout += p[i];
        }
        static const QRegularExpression client(QStringLiteral("Client(\\d{3})"));
        QStringList vus;
        for (auto it = client.globalMatch(tout); it.hasNext();)
            vus << it.next().captured(1);
        QCOMPARE(vus.size(), 150);
        QCOMPARE(vus.first(), QStringLiteral("001"));
        QCOMPARE(vus.last(), QStringLiteral("150"));
        QVERIFY(std::is_sorted(vus.begin(), vus.end()));
    }

    // Amounts end on one line down the page, texts start on one; on a page too narrow, the
    // longest text is cut with "…"; the foot and the title go when unwanted.
    void alignementsEtOptions()
    {
        TestHome home;
        const QString pdf = home.path() + QStringLiteral("/grille.pdf");
        TableSnapshot t = table(4);
        t.lignes[3][0] = QStringLiteral("Établissements Durand-Lefèvre et fils, maçonnerie générale, couverture, zinguerie, "
                                        "plâtrerie, isolation et peinture intérieure et extérieure");
        MiseEnPageTableau m;
        m.paysage = false;
        m.titre.clear();
        m.dateHeure = false;
        m.numerosPages = false;
        QCOMPARE(imprime(pdf, t, m), 1);
        const QList<Mot> w = mots(pdf);
        QList<double> finsEuros, debutsClients;
        bool coupe = false;
        for (const Mot &mot : w) {
            if (mot.texte == QStringLiteral("€"))
                finsEuros << mot.xMax;
            if (mot.texte.startsWith(QStringLiteral("Client")) || mot.texte.startsWith(QStringLiteral("Établissements")))
                debutsClients << mot.xMin;
            coupe = coupe || mot.texte.endsWith(QStringLiteral("…"));
        }
        QCOMPARE(finsEuros.size(), 4);
        for (double x : std::as_const(finsEuros))
            QVERIFY(qAbs(x - finsEuros.first()) < 0.5);
        QCOMPARE(debutsClients.size(), 5);
        for (double x : std::as_const(debutsClients))
            QVERIFY(qAbs(x - debutsClients.first()) < 0.5);
        QVERIFY(coupe);
        // The amounts and the short texts keep their room: only the long name gives some up.
        QCOMPARE(std::count_if(w.begin(), w.end(), [](const Mot &m) { return m.texte == QStringLiteral("345,67"); }), 2);
        QCOMPARE(std::count_if(w.begin(), w.end(), [](const Mot &m) { return m.texte == QStringLiteral("15/04/2024"); }), 4);
        const QString texte = pages(pdf).join(QString());
        QVERIFY(!texte.contains(QStringLiteral("Page")));
        QVERIFY(!texte.contains(QStringLiteral("Imprimé")));
        QVERIFY(!texte.contains(QStringLiteral("Resultat")));
    }

    // The set-up comes back from the settings as it was written, numbers with a point
    // whatever the user's formats; missing or unreadable keys keep their defaults.
    void miseEnPageDansLesReglages_data()
    {
        QTest::addColumn<QByteArray>("langue");
        QTest::newRow("C") << QByteArray("C.UTF-8");
        QTest::newRow("fr_FR") << QByteArray("fr_FR.UTF-8");
    }
    void miseEnPageDansLesReglages()
    {
        QFETCH(QByteArray, langue);
        qputenv("LC_ALL", langue);
        QLocale::setDefault(QLocale(QString::fromLatin1(langue).section(QLatin1Char('.'), 0, 0)));
        TestHome home;
        const QString chemin = home.path() + QStringLiteral("/Settings.ini");
        MiseEnPageTableau m;
        m.titre = QStringLiteral("Relances, 2024");
        m.bordures = false;
        m.policeTitre = QFont(QStringLiteral("DejaVu Serif"), 16);
        m.policeTableau.setPointSizeF(8.5);
        m.dateHeure = false;
        m.margeGauche = 12.5;
        m.margeBas = 0;
        m.espacement = 0.7;
        m.paysage = false;
        IniFile ini(chemin);
        m.ecris(ini);
        QVERIFY(ini.save());
        const IniFile relu(chemin);
        QCOMPARE(MiseEnPageTableau::lis(relu), m);
        QCOMPARE(relu.value(QStringLiteral("ImpressionGrille"), QStringLiteral("MargeGauche")), QStringLiteral("12.5"));

        IniFile abime(chemin);
        abime.setValue(QStringLiteral("ImpressionGrille"), QStringLiteral("MargeHaut"), QStringLiteral("douze"));
        abime.removeKey(QStringLiteral("ImpressionGrille"), QStringLiteral("Paysage"));
        const MiseEnPageTableau d = MiseEnPageTableau::lis(abime);
        QCOMPARE(d.margeHaut, MiseEnPageTableau().margeHaut);
        QCOMPARE(d.paysage, MiseEnPageTableau().paysage);
        QCOMPARE(d.margeGauche, 12.5);
        QLocale::setDefault(QLocale::c());
        qputenv("LC_ALL", "C.UTF-8");
    }

    // The clipboard text: numbers as the spreadsheet of the user's formats reads them (no
    // grouping, no currency, his decimal separator), dates dd/mm/yyyy, one row a line.
    void texteTabule_data()
    {
        QTest::addColumn<int>("formats");
        QTest::addColumn<QString>("attendu");
        const QString modele = QStringLiteral("Client\tDate\tMnt TTC\tN\n"
                                              "A B C\t15/04/2024\t1234#50\t3\n"
                                              "\t\t0#00\t0\n"
                                              "Zoé\t01/01/2000\t-1#00\t12\n");
        QTest::newRow("France") << int(Formats::Choix::France) << QString(modele).replace(QLatin1Char('#'), QLatin1Char(','));
        // The system's formats: "." under C, "," under fr_FR.
        QTest::newRow("système") << int(Formats::Choix::Systeme) << QString(modele).replace(QLatin1Char('#'), QLocale::system().decimalPoint());
    }
    void texteTabule()
    {
        QFETCH(int, formats);
        QFETCH(QString, attendu);
        Formats::definir(Formats::Choix(formats));
        TableTypee t;
        t.entetes = {QStringLiteral("Client"), QStringLiteral("Date"), QStringLiteral("Mnt TTC"), QStringLiteral("N")};
        t.lignes = {{QStringLiteral("A\tB\nC"), QDate(2024, 4, 15), 1234.5, 3},
                    {QVariant(), QDate(), -0.004, 0},
                    {QStringLiteral("Zoé"), QDate(2000, 1, 1), -0.995, 12}};
        QCOMPARE(ExportTableur::texteTabule(t), attendu);
        Formats::definir(Formats::Choix::France);
    }
};

QTEST_MAIN(TestImpression)
#include "tst_impression.moc"
