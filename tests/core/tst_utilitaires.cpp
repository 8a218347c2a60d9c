// Number, amount and text utilities, and the hand-overs to the browser and the calculator.
#include "TestEnv.h"
#include "core/MessagerieTest.h"
#include "core/NavigateurTest.h"

#include "core/Formats.h"
#include "core/SiteWeb.h"
#include "core/UDmFonction.h"
#include "core/Utilitaires.h"

#include <QFile>
#include <QTest>
#include <QUrlQuery>


// Checks the text and number helpers against tables of inputs and results, then the calls that
// leave the program: web pages, the map search, local documentation and the calculator. Those last
// tests create recorders for messages and opened addresses before the call, then read what was
// collected. The number format is a global setting, so init() puts it back to the French one
// before each test. Tests that touch files or settings first create a TestHome.
class TestUtilitaires : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row, so the Swiss format chosen
    // in formatsSuisses() does not reach the tests after it.
    void init() { Formats::definir(Formats::Choix::France); }

    void lectures_data()
    {
        // Both readers skip blanks and signs such as "%" or "€", and accept a comma or a point.
        // They differ on ASCII letters: the first then gives 0, the second drops the letters and
        // reads the rest.
        QTest::addColumn<QString>("texte");
        QTest::addColumn<double>("souple");
        QTest::addColumn<double>("sansLettres");
        QTest::newRow("spaces before") << "  5,00" << 5.0 << 5.0;
        QTest::newRow("grouped") << "1 234,50" << 1234.5 << 1234.5;
        QTest::newRow("percent") << "12.5 %" << 12.5 << 12.5;
        QTest::newRow("currency") << "-1 234,56 €" << -1234.56 << -1234.56;
        // A second separator makes the text unreadable and gives 0, rather than a value cut at the
        // first one.
        QTest::newRow("two separators") << "1.234,56" << 0.0 << 0.0;
        QTest::newRow("letter") << "3 m²" << 0.0 << 3.0;
        // Without the letter, "12 2" remains, and as blanks are skipped the digits join up as 122.
        // In the row above, "²" is not an ASCII digit, so 3 remains.
        QTest::newRow("letter and digit") << "12 m2" << 0.0 << 122.0;
        QTest::newRow("empty") << "" << 0.0 << 0.0;
        QTest::newRow("lone minus") << "-" << 0.0 << 0.0;
        // A minus counts only in front of the number; elsewhere it makes the text unreadable.
        QTest::newRow("inner minus") << "12-3" << 0.0 << 0.0;
        QTest::newRow("lone separator") << "," << 0.0 << 0.0;
        QTest::newRow("leading separator") << ",5" << 0.5 << 0.5;
        QTest::newRow("trailing separator") << "5." << 5.0 << 5.0;
        QTest::newRow("negative fraction") << "-,5" << -0.5 << -0.5;
        QTest::newRow("two minus") << "--5" << 0.0 << 0.0;
        // Only ASCII letters count as letters, so "é" is skipped like a currency sign, even by the
        // stricter reader.
        QTest::newRow("accented letter is no ASCII letter") << "é5" << 5.0 << 5.0;
    }
    void lectures()
    {
        QFETCH(QString, texte);
        QFETCH(double, souple);
        QFETCH(double, sansLettres);
        QCOMPARE(util::lectureSouple(texte), souple);
        // The temporary byte array lives until the end of the full expression, so the view stays
        // valid during the call.
        QCOMPARE(util::lectureSouple(QUtf8StringView(texte.toUtf8())), souple);
        QCOMPARE(util::lectureSoupleSansLettres(texte), sansLettres);
    }

    // The search filters: the same answer as lower-casing the whole cell into a string.
    void contientEnMinuscules_data()
    {
        // The filter is given in lower case already; only the text is converted.
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("filtre");
        QTest::addColumn<bool>("contenu");
        QTest::newRow("ASCII") << "DUPONT Jean" << "pont j" << true;
        QTest::newRow("ASCII, absent") << "DUPONT Jean" << "jeanne" << false;
        QTest::newRow("en fin de texte") << "Martin" << "tin" << true;
        QTest::newRow("plus long que le texte") << "Ma" << "mar" << false;
        QTest::newRow("filtre vide") << "" << "" << true;
        QTest::newRow("accents") << "FRANÇOIS Éloïse" << "çois élo" << true;
        QTest::newRow("filtre accentué, texte ASCII") << "ELOISE" << "éloïse" << false;
        // Lower-casing "İ" gives two characters, "i" and a combining dot, so this filter has to
        // contain both. In the next row the dot stands between "i" and "s", and "ist" is not
        // found.
        QTest::newRow("I point suscrit") << "İSTANBUL" << QStringLiteral("i\u0307st") << true;
        QTest::newRow("I point suscrit n'est pas i") << "İSTANBUL" << "ist" << false;
        // These letters take two UTF-16 units and four UTF-8 bytes each, which a conversion
        // working unit by unit would miss.
        QTest::newRow("hors du plan de base") << "𐐀𐐁 cuisine" << "𐐨𐐩 cui" << true;
        // A character outside ASCII whose lower case is the ASCII "k": three bytes of text have to
        // match one letter of the filter.
        QTest::newRow("signe kelvin") << "10 \u212A" << "10 k" << true;
        QTest::newRow("sigma") << "ΣΟΦΊΑ" << "σοφία" << true;
        // Lower-casing leaves "ß" alone; only case folding would turn it into "ss".
        QTest::newRow("eszett") << "Straße" << "strasse" << false;
    }
    void contientEnMinuscules()
    {
        QFETCH(QString, texte);
        QFETCH(QString, filtre);
        QFETCH(bool, contenu);
        // Checks the row itself against QString first, so that a wrong expectation is not blamed
        // on the helper.
        QCOMPARE(texte.toLower().contains(filtre), contenu);
        QCOMPARE(util::contientEnMinuscules(QUtf8StringView(texte.toUtf8()), filtre), contenu);
    }
    void contientEnMinusculesPourChaqueCaractere()
    {
        // Every character, alone and between capitals, against QString::toLower.
        for (char32_t c = 0; c <= 0x10FFFF; ++c) {
            // Surrogates are halves of a UTF-16 pair, not characters, and have no valid UTF-8
            // form.
            if (c >= 0xD800 && c <= 0xDFFF)
                continue;
            const QString seul = QString::fromUcs4(&c, 1);
            const QString texte = QStringLiteral("AB") + seul + QStringLiteral("CD");
            const QByteArray utf8 = texte.toUtf8();
            const QString bas = texte.toLower();
            // Three answers per character: the whole lower-cased text is found, the character is
            // found between its neighbours, and the text with an extra "x" is not. The first
            // failure ends the test and names the code point in hexadecimal.
            if (!util::contientEnMinuscules(QUtf8StringView(utf8), bas) || !util::contientEnMinuscules(QUtf8StringView(utf8), seul.toLower())
                || util::contientEnMinuscules(QUtf8StringView(utf8), bas + QLatin1Char('x')))
                QFAIL(qPrintable(QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0'))));
        }
    }

    void texteNombre_data()
    {
        // The text is read as a number and written again, so final zeros go ("1,50" becomes
        // "1,5"), a point becomes the comma of the format, and unreadable text becomes "0".
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("1,50") << "1,50" << "1,5";
        QTest::newRow("7") << "7" << "7";
        QTest::newRow("point") << "0.25" << "0,25";
        QTest::newRow("unreadable") << "abc" << "0";
        QTest::newRow("negative") << "-3,10" << "-3,1";
    }
    void texteNombre()
    {
        QFETCH(QString, texte);
        QFETCH(QString, attendu);
        QCOMPARE(util::texteNombre(texte), attendu);
    }

    void texteMontant_data()
    {
        QTest::addColumn<double>("valeur");
        QTest::addColumn<QString>("suffixe");
        QTest::addColumn<QString>("attendu");
        // In these rows both thousands separators are written even without digits before them: 5
        // gets two blanks, 1234.5 has one in front and one inside, and 1234567.891 uses both
        // between its groups.
        QTest::newRow("0") << 0.0 << "" << "  0,00";
        QTest::newRow("5") << 5.0 << "" << "  5,00";
        QTest::newRow("1234.5") << 1234.5 << "" << " 1 234,50";
        QTest::newRow("1234567.891") << 1234567.891 << "" << "1 234 567,89";
        // There is no third separator: the digits above the millions stay together in front, as
        // "1234".
        QTest::newRow("beyond nine digits") << 1234567890.5 << "" << "1234 567 890,50";
        // The minus comes before the blanks kept for the separators, not next to the first digit.
        QTest::newRow("-5") << -5.0 << "" << "-  5,00";
        QTest::newRow("-1234.5") << -1234.5 << "" << "- 1 234,50";
        // Ties are judged on the decimal value, not on its binary approximation, and go to the
        // even cent: 0.005 gives 0,00 and 0.015 gives 0,02.
        QTest::newRow("0.005 tie to even") << 0.005 << "" << "  0,00";
        QTest::newRow("0.015 tie to even") << 0.015 << "" << "  0,02";
        QTest::newRow("2.125 tie to even") << 2.125 << "" << "  2,12";
        QTest::newRow("2.135 tie to even") << 2.135 << "" << "  2,14";
        QTest::newRow("-2.125") << -2.125 << "" << "-  2,12";
        // Just above the tie, so it rounds up to 2,13, where 2.125 gives 2,12.
        QTest::newRow("not a tie") << 2.1251 << "" << "  2,13";
        QTest::newRow("sum of floats") << 0.1 + 0.2 << "" << "  0,30";
        // A value that rounds to zero loses its minus sign.
        QTest::newRow("negative rounding to zero") << -0.004 << "" << "  0,00";
        // Rounding comes before grouping: 999.995 becomes 1000.00, and only then is the thousands
        // digit split off.
        QTest::newRow("carry into thousands") << 999.995 << "" << " 1 000,00";
        QTest::newRow("percent suffix") << 20.0 << "%" << "  20,00%";
        QTest::newRow("currency suffix") << 12.3 << " €" << "  12,30 €";
    }
    void texteMontant()
    {
        QFETCH(double, valeur);
        QFETCH(QString, suffixe);
        QFETCH(QString, attendu);
        // The -2 asks for hundredths, that is two decimals.
        QCOMPARE(util::texteMontant(valeur, -2, suffixe), attendu);
    }

    void formatsSuisses()
    {
        Formats::definir(Formats::Choix::Suisse);
        QCOMPARE(util::texteMontant(1234.5), QStringLiteral(" 1 234.50"));
        QCOMPARE(util::texteNombre(QStringLiteral("1,50")), QStringLiteral("1.5"));
        // The filter does more than accept a key: a typed comma comes back as the point of the
        // Swiss format.
        QCOMPARE(util::filtreToucheDecimale(QLatin1Char(',')), std::optional<QChar>(QLatin1Char('.')));
    }

    void texteQuantite_data()
    {
        QTest::addColumn<QString>("unite");
        QTest::addColumn<double>("quantite");
        QTest::addColumn<QString>("attendu");
        // The unit is trimmed and lower-cased before the search, so " M2 " matches "m2".
        QTest::newRow("two decimals") << " M2 " << 12.5 << "  12,50";
        QTest::newRow("three decimals") << "t" << 1.23456 << "  1,235";
        // Units counted whole are rounded up, not to the nearest: 2.1 gives 3, while an exact 4.0
        // stays 4.
        QTest::newRow("whole, rounded up") << "u" << 2.1 << "3";
        QTest::newRow("whole, exact") << "u" << 4.0 << "4";
        QTest::newRow("no list") << "h" << 1.5 << "1,5";
        QTest::newRow("empty unit") << "" << 2.0 << "2";
    }
    void texteQuantite()
    {
        QFETCH(QString, unite);
        QFETCH(double, quantite);
        QFETCH(QString, attendu);
        // In order: units with two decimals, with three, and whole ones. Each list has a bar at
        // both ends, so every unit in it stands between two bars.
        const util::ListesUnites listes{QStringLiteral("|m2|ml|"), QStringLiteral("|t|kg|"), QStringLiteral("|u|ens|")};
        QCOMPARE(util::texteQuantite(unite, quantite, listes), attendu);
    }

    void texteQuantiteListesVides()
    {
        // The program's own lists are empty: every unit shows the general form.
        TestHome home;
        TDMFonction f;
        // The same unit and quantity give "  12,50" when "m2" is in the first list, as in
        // texteQuantite_data().
        QCOMPARE(f.texteQuantite(QStringLiteral("m2"), 12.5), QStringLiteral("12,5"));
        QCOMPARE(f.texteQuantite(QStringLiteral("u"), 3), QStringLiteral("3"));
    }

    void montantEnLettres_data()
    {
        // Amounts from 0 to 999999999999 are spelled out; a negative one or one beyond that range
        // gives an empty text.
        QTest::addColumn<qint64>("montant");
        QTest::addColumn<QString>("attendu");
        // The plural "s" of "cents" and "quatre-vingts" stays at the end of the number and before
        // "millions", but goes before "mille" or another number: 80000 is "Quatre-vingt mille",
        // 80000000 "Quatre-vingts millions de". The final "de" appears when nothing follows the
        // millions or milliards, so 1000001 is "Un million un". One thousand is plain "Mille",
        // without "un".
        const struct { qint64 n; const char16_t *t; } cas[] = {
            {0, u"Zéro"}, {1, u"Un"}, {16, u"Seize"}, {17, u"Dix-sept"}, {20, u"Vingt"}, {21, u"Vingt et un"},
            {22, u"Vingt deux"}, {70, u"Soixante dix"}, {71, u"Soixante et onze"}, {77, u"Soixante dix sept"},
            {80, u"Quatre-vingts"}, {81, u"Quatre-vingt un"}, {90, u"Quatre-vingt-dix"}, {91, u"Quatre-vingt onze"},
            {99, u"Quatre-vingt-dix neuf"}, {100, u"Cent"}, {101, u"Cent un"}, {120, u"Cent vingt"},
            {180, u"Cent quatre-vingts"}, {200, u"Deux cents"}, {220, u"Deux cent vingt"}, {280, u"Deux cent quatre-vingts"},
            {1000, u"Mille"}, {1001, u"Mille un"}, {1080, u"Mille quatre-vingts"}, {1100, u"Mille cent"},
            {1200, u"Mille deux cents"}, {2000, u"Deux mille"}, {21000, u"Vingt et un mille"}, {80000, u"Quatre-vingt mille"},
            {100000, u"Cent mille"}, {120000, u"Cent vingt mille"}, {200000, u"Deux cent mille"},
            {1000000, u"Un million de"}, {1000001, u"Un million un"}, {2500000, u"Deux millions cinq cent mille"},
            {80000000, u"Quatre-vingts millions de"}, {100000000, u"Cent millions de"},
            {300000000, u"Trois cents millions de"}, {1000000000, u"Un milliard de"},
            {2001000000, u"Deux milliards un million de"},
            {999999999999, u"Neuf cent quatre-vingt-dix neuf milliards neuf cent quatre-vingt-dix neuf millions "
                           u"neuf cent quatre-vingt-dix neuf mille neuf cent quatre-vingt-dix neuf"},
            {-1, u""}, {1000000000000, u""},
        };
        // The amount itself serves as the row name, so a failure shows which number is concerned.
        for (const auto &c : cas)
            QTest::addRow("%lld", c.n) << c.n << QString::fromUtf16(c.t);
    }
    void montantEnLettres()
    {
        QFETCH(qint64, montant);
        QFETCH(QString, attendu);
        QCOMPARE(util::montantEnLettres(montant), attendu);
    }

    void libelleLettre()
    {
        // Passed by reference: each call returns the label for the current value and then adds
        // one, so 29 calls leave 29.
        int compteur = 0;
        QStringList libelles;
        for (int i = 0; i < 29; ++i)
            libelles << util::libelleLettre(compteur);
        QCOMPARE(compteur, 29);
        QCOMPARE(libelles.at(0), QStringLiteral("A/ "));
        QCOMPARE(libelles.at(25), QStringLiteral("Z/ "));
        QCOMPARE(libelles.at(26), QStringLiteral("AA/ "));
        QCOMPARE(libelles.at(27), QStringLiteral("AB/ "));
        // 0 to 25 give one letter and 26 to 51 run from AA to AZ, so 52 is the first label
        // starting with B.
        compteur = 52;
        QCOMPARE(util::libelleLettre(compteur), QStringLiteral("BA/ "));
    }

    void chiffresSeuls()
    {
        QCOMPARE(util::chiffresSeuls(QStringLiteral("19/02/2022 10:05:33")), QStringLiteral("19022022100533"));
        QCOMPARE(util::chiffresSeuls(QStringLiteral("sans")), QString());
        // Counts occurrences, not fields: the two adjacent semicolons count separately, giving 3.
        QCOMPARE(util::nombreCaracteres(QStringLiteral("a;b;;c"), QLatin1Char(';')), 3);
    }

    void adresseMail_data()
    {
        QTest::addColumn<QString>("adresse");
        QTest::addColumn<bool>("valide");
        // The shortest form accepted here: two characters between "@" and the dot, and two after
        // it. The rows below with one character at either place are refused.
        QTest::newRow("a@bc.fr") << "a@bc.fr" << true;
        QTest::newRow("usual") << "jean.dupont+devis@mon-entreprise.fr" << true;
        QTest::newRow("domain too short") << "a@b.fr" << false;
        QTest::newRow("no dot") << "a@bcdef" << false;
        QTest::newRow("one char after dot") << "a@bcd.e" << false;
        QTest::newRow("accented local part") << "é@bc.fr" << false;
        QTest::newRow("no @") << "abc.fr" << false;
        QTest::newRow("two @") << "a@b@cd.fr" << false;
        QTest::newRow("@@") << "a@@bcd.fr" << false;
        QTest::newRow("..") << "a..b@bcd.fr" << false;
        QTest::newRow(".@") << "a.@bcd.fr" << false;
        QTest::newRow("starts with .") << ".a@bcd.fr" << false;
        QTest::newRow("starts with @") << "@bcd.fr" << false;
        QTest::newRow("space") << "a b@bcd.fr" << false;
        QTest::newRow("empty") << "" << false;
    }
    void adresseMail()
    {
        QFETCH(QString, adresse);
        QFETCH(bool, valide);
        QCOMPARE(util::adresseMailValide(adresse), valide);
    }

    void filtresTouches_data()
    {
        QTest::addColumn<QChar>("touche");
        QTest::addColumn<bool>("decimalePasse");
        QTest::addColumn<bool>("chiffrePasse");
        QTest::newRow("digit") << QChar(u'7') << true << true;
        // Control characters arrive as key codes too. Backspace, copy, paste and cut have to pass,
        // or editing would be blocked; Ctrl+A, code 1, is refused by both filters.
        QTest::newRow("backspace") << QChar(8) << true << true;
        QTest::newRow("ctrl+c") << QChar(3) << true << true;
        QTest::newRow("ctrl+v") << QChar(0x16) << true << true;
        QTest::newRow("ctrl+x") << QChar(0x18) << true << true;
        QTest::newRow("comma") << QChar(u',') << true << false;
        QTest::newRow("point") << QChar(u'.') << true << false;
        QTest::newRow("letter") << QChar(u'a') << false << false;
        // Neither filter lets a minus through, so a negative amount cannot be typed in a field
        // that uses them.
        QTest::newRow("minus") << QChar(u'-') << false << false;
        QTest::newRow("space") << QChar(u' ') << false << false;
        QTest::newRow("ctrl+a") << QChar(1) << false << false;
    }
    void filtresTouches()
    {
        QFETCH(QChar, touche);
        QFETCH(bool, decimalePasse);
        QFETCH(bool, chiffrePasse);
        // An empty optional means that the key is refused; otherwise it holds the character to
        // insert, which may differ from the one typed.
        const auto decimale = util::filtreToucheDecimale(touche);
        QCOMPARE(decimale.has_value(), decimalePasse);
        if (decimale)
            QCOMPARE(*decimale, touche == u'.' ? QChar(u',') : touche);
        QCOMPARE(util::filtreToucheChiffre(touche), chiffrePasse ? std::optional<QChar>(touche) : std::nullopt);
    }

    void rechercheCarte()
    {
        // The address is chosen to upset a query: an unescaped "&" would start a new parameter,
        // "#" would start the fragment, and "+" would be read as a blank.
        const QUrl url = util::adresseCarte(QStringLiteral("3 rue de l'Église & Cie #2"), QStringLiteral("67000"),
                                            QStringLiteral("Strasbourg+Neudorf"));
        QVERIFY(url.isValid());
        QCOMPARE(url.path(), QStringLiteral("/maps"));
        QCOMPARE(url.scheme(), QStringLiteral("https"));
        QVERIFY(url.fragment().isEmpty());
        const QUrlQuery q(url);
        const auto items = q.queryItems(QUrl::FullyDecoded);
        // Exactly three parameters: a fourth would mean that the "&" of the address had split it.
        QCOMPARE(items.size(), 3);
        QCOMPARE(items.at(0), qMakePair(QStringLiteral("f"), QStringLiteral("q")));
        QCOMPARE(items.at(1), qMakePair(QStringLiteral("hl"), QStringLiteral("fr")));
        QCOMPARE(items.at(2).first, QStringLiteral("q"));
        // "+" stands for a space; a "+" typed by the user stays a plus sign.
        QCOMPARE(q.queryItemValue(QStringLiteral("q"), QUrl::FullyEncoded),
                 QStringLiteral("3%20rue%20de%20l%27%C3%89glise%20%26%20Cie%20%232%20,+%2067000+Strasbourg%2BNeudorf"));
        NavigateurTest navigateur;
        util::rechercheCarte(QStringLiteral("1 place Kléber"), QStringLiteral("67000"), QStringLiteral("Strasbourg"));
        QCOMPARE(navigateur.ouvertes.size(), 1);
        // Compared in encoded form, because decoding would hide the difference between "%20",
        // typed as part of the address, and the joining "+".
        QCOMPARE(navigateur.ouvertes.at(0).toString(QUrl::FullyEncoded),
                 QStringLiteral("https://www.google.fr/maps?f=q&hl=fr&q=1%20place%20Kl%C3%A9ber%20,+%2067000+Strasbourg"));
    }

    void pagesDuSite_data()
    {
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("chemin");
        // The thousands digit selects the letter and the other three are kept: 2305 gives "b" and
        // "305". Outside 1000 to 4999 there is no page and the result is empty.
        QTest::newRow("1000") << 1000 << "/helpOnline/a000/";
        QTest::newRow("1001") << 1001 << "/helpOnline/a001/";
        QTest::newRow("2305") << 2305 << "/helpOnline/b305/";
        QTest::newRow("3999") << 3999 << "/helpOnline/c999/";
        QTest::newRow("4999") << 4999 << "/helpOnline/d999/";
        QTest::newRow("999") << 999 << "";
        QTest::newRow("5000") << 5000 << "";
    }
    void pagesDuSite()
    {
        QFETCH(int, numero);
        QFETCH(QString, chemin);
        QCOMPARE(siteweb::pageAide(numero), chemin.isEmpty() ? QString() : siteweb::adresse() + chemin);
        QVERIFY(siteweb::adresse().startsWith(QStringLiteral("https://")));
        // page() supplies the slash when the path has none, so the base address must not end with
        // one; both forms of path below give a single slash.
        QVERIFY(!siteweb::adresse().endsWith(QLatin1Char('/')));
        QCOMPARE(siteweb::page(QStringLiteral("/redir/new")), siteweb::adresse() + QStringLiteral("/redir/new"));
        QCOMPARE(siteweb::page(QStringLiteral("ORV/VersionORV.txt")), siteweb::adresse() + QStringLiteral("/ORV/VersionORV.txt"));
        QCOMPARE(siteweb::mailContact(), QStringLiteral("mailto:") + siteweb::contact());
    }

    void aideEnLigne()
    {
        TestHome home;
        TDMFonction::Options o;
        o.cheminProgramme = home.path() + QStringLiteral("/programme");
        TDMFonction f(o);
        MessagerieTest m;
        NavigateurTest navigateur;

        // Of these three numbers only 2305 has a page; the other two open nothing, even online.
        f.aideEnLigne(2305, true);
        f.aideEnLigne(999, true);
        f.aideEnLigne(5000, true);
        QCOMPARE(navigateur.ouvertes, QList<QUrl>{QUrl(siteweb::adresse() + QStringLiteral("/helpOnline/b305/"))});

        // Offline without the local documentation: the warning.
        f.aideEnLigne(2305, false);
        QCOMPARE(m.messages, QStringList{QStringLiteral("avertissement: Pas de connexion Internet et documentation locale non trouvée")});

        // Offline with it: the local documentation, whatever the number.
        QDir().mkpath(f.CheminDocs);
        // An empty file is enough, as the test needs it to exist, not to be readable. CheminDocs
        // is joined directly to the name, so it has to end with a separator.
        QFile doc(f.CheminDocs + QStringLiteral("DocORV.pdf"));
        QVERIFY(doc.open(QIODevice::WriteOnly));
        doc.close();
        f.aideEnLigne(5000, false);
        QCOMPARE(navigateur.ouvertes.size(), 2);
        QCOMPARE(navigateur.ouvertes.last(), QUrl::fromLocalFile(f.CheminDocs + QStringLiteral("DocORV.pdf")));
        // Still the single warning from the earlier call: finding the document adds no message.
        QCOMPARE(m.messages.size(), 1);
    }

    void calculatrice()
    {
        TestHome home;
        // The environment belongs to the whole process, so the former value is kept for the last
        // line to put back.
        const QByteArray chemin = qgetenv("PATH");
        const QString bin = home.path() + QStringLiteral("/bin");
        QDir().mkpath(bin);
        // The path now holds just one empty directory, which hides the calculators installed on
        // the machine.
        qputenv("PATH", bin.toUtf8());
        MessagerieTest m;

        // None on the path: a beep and the error.
        QCOMPARE(util::programmeCalculatrice(), QString());
        QVERIFY(!util::lanceCalculatrice());
        QCOMPARE(m.bips, 1);
        QCOMPARE(m.messages, QStringList{QStringLiteral("erreur: Erreur lors de l'appel de la calculatrice !!!")});

        // The first of the known calculators in their order of preference.
        for (const char *nom : {"xcalc", "kcalc"}) {
            // Leaving scope on each turn closes the file, so the script is completely written
            // before it is launched.
            QFile f(bin + QLatin1Char('/') + QLatin1String(nom));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A script that ends at once with success: the launch can work without opening a
            // window.
            f.write("#!/bin/sh\nexit 0\n");
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        }
        // "xcalc" was created first, yet "kcalc" is chosen: the order comes from the program's
        // list, not from the directory.
        QCOMPARE(util::programmeCalculatrice(), bin + QStringLiteral("/kcalc"));
        QVERIFY(util::lanceCalculatrice());
        QCOMPARE(m.messages.size(), 1);

        qputenv("PATH", chemin);
    }

    void pageWebSiConnecte()
    {
        MessagerieTest m;
        NavigateurTest navigateur;
        util::pageWebSiConnecte(siteweb::page(QStringLiteral("/redir/new")));
        // The result depends on the machine running the test, so each case has its own
        // expectations: the page opened without a message, or a beep and the information text with
        // nothing opened.
        if (util::connecte()) {
            QCOMPARE(navigateur.ouvertes, QList<QUrl>{QUrl(siteweb::page(QStringLiteral("/redir/new")))});
            QVERIFY(m.messages.isEmpty());
        } else {
            QVERIFY(navigateur.ouvertes.isEmpty());
            QCOMPARE(m.bips, 1);
            QCOMPARE(m.messages, QStringList{QStringLiteral("information: appel impossible, vous n'êtes pas connecté "
                                                            "à Internet ou l'antivirus bloque l'accès")});
        }
    }

    void confirmeEnModeExpert()
    {
        TestHome home;
        TDMFonction f;
        MessagerieTest m;
        // In this mode the answer is yes at once and no question is put, as the empty message list
        // shows.
        f.reglages.Confirm = true;
        QVERIFY(f.confirme(QStringLiteral("Voulez-vous vraiment quitter ?")));
        QVERIFY(m.messages.isEmpty());
        f.reglages.Confirm = false;
        // The question is now put and recorded, and as nothing in the test accepts it, the answer
        // is no.
        QVERIFY(!f.confirme(QStringLiteral("Voulez-vous vraiment quitter ?")));
        QCOMPARE(m.messages, QStringList{QStringLiteral("confirmation: Voulez-vous vraiment quitter ?")});
    }
};

// No widget is created here, so the test runs without a graphical application object. The helper's
// moc output is compiled along with this file through the last include.
QTEST_GUILESS_MAIN(TestUtilitaires)
#include "tst_utilitaires.moc"
#include "moc_NavigateurTest.cpp"
