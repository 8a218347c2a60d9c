/*
 * Prints the price catalogue, writes it to a workbook, or adds the prestations of a CSV file to
 * it. catalogue() first settles which of the three is wanted, then loads the catalogue, since all
 * of them need it. JSON nests the prestations inside their rubric, whereas the aligned text and
 * the CSV share the flat rows made by table(). Only the import saves the catalogue.
 */
#include "Commande.h"
#include "SortieTableau.h"

#include "browse/ExportTableur.h"
#include "catalogue/CataloguePrix.h"
#include "core/UDmFonction.h"

#include <QDir>
#include <QTextStream>
#include <cmath>

namespace {

// Prices and quantities exactly as the catalogue holds them (JSON numbers, "." decimal).
QString nombreJson(double valeur)
{
    // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 comes out as 0.3.
    // The conversion ignores the user's locale, so the decimal sign is a point. Infinity and NaN
    // do not exist in JSON, hence null.
    return std::isfinite(valeur) ? QString::number(valeur, 'g', 15) : QStringLiteral("null");
}

QString json(const CataloguePrix &catalogue)
{
    // The value is inserted as it stands, so a text must go through jsonTexte() first, while
    // numbers and nested arrays are passed ready-made. Only the key is quoted here.
    const auto paire = [](const char *cle, const QString &valeur) {
        return TableTypee::jsonTexte(QLatin1String(cle)) + QLatin1Char(':') + valeur;
    };
    QStringList rubriques;
    for (const Rubrique &r : catalogue.titres().rubriques()) {
        QStringList prestations;
        // A rubric without prestations keeps its object, with an empty array: the loop adds
        // nothing and the join gives an empty string.
        for (const Prestation &p : catalogue.prestations().deLaRubrique(r.id))
            prestations << QLatin1Char('{')
                    + QStringList{paire("id", QString::number(p.id)), paire("text", TableTypee::jsonTexte(p.texte)),
                                  paire("price", nombreJson(p.prixHT())), paire("unit", TableTypee::jsonTexte(p.unite)),
                                  paire("quantity", nombreJson(p.quantite))}
                          .join(QLatin1Char(','))
                    + QLatin1Char('}');
        rubriques << QLatin1Char('{')
                + QStringList{paire("id", QString::number(r.id)), paire("name", TableTypee::jsonTexte(r.nom)),
                              paire("prestations", QLatin1Char('[') + prestations.join(QLatin1Char(',')) + QLatin1Char(']'))}
                      .join(QLatin1Char(','))
                + QLatin1Char('}');
    }
    return QLatin1Char('[') + rubriques.join(QLatin1Char(',')) + QLatin1Char(']');
}

// One row per prestation, under its rubric; a rubric without prestations has a row of its own.
TableTypee table(const CataloguePrix &catalogue)
{
    TableTypee t;
    t.entetes = {QStringLiteral("N° rubrique"), QStringLiteral("Rubrique"), QStringLiteral("N°"), QStringLiteral("Libellé"),
                 QStringLiteral("Prix HT"), QStringLiteral("Unité"), QStringLiteral("Qté")};
    // The keys go with the titles above by position, and the cells appended below follow the same
    // order; a new column has to be added in all three places.
    t.cles = {QStringLiteral("rubric_id"), QStringLiteral("rubric"), QStringLiteral("id"), QStringLiteral("text"),
              QStringLiteral("price"), QStringLiteral("unit"), QStringLiteral("quantity")};
    for (const Rubrique &r : catalogue.titres().rubriques()) {
        const QList<Prestation> prestations = catalogue.prestations().deLaRubrique(r.id);
        // This row has only the first two cells. The loop that follows then runs zero times, so
        // the rubric is not listed twice.
        if (prestations.isEmpty())
            t.lignes.append({r.id, r.nom});
        // Numbers are stored as numbers, not as text, which leaves their formatting to the chosen
        // output.
        for (const Prestation &p : prestations)
            t.lignes.append({r.id, r.nom, p.id, p.texte, p.prixHT(), p.unite, p.quantite});
    }
    return t;
}

// Works in three steps: the whole file is parsed, the lines are added to the catalogue in memory,
// then the catalogue is saved. A file that cannot be parsed returns before the catalogue is
// touched, so one bad line does not leave half an import behind.
int importe(CataloguePrix &catalogue, const QString &fichier)
{
    QString erreur;
    const std::optional<QList<ImportCatalogue::Ligne>> lignes = ImportCatalogue::lit(fichier, &erreur);
    if (!lignes)
        return echec(erreur);
    const CataloguePrix::BilanImport bilan = catalogue.importe(*lignes);
    if (!catalogue.sauve(&erreur))
        return echec(erreur);
    // Displayed only after the save has succeeded, so the counts stand for what was written.
    sortie() << QStringLiteral("%1 prestation(s) ajoutée(s), %2 rubrique(s) créée(s).\n").arg(bilan.prestationsAjoutees).arg(bilan.rubriquesCreees);
    return 0;
}

int catalogue(const QStringList &arguments)
{
    QStringList args = arguments;
    QString erreur;
    // An unknown format is refused here with code 2, even when an option that does not use the
    // format follows.
    const std::optional<FormatSortie> format = litFormat(args, &erreur);
    if (!format)
        return echec(erreur, 2);
    QString aImporter, classeur;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // Points at the variable the option fills, so both options share the check and the
        // assignment below. With "-o prix.xlsx", cible is &classeur and the next argument goes
        // into it. If an option is repeated, the last file wins.
        QString *cible = a == QLatin1String("--import") ? &aImporter : a == QLatin1String("-o") ? &classeur : nullptr;
        // This also refuses a bare word, as the command takes no positional argument.
        if (!cible)
            return echec(QStringLiteral("argument inattendu : %1 (voir ordival-cli catalogue --help)").arg(a), 2);
        // Tested before the next argument is read, which would otherwise run past the end of the
        // list.
        if (i + 1 == args.size())
            return echec(QStringLiteral("%1 attend un fichier").arg(a), 2);
        *cible = args[++i];
    }
    // The import branch returns before the workbook is considered, so accepting both would
    // silently ignore -o.
    if (!aImporter.isEmpty() && !classeur.isEmpty())
        return echec(QStringLiteral("--import et -o ne vont pas ensemble"), 2);

