/*
 * Runs the reindex subcommand: it rebuilds the dossier index with ReindexationDossiers and prints
 * what was indexed, renamed and ignored. The function is never called directly here; the constant
 * at the end hands it to Commande, with its name and help, when the program's static objects are
 * built.
 */
#include "Commande.h"

#include "browse/IndexDossiers.h"
#include "browse/ReindexationDossiers.h"

#include <QDir>
#include <QTextStream>

namespace {
int reindex(const QStringList &arguments)
{
    // The command takes no arguments, and one given is refused with status 2 before the index is
    // touched.
    if (!arguments.isEmpty())
        return echec(QStringLiteral("reindex ne prend pas d'argument"), 2);
    IndexDossiers index;
    ReindexationDossiers reindexation(index);
    Progression barre(QStringLiteral("Réindexation"));
    reindexation.progression = [&](int fait, int total) { barre.avance(fait, total); };
    QString erreur;
    const std::optional<BilanReindexation> bilan = reindexation.execute(&erreur);
    // An empty optional is the failure signal, and erreur then carries the reason. Ignored files
    // are not failures: they are listed below and the status stays 0.
    if (!bilan)
        return echec(erreur);
    QTextStream &o = sortie();
    o << bilan->dossiers << " dossier(s) dans l'index " << QDir::toNativeSeparators(index.chemin()) << '\n';
    for (const auto &[ancien, nouveau] : bilan->recuperes)
        o << "renommé : " << ancien << " -> " << nouveau << '\n';
    for (const QString &fichier : bilan->ignores)
        o << "ignoré : " << fichier << '\n';
    return 0;
}

const Commande::Enregistrement enregistrement({
    QStringLiteral("reindex"),
    QStringLiteral("reconstruit l'index des dossiers à partir des fichiers"),
    QStringLiteral("Usage : ordival-cli reindex\n\n"
                   "Reconstruit l'index des dossiers (Grille.dtx) en lisant chaque dossier du dossier\n"
                   "des dossiers : tous les dossiers y redeviennent « Dispo ». Un fichier sans nom de\n"
                   "client (SANSNOM..., laissé par un arrêt brutal) est renommé RECUP_n###date.xml ;\n"
                   "un fichier illisible est ignoré.\n\n"
                   "Affiche le nombre de dossiers indexés, les fichiers renommés et les fichiers ignorés.\n"
                   "Les autres postes doivent avoir quitté Ordival pendant la réindexation.\n"
                   "Code de sortie 1 quand le dossier des dossiers n'existe pas."),
    reindex,
});
} // namespace
