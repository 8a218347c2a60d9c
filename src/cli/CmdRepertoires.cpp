/*
 * Lists the client and supplier directories in a chosen format, and for clients also imports a
 * file or exports vCards. Each command parses its arguments completely before opening a directory,
 * so wrong usage ends with status 2 and touches no data. The clients command then opens the
 * directory and takes one of three paths: import, export or listing. Both functions are reached
 * through the constants at the end, which register them with Commande during static
 * initialisation.
 */
#include "Commande.h"
#include "SortieTableau.h"

#include "core/AtomicFile.h"
#include "core/UDmFonction.h"
#include "directories/CarteVisite.h"
#include "directories/ImportClients.h"
#include "directories/RepertoireClients.h"
#include "directories/RepertoireFournisseurs.h"

#include <QDir>
#include <QTextStream>

namespace {

QString datas()
{
    return TDMFonction::instance().CheminDatas;
}

int importe(RepertoireClients &repertoire, const QString &fichier)
{
    QString erreur;
    // The whole file is parsed before the directory is changed. When the reader reports an error,
    // the function leaves before importe and sauve, so nothing is added or written.
    const std::optional<QList<QStringList>> fiches = ImportClients::lit(fichier, &erreur);
    if (!fiches)
        return echec(erreur);
    const RepertoireClients::BilanImport bilan = repertoire.importe(*fiches);
    // The import works on the directory object and this call is what stores it. The counts are
    // printed only afterwards, so a failed save never announces imported records.
    if (!repertoire.sauve(&erreur))
        return echec(erreur);
    sortie() << QStringLiteral("%1 fiche(s) importée(s), %2 déjà présente(s) dans le répertoire.\n").arg(bilan.ajoutees).arg(bilan.presentes);
    return 0;
}

int exporteVCard(const RepertoireClients &repertoire, const QString &fichier)
{
    QString erreur;
    // All rows of the table are converted to one block of vCard data and written in a single call.
    // The count reported below comes from the directory and not from the writer.
    if (!writeFileAtomically(fichier, CarteVisite::ecris(repertoire.table().lignes), &erreur))
        return echec(erreur);
    sortie() << QStringLiteral("%1 fiche(s) enregistrée(s) dans %2\n").arg(repertoire.nombre()).arg(QDir::toNativeSeparators(fichier));
    return 0;
}

int clients(const QStringList &arguments)
{
    // A modifiable copy is needed because litFormat works on the list itself. The loop below
    // accepts nothing but --import and --vcard, so the format option has to be gone from it by
    // then.
    QStringList args = arguments;
    QString erreur;
    const std::optional<FormatSortie> format = litFormat(args, &erreur);
    if (!format)
        return echec(erreur, 2);
    QString aImporter, vcard;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // The option name selects the variable that receives the next argument, and a null pointer
        // means an unknown argument. With "--vcard a.vcf", cible points at vcard, then ++i moves
        // to "a.vcf", which is stored and skipped by the loop.
        QString *cible = a == QLatin1String("--import") ? &aImporter : a == QLatin1String("--vcard") ? &vcard : nullptr;
        if (!cible)
            return echec(QStringLiteral("argument inattendu : %1 (voir ordival-cli clients --help)").arg(a), 2);
        // This guards the read of args[++i] below. With "--import" alone, i is 0 and the size is
        // 1, so the command stops with status 2 and does not read past the end.
        if (i + 1 == args.size())
            return echec(QStringLiteral("%1 attend un fichier").arg(a), 2);
        *cible = args[++i];
    }
    if (!aImporter.isEmpty() && !vcard.isEmpty())
        return echec(QStringLiteral("--import et --vcard ne vont pas ensemble"), 2);

    RepertoireClients repertoire(datas());
    // The directory is opened for all three paths, since import adds to the existing records and
    // export and listing read them.
    if (!repertoire.ouvre(&erreur))
        return echec(erreur);
    if (!aImporter.isEmpty())
        return importe(repertoire, aImporter);
    if (!vcard.isEmpty())
        return exporteVCard(repertoire, vcard);
    ecrisTable(sortie(), repertoire.tableTypee(), *format);
    return 0;
}

int suppliers(const QStringList &arguments)
{
    const std::optional<FormatSortie> format = formatSeul(arguments);
    // No message is printed at this point, unlike in clients, where the error text from litFormat
    // is passed to echec. Only the usage status 2 is returned.
    if (!format)
        return 2;
    RepertoireFournisseurs repertoire(datas());
    QString erreur;
    if (!repertoire.charge(&erreur))
        return echec(erreur);
    ecrisTable(sortie(), repertoire.tableTypee(), *format);
    return 0;
}

const Commande::Enregistrement enregistrementClients({
    QStringLiteral("clients"),
    QStringLiteral("liste, importe et exporte le répertoire des clients (ListeClient.dtx)"),
    QStringLiteral("Usage : ordival-cli clients [--format table|csv|json]\n"
                   "        ordival-cli clients --import FICHIER\n"
                   "        ordival-cli clients --vcard FICHIER.vcf\n\n"
                   "Affiche les fiches du répertoire des clients dans son ordre (par nom). Comme à la\n"
                   "première ouverture de la fenêtre, un ancien RepertoireClient.dtx est d'abord repris\n"
                   "dans ListeClient.dtx quand celui-ci n'existe pas encore.\n\n"
                   "  --format table  colonnes alignées (par défaut)\n"
                   "  --format csv    une ligne d'en-tête puis une ligne par fiche\n"
                   "  --format json   un tableau d'objets aux clés Titre, Nom, Téléphone, Port, Adresse,\n"
                   "                  Adr Suite, CP, commune, Champ Libre, Mail, Suite Adresse, N°TVA\n"
                   "  --import F      ajoute les fiches d'un fichier CSV (point-virgule ou virgule, UTF-8\n"
                   "                  ou Windows-1252, première ligne nommant les colonnes) ou vCard\n"
                   "                  (2.1, 3.0, 4.0) ; une fiche déjà présente à l'identique n'est pas\n"
                   "                  reprise ; si une ligne est fautive, elle est nommée et rien n'est écrit\n"
                   "  --vcard F       enregistre toutes les fiches dans un fichier vCard 3.0"),
    clients,
});

const Commande::Enregistrement enregistrementFournisseurs({
    QStringLiteral("suppliers"),
    QStringLiteral("liste le répertoire des fournisseurs (RepertoireFournisseur.dtx)"),
    QStringLiteral("Usage : ordival-cli suppliers [--format table|csv|json]\n\n"
                   "Affiche les fiches du répertoire des fournisseurs, par nom.\n\n"
                   "  --format table  colonnes alignées (par défaut)\n"
                   "  --format csv    une ligne d'en-tête puis une ligne par fiche\n"
                   "  --format json   un tableau d'objets aux clés Nom, Tel, Port, Adress1, Adress2, CodeP,\n"
                   "                  Commune, Champ libre, Mail, Adress3, TVA"),
    suppliers,
});

} // namespace
