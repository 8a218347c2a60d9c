#include "TexteTableur.h"

namespace tableur {

namespace {

bool finDeLigne(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// A quoted cell from `debut` (on its opening quote): its text and the position just after
// its closing quote, or false when the quote does not close right before a tab, a line end
// or the end of the text.
bool celluleEntreGuillemets(const QString &texte, qsizetype debut, QString &cellule, qsizetype &fin)
{
    cellule.clear();
    const qsizetype n = texte.size();
    for (qsizetype i = debut + 1; i < n; ++i) {
        if (texte[i] != QLatin1Char('"')) {
            cellule += texte[i];
            continue;
        }
        if (i + 1 < n && texte[i + 1] == QLatin1Char('"')) {
            cellule += QLatin1Char('"');
            ++i;
            continue;
        }
        if (i + 1 == n || texte[i + 1] == QLatin1Char('\t') || finDeLigne(texte[i + 1])) {
            fin = i + 1;
            return true;
        }
        return false;
    }
    return false;
}

} // namespace

QList<QStringList> lit(const QString &texte)
{
    QList<QStringList> lignes;
    QStringList ligne;
    const qsizetype n = texte.size();
    qsizetype i = 0;
    while (i < n) {
        QString cellule;
        qsizetype fin = i;
        if (texte[i] != QLatin1Char('"') || !celluleEntreGuillemets(texte, i, cellule, fin)) {
            fin = i;
            while (fin < n && texte[fin] != QLatin1Char('\t') && !finDeLigne(texte[fin]))
                ++fin;
            cellule = texte.mid(i, fin - i);
        }
        ligne << cellule;
        i = fin;
        if (i < n && texte[i] == QLatin1Char('\t')) {
            ++i;
            if (i == n)
                ligne << QString();
            continue;
        }
        // A line end, or the end of the text.
        if (i < n && texte[i] == QLatin1Char('\r') && i + 1 < n && texte[i + 1] == QLatin1Char('\n'))
            ++i;
        ++i;
        lignes << ligne;
        ligne.clear();
    }
    return lignes;
}

QString ecrit(const QList<QStringList> &lignes)
{
    QString texte;
    for (const QStringList &ligne : lignes) {
        for (qsizetype c = 0; c < ligne.size(); ++c) {
            if (c > 0)
                texte += QLatin1Char('\t');
            const QString &cellule = ligne[c];
            const bool guillemets = cellule.contains(QLatin1Char('\t')) || cellule.contains(QLatin1Char('\n'))
                                    || cellule.contains(QLatin1Char('\r')) || cellule.contains(QLatin1Char('"'));
            if (guillemets)
                texte += QLatin1Char('"') + QString(cellule).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
            else
                texte += cellule;
        }
        texte += QStringLiteral("\r\n");
    }
    return texte;
}

} // namespace tableur
