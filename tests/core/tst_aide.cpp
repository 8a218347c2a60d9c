// The help shipped in the program folder: a page for every help number the program opens,
// every link and picture of the pages present, and the help command opening the local page.
#include "MessagerieTest.h"
#include "NavigateurTest.h"
#include "TestEnv.h"

#include "core/Aide.h"
#include "core/SiteWeb.h"
#include "core/UDmFonction.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {
QString docs()
{
    // Ends with a slash, so callers append a page name directly. The folder is the Docs of the
    // same ORDIVAL_PROGRAM_DIR that ouvreLaPageLocale() passes as cheminProgramme.
    return QStringLiteral(ORDIVAL_PROGRAM_DIR "/Docs/");
}

// A file that cannot be opened reads as an empty string, just like an empty page; the caller has
// to treat both as missing.
QString lit(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The addresses of a page's links, pictures and style sheets.
QStringList adresses(const QString &html)
{
    // Matches double-quoted attributes only: a page writing href='x.html' would escape the link
    // checks.
    static const QRegularExpression re(QStringLiteral("(?:href|src)=\"([^\"]*)\""));
    QStringList a;
    for (auto m = re.globalMatch(html); m.hasNext();)
        a << m.next().captured(1);
    return a;
}

bool externe(const QString &adresse)
{
    return adresse.startsWith("http://") || adresse.startsWith("https://") || adresse.startsWith("mailto:");
}
} // namespace

class TestAide : public QObject
{
    Q_OBJECT

private slots:
    void unePageParSujet()
    {
        for (aide::Sujet sujet : aide::sujets) {
            const QString page = lit(docs() + aide::nomPage(sujet));
            QVERIFY2(!page.isEmpty(), qPrintable(aide::nomPage(sujet) + " manque"));
            QVERIFY2(adresses(page).contains("index.html"), qPrintable(aide::nomPage(sujet)));
            // With the maker's site set, each page offers its online counterpart.
            if (!siteweb::adresse().isEmpty())
                QVERIFY2(adresses(page).contains(siteweb::pageAide(sujet)), qPrintable(aide::nomPage(sujet)));
        }
    }

    void liensEtImagesPresents()
    {
        const QStringList pages = QDir(docs()).entryList({"*.html"}, QDir::Files);
        // Strictly more pages than subjects, because index.html comes on top of one page per
        // subject. This also keeps the loop below from passing on an empty or absent folder.
        QVERIFY(pages.size() > int(aide::sujets.size()));
        const QStringList sommaire = adresses(lit(docs() + "index.html"));
        QStringList manquants;
        for (const QString &nom : pages) {
            const QString html = lit(docs() + nom);
            QVERIFY2(!html.contains("@LIEN_EN_LIGNE@"), qPrintable(nom));
            QVERIFY2(html.contains("<html lang=\"fr\">") && html.contains("<meta charset=\"utf-8\">"), qPrintable(nom));
            if (nom != "index.html") {
                QVERIFY2(adresses(html).contains("index.html"), qPrintable(nom + " ne mène pas au sommaire"));
                QVERIFY2(sommaire.contains(nom), qPrintable(nom + " manque au sommaire"));
            }
            for (const QString &a : adresses(html)) {
                // Drops the anchor before looking on disk: "aide-2001.html#x" is checked as
                // "aide-2001.html", while "#x" leaves nothing and is skipped as a link within the
                // page.
                const QString fichier = a.section('#', 0, 0);
                if (!externe(a) && !fichier.isEmpty() && !QFileInfo(docs() + fichier).isFile())
                    manquants << nom + " -> " + a;
            }
        }
        // Broken links are gathered first, so that one failure lists them together instead of
        // stopping at the first.
        QVERIFY2(manquants.isEmpty(), qPrintable(manquants.join('\n')));
    }

    void ouvreLaPageLocale_data()
    {
        QTest::addColumn<bool>("connecte");
        QTest::newRow("hors ligne") << false;
        QTest::newRow("en ligne") << true;
    }
    void ouvreLaPageLocale()
    {
        QFETCH(bool, connecte);
        TestHome home;
        TDMFonction::Options o;
        o.cheminProgramme = QStringLiteral(ORDIVAL_PROGRAM_DIR);
        TDMFonction f(o);
        MessagerieTest m;
        // Has to exist before the help is called, or the address would go to the real desktop.
        NavigateurTest navigateur;
        f.aideEnLigne(aide::Editeur, connecte);
        // Comparing the whole list also rules out a second address, such as the online page, being
        // opened when connected.
        QCOMPARE(navigateur.ouvertes, QList<QUrl>{QUrl::fromLocalFile(docs() + "aide-2001.html")});
        QVERIFY(m.messages.isEmpty());
    }
};

// QDesktopServices belongs to Qt Gui, hence the full main rather than the guiless one.
QTEST_MAIN(TestAide)
#include "tst_aide.moc"
#include "moc_NavigateurTest.cpp"
