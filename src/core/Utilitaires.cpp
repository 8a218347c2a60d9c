/*
 * Turns typed text into numbers, rounds them and writes them back as text, with a few helpers for
 * labels, mail addresses, sort keys and key filters. Reading goes through convertit(), which
 * accepts both separators, while writing takes the separator from Formats::courant() at each call,
 * so a format change shows in the next text. Amounts pass from texteMontant() to arrondiPair() and
 * on to arrondiDecimal(), which settles halves on the decimal text rather than on the binary
 * value. Nothing is kept between calls; the only counter belongs to the caller of libelleLettre().
 */
#include "Utilitaires.h"

#include "Formats.h"

#include <QLocale>
#include <algorithm>
#include <charconv>
#include <string_view>
#include <cmath>

namespace util {

namespace {
// Keeps "-0123456789.,", either separator being the decimal one, and converts; anything that
// then is not a number (empty, two separators, a misplaced "-") reads 0.
double convertit(QStringView texte)
{
    // Holds the kept characters with "." as separator, whatever was typed: "1 234,50 €" becomes
    // "1234.50" and reads 1234.5.
    char chiffres[64];
    qsizetype n = 0;
    int separateurs = 0;
    for (QChar c : texte) {
        const char16_t u = c.unicode();
        char garde;
        if (u >= u'0' && u <= u'9')
            garde = char(u);
        else if (u == u'.' || u == u',')
            garde = '.', ++separateurs;
        else if (u == u'-')
            garde = '-';
        else
            continue;
        if (n == qsizetype(sizeof chiffres))
            return 0; // no amount is written with 64 digits
        chiffres[n++] = garde;
    }
    // Two separators are refused rather than read as thousands: "1.234,50" gives 0. The n == 0
    // test also guarantees that t.front() below has a character to read.
    if (separateurs > 1 || n == 0)
        return 0;
    const std::string_view t(chiffres, size_t(n));
    // A "-" is accepted only as the first kept character, so "12-3" gives 0.
    if (t.find('-', 1) != std::string_view::npos)
        return 0;
    const std::string_view corps = t.substr(t.front() == '-' ? 1 : 0);
    if (corps.empty() || corps == ".")
        return 0;
    double v = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ec == std::errc() && r.ptr == t.data() + t.size())
        return v;
    // "5." and ".5" are numbers too.
    bool ok = false;
    v = QString::fromLatin1(t.data(), qsizetype(t.size())).toDouble(&ok);
    return ok ? v : 0;
}
} // namespace

double lectureSouple(const QString &texte)
{
    // Only ASCII letters count: "12 m2" gives 0, while "12 é" gives 12.
    for (QChar c : texte)
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')))
            return 0;
    return convertit(texte);
}

// Digits on both sides of a dropped letter run together: "12 m2" gives 122.
double lectureSoupleSansLettres(const QString &texte)
{
    return convertit(texte);
}

QString texteGeneral(double valeur)
{
    if (valeur == 0)
        valeur = 0; // no "-0"
    // Format 'f' avoids exponents, and the text has no thousands separator, so the one "." to
    // replace is the decimal point.
    QString t = QString::number(valeur, 'f', QLocale::FloatingPointShortest);
    return t.replace(QLatin1Char('.'), Formats::courant().separateurDecimal());
}

QString texteNombre(const QString &texte)
{
    return texteGeneral(lectureSouple(texte));
}

