/*
 * Turns CSV text into catalogue lines, checking each field against what the catalogue's records
 * can hold. lit reads the file and passes its text to lisCsv, which collects good lines and faults
 * side by side. lit then refuses the whole file if there is a single fault, so a caller using
 * lisCsv directly must look at fautes before taking lignes. Prices leave here already in stored
 * form, × 10 000.
 */
#include "ImportCatalogue.h"

#include "ClassPrestation.h"
#include "ClassTitre.h"
#include "core/FichierEnregistrements.h"
#include "core/LectureCsv.h"
#include "core/Utilitaires.h"

#include <QDir>
#include <QRegularExpression>

namespace {

// The order is the column order of the file. Values index the fields directly, so NbColonnes is 5
// and the minimum is 3, up to and including the price.
enum Colonne { ColRubrique, ColTexte, ColPrix, ColUnite, ColQuantite, NbColonnes };
constexpr int ColonnesMinimum = ColPrix + 1;

// A number as a spreadsheet writes it: "1 234,50", "1234.5", "12,50 €". nullopt when it is
// anything else, so that "1.234,50" or "12 euros" is named rather than read wrong.
std::optional<double> nombre(QString texte)
{
    // Blanks go first, so that a currency after a space ends up at the very end. "1 234,50 €"
    // becomes "1234,50€", then "1234,50", then "1234.50". The no-break spaces are listed by code
    // because \s alone may not match them.
    texte.remove(QRegularExpression(QStringLiteral("[\\s\u00A0\u202F]")));
    for (const QString &monnaie : {QStringLiteral("€"), QStringLiteral("EUR"), QStringLiteral("CHF")})
        if (texte.endsWith(monnaie, Qt::CaseInsensitive))
            texte.chop(monnaie.size());
    texte.replace(QLatin1Char(','), QLatin1Char('.'));
    static const QRegularExpression forme(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    // "1.234,50" has become "1.234.50" by now and fails on its second point, as does an empty
    // text, which has no digit.
    if (!forme.match(texte).hasMatch())
        return std::nullopt;
    return texte.toDouble();
}

bool ligneVide(const QStringList &champs)
{
    return std::all_of(champs.begin(), champs.end(), [](const QString &c) { return c.trimmed().isEmpty(); });
}

// A first line that names the columns rather than giving a prestation.
bool estEntete(const QStringList &champs)
{
    static const QStringList titres{QStringLiteral("rubrique"), QStringLiteral("rubric"), QStringLiteral("libelle"),
                                    QStringLiteral("designation"), QStringLiteral("texte"), QStringLiteral("text"),
                                    QStringLiteral("prix"), QStringLiteral("price"), QStringLiteral("prixht")};
    // A readable number in the price column proves the line is data, even if its rubric happens to
    // be called "Texte".
    if (champs.size() <= ColPrix || nombre(champs[ColPrix]))
        return false;
    // One known title is enough. The key is stripped to the letters a to z, so "Prix HT" is
    // compared as "prixht".
    for (const QString &c : champs)
        if (titres.contains(util::cleTri(c).remove(QRegularExpression(QStringLiteral("[^a-z]")))))
            return true;
    return false;
}

// What the catalogue cannot keep as it is: a character outside Windows-1252, a text longer
// than its field.
QString defautTexte(const QString &texte, int capacite, const QString &nomChamp)
{
    // A character that cannot be encoded comes out as "?", so a "?" where the text has something
    // else reveals it. The comparison by index relies on one byte per character.
    const QByteArray octets = cp1252::encode(texte);
    for (qsizetype i = 0; i < texte.size(); ++i)
        if (octets[i] == '?' && texte[i] != QLatin1Char('?'))
            return QStringLiteral("%1 : le caractère « %2 » ne peut pas être enregistré dans le catalogue").arg(nomChamp, texte[i]);
    if (texte.size() > capacite)
        return QStringLiteral("%1 de %2 caractères, quand le catalogue en garde %3").arg(nomChamp).arg(texte.size()).arg(capacite);
    return {};
}

} // namespace

namespace ImportCatalogue {

Lecture lisCsv(const QString &texte)
{
    Lecture lecture;
    int ligneFautive = 0;
    // An unclosed quote makes every later field boundary doubtful, so no line is kept and only
    // this fault is reported.
    std::optional<QList<csv::Enregistrement>> lues = csv::enregistrements(texte, csv::separateur(texte), &ligneFautive);
    if (!lues) {
        lecture.fautes << csv::faute(ligneFautive, QStringLiteral("un guillemet ouvert n'est jamais fermé"));
        return lecture;
    }
    bool premiere = true;
    for (const csv::Enregistrement &e : std::as_const(*lues)) {
        if (ligneVide(e.champs))
            continue;
        // exchange clears the flag at the first line that isn't blank, so only that line can be a
        // header; blank lines above it don't count.
        if (std::exchange(premiere, false) && estEntete(e.champs))
            continue;
        const auto faute = [&](const QString &t) { lecture.fautes << csv::faute(e.ligne, t); };
        QStringList c = e.champs;
        // Spreadsheets often pad rows with empty cells. Seven fields whose last two are empty
        // become five; a filled sixth field stays and is a fault.
        while (c.size() > NbColonnes && c.last().trimmed().isEmpty())
            c.removeLast();
        if (c.size() < ColonnesMinimum || c.size() > NbColonnes) {
            faute(QStringLiteral("%1 champs, quand il en faut de 3 à 5 (rubrique, libellé, prix, unité, quantité)").arg(c.size()));
            continue;
        }
        for (QString &champ : c)
            champ = champ.trimmed();
        Ligne l;
        l.numero = e.ligne;
        l.rubrique = c[ColRubrique];
        l.texte = c[ColTexte];
        // value() gives an empty string when the column is absent, where c[ColUnite] would be out
        // of range.
        l.unite = c.value(ColUnite);
        // An empty price counts as 0 and an empty or absent quantity as 1. c[ColQuantite] is read
        // only once value() has shown that the field exists.
        const std::optional<double> prix = c[ColPrix].isEmpty() ? 0.0 : nombre(c[ColPrix]);
        const std::optional<double> quantite = c.value(ColQuantite).isEmpty() ? 1.0 : nombre(c[ColQuantite]);
        // All the defects of a line are gathered into one fault, so the user can correct it in one
        // go.
        QStringList defauts;
        if (l.rubrique.isEmpty())
            defauts << QStringLiteral("la rubrique manque");
        if (l.texte.isEmpty())
            defauts << QStringLiteral("le libellé manque");
        if (!prix)
            defauts << QStringLiteral("le prix « %1 » n'est pas un nombre").arg(c[ColPrix]);
        if (!quantite)
            defauts << QStringLiteral("la quantité « %1 » n'est pas un nombre").arg(c[ColQuantite]);
        for (const QString &d : {defautTexte(l.rubrique, Rubrique::CapaciteNom, QStringLiteral("rubrique")),
                                 defautTexte(l.texte, Prestation::CapaciteTexte, QStringLiteral("libellé")),
                                 defautTexte(l.unite, Prestation::CapaciteUnite, QStringLiteral("unité"))})
            if (!d.isEmpty())
                defauts << d;
        if (!defauts.isEmpty()) {
            faute(defauts.join(QStringLiteral(", ")));
            continue;
        }
        // Both optionals hold a value here, since an unreadable number has already led to
        // continue. "12,50" is stored as 125000.
        l.prix = Prestation::prixStocke(*prix);
        l.quantite = *quantite;
        lecture.lignes << l;
    }
    return lecture;
}

std::optional<QList<Ligne>> lit(const QString &chemin, QString *erreur)
{
    const QString nom = QDir::toNativeSeparators(chemin);
    const auto echec = [&](const QString &message) -> std::optional<QList<Ligne>> {
        if (erreur)
            *erreur = message;
        return std::nullopt;
    };
    // texteFichier fills erreur itself, so this failure doesn't go through echec.
    const std::optional<QString> texte = csv::texteFichier(chemin, erreur);
    if (!texte)
        return std::nullopt;
    const Lecture lecture = lisCsv(*texte);
    // Faults are tested before emptiness: a file with only faulty lines gets them named instead of
    // being called empty.
    if (!lecture.fautes.isEmpty())
        return echec(csv::messageRefus(
            QStringLiteral("Le fichier %1 n'a pas été importé, aucune prestation n'a été reprise :").arg(nom), lecture.fautes));
    if (lecture.lignes.isEmpty())
        return echec(QStringLiteral("Le fichier %1 ne contient aucune prestation.").arg(nom));
    return lecture.lignes;
}

} // namespace ImportCatalogue
