/*
 * Writes the data folder to an archive, restores one, or lists what an archive holds. Options are
 * first taken out of a copy of the argument list, and whatever remains is either the archive name
 * or a usage error. Backup and restore both refuse to run in network mode, then give a progress
 * callback to the class that does the work and print its report. Listing needs neither the mode
 * check nor a target folder. The commands are registered with Commande by the two constants at the
 * end.
 */
#include "Commande.h"

#include "core/UDmFonction.h"
#include "directories/RepertoireClients.h"
#include "maintenance/RestaurationSauvegarde.h"
#include "maintenance/SauvegardeDonnees.h"

#include <QDir>
#include <QLocale>
#include <QTextStream>

namespace {

// Takes "--option VALUE" or "--option=VALUE" out of the arguments.
std::optional<QString> prendOption(QStringList &args, const QString &option, bool *manque)
{
    // The first match is removed and returned, so a repeated option stays in the list and the
    // callers then reject it as a leftover. For "--to D --name N", the first call leaves "--name
    // N" and the second leaves nothing.
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == option) {
            // An option without its value and an absent option both return nullopt; manque tells
            // them apart. It is only ever set to true here, so a caller can share one flag between
            // several calls and test it once.
            if (i + 1 >= args.size()) {
                *manque = true;
                return std::nullopt;
            }
            const QString valeur = args[i + 1];
            args.remove(i, 2);
            return valeur;
        }
        // The '=' is part of the prefix, so a longer option that merely starts the same way does
        // not match. For "--to=/x" the option has 4 characters, and mid(5) gives "/x". An empty
        // value after '=' is returned as an empty string, not as a missing one.
        if (args[i].startsWith(option + QLatin1Char('='))) {
            const QString valeur = args[i].mid(option.size() + 1);
            args.remove(i);
            return valeur;
        }
    }
    return std::nullopt;
}

QString taille(qint64 octets)
{
    return QLocale(QLocale::French).formattedDataSize(octets, 1, QLocale::DataSizeTraditionalFormat);
}

int backup(const QStringList &arguments)
{
    QStringList args = arguments;
    bool manque = false;
    const std::optional<QString> vers = prendOption(args, QStringLiteral("--to"), &manque);
    const std::optional<QString> nom = prendOption(args, QStringLiteral("--name"), &manque);
    // This test must follow both extractions, because only then does a non-empty list mean an
    // unknown or repeated argument.
    if (manque || !args.isEmpty())
        return echec(QStringLiteral("usage : ordival-cli backup --to DOSSIER [--name NOM]"), 2);
    TDMFonction &f = TDMFonction::instance();
    if (f.modeReseau())
        return echec(QStringLiteral("la sauvegarde n'est possible que sur le serveur !"));
    // The setting is read only when --to is absent. An empty folder from either source is refused
    // below with status 2, before anything is written.
    const QString dossier = vers ? *vers : f.litReglage(QStringLiteral("Backup"), QStringLiteral("Path"));
    if (dossier.isEmpty())
        return echec(QStringLiteral("Aucun emplacement de defini : précisez --to DOSSIER"), 2);

    QString erreur;
    // A failure of this client copy is only a warning on the error stream. The archive is still
    // attempted and the exit status does not depend on the copy.
    if (!RepertoireClients::ecritCopieSauvegarde(f.CheminDatas, &erreur))
        erreurs() << "ordival-cli: avertissement : " << erreur << Qt::endl;

    SauvegardeDonnees sauvegarde({f.CheminDonnees, f.cheminSettingsIni(), QStringLiteral("ORV"), f.VersionProgramme});
    Progression barre(QStringLiteral("Sauvegarde"));
    sauvegarde.progression = [&](qint64 fait, qint64 total) { barre.avance(fait, total); };
    // The default name is built from the current time, so it is computed at each run.
    const QString nomArchive = nom ? *nom : SauvegardeDonnees::nomParDefaut(QStringLiteral("ORV"), QDateTime::currentDateTime());
    const std::optional<BilanSauvegarde> bilan = sauvegarde.execute(dossier, nomArchive, &erreur);
    if (!bilan)
        return echec(erreur);
    // The date is recorded only once the archive has succeeded, so a failed run leaves the
    // previous backup date in the settings. The purge below also comes after success, which means
    // old safety copies are not removed when no new archive was made.
    f.ecritReglage(QStringLiteral("Backup"), QStringLiteral("Date"), QString::number(numeroJour(QDate::currentDate())));
    const int purgees = SauvegardeDonnees::purgeCopiesSecurite(f.CheminBackup, QDate::currentDate());

    QTextStream &o = sortie();
    o << "Sauvegarde écrite et vérifiée : " << QDir::toNativeSeparators(bilan->archive) << '\n'
      << bilan->fichiers << " fichier(s), " << taille(bilan->octets) << ", archive de " << taille(bilan->tailleArchive) << '\n';
    for (const QString &lien : bilan->liensIgnores)
        o << "lien symbolique non sauvegardé : " << lien << '\n';
    if (purgees > 0)
        o << purgees << " copie(s) de sécurité de plus de 90 jours supprimée(s)\n";
    return 0;
}

