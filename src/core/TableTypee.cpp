#include "TableTypee.h"

#include "Formats.h"
#include "GrandesPages.h"
#include "Montants.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

bool estEntier(const QVariant &v)
{
    return v.typeId() == QMetaType::Int;
}

bool estNombre(const QVariant &v)
{
    return v.typeId() == QMetaType::Double || estEntier(v);
}

bool estDate(const QVariant &v)
{
    return v.typeId() == QMetaType::QDate;
}

bool estBooleen(const QVariant &v)
{
    return v.typeId() == QMetaType::Bool;
}

// The value as a whole number of cents when it holds no more than two decimals, as nearly
// every amount does. Formatting those ourselves is many times quicker than the general
// rounding of the amount texts, and gives the same text; the others go the general way.
bool centimes(double v, qint64 &n)
{
    if (!(std::fabs(v) < 1e13))
        return false;
    const double c = v * 100;
    const double r = std::nearbyint(c);
    if (std::fabs(c - r) > 1e-6)
        return false;
    n = qint64(r);
    return true;
}

// "-1 234,50" from -123450 cents, in the digits of separateur and groupes, written from the
// right so that it ends just before `fin`; its first character is returned. This runs for
// every amount of a listing.
char16_t *ecritCentimes(char16_t *fin, qint64 n, char16_t separateur, bool groupes, bool zerosFinaux)
{
    char16_t *t = fin;
    const bool negatif = n < 0;
    quint64 a = negatif ? quint64(-n) : quint64(n);
    const int reste = int(a % 100);
    a /= 100;
    if (zerosFinaux || reste != 0) {
        if (zerosFinaux || reste % 10 != 0)
            *--t = char16_t(u'0' + reste % 10);
        *--t = char16_t(u'0' + reste / 10);
        *--t = separateur;
    }
    int chiffres = 0;
    do {
        if (groupes && chiffres > 0 && chiffres % 3 == 0)
            *--t = u' ';
        *--t = char16_t(u'0' + a % 10);
        a /= 10;
        ++chiffres;
    } while (a != 0);
    if (negatif && (n <= -1))
        *--t = u'-';
    return t;
}

// Room enough for any amount of ecritCentimes.
constexpr int tailleCentimes = 40;

QString texteCentimes(qint64 n, QChar separateur, bool groupes, bool zerosFinaux)
{
    char16_t t[tailleCentimes];
    const char16_t *debut = ecritCentimes(t + tailleCentimes, n, separateur.unicode(), groupes, zerosFinaux);
    return QString(reinterpret_cast<const QChar *>(debut), t + tailleCentimes - debut);
}

// "dd/mm/yyyy" into the ten characters from t; false for a date of another form.
bool ecritDate(const QDate &d, char16_t *t)
{
    int an = 0, mois = 0, jour = 0;
    d.getDate(&an, &mois, &jour);
    if (!d.isValid() || an < 1000 || an > 9999)
        return false;
    t[0] = char16_t(u'0' + jour / 10);
    t[1] = char16_t(u'0' + jour % 10);
    t[2] = u'/';
    t[3] = char16_t(u'0' + mois / 10);
    t[4] = char16_t(u'0' + mois % 10);
    t[5] = u'/';
    for (int i = 0, a = an; i < 4; ++i, a /= 10)
        t[9 - i] = char16_t(u'0' + a % 10);
    return true;
}

QString texteDate(const QDate &d)
{
    if (!d.isValid())
        return {};
    char16_t t[10];
    if (!ecritDate(d, t))
        return d.toString(Formats::courant().formatDate());
    return QString(reinterpret_cast<const QChar *>(t), 10);
}

QString texteCsv(const QVariant &v)
{
    if (estBooleen(v))
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (estEntier(v))
        return QString::number(v.toInt());
    if (estNombre(v)) {
        qint64 n;
        if (centimes(v.toDouble(), n))
            return texteCentimes(n, QLatin1Char('.'), false, true);
        return QString::number(montants::arrondi(v.toDouble()), 'f', 2);
    }
    QString t = TableTypee::texteCellule(v);
    if (t.contains(QLatin1Char(',')) || t.contains(QLatin1Char('"')) || t.contains(QLatin1Char('\n')) || t.contains(QLatin1Char('\r')))
        t = QLatin1Char('"') + t.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
    return t;
}

} // namespace

