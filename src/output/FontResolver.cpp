#include "FontResolver.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QMutex>
#include <QTextLayout>

namespace {
enum class Genre { Serif, Sans, Mono };

struct Correspondance
{
    const char *nom; // lower case
    Genre genre;
};

// Windows fonts and their nearest kind; the metric twins come first in each kind's list below.
constexpr Correspondance kConnues[] = {
    {"times new roman", Genre::Serif}, {"times", Genre::Serif}, {"georgia", Genre::Serif},
    {"cambria", Genre::Serif}, {"garamond", Genre::Serif}, {"book antiqua", Genre::Serif},
    {"palatino linotype", Genre::Serif}, {"century schoolbook", Genre::Serif}, {"bookman old style", Genre::Serif},
    {"arial", Genre::Sans}, {"helvetica", Genre::Sans}, {"ms sans serif", Genre::Sans},
    {"tahoma", Genre::Sans}, {"verdana", Genre::Sans}, {"calibri", Genre::Sans}, {"segoe ui", Genre::Sans},
    {"trebuchet ms", Genre::Sans}, {"century gothic", Genre::Sans}, {"comic sans ms", Genre::Sans},
    {"arial narrow", Genre::Sans}, {"arial black", Genre::Sans},
    {"courier new", Genre::Mono}, {"courier", Genre::Mono}, {"consolas", Genre::Mono},
    {"lucida console", Genre::Mono},
};

QStringList candidats(Genre g)
{
    switch (g) {
    case Genre::Serif: return {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")};
    case Genre::Mono: return {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")};
    case Genre::Sans: break;
    }
    return {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
}

Genre genreProbable(const QString &nom)
{
    const QString n = nom.toLower();
    for (const Correspondance &c : kConnues)
        if (n == QLatin1String(c.nom))
            return c.genre;
    if (n.contains(QLatin1String("mono")) || n.contains(QLatin1String("courier")))
        return Genre::Mono;
    if ((n.contains(QLatin1String("serif")) && !n.contains(QLatin1String("sans"))) || n.contains(QLatin1String("roman"))
        || n.contains(QLatin1String("times")))
        return Genre::Serif;
    return Genre::Sans;
}

QString installee(const QStringList &familles, const QString &nom)
{
    for (const QString &f : familles)
        if (f.compare(nom, Qt::CaseInsensitive) == 0)
            return f;
    return {};
}

QString resous(const QString &demande)
{
    const QStringList familles = QFontDatabase::families();
    if (QString f = installee(familles, demande.trimmed()); !f.isEmpty())
        return f;
    for (const QString &c : candidats(genreProbable(demande)))
        if (QString f = installee(familles, c); !f.isEmpty())
            return f;
    return demande; // nothing better: let the platform substitute
}

// Every measurement is made for this device, whatever the sink draws on.
const QImage &reference()
{
    static const QImage image = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(47244); // 1200 dpi
        i.setDotsPerMeterY(47244);
        return i;
    }();
    return image;
}

constexpr double kCmParPixel = 2.54 / 1200.0;
} // namespace

namespace FontResolver {

QString family(const QString &requested)
{
    static QMutex verrou;
    static QHash<QString, QString> connues;
    QMutexLocker garde(&verrou);
    auto it = connues.constFind(requested);
    if (it == connues.constEnd())
        it = connues.insert(requested, resous(requested));
    return *it;
}

QFont font(const FontSpec &demande)
{
    QFont f(family(demande.name));
    f.setPointSizeF(demande.size > 0 ? demande.size : 10);
    f.setBold(demande.bold);
    f.setItalic(demande.italic);
    f.setUnderline(demande.underline);
    f.setStrikeOut(demande.strikeOut);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

} // namespace FontResolver

namespace TextMeasure {

double width(const QFont &font, const QString &text)
{
    return QFontMetricsF(font, &reference()).horizontalAdvance(text) * kCmParPixel;
}

double lineSpacing(const QFont &font)
{
    return QFontMetricsF(font, &reference()).lineSpacing() * kCmParPixel;
}

QStringList wrap(const QFont &font, double widthCm, const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    if (text.isEmpty())
        return {};
    const double largeur = std::max(widthCm, 0.0) / kCmParPixel;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QStringList lignes;
    for (const QString &paragraphe : t.split(QLatin1Char('\n'))) {
        if (paragraphe.isEmpty()) {
            lignes.append(QString());
            continue;
        }
        QTextLayout mise(paragraphe, font, &reference());
        mise.setTextOption(option);
        mise.beginLayout();
        for (QTextLine l = mise.createLine(); l.isValid(); l = mise.createLine()) {
            l.setLineWidth(largeur);
            QString morceau = paragraphe.mid(l.textStart(), l.textLength());
            while (morceau.endsWith(QLatin1Char(' ')))
                morceau.chop(1);
            lignes.append(morceau);
        }
        mise.endLayout();
    }
    return lignes;
}

} // namespace TextMeasure