int liste(const QString &archive)
{
    QString erreur;
    const std::optional<QList<EntreeSauvegarde>> entrees = RestaurationSauvegarde::liste(archive, &erreur);
    if (!entrees)
        return echec(erreur);
    QTextStream &o = sortie();
    // A refused entry does not stop the listing. The flag remembers it, so that every entry is
    // printed with its reason where there is one, and the status becomes 1 at the end.
    bool refus = false;
    for (const EntreeSauvegarde &e : *entrees) {
        o << e.nom;
        // Folders have no size column; files get a tab and the size in bytes.
        if (!e.dossier)
            o << '\t' << e.taille;
        if (!e.refus.isEmpty()) {
            o << "\trefusé : " << e.refus;
            refus = true;
        }
        o << '\n';
    }
    return refus ? 1 : 0;
}

int restore(const QStringList &arguments)
{
    QStringList args = arguments;
    bool manque = false;
    const std::optional<QString> vers = prendOption(args, QStringLiteral("--to"), &manque);
    // removeAll gives the number of removed items, so --list may stand anywhere and even be
    // repeated. After it and --to are gone, exactly one argument must be left: the archive.
    const bool seulementListe = args.removeAll(QStringLiteral("--list")) > 0;
    if (manque || args.size() != 1)
        return echec(QStringLiteral("usage : ordival-cli restore ARCHIVE [--to DOSSIER] [--list]"), 2);
    // Listing returns before the network mode check, so it also works on a machine where restoring
    // is refused. A --to given along with it is accepted but has no role.
    if (seulementListe)
        return liste(args.first());
    TDMFonction &f = TDMFonction::instance();
    if (f.modeReseau())
        return echec(QStringLiteral("la restauration n'est possible que sur le serveur !"));
    RestaurationSauvegarde restauration;
    Progression barre(QStringLiteral("Restauration"));
    restauration.progression = [&](qint64 fait, qint64 total) { barre.avance(fait, total); };
    QString erreur;
    // Without --to the target is the data folder itself.
    const std::optional<BilanRestauration> bilan = restauration.execute(args.first(), vers ? *vers : f.CheminDonnees, &erreur);
    if (!bilan)
        return echec(erreur);
    QTextStream &o = sortie();
    o << "Sauvegarde restaurée dans " << QDir::toNativeSeparators(bilan->dossier) << " : " << bilan->fichiers << " fichier(s), "
      << taille(bilan->octets) << '\n';
    // The folder holding the previous data is reported only when the restoration names one.
    if (!bilan->ancien.isEmpty())
        o << "Les données précédentes sont dans " << QDir::toNativeSeparators(bilan->ancien) << '\n';
    return 0;
}

const Commande::Enregistrement enregistrementBackup({
    QStringLiteral("backup"),
    QStringLiteral("sauvegarde le dossier des données dans une archive .KMR"),
    QStringLiteral("Usage : ordival-cli backup [--to DOSSIER] [--name NOM]\n\n"
                   "Sauvegarde tout le dossier des données et le fichier des réglages (Settings.ini)\n"
                   "dans l'archive DOSSIER/NOM.KMR (ZIP), pour les sauvegardes programmées.\n"
                   "Sans --to, le dernier emplacement choisi dans l'assistant de sauvegarde ;\n"
                   "sans --name, Sauvegarde_ORV_aaaa_mm_jj_hh_mm. Une archive du même nom est remplacée,\n"
                   "mais seulement une fois la nouvelle écrite et relue entièrement (contrôle CRC).\n"
                   "Les liens symboliques du dossier des données ne sont pas sauvegardés.\n"
                   "Écrit aussi la copie du répertoire clients (FichierClientBackup.dtx) et supprime\n"
                   "les copies de sécurité de plus de 90 jours.\n"
                   "Code de sortie 1 quand la sauvegarde a échoué : l'archive précédente reste intacte."),
    backup,
});

const Commande::Enregistrement enregistrementRestore({
    QStringLiteral("restore"),
    QStringLiteral("restaure une sauvegarde .KMR dans le dossier des données"),
    QStringLiteral("Usage : ordival-cli restore ARCHIVE [--to DOSSIER] [--list]\n\n"
                   "Restaure l'archive dans DOSSIER (par défaut le dossier des données). Quand DOSSIER\n"
                   "n'est pas vide, il est d'abord renommé DOSSIER-avant-restauration-aaaa_mm_jj_hh_mm_ss.\n"
                   "L'archive entière est refusée si une entrée sortirait du dossier (chemin absolu,\n"
                   "« .. », lien symbolique). Settings.ini et InfosBackup.txt restent dans l'archive.\n"
                   "--list affiche le contenu de l'archive sans rien restaurer.\n"
                   "Les autres postes doivent avoir quitté Ordival pendant la restauration."),
    restore,
});

} // namespace