int TableTypee::nombreColonnes() const
{
    qsizetype n = std::max(entetes.size(), largeurs.size());
    for (const auto &l : lignes)
        n = std::max(n, l.size());
    return int(n);
}

QString TableTypee::texteCellule(const QVariant &cellule)
{
    if (estEntier(cellule))
        return QString::number(cellule.toInt());
    if (estNombre(cellule)) {
        qint64 n;
        if (centimes(cellule.toDouble(), n))
            return texteCentimes(n, Formats::courant().separateurDecimal(), true, true);
        return montants::texteGroupe(cellule.toDouble(), 2);
    }
    if (estDate(cellule))
        return texteDate(cellule.toDate());
    if (estBooleen(cellule))
        return cellule.toBool() ? QStringLiteral("oui") : QStringLiteral("non");
    if (cellule.typeId() == QMetaType::QString)
        return *static_cast<const QString *>(cellule.constData());
    return cellule.toString();
}

namespace {

// The texts of every cell of a long listing, filled once: a few megabytes, on huge pages.
using Textes = std::basic_string<char16_t, std::char_traits<char16_t>, grandespages::Allocateur<char16_t>>;

// The text of a cell as texteCellule gives it, added to s: amounts and dates are written in
// place, without a string of their own, as a listing of thousands of rows asks.
void ajouteTexte(Textes &s, const QVariant &v, char16_t separateur)
{
    const auto ajoute = [&s](const QString &t) { s.append(reinterpret_cast<const char16_t *>(t.constData()), size_t(t.size())); };
    qint64 n;
    char16_t t[tailleCentimes];
    if (v.typeId() == QMetaType::QString)
        ajoute(*static_cast<const QString *>(v.constData()));
    else if (v.typeId() == QMetaType::Double && centimes(*static_cast<const double *>(v.constData()), n))
        s.append(ecritCentimes(t + tailleCentimes, n, separateur, true, true), t + tailleCentimes);
    else if (estDate(v) && ecritDate(*static_cast<const QDate *>(v.constData()), t))
        s.append(t, 10);
    else
        ajoute(TableTypee::texteCellule(v));
}

} // namespace

void TableTypee::texteAligne(const std::function<void(QStringView)> &ecrisLigne) const
{
    const int n = nombreColonnes();
    if (n == 0)
        return;
    // The texts of all cells, row after row, one after the other: where each one ends, and
    // whether it goes to the right.
    Textes textes;
    std::vector<qsizetype, grandespages::Allocateur<qsizetype>> fins;
    std::vector<bool> adroite;
    const qsizetype premiere = entetes.isEmpty() ? 0 : 1;
    fins.reserve(size_t((lignes.size() + premiere) * n));
    adroite.reserve(fins.capacity());
    textes.reserve(fins.capacity() * 12);
    const auto termine = [&](bool droite) {
        fins.push_back(qsizetype(textes.size()));
        adroite.push_back(droite);
    };
    for (int c = 0; c < n && premiere; ++c) {
        if (c < entetes.size())
            textes.append(reinterpret_cast<const char16_t *>(entetes[c].constData()), size_t(entetes[c].size()));
        termine(false);
    }
    const char16_t separateur = Formats::courant().separateurDecimal().unicode();
    for (const auto &ligne : lignes) {
        for (int c = 0; c < n; ++c) {
            if (c >= ligne.size()) {
                termine(false);
                continue;
            }
            const QVariant &v = ligne[c];
            ajouteTexte(textes, v, separateur);
            termine(estNombre(v) || estDate(v));
        }
    }
    // Line breaks inside a cell would break the layout of the table. They are rare: looked for
    // first, by the quick search of QStringView.
    const QStringView tout(textes.data(), qsizetype(textes.size()));
    if (tout.contains(u'\n') || tout.contains(u'\r'))
        std::replace_if(textes.begin(), textes.end(), [](char16_t c) { return c == u'\n' || c == u'\r'; }, u' ');
    std::vector<qsizetype> largeur(size_t(n), 0);
    qsizetype total = 0;
    for (size_t i = 0; i < fins.size(); ++i)
        largeur[i % size_t(n)] = std::max(largeur[i % size_t(n)], fins[i] - (i ? fins[i - 1] : 0));
    for (qsizetype l : largeur)
        total += l + 2;

    // Each line written at its full width, then its trailing blanks taken off.
    std::u16string ligne(size_t(total), u' ');
    char16_t *const depart = ligne.data();
    char16_t *p = depart;
    const char16_t *const source = textes.data();
    const auto blancs = [&p](qsizetype nombre) {
        std::fill_n(p, nombre, u' ');
        p += nombre;
    };
    for (size_t i = 0; i < fins.size(); ++i) {
        const size_t c = i % size_t(n);
        const qsizetype debut = i ? fins[i - 1] : 0;
        const qsizetype taille = fins[i] - debut;
        if (c > 0)
            blancs(2);
        if (adroite[i])
            blancs(largeur[c] - taille);
        p = std::copy_n(source + debut, taille, p);
        if (!adroite[i] && c + 1 < size_t(n))
            blancs(largeur[c] - taille);
        if (c + 1 == size_t(n)) {
            while (p > depart && p[-1] == u' ')
                --p;
            *p++ = u'\n';
            ecrisLigne(QStringView(depart, p - depart));
            p = depart;
        }
    }
}

