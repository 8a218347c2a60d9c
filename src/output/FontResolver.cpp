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

namespace {
// Characters laid out at once. The layout engine takes a time that grows with the square of a
// word's length when it breaks that word over many lines, so a long paragraph is laid out a
// window at a time: every line of a window but its last is final, since each ends before the
// window does; the last one starts the next window. A label of any size then takes a time
// in proportion to its length. A window holds more characters than any printed line.
constexpr qsizetype kFenetre = 512;

void coupeParagraphe(const QFont &font, double largeur, const QString &paragraphe, QStringList &lignes)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (qsizetype debut = 0; debut < paragraphe.size();) {
        const qsizetype taille = std::min(kFenetre, paragraphe.size() - debut);
        const bool derniere = debut + taille == paragraphe.size();
        QTextLayout mise(paragraphe.mid(debut, taille), font, &reference());
        mise.setTextOption(option);
        mise.beginLayout();
        QList<std::pair<int, int>> morceaux;
        for (QTextLine l = mise.createLine(); l.isValid(); l = mise.createLine()) {
            l.setLineWidth(largeur);
            morceaux.append({l.textStart(), l.textLength()});
        }
        mise.endLayout();
        // The window's last line may be cut short by the window's end: laid out again.
        if (!derniere && morceaux.size() > 1)
            morceaux.removeLast();
        for (const auto &[premier, longueur] : std::as_const(morceaux)) {
            QString morceau = paragraphe.mid(debut + premier, longueur);
            while (morceau.endsWith(QLatin1Char(' ')))
                morceau.chop(1);
            lignes.append(morceau);
        }
        const qsizetype avance = morceaux.isEmpty() ? taille : morceaux.last().first + morceaux.last().second;
        debut += std::max<qsizetype>(avance, 1);
    }
}
} // namespace

QStringList wrap(const QFont &font, double widthCm, const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    if (text.isEmpty())
        return {};
    const double largeur = std::max(widthCm, 0.0) / kCmParPixel;
    QStringList lignes;
    for (const QString &paragraphe : t.split(QLatin1Char('\n'))) {
        if (paragraphe.isEmpty())
            lignes.append(QString());
        else
            coupeParagraphe(font, largeur, paragraphe, lignes);
    }
    return lignes;
}

} // namespace TextMeasure
