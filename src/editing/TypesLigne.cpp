/*
 * Sorts a document line into one kind from the markers in its label and its unit price. The
 * functions keep no state. Most trim the label and look for one marker each, while genre asks them
 * in a fixed order and lets the first match win, so that order is part of the rules.
 */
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
    if (t.left(5).toUpper() != QStringLiteral("[IMG%"))
        return std::nullopt;
    const qsizetype fin = t.indexOf(QLatin1Char(']'));
    if (fin < 0)
        return std::nullopt;
    bool ok = false;
    const int echelle = t.mid(5, fin - 5).toInt(&ok);
    return Image{ok ? echelle : 100, t.mid(fin + 1).trimmed().left(500)};
}

QString libelleImage(const QString &chemin)
{
    return QStringLiteral("[IMG%100]") + chemin;
}

QString uniteSommee(const QString &libelle)
{
    // The prefix goes first: "[M2]" alone names a style and has no unit, while "[gras]Total [M2]"
    // gives "M2".
    const QString t = retirePrefixe(libelle).trimmed();
    if (!t.endsWith(QLatin1Char(']')))
        return {};
    // From the first "[" on, every "]" left out.
    return t.mid(t.indexOf(QLatin1Char('[')) + 1).remove(QLatin1Char(']')).trimmed();
}

GenreLigne genre(const QString &libelle, double prixUnitaire)
{
    const QString t = libelle.trimmed();
    // Comes before the style test, which would read a style named "STOT" here.
    if (t == SousTotal)
        return GenreLigne::SousTotal;
    if (t == QStringLiteral("§"))
        return GenreLigne::LigneBlanche;
    // Comes before the unit sum, because a picture path may itself end with "]".
    if (image(t))
        return GenreLigne::Image;
    if (!uniteSommee(t).isEmpty())
        return GenreLigne::SommeUnite;
    // A price outranks the star and the style, but none of the kinds above.
    if (prixUnitaire != 0)
        return GenreLigne::Prix;
    if (t.startsWith(QLatin1Char('*')))
        return GenreLigne::Etoile;
    if (!nomStyle(t).isEmpty())
        return GenreLigne::Style;
    return GenreLigne::Texte;
}

} // namespace lignes
