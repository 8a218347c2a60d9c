/*
 * Searches the documents of all dossiers by several criteria and prints the matches, with an
 * optional workbook. Arguments become a hash of options; the criteria start from the defaults or a
 * saved search, and the given options then overwrite them. Wrong usage is thrown as ErreurUsage
 * from the parsing helpers and caught once in search, which returns 2. The document table is then
 * refreshed, with its file written in the background, and cherche filters, exports and prints. The
 * background result is collected last and can turn a successful search into a failure status.
 */
#include "Commande.h"
#include "SortieTableau.h"

#include "browse/ExportTableur.h"
#include "browse/RecherchesSauvees.h"
#include "browse/TableDocuments.h"
#include "core/Montants.h"
#include "core/UDmFonction.h"
#include "dossier/DocumentXml.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTextStream>
#include <future>
#include <optional>

namespace {

// Wrong usage: the message and exit status 2.
struct ErreurUsage
{
    QString message;
};

// Every option listed here takes a value. --format is absent because litFormat handles it before
// litOptions sees the arguments, and an option missing from this list is rejected as unknown.
const QStringList optionsAValeur = {
    QStringLiteral("--client"), QStringLiteral("--title"),  QStringLiteral("--state"),   QStringLiteral("--types"),
    QStringLiteral("--dates"),  QStringLiteral("--from"),   QStringLiteral("--to"),      QStringLiteral("--amount"),
    QStringLiteral("--min"),    QStringLiteral("--max"),    QStringLiteral("--basis"),   QStringLiteral("--columns"),
    QStringLiteral("--saved"),  QStringLiteral("-o"),
};

QHash<QString, QString> litOptions(const QStringList &arguments)
{
    // Values are stored as text and checked later by the code that uses them. An option given
    // twice keeps its last value, since insert replaces the earlier one.
    QHash<QString, QString> options;
    for (int i = 0; i < arguments.size(); ++i) {
        QString nom = arguments[i];
        QString valeur;
        const qsizetype egal = nom.indexOf(QLatin1Char('='));
        // Only long options may be joined to their value, and the cut is at the first '='.
        // "--title=A=B" gives the name "--title" and the value "A=B", while "-o=x" stays whole and
        // is refused as unknown.
        const bool colle = nom.startsWith(QLatin1String("--")) && egal > 0;
        if (colle) {
            valeur = nom.mid(egal + 1);
            nom = nom.left(egal);
        }
        if (!optionsAValeur.contains(nom))
            throw ErreurUsage{QStringLiteral("option inconnue : %1 (voir ordival-cli search --help)").arg(arguments[i])};
        if (!colle) {
            // The index moves to the value here, so the loop does not take it for an option. The
            // bounds test has to come before the read below.
            if (++i == arguments.size())
                throw ErreurUsage{QStringLiteral("%1 attend une valeur").arg(nom)};
            valeur = arguments[i];
        }
        options.insert(nom, valeur);
    }
    return options;
}

// Turns a word into an enum value by its position in the list, so the words must follow the order
// of the enum's values, and these must count up from 0. In the list for --dates, "before" is at
// position 2 and becomes E(2). The value is lowered before the comparison, so the words in the
// list must be lower case.
template <class E>
E choix(const QString &option, const QString &valeur, const QStringList &mots)
{
    const qsizetype i = mots.indexOf(valeur.toLower());
    if (i < 0)
        throw ErreurUsage{QStringLiteral("%1 attend l'une des valeurs %2").arg(option, mots.join(QLatin1Char('|')))};
    return E(i);
}

QDate date(const QHash<QString, QString> &options, const QString &option)
{
    // The callers ask for a date only when the chosen period needs one, so an absent option is an
    // error and not a default.
    if (!options.contains(option))
        throw ErreurUsage{QStringLiteral("ce choix de dates attend %1 JJ/MM/AAAA").arg(option)};
    const auto d = lisDateXml(options[option]);
    // The parser returns a date with a time. Anything other than midnight is refused, because a
    // date option must not carry an hour that would be dropped without notice.
    if (!d || d->time() != QTime(0, 0))
        throw ErreurUsage{QStringLiteral("%1 attend une date JJ/MM/AAAA : « %2 »").arg(option, options[option])};
    return d->date();
}

double montant(const QHash<QString, QString> &options, const QString &option)
{
    if (!options.contains(option))
        throw ErreurUsage{QStringLiteral("ce choix de montants attend %1").arg(option)};
    // 1234.5, 1234,50 or 1 234,50
    QString t = options[option];
    t.remove(QLatin1Char(' ')).remove(QChar(0xA0)).replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        throw ErreurUsage{QStringLiteral("%1 attend un montant : « %2 »").arg(option, options[option])};
    return v;
}

QStringList colonnes(const QString &liste)
{
    const QStringList titres = TDMFonction::instance().titresResultat();
    QStringList choisies;
    // The chosen columns follow the order of the request, not that of the known titles, and a
    // title asked for twice appears twice.
    for (const QString &demande : liste.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // "Titre du document" with one blank finds "Titre  du document".
        const auto it = std::find_if(titres.begin(), titres.end(), [&](const QString &t) {
            return t.simplified().compare(demande.simplified(), Qt::CaseInsensitive) == 0;
        });
        if (it == titres.end())
            throw ErreurUsage{QStringLiteral("colonne inconnue : « %1 » ; colonnes : %2").arg(demande.trimmed(), titres.join(QStringLiteral(", ")))};
        // The known title is stored, not the text typed, so later code receives the exact spelling
        // with its double blanks and capitals.
        choisies << *it;
    }
    // Empty parts are skipped in the split, so a value such as "," reaches this point with no
    // column and is refused.
    if (choisies.isEmpty())
        throw ErreurUsage{QStringLiteral("--columns attend au moins une colonne")};
    return choisies;
}

// The criteria: those of the saved search when one is named, then each option given.
void appliqueOptions(const QHash<QString, QString> &o, CriteresRecherche &c)
{
    // An option that is absent leaves its criterion as it was. This is what lets the command line
    // modify a saved search without erasing the rest of it.
    if (o.contains(QStringLiteral("--client")))
        c.client = o[QStringLiteral("--client")];
    if (o.contains(QStringLiteral("--title")))
        c.titre = o[QStringLiteral("--title")];
    if (o.contains(QStringLiteral("--state")))
        c.position = o[QStringLiteral("--state")];
    if (o.contains(QStringLiteral("--types"))) {
        // The list replaces the types already selected instead of adding to them, so all three are
        // cleared first. With "de, SI", trimming and upper case give DE and SI: quotes and
        // situations are on, invoices are off.
        c.devis = c.factures = c.situations = false;
        for (const QString &t : o[QStringLiteral("--types")].split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString code = t.trimmed().toUpper();
            if (code == QLatin1String("DE")) c.devis = true;
            else if (code == QLatin1String("FA")) c.factures = true;
            else if (code == QLatin1String("SI")) c.situations = true;
            else throw ErreurUsage{QStringLiteral("--types attend DE, FA ou SI séparés par des virgules : « %1 »").arg(t)};
        }
    }
    if (o.contains(QStringLiteral("--dates"))) {
        // These words are converted by position, so a change in the order of ChoixDates has to be
        // repeated here.
        c.dates = choix<ChoixDates>(QStringLiteral("--dates"), o[QStringLiteral("--dates")],
                                    {QStringLiteral("all"), QStringLiteral("since"), QStringLiteral("before"),
                                     QStringLiteral("between"), QStringLiteral("this-month"), QStringLiteral("last-month"),
                                     QStringLiteral("this-year"), QStringLiteral("last-year")});
        // The period words other than since, before and between need no date from the user, so
        // --from is required for these three alone, and --to for between alone.
        if (c.dates == ChoixDates::Depuis || c.dates == ChoixDates::Avant || c.dates == ChoixDates::Entre)
            c.date1 = date(o, QStringLiteral("--from"));
        if (c.dates == ChoixDates::Entre)
            c.date2 = date(o, QStringLiteral("--to"));
    }
    if (o.contains(QStringLiteral("--amount"))) {
        // The same rule of position ties these words to ChoixMontants.
        c.montants = choix<ChoixMontants>(QStringLiteral("--amount"), o[QStringLiteral("--amount")],
                                          {QStringLiteral("all"), QStringLiteral("eq"), QStringLiteral("ge"),
                                           QStringLiteral("le"), QStringLiteral("between")});
        // Each choice except all compares with at least one amount, which --min supplies even for
        // "le", where it acts as the upper limit. Only between needs --max as well.
        if (c.montants != ChoixMontants::Tous)
            c.montant1 = montant(o, QStringLiteral("--min"));
        if (c.montants == ChoixMontants::Entre)
            c.montant2 = montant(o, QStringLiteral("--max"));
    }
    if (o.contains(QStringLiteral("--basis")))
        c.baseHT = choix<int>(QStringLiteral("--basis"), o[QStringLiteral("--basis")], {QStringLiteral("ttc"), QStringLiteral("ht")}) == 1;
    if (o.contains(QStringLiteral("--columns")))
        c.colonnes = colonnes(o[QStringLiteral("--columns")]);
}

std::optional<CriteresRecherche> rechercheSauvee(const QString &nom)
{
    // The folder and the file name are joined without a separator, so the paths themselves have to
    // provide it.
    const QString chemin = TDMFonction::instance().CheminDatas + RecherchesSauvees::nomFichier();
    RecherchesSauvees liste;
    QString erreur;
    if (!liste.charge(chemin, &erreur)) {
        // The message is printed here and the status from echec is dropped. The caller sees only
        // an empty optional and returns 1 without printing a second message.
        echec(erreur);
        return std::nullopt;
    }
    const int i = liste.trouve(nom);
    if (i < 0) {
        echec(QStringLiteral("aucune recherche enregistrée ne s'appelle « %1 »").arg(nom));
        return std::nullopt;
    }
    return liste.item(i);
}

void imprime(const ResultatRecherche &r, FormatSortie format)
{
    QTextStream &o = sortie();
    // The three formats do not carry the same content: JSON has the columns, rows and total in one
    // object, CSV has the table alone, and the aligned text adds the number of documents and the
    // total.
    if (format == FormatSortie::Json) {
        o << "{\"columns\":" << TableTypee::jsonLigne(QList<QVariant>(r.table.entetes.begin(), r.table.entetes.end()))
          << ",\"rows\":" << r.table.jsonLignes() << ",\"total_ttc\":" << TableTypee::jsonNombre(r.totalTTC) << "}\n";
    } else if (format == FormatSortie::Csv) {
        o << r.table.csv();
    } else {
        r.table.texteAligne([&o](QStringView ligne) { o << ligne; });
        o << '\n'
          << r.table.lignes.size() << " document(s)\n"
          << "Total TTC : " << montants::texteMonnaie(r.totalTTC) << '\n';
    }
}

// The search on the table, its workbook when asked, and its printing; the exit status.
int cherche(const TableDocuments &table, const CriteresRecherche &criteres, const QHash<QString, QString> &options, FormatSortie format)
{
    const QList<qsizetype> retenues = Recherche(criteres).retenues(table);
    // No match ends the command here, so no workbook is created and nothing is printed on the
    // normal output, even in JSON or CSV.
    if (retenues.isEmpty())
        return echec(QStringLiteral("Aucun document ne correspond à ces critères"));
    const ResultatRecherche resultat = Recherche::resultat(table, retenues, TDMFonction::instance().ColonnesResultat, criteres.colonnes);

    // The workbook is written before the result is printed, so a failed export returns its error
    // without any result shown. The progress object lives only in this block and is gone before
    // imprime writes.
    if (options.contains(QStringLiteral("-o"))) {
        QString erreur;
        Progression progression(QStringLiteral("Écriture du classeur"));
        if (!ExportTableur::ecrit(options[QStringLiteral("-o")], resultat.table,
                                  [&](qint64 fait, qint64 total) { progression.avance(fait, total); }, &erreur))
            return echec(erreur);
    }
    imprime(resultat, format);
    return 0;
}

int search(const QStringList &arguments)
{
    QHash<QString, QString> options;
    CriteresRecherche criteres = CriteresRecherche::parDefaut();
    QStringList args = arguments;
    QString erreurFormat;
    const std::optional<FormatSortie> format = litFormat(args, &erreurFormat);
    if (!format)
        return echec(erreurFormat, 2);
    try {
        options = litOptions(args);
        // The saved search has to be loaded before appliqueOptions runs, because it replaces the
        // criteria as a whole and would otherwise erase the options given.
        if (options.contains(QStringLiteral("--saved"))) {
            const auto sauvee = rechercheSauvee(options[QStringLiteral("--saved")]);
            if (!sauvee)
                return 1;
            criteres = *sauvee;
        }
        appliqueOptions(options, criteres);
        // A saved search that shows no column would print empty rows.
        if (criteres.colonnes.isEmpty())
            criteres.colonnes = TDMFonction::instance().titresResultat();
    } catch (const ErreurUsage &e) {
        // This is the single exit for every ErreurUsage thrown while options are read, so the
        // helpers need no status of their own.
        return echec(e.message, 2);
    }

    TDMFonction &fonction = TDMFonction::instance();
    // The folder is checked before the table is refreshed, so a wrong setting gives this message
    // and is not mistaken for a search without results.
    if (!QFileInfo(fonction.CheminDossiers).isDir())
        return echec(QStringLiteral("le dossier des dossiers %1 n'existe pas").arg(QDir::toNativeSeparators(fonction.CheminDossiers)));
    TableDocuments::Rapport rapport;
    // The table file is written while the search runs.
    std::future<QString> ecritureTable;
    TableDocuments table;
    {
        // The block ends the life of the progress object before the reading errors and the results
        // are printed.
        Progression progression(QStringLiteral("Lecture des dossiers"));
        table = TableDocuments::actualiseFichier(fonction.CheminDossiers, rapport,
                                                 [&](qint64 fait, qint64 total) { progression.avance(fait, total); }, ecritureTable);
    }
    // Errors met while reading dossiers are reported on the error stream and do not change the
    // status; the search goes on with the documents that could be read.
    for (const QString &e : std::as_const(rapport.erreurs))
        erreurs() << e << Qt::endl;

    // The status is kept instead of returned, because the background writing still has to be
    // waited for, even when nothing matched.
    const int statut = cherche(table, criteres, options, *format);
    // get blocks until the writing has ended and may be called only once on this future. An empty
    // text means success; any other text replaces the search status with a failure.
    const QString erreurTable = ecritureTable.get();
    if (!erreurTable.isEmpty()) {
        // The answer stands, read from the dossiers themselves; only the table kept for the
        // next search is missing, and the next search reads every dossier again.
        return echec(QStringLiteral("le résultat ci-dessus est juste, mais la table %1 n'a pas pu être gardée pour les "
                                    "recherches suivantes. %2")
                         .arg(TableDocuments::nomFichier(), erreurTable));
    }
    return statut;
}

const Commande::Enregistrement enregistrement({
    QStringLiteral("search"),
    QStringLiteral("recherche multicritères des devis, factures et situations de tous les dossiers"),
    QStringLiteral(
        "Usage : ordival-cli search [critères] [--columns LISTE] [--format table|csv|json] [-o FICHIER.xlsx]\n\n"
        "Cherche les documents de tous les dossiers (table StatsORV.dtx du dossier des dossiers,\n"
        "mise à jour à chaque appel : seuls les dossiers nouveaux ou modifiés sont relus).\n\n"
        "Critères :\n"
        "  --client TEXTE      partie du nom du client\n"
        "  --title TEXTE       partie du titre du document\n"
        "  --state TEXTE       partie de la position du dossier\n"
        "  --types DE,FA,SI    types retenus : devis, factures, situations (défaut : FA)\n"
        "  --dates CHOIX       all, since, before, between, this-month, last-month,\n"
        "                      this-year, last-year (défaut : all)\n"
        "  --from JJ/MM/AAAA   première date (since, before, between)\n"
        "  --to JJ/MM/AAAA     seconde date (between)\n"
        "  --amount CHOIX      all, eq, ge, le, between (défaut : all)\n"
        "  --min MONTANT       premier montant (eq, ge, le, between)\n"
        "  --max MONTANT       second montant (between)\n"
        "  --basis ht|ttc      montant comparé : hors taxes ou toutes taxes (défaut : ttc)\n"
        "  --saved NOM         reprend une recherche enregistrée ; les options données la modifient\n\n"
        "Sortie :\n"
        "  --columns LISTE     titres longs des colonnes, séparés par des virgules, dans l'ordre\n"
        "                      (défaut : les onze) : Civilité, Nom du client, Type de document, Date,\n"
        "                      Numero du document, Titre  du document, Montant HT, Taux TVA,\n"
        "                      Montant de TVA, Montant TTC, Position du dossier\n"
        "  --format FORMAT     table (défaut), csv (en-tête des titres courts puis les lignes) ou\n"
        "                      json ({\"columns\": [...], \"rows\": [[...]], \"total_ttc\": nombre})\n"
        "  -o FICHIER.xlsx     écrit aussi le résultat dans un classeur\n\n"
        "Affiche les documents retenus puis le total TTC. Sans document retenu : « Aucun document ne\n"
        "correspond à ces critères » et le code de sortie 1. Un dossier illisible est signalé et ignoré.\n"
        "Quand la table StatsORV.dtx ne peut pas être écrite (disque plein, lecture seule), le résultat\n"
        "est affiché, l'échec est signalé et le code de sortie est 1."),
    search,
    false, // needs the data folder
    true,  // draws nothing
});

} // namespace
