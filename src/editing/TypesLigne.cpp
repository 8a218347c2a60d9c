#include "TypesLigne.h"

namespace lignes {

QString retirePrefixe(const QString &libelle)
{
    const QString t = libelle.trimmed();
    if (t.startsWith(QLatin1Char('*')))
        return t.mid(1);
    if (t.startsWith(QLatin1Char('['))) {
        const qsizetype fin = t.indexOf(QLatin1Char(']'));
        if (fin > 0)
            return t.mid(fin + 1);
    }
    return libelle;
}

QString nomStyle(const QString &libelle)
{
    const QString t = libelle.trimmed();
    if (t.startsWith(QLatin1Char('*')))
        return QStringLiteral("*");
    if (t.startsWith(QLatin1Char('['))) {
        const qsizetype fin = t.indexOf(QLatin1Char(']'));
        if (fin > 0)
            return t.mid(1, fin - 1);
    }
    return {};
}

bool estTitre(const QString &libelle)
{
    return libelle.trimmed().startsWith(QStringLiteral("[*"));
}

std::optional<Image> image(const QString &libelle)
{
    const QString t = libelle.trimmed();
    if (!t.startsWith(QStringLiteral("[IMG%")))
        return std::nullopt;
    const qsizetype fin = t.indexOf(QLatin1Char(']'));
    if (fin < 0)
        return std::nullopt;
    bool ok = false;
    const int echelle = t.mid(5, fin - 5).toInt(&ok);
    return Image{ok ? echelle : 100, t.mid(fin + 1).trimmed()};
}

QString uniteSommee(const QString &libelle)
{
    const QString t = retirePrefixe(libelle).trimmed();
    if (!t.endsWith(QLatin1Char(']')))
        return {};
    const qsizetype debut = t.lastIndexOf(QLatin1Char('['));
    if (debut < 0)
        return {};
    return t.mid(debut + 1, t.size() - debut - 2).trimmed();
}

GenreLigne genre(const QString &libelle, double prixUnitaire)
{
    const QString t = libelle.trimmed();
    if (t == SousTotal)
        return GenreLigne::SousTotal;
    if (t == QStringLiteral("§"))
        return GenreLigne::LigneBlanche;
    if (image(t))
        return GenreLigne::Image;
    if (!uniteSommee(t).isEmpty())
        return GenreLigne::SommeUnite;
    if (prixUnitaire != 0)
        return GenreLigne::Prix;
    if (t.startsWith(QLatin1Char('*')))
        return GenreLigne::Etoile;
    if (!nomStyle(t).isEmpty())
        return GenreLigne::Style;
    return GenreLigne::Texte;
}

} // namespace lignes
