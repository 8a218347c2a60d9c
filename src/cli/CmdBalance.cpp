/*
 * Computes the balance of one dossier and prints it as aligned text, CSV or JSON, after writing it
 * to a workbook if asked. balance() reads the arguments, cheminDossier() finds the file,
 * Balance::depuisFichier() does the calculation and imprime() chooses the layout. The sections are
 * ranges of rows in a single table, the first row holding the titles and the last the totals; the
 * JSON and text layouts both rely on this.
 */
#include "Commande.h"
#include "SortieTableau.h"

#include "browse/Balance.h"
#include "browse/ExportTableur.h"
#include "core/UDmFonction.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

// The dossier as given, else a file of that name (".xml" optional) in the dossier folder.
QString cheminDossier(const QString &nom)
{
    // A path that exists as given wins over a file of the same name in the dossier folder.
    if (QFileInfo(nom).isFile())
        return nom;
    const QDir dossiers(TDMFonction::instance().CheminDossiers);
    // "DUPONT" is tried as "DUPONT", then as "DUPONT.xml". A name containing "/" is not looked up
    // in the folder, so it counts only as a path.
    for (const QString &essai : {nom, nom + QStringLiteral(".xml")})
        if (QFileInfo(dossiers.filePath(essai)).isFile() && !essai.contains(QLatin1Char('/')))
            return dossiers.filePath(essai);
    return {};
}

QString sectionJson(const Balance &balance, const Balance::Section &section)
{
    const TableTypee table = balance.table();
    QStringList documents;
    // Both ends are left out, as they go to "columns" and "total": a section from row 4 to row 7
    // has its documents in rows 5 and 6.
    for (int i = section.premiereLigne + 1; i < section.derniereLigne; ++i)
        documents << TableTypee::jsonLigne(table.lignes[i]);
    return QStringLiteral("{\"title\":%1,\"columns\":%2,\"rows\":[%3],\"total\":%4}")
        .arg(TableTypee::jsonTexte(section.nom), TableTypee::jsonLigne(table.lignes[section.premiereLigne]),
             documents.join(QLatin1Char(',')), TableTypee::jsonLigne(table.lignes[section.derniereLigne]));
}

void imprime(const Balance &balance, FormatSortie format)
{
    QTextStream &o = sortie();
    const TableTypee table = balance.table();
    if (format == FormatSortie::Json) {
        QStringList sections;
        for (const Balance::Section &s : balance.sections())
            sections << sectionJson(balance, s);
        o << "{\"sections\":[" << sections.join(QLatin1Char(',')) << "]}\n";
    } else if (format == FormatSortie::Csv) {
        o << table.csv();
    } else {
        // One block per section, the columns aligned across all of them.
        const QStringList lignes = table.texteAligne().split(QLatin1Char('\n'));
        for (const Balance::Section &s : balance.sections()) {
            // Uses table row numbers as text line numbers, so texteAligne() must give exactly one
            // line per row, in the same order.
            for (int i = s.premiereLigne; i <= s.derniereLigne; ++i)
                o << lignes[i] << '\n';
            // A blank line separates two sections but does not follow the last: with 8 rows, a
            // section ending at row 7 adds none, since 7 + 1 is not below 8.
            if (s.derniereLigne + 1 < balance.lignes().size())
                o << '\n';
        }
    }
}

int balance(const QStringList &arguments)
{
    QStringList args = arguments;
    QString erreur;
    // Works on the copy of the arguments. The format option must be gone from it afterwards,
    // because the loop below refuses options other than -o.
    const std::optional<FormatSortie> format = litFormat(args, &erreur);
    if (!format)
        return echec(erreur, 2);
    QString dossier, fichierXlsx;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("-o")) {
            if (i + 1 == args.size())
                return echec(QStringLiteral("-o attend un fichier"), 2);
            // Moves past the file name, so that the loop does not take it for the dossier.
            fichierXlsx = args[++i];
        } else if (a.startsWith(QLatin1Char('-')) || !dossier.isEmpty()) {
            // Refuses an unknown option as well as a second dossier. A dossier file whose name
            // begins with "-" has to be given with a path, such as "./-nom.xml".
            return echec(QStringLiteral("argument inattendu : %1 (voir ordival-cli balance --help)").arg(a), 2);
        } else {
            dossier = a;
        }
    }
    if (dossier.isEmpty())
        return echec(QStringLiteral("balance attend un dossier"), 2);
    const QString chemin = cheminDossier(dossier);
    // Not a usage error, so it keeps the default exit code of echec() instead of 2.
    if (chemin.isEmpty())
        return echec(QStringLiteral("dossier introuvable : %1").arg(dossier));

    const Reglages &r = TDMFonction::instance().reglages;
    const auto bilan = Balance::depuisFichier(chemin, r.RetGar, r.cptProrata, &erreur);
    if (!bilan)
        return echec(erreur);
    // The workbook comes before the display: if it cannot be written, the command fails without
    // printing the balance.
    if (!fichierXlsx.isEmpty()) {
        Progression progression(QStringLiteral("Écriture du classeur"));
        if (!ExportTableur::ecrit(fichierXlsx, ExportTableur::depuisBalance(*bilan),
                                  [&](qint64 fait, qint64 total) { progression.avance(fait, total); }, &erreur))
            return echec(erreur);
    }
    imprime(*bilan, *format);
    return 0;
}

const Commande::Enregistrement enregistrement({
    QStringLiteral("balance"),
    QStringLiteral("bilan d'un dossier : devis importés, devis, factures et situations avec leurs totaux"),
    QStringLiteral("Usage : ordival-cli balance DOSSIER [--format table|csv|json] [-o FICHIER.xlsx]\n\n"
                   "Affiche le bilan du dossier : une section par sorte de document (devis importés, devis,\n"
                   "factures, situations), chacune avec sa ligne de titres, une ligne par document et sa\n"
                   "ligne de total. DOSSIER est un fichier de dossier, ou le nom d'un fichier du dossier\n"
                   "des dossiers.\n\n"
                   "  --format FORMAT   table (défaut), csv ou json\n"
                   "  -o FICHIER.xlsx   écrit aussi le bilan dans un classeur"),
    balance,
});

} // namespace