QString TableTypee::texteAligne() const
{
    QString sortie;
    texteAligne([&sortie](QStringView ligne) { sortie += ligne; });
    return sortie;
}

QString TableTypee::csv() const
{
    QString sortie;
    const auto ligne = [&](const QList<QVariant> &cellules) {
        QStringList t;
        for (const QVariant &v : cellules)
            t << texteCsv(v);
        sortie += t.join(QLatin1Char(',')) + QLatin1String("\r\n");
    };
    const QStringList &entete = cles.isEmpty() ? entetes : cles;
    if (!entete.isEmpty())
        ligne(QList<QVariant>(entete.begin(), entete.end()));
    for (const auto &l : lignes)
        ligne(l);
    return sortie;
}

QString TableTypee::jsonTexte(const QString &texte)
{
    QString t;
    t.reserve(texte.size() + 2);
    t += QLatin1Char('"');
    for (const QChar c : texte) {
        switch (c.unicode()) {
        case '"': t += QLatin1String("\\\""); break;
        case '\\': t += QLatin1String("\\\\"); break;
        case '\n': t += QLatin1String("\\n"); break;
        case '\r': t += QLatin1String("\\r"); break;
        case '\t': t += QLatin1String("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                t += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                t += c;
        }
    }
    t += QLatin1Char('"');
    return t;
}

QString TableTypee::jsonNombre(double valeur)
{
    qint64 n;
    if (centimes(valeur, n))
        return texteCentimes(n, QLatin1Char('.'), false, false);
    const double r = montants::arrondi(valeur);
    return std::isfinite(r) ? QString::number(r, 'g', QLocale::FloatingPointShortest) : QStringLiteral("null");
}

namespace {
QString jsonValeur(const QVariant &v)
{
    if (estBooleen(v))
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (estEntier(v))
        return QString::number(v.toInt());
    if (estNombre(v))
        return TableTypee::jsonNombre(v.toDouble());
    if (!v.isValid())
        return QStringLiteral("null");
    return TableTypee::jsonTexte(TableTypee::texteCellule(v));
}
} // namespace

QString TableTypee::jsonLigne(const QList<QVariant> &cellules)
{
    QString t = QStringLiteral("[");
    for (qsizetype i = 0; i < cellules.size(); ++i) {
        if (i > 0)
            t += QLatin1Char(',');
        t += jsonValeur(cellules[i]);
    }
    return t + QLatin1Char(']');
}

QString TableTypee::jsonLignes() const
{
    QString t = QStringLiteral("[");
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        if (i > 0)
            t += QLatin1Char(',');
        if (cles.isEmpty()) {
            t += jsonLigne(lignes[i]);
            continue;
        }
        t += QLatin1Char('{');
        for (qsizetype c = 0; c < cles.size(); ++c) {
            if (c > 0)
                t += QLatin1Char(',');
            t += jsonTexte(cles[c]) + QLatin1Char(':') + jsonValeur(lignes[i].value(c));
        }
        t += QLatin1Char('}');
    }
    return t + QLatin1Char(']');
}
