#include "TableTypee.h"

#include "Formats.h"
#include "Montants.h"

#include <algorithm>
#include <cmath>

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

// "-1 234,50" from -123450 cents, in the digits of separateur and groupes.
QString texteCentimes(qint64 n, QChar separateur, bool groupes, bool zerosFinaux)
{
    // Written from the right into a buffer: this runs for every amount of a listing.
    char16_t t[40];
    int i = 40;
    const bool negatif = n < 0;
    quint64 a = negatif ? quint64(-n) : quint64(n);
    const int reste = int(a % 100);
    a /= 100;
    if (zerosFinaux || reste != 0) {
        if (zerosFinaux || reste % 10 != 0)
            t[--i] = char16_t(u'0' + reste % 10);
        t[--i] = char16_t(u'0' + reste / 10);
        t[--i] = separateur.unicode();
    }
    int chiffres = 0;
    do {
        if (groupes && chiffres > 0 && chiffres % 3 == 0)
            t[--i] = u' ';
        t[--i] = char16_t(u'0' + a % 10);
        a /= 10;
        ++chiffres;
    } while (a != 0);
    if (negatif && (n <= -1))
        t[--i] = u'-';
    return QString(reinterpret_cast<const QChar *>(t + i), 40 - i);
}

QString texteDate(const QDate &d)
{
    if (!d.isValid())
        return {};
    char16_t t[10] = {char16_t(u'0' + d.day() / 10), char16_t(u'0' + d.day() % 10), u'/', char16_t(u'0' + d.month() / 10),
                      char16_t(u'0' + d.month() % 10), u'/'};
    const int an = d.year();
    if (an < 1000 || an > 9999)
        return d.toString(Formats::courant().formatDate());
    for (int i = 0, a = an; i < 4; ++i, a /= 10)
        t[9 - i] = char16_t(u'0' + a % 10);
    return QString(reinterpret_cast<const QChar *>(t), 10);
}

QString texteCsv(const QVariant &v)
{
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
    if (cellule.typeId() == QMetaType::QString)
        return *static_cast<const QString *>(cellule.constData());
    return cellule.toString();
}

QString TableTypee::texteAligne() const
{
    const int n = nombreColonnes();
    // Texts of all cells, row after row, then each column's width.
    QList<QString> textes;
    QList<bool> adroite;
    textes.reserve((lignes.size() + 1) * n);
    adroite.reserve(textes.capacity());
    const auto ajoute = [&](const QString &texte, bool droite) {
        textes.append(texte);
        adroite.append(droite);
    };
    const qsizetype premiere = entetes.isEmpty() ? 0 : 1;
    for (int c = 0; c < n && premiere; ++c)
        ajoute(entetes.value(c), false);
    for (const auto &ligne : lignes)
        for (int c = 0; c < n; ++c) {
            const QVariant v = ligne.value(c);
            ajoute(texteCellule(v), estNombre(v) || estDate(v));
        }
    QList<qsizetype> largeur(n, 0);
    qsizetype total = 0;
    for (qsizetype i = 0; i < textes.size(); ++i)
        largeur[i % n] = std::max(largeur[i % n], textes[i].size());
    for (qsizetype l : largeur)
        total += l + 2;

    QString sortie;
    sortie.reserve((lignes.size() + premiere) * total);
    for (qsizetype i = 0; i < textes.size(); ++i) {
        const int c = int(i % n);
        const qsizetype blancs = largeur[c] - textes[i].size();
        if (c > 0)
            sortie += QLatin1String("  ");
        if (adroite[i])
            sortie.resize(sortie.size() + blancs, QLatin1Char(' '));
        // Line breaks inside a cell would break the layout of the table.
        const QString &texte = textes[i];
        if (texte.contains(QLatin1Char('\n')) || texte.contains(QLatin1Char('\r')))
            sortie += QString(texte).replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
        else
            sortie += texte;
        if (!adroite[i] && c + 1 < n)
            sortie.resize(sortie.size() + blancs, QLatin1Char(' '));
        if (c + 1 == n) {
            while (sortie.endsWith(QLatin1Char(' ')))
                sortie.chop(1);
            sortie += QLatin1Char('\n');
        }
    }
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
