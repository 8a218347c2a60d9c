/*
 * Brings a card to its stored form and tells whether it holds anything, for both directories and
 * the CSV import.
 */
#include "ChampsFiche.h"

#include <QRegularExpression>
#include <algorithm>

QStringList champsFiche(const QStringList &champs, int nombre)
{
    static const QRegularExpression sauts(QStringLiteral("[\\r\\n\\t]+"));
    QStringList n;
    n.reserve(nombre);
    for (int c = 0; c < nombre; ++c) {
        QString v = champs.value(c);
        // A run of breaks gives one blank: "12 rue Haute\r\n\tBât. B" becomes "12 rue Haute Bât.
        // B".
        if (v.contains(QLatin1Char('\n')) || v.contains(QLatin1Char('\r')) || v.contains(QLatin1Char('\t')))
            v.replace(sauts, QStringLiteral(" "));
        n.append(v.trimmed());
    }
    return n;
}

bool ficheVide(const QStringList &champs)
{
    return std::all_of(champs.begin(), champs.end(), [](const QString &c) { return c.trimmed().isEmpty(); });
}
