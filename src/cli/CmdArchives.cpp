/*
 * Provides two commands on archived dossiers: one lists them, the other puts one back among the
 * current dossiers. Both work from ArchivesDossiers::liste(), and the name and date shown by the
 * first are the key the second searches with. Results go to sortie() and problems to erreurs(), so
 * that messages do not mix with the table.
 */
#include "Commande.h"
#include "SortieTableau.h"

#include "browse/ArchivesDossiers.h"
#include "browse/IndexDossiers.h"

#include <QTextStream>

namespace {
int archives(const QStringList &arguments)
{
    const std::optional<FormatSortie> format = formatSeul(arguments);
    if (!format)
        return 2;
    QString erreur;
    const QList<DossierArchive> liste = ArchivesDossiers().liste(&erreur);
    // A listing error does not stop the command: whatever was listed is still displayed, and the
    // exit code stays 0.
    if (!erreur.isEmpty())
        erreurs() << "ordival-cli: " << erreur << Qt::endl;
    TableTypee sortieListe;
    sortieListe.entetes = {QStringLiteral("Nom"), QStringLiteral("Date"), QStringLiteral("Source")};
    sortieListe.cles = {QStringLiteral("client"), QStringLiteral("date"), QStringLiteral("source")};
    // The source 'Z' marks an entry of the common package, shown by the package's name; for the
    // others the entry's own name is shown.
    for (const DossierArchive &d : liste)
        sortieListe.lignes.append({d.client, d.date, d.source == QLatin1Char('Z') ? ArchivesDossiers::nomPaquet() : d.entree});
    ecrisTable(sortie(), sortieListe, *format);
    return 0;
}

int unarchive(const QStringList &arguments)
{
    // Exit code 2 is for wrong usage; a dossier that is not found ends with the default code of
    // echec().
    if (arguments.size() != 2)
        return echec(QStringLiteral("unarchive attend le nom du client et la date, comme « archives » les affiche"), 2);
    const QString client = arguments[0];
    // The date as listed (12-03-2014 10-22-33), or as the index shows it (12/03/2014 10:22:33).
    QString date = arguments[1];
    // Both spellings come down to the listed one: "12/03/2014 10:22:33" becomes "12-03-2014
    // 10-22-33".
    date.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char(':'), QLatin1Char('-'));
    const ArchivesDossiers archives;
    QString erreur;
    const QList<DossierArchive> liste = archives.liste(&erreur);
    for (const DossierArchive &d : liste) {
        // The name must match exactly, case included, while spaces around the date are ignored.
        // The first match is restored and ends the search.
        if (d.client != client || d.date != date.trimmed())
            continue;
        IndexDossiers index;
        // Emptied because it may still hold a message from liste(); text found in it after a
        // success then comes from desarchive() and is displayed as a warning.
        erreur.clear();
        if (!archives.desarchive(d, index, &erreur))
            return echec(erreur);
        if (!erreur.isEmpty())
            erreurs() << "ordival-cli: " << erreur << Qt::endl;
        sortie() << "désarchivé : " << IndexDossiers::nomFichier(d.client, d.date) << Qt::endl;
        return 0;
    }
    // Reached only when nothing matched; a listing error is displayed first because it may be why
    // the dossier is absent.
    if (!erreur.isEmpty())
        erreurs() << "ordival-cli: " << erreur << Qt::endl;
    return echec(QStringLiteral("aucun dossier archivé au nom de « %1 » daté du %2").arg(client, date));
}

const Commande::Enregistrement enregistrementListe({
    QStringLiteral("archives"),
    QStringLiteral("liste les dossiers archivés"),
    QStringLiteral("Usage : ordival-cli archives [--format table|csv|json]\n\n"
                   "Affiche les dossiers du dossier des archives et ceux de l'ancienne archive\n"
                   "ArchivesORV.zip : nom du client, date de création (jj-mm-aaaa hh-mm-ss) et source\n"
                   "(le fichier archivé, ou ArchivesORV.zip).\n"
                   "« ordival-cli unarchive NOM DATE » remet un dossier dans la liste des dossiers."),
    archives,
});

const Commande::Enregistrement enregistrementDesarchive({
    QStringLiteral("unarchive"),
    QStringLiteral("désarchive un dossier"),
    QStringLiteral("Usage : ordival-cli unarchive NOM DATE\n\n"
                   "Remet dans le dossier des dossiers le dossier archivé du client NOM créé à la DATE\n"
                   "que « ordival-cli archives » affiche (par exemple : unarchive DUPONT \"12-03-2014 10-22-33\"),\n"
                   "et l'ajoute en tête de l'index. Un dossier de ArchivesORV.zip en est extrait puis retiré.\n"
                   "Code de sortie 1 quand aucun dossier archivé ne correspond."),
    unarchive,
});
} // namespace