    CataloguePrix prix(TDMFonction::instance().CheminCatalogue);
    // Stopping here keeps an import from saving over a catalogue that could not be loaded, and an
    // export from writing out an incomplete one.
    if (!prix.charge(&erreur))
        return echec(erreur);
    if (!aImporter.isEmpty())
        return importe(prix, aImporter);
    // With -o the workbook replaces the listing: nothing goes to the standard output, and the
    // format has no effect.
    if (!classeur.isEmpty()) {
        Progression progression(QStringLiteral("Écriture du classeur"));
        if (!ExportTableur::ecrit(classeur, prix.tableExport(), [&](qint64 fait, qint64 total) { progression.avance(fait, total); },
                                  &erreur))
            return echec(erreur);
        return 0;
    }
    // JSON is built separately because the flat table would repeat the rubric on each row and lose
    // the nesting.
    if (*format == FormatSortie::Json)
        sortie() << json(prix) << '\n';
    else
        ecrisTable(sortie(), table(prix), *format);
    return 0;
}

const Commande::Enregistrement enregistrement({
    QStringLiteral("catalogue"),
    QStringLiteral("liste, exporte et complète le catalogue des prix (rubriques et prestations)"),
    QStringLiteral("Usage : ordival-cli catalogue [--format table|csv|json]\n"
                   "        ordival-cli catalogue -o FICHIER.xlsx\n"
                   "        ordival-cli catalogue --import FICHIER.csv\n\n"
                   "Affiche les rubriques du catalogue des prix dans leur ordre, chacune avec ses prestations\n"
                   "(TitrePrestation.dtx et Prestation.dtx du dossier Catalogue).\n\n"
                   "  --format table  colonnes alignées (par défaut), une ligne par prestation\n"
                   "  --format csv    une ligne d'en-tête puis une ligne par prestation (rubric_id, rubric,\n"
                   "                  id, text, price, unit, quantity)\n"
                   "  --format json   un tableau de rubriques {\"id\", \"name\", \"prestations\"}, chaque\n"
                   "                  prestation {\"id\", \"text\", \"price\", \"unit\", \"quantity\"}, les prix\n"
                   "                  et quantités en nombres\n"
                   "  -o F.xlsx       écrit le catalogue dans un classeur : Rubrique, Libellé, Prix, Unité, Qté\n"
                   "  --import F.csv  ajoute les prestations d'un fichier CSV, une ligne par prestation, aux\n"
                   "                  colonnes rubrique, libellé, prix, unité, quantité (unité et quantité\n"
                   "                  facultatives : sans unité, quantité 1). Séparateur point-virgule ou\n"
                   "                  virgule, virgule ou point décimal, UTF-8 ou Windows-1252 ; une première\n"
                   "                  ligne de titres est sautée ; une rubrique absente est créée par son nom.\n"
                   "                  Si une ligne est fautive, elle est nommée par son numéro et rien n'est écrit."),
    catalogue,
});

} // namespace
