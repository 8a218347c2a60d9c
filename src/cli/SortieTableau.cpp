#include "SortieTableau.h"

#include "Commande.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

std::optional<FormatSortie> litFormat(QStringList &arguments, QString *erreur)
{
    QString valeur = QStringLiteral("table");
    for (int i = 0; i < arguments.size();) {
        const QString a = arguments[i];
        if (a == QLatin1String("--format") && i + 1 < arguments.size()) {
            valeur = arguments[i + 1];
            arguments.remove(i, 2);
        } else if (a.startsWith(QLatin1String("--format="))) {
            valeur = a.mid(9);
            arguments.remove(i);
        } else if (a == QLatin1String("--format")) {
            valeur.clear();
            arguments.remove(i);
        } else {
            ++i;
        }
    }
    if (valeur == QLatin1String("table"))
        return FormatSortie::Table;
    if (valeur == QLatin1String("csv"))
        return FormatSortie::Csv;
    if (valeur == QLatin1String("json"))
        return FormatSortie::Json;
    if (erreur)
        *erreur = QStringLiteral("--format attend table, csv ou json");
    return std::nullopt;
}

std::optional<FormatSortie> formatSeul(const QStringList &arguments)
{
    QStringList args = arguments;
    QString erreur;
    const std::optional<FormatSortie> format = litFormat(args, &erreur);
    if (!format)
        echec(erreur, 2);
    else if (!args.isEmpty())
        echec(QStringLiteral("argument inattendu : %1").arg(args.first()), 2);
    return args.isEmpty() ? format : std::nullopt;
}

namespace {
QString champCsv(const QString &texte)
{
    if (!texte.contains(QLatin1Char(',')) && !texte.contains(QLatin1Char('"')) && !texte.contains(QLatin1Char('\n'))
        && !texte.contains(QLatin1Char('\r')))
        return texte;
    QString t = texte;
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

void ecrisCsv(QTextStream &o, const ListeSortie &liste)
{
    const auto ligne = [&](const QStringList &champs) {
        QStringList c;
        for (const QString &champ : champs)
            c << champCsv(champ);
        o << c.join(QLatin1Char(',')) << '\n';
    };
    ligne(liste.cles);
    for (const QStringList &l : liste.lignes)
        ligne(l);
}

void ecrisJson(QTextStream &o, const ListeSortie &liste)
{
    QJsonArray tableau;
    for (const QStringList &l : liste.lignes) {
        QJsonObject objet;
        for (int c = 0; c < liste.cles.size(); ++c) {
            const QString texte = l.value(c);
            if (liste.nombres.value(c)) {
                bool ok = false;
                const qlonglong n = texte.trimmed().toLongLong(&ok);
                objet.insert(liste.cles[c], ok ? QJsonValue(n) : QJsonValue());
            } else {
                objet.insert(liste.cles[c], texte);
            }
        }
        tableau.append(objet);
    }
    o << QString::fromUtf8(QJsonDocument(tableau).toJson(QJsonDocument::Indented));
}

void ecrisTable(QTextStream &o, const ListeSortie &liste)
{
    // A cell on several lines is shown on one.
    const auto plat = [](QString t) { return t.replace(QLatin1Char('\r'), QString()).replace(QLatin1Char('\n'), QLatin1Char(' ')); };
    QList<qsizetype> largeurs;
    for (const QString &e : liste.entetes)
        largeurs << e.size();
    for (const QStringList &l : liste.lignes) {
        for (int c = 0; c < largeurs.size(); ++c)
            largeurs[c] = std::max(largeurs[c], plat(l.value(c)).size());
    }
    const auto ligne = [&](const QStringList &champs) {
        QString texte;
        for (int c = 0; c < largeurs.size(); ++c) {
            if (c > 0)
                texte += QStringLiteral("  ");
            texte += plat(champs.value(c)).leftJustified(largeurs[c]);
        }
        while (texte.endsWith(QLatin1Char(' ')))
            texte.chop(1);
        o << texte << '\n';
    };
    ligne(liste.entetes);
    QStringList traits;
    for (const qsizetype l : std::as_const(largeurs))
        traits << QString(l, QLatin1Char('-'));
    ligne(traits);
    for (const QStringList &l : liste.lignes)
        ligne(l);
}
} // namespace

void ecrisListe(QTextStream &o, const ListeSortie &liste, FormatSortie format)
{
    switch (format) {
    case FormatSortie::Table: ecrisTable(o, liste); break;
    case FormatSortie::Csv: ecrisCsv(o, liste); break;
    case FormatSortie::Json: ecrisJson(o, liste); break;
    }
}