double arrondiDecimal(double valeur, int decimales, bool demiPair)
{
    if (!std::isfinite(valeur))
        return valeur;
    const double echelle = std::pow(10.0, decimales);
    // Far from a half, the binary value rounds as its decimal text would: no text needed.
    const double mis = std::fabs(valeur) * echelle;
    // With 2 places, 1.236 gives mis = 123.6 and partie = 0.6, hence 124 / 100 = 1.24. A value
    // close to a half goes on to the text, because the multiplication may have pushed it to either
    // side.
    if (mis < 1e12) {
        const double partie = mis - std::floor(mis);
        if (std::fabs(partie - 0.5) > 1e-6) {
            const double r = (std::floor(mis) + (partie > 0.5 ? 1 : 0)) / echelle;
            return valeur < 0 ? -r : r;
        }
    }
    // Decide on the shortest decimal text, the value the user typed or the program computed.
    const QString t = QString::number(std::fabs(valeur), 'f', QLocale::FloatingPointShortest);
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    // No digit would be dropped, so the value goes back untouched; this also keeps the index of
    // premier inside the text.
    if (point < 0 || t.size() - point - 1 <= decimales)
        return valeur;
    // The first dropped digit and whether anything non-zero follows it.
    const QChar premier = t.at(point + 1 + decimales);
    // Separates a true tie from a value just above it: with 2 places and demiPair, 2.145 gives
    // 2.14 but 2.145000001 gives 2.15.
    bool reste = false;
    for (qsizetype i = point + 2 + decimales; i < t.size(); ++i)
        if (t.at(i) != QLatin1Char('0')) reste = true;
    // The digits kept, read exactly from the text.
    double entier = (t.left(point) + t.mid(point + 1, decimales)).toDouble();
    // For 2.135 with 2 places, entier is 213 and premier is '5' with nothing after it. With
    // demiPair, the odd 213 goes up to 214, giving 2.14; 2.145 has the even 214 and stays at 2.14.
    bool haut;
    if (premier > QLatin1Char('5') || (premier == QLatin1Char('5') && (reste || !demiPair)))
        haut = true;
    else if (premier < QLatin1Char('5'))
        haut = false;
    else
        haut = std::fmod(entier, 2.0) != 0; // a true tie: to even
    if (haut)
        entier += 1;
    // Work was done on the absolute value, so the sign returns here and negative values mirror
    // positive ones.
    const double r = entier / echelle;
    return valeur < 0 ? -r : r;
}

double arrondiPair(double valeur, int chiffre)
{
    // Tens, hundreds and so on: 1250 with chiffre = 2 becomes 12.5, then 12, then 1200.
    // nearbyint() sends ties to even in the default rounding mode. Infinite and NaN values fall
    // through to arrondiDecimal(), which returns them as they are.
    if (chiffre >= 0 && std::isfinite(valeur)) {
        const double pas = std::pow(10.0, chiffre);
        return std::nearbyint(valeur / pas) * pas;
    }
    return arrondiDecimal(valeur, -chiffre, true);
}

QString texteMontant(double valeur, int chiffre, const QString &suffixe)
{
    const int decimales = chiffre < 0 ? -chiffre : 0;
    const double r = arrondiPair(valeur, chiffre);
    // Taken without sign, so that the digit counts below see digits only.
    const QString fixe = QString::number(std::fabs(r), 'f', decimales);
    const qsizetype point = fixe.indexOf(QLatin1Char('.'));
    const QString entiers = point < 0 ? fixe : fixe.left(point);
    const QString fraction = point < 0 ? QString() : fixe.mid(point + 1);
    const qsizetype n = entiers.size();
    const QString unites = entiers.right(3);
    // The one to three digits before the last three: "12345" gives "12" and "1234567" gives "234".
    // Digits further left stay together in tete, so 1234567890 reads "1234 567 890".
    const QString milliers = n > 3 ? entiers.mid(std::max<qsizetype>(0, n - 6), std::min<qsizetype>(3, n - 3)) : QString();
    const QString tete = n > 6 ? entiers.left(n - 6) : QString();
    QString out;
    const bool zero = entiers.count(QLatin1Char('0')) == n && fraction.count(QLatin1Char('0')) == fraction.size();
    if (r < 0 && !zero)
        out += QLatin1Char('-');
    // Both spaces are written even when the groups before them are empty, so an amount below 1000
    // starts with two spaces.
    out += tete + QLatin1Char(' ') + milliers + QLatin1Char(' ') + unites;
    if (decimales > 0)
        out += Formats::courant().separateurDecimal() + fraction;
    return out + suffixe;
}

