#include "TexteVirgules.h"

namespace virgules {

QString texte(const QStringList &items)
{
    QStringList q;
    q.reserve(items.size());
    for (QString item : items)
        q << QLatin1Char('"') + item.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
    return q.join(QLatin1Char(','));
}

namespace {
bool blanc(QChar c)
{
    return c.unicode() <= ' ';
}

// At a quote inside a quoted item: true when it closes the item (only blanks, then a comma
// or the end of the line, follow it).
bool fermant(const QString &t, qsizetype i)
{
    for (++i; i < t.size() && blanc(t[i]); ++i) {
    }
    return i == t.size() || t[i] == QLatin1Char(',');
}
} // namespace

QStringList liste(const QString &t)
{
    QStringList items;
    const qsizetype n = t.size();
    qsizetype i = 0;
    while (i < n && blanc(t[i]))
        ++i;
    while (i < n) {
        QString item;
        if (t[i] == QLatin1Char('"')) {
            for (++i; i < n; ++i) {
                if (t[i] == QLatin1Char('"')) {
                    if (i + 1 < n && t[i + 1] == QLatin1Char('"'))
                        ++i;
                    else if (fermant(t, i))
                        break;
                }
                item += t[i];
            }
            ++i; // the closing quote
        } else {
            while (i < n && t[i] != QLatin1Char(',') && !blanc(t[i]))
                item += t[i++];
        }
        items << item;
        while (i < n && blanc(t[i]))
            ++i;
        if (i < n && t[i] == QLatin1Char(',')) {
            ++i;
            while (i < n && blanc(t[i]))
                ++i;
            if (i == n)
                items << QString(); // a trailing comma ends with an empty item
        }
    }
    return items;
}

} // namespace virgules
