/*
 * Turns a table of typed cells into aligned plain text, CSV or JSON rows, without changing the
 * table. The type held by each QVariant decides its treatment: number, date or, failing both,
 * text. texteCellule gives the display form shared by the three outputs, but CSV and JSON take
 * numbers before reaching it and write them in a form other programs can parse.
 */
#include "TableTypee.h"

#include "core/Formats.h"
#include "core/Montants.h"

#include <algorithm>

namespace {

// Other numeric types, such as qint64 or float, do not count: their cells are handled as text.
bool estNombre(const QVariant &v)
{
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int;
}

bool estDate(const QVariant &v)
{
    return v.typeId() == QMetaType::QDate;
}

QString texteCsv(const QVariant &v)
{
    // QString::number ignores the locale, so 1234.5 gives 1234.50, with no comma that would need
    // quoting.
    if (estNombre(v))
        return QString::number(montants::arrondi(v.toDouble()), 'f', 2);
    QString t = TableTypee::texteCellule(v);
    // Quotes are doubled before the outer pair is added: a"b,c becomes "a""b,c".
    if (t.contains(QLatin1Char(',')) || t.contains(QLatin1Char('"')) || t.contains(QLatin1Char('\n')) || t.contains(QLatin1Char('\r')))
        t = QLatin1Char('"') + t.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
    return t;
}

} // namespace

// Rows may differ in length, so the longest one counts, as do the headers and widths. texteAligne
// sizes its width list with this, which keeps its column index in range.
int TableTypee::nombreColonnes() const
{
    qsizetype n = std::max(entetes.size(), largeurs.size());
    for (const auto &l : lignes)
        n = std::max(n, l.size());
    return int(n);
}

QString TableTypee::texteCellule(const QVariant &cellule)
{
    if (estNombre(cellule))
        return montants::texteGroupe(cellule.toDouble(), 2);
    if (estDate(cellule))
        return cellule.toDate().toString(Formats::courant().formatDate());
    return cellule.toString();
}

QString TableTypee::texteAligne() const
{
    const int n = nombreColonnes();
    QList<QStringList> textes;
    QList<QList<bool>> adroite;
    QList<qsizetype> largeur(n, 0);
    // Widths must be known for the whole table before a line is padded, hence the texts are
    // gathered first and laid out in a second pass.
    const auto ajoute = [&](const QStringList &t, const QList<bool> &d) {
        for (int c = 0; c < t.size(); ++c)
            largeur[c] = std::max(largeur[c], t[c].size());
        textes.append(t);
        adroite.append(d);
    };
    if (!entetes.isEmpty())
        ajoute(entetes, QList<bool>(entetes.size(), false));
    for (const auto &ligne : lignes) {
        QStringList t;
        QList<bool> d;
        for (const QVariant &v : ligne) {
            t << texteCellule(v);
            d << (estNombre(v) || estDate(v));
        }
        ajoute(t, d);
    }
    QString sortie;
    for (int l = 0; l < textes.size(); ++l) {
        QString ligne;
        for (int c = 0; c < textes[l].size(); ++c) {
            if (c > 0)
                ligne += QLatin1String("  ");
            ligne += adroite[l][c] ? textes[l][c].rightJustified(largeur[c]) : textes[l][c].leftJustified(largeur[c]);
        }
        // Line breaks inside a cell would break the layout of the table.
        ligne.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        // Removes the padding of a left-justified last cell; a row of blank cells becomes an empty
        // line.
        while (ligne.endsWith(QLatin1Char(' ')))
            ligne.chop(1);
        sortie += ligne + QLatin1Char('\n');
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
    if (!entetes.isEmpty())
        ligne(QList<QVariant>(entetes.begin(), entetes.end()));
    for (const auto &l : lignes)
        ligne(l);
    return sortie;
}

QJsonArray TableTypee::jsonLignes() const
{
    QJsonArray tableau;
    for (const auto &ligne : lignes) {
        QJsonArray cellules;
        for (const QVariant &v : ligne) {
            // Numbers stay JSON numbers and an invalid cell becomes null, whereas dates go out as
            // text in the current display format.
            if (estNombre(v))
                cellules.append(montants::arrondi(v.toDouble()));
            else if (!v.isValid())
                cellules.append(QJsonValue::Null);
            else
                cellules.append(texteCellule(v));
        }
        tableau.append(cellules);
    }
    return tableau;
}