QString texteQuantite(const QString &unite, double quantite, const ListesUnites &listes)
{
    // The bars make the match whole: "|m|" is not found in "|m2|ml|". The unit is put in lower
    // case, so the lists must be in lower case too.
    const QString cle = QLatin1Char('|') + unite.trimmed().toLower() + QLatin1Char('|');
    if (listes.deuxDecimales.contains(cle))
        return texteMontant(quantite);
    if (listes.troisDecimales.contains(cle))
        return texteMontant(quantite, -3);
    if (listes.entieres.contains(cle)) {
        const double entier = std::trunc(quantite);
        return QString::number(qint64(entier) + (entier != quantite ? 1 : 0));
    }
    return texteGeneral(quantite);
}

QString libelleLettre(int &compteur)
{
    QString l;
    // The counter starts at 0 for "A/ ". 25 gives "Z/ ", 26 gives 64 + 1 and 65 + 0, so "AA/ ",
    // and 52 gives "BA/ ".
    if (compteur > 25)
        l = QString(QChar(64 + compteur / 26)) + QChar(65 + compteur % 26);
    else
        l = QChar(65 + compteur);
    ++compteur;
    return l + QStringLiteral("/ ");
}

QString chiffresSeuls(const QString &texte)
{
    QString out;
    for (QChar c : texte)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out += c;
    return out;
}

bool adresseMailValide(const QString &adresse)
{
    const QString &a = adresse;
    if (!a.contains(QLatin1Char('@')) || a.contains(QStringLiteral("..")) || a.contains(QStringLiteral("@@"))
        || a.contains(QStringLiteral(".@")) || a.startsWith(QLatin1Char('.')) || a.startsWith(QLatin1Char('@')))
        return false;
    // Splits at the first "@"; a second one lands in the domain, where permis refuses it.
    const qsizetype arobase = a.indexOf(QLatin1Char('@'));
    const QString local = a.left(arobase);
    const QString domaine = a.mid(arobase + 1);
    if (local.isEmpty() || domaine.size() < 5)
        return false;
    const qsizetype point = domaine.indexOf(QLatin1Char('.'));
    if (point < 0 || domaine.size() - point - 1 < 2)
        return false;
    const auto permis = [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') || c == QLatin1Char('-')
            || c == QLatin1Char('.') || c == QLatin1Char('_');
    };
    return std::all_of(local.begin(), local.end(), permis) && std::all_of(domaine.begin(), domaine.end(), permis);
}

int nombreCaracteres(const QString &texte, QChar caractere)
{
    return int(texte.count(caractere));
}

QString cleTri(const QString &texte)
{
    // Form D splits "é" into "e" and a combining accent, which the loop then drops. Letters
    // without such a decomposition, like "œ", stay as they are.
    const QString decompose = texte.normalized(QString::NormalizationForm_D);
    QString cle;
    cle.reserve(decompose.size());
    for (const QChar c : decompose) {
        if (!c.isMark())
            cle += c;
    }
    return cle.toCaseFolded();
}

namespace {
// Ctrl+C, Ctrl+V, Ctrl+X and backspace as the key characters they type.
bool toucheEdition(QChar t)
{
    // Without these control characters, the filters would block copy, paste, cut and erasing in
    // the field.
    return t == QChar(0x03) || t == QChar(0x16) || t == QChar(0x18) || t == QChar(0x08);
}
bool chiffre(QChar t)
{
    return t >= QLatin1Char('0') && t <= QLatin1Char('9');
}
} // namespace

std::optional<QChar> filtreToucheDecimale(QChar touche)
{
    // Either key gives the current separator, so the keypad point also works where a comma is
    // expected. The field's text is not looked at, and "-" is refused here as in
    // filtreToucheChiffre().
    if (touche == QLatin1Char(',') || touche == QLatin1Char('.'))
        return Formats::courant().separateurDecimal();
    return filtreToucheChiffre(touche);
}

std::optional<QChar> filtreToucheChiffre(QChar touche)
{
    if (toucheEdition(touche) || chiffre(touche))
        return touche;
    return std::nullopt;
}

} // namespace util
