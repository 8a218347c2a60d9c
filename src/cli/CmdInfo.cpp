/*
 * Prints the version, the workstation, the mode and the working folders, one "name : value" line
 * each, read from the shared TDMFonction instance. A static object registers the command and its
 * help at start-up.
 */
#include "Commande.h"

#include "core/UDmFonction.h"

#include <QDir>
#include <QTextStream>

namespace {
int info(const QStringList &arguments)
{
    if (!arguments.isEmpty())
        return echec(QStringLiteral("info ne prend pas d'argument"), 2);
    const TDMFonction &f = TDMFonction::instance();
    QTextStream &o = sortie();
    // Every value goes through toNativeSeparators: on Windows C:/Data/ prints as C:\Data\,
    // elsewhere the text stays as it is.
    const auto ligne = [&](const char *nom, const QString &valeur) { o << nom << " : " << QDir::toNativeSeparators(valeur) << '\n'; };
    ligne("Version", f.VersionProgramme);
    ligne("Poste", f.IdentifiantPoste);
    ligne("Mode", f.modeReseau() ? QStringLiteral("réseau") : QStringLiteral("local"));
    ligne("CheminProgramme", f.CheminProgramme);
    ligne("CheminDocs", f.CheminDocs);
    ligne("CheminSettings", f.CheminSettings);
    ligne("CheminExports", f.CheminExports);
    ligne("CheminRacine", f.CheminRacine);
    ligne("CheminDonnees", f.CheminDonnees);
    ligne("CheminDossiers", f.CheminDossiers);
    ligne("CheminDatas", f.CheminDatas);
    ligne("CheminCatalogue", f.CheminCatalogue);
    ligne("CheminArchives", f.CheminArchives);
    ligne("CheminBackup", f.CheminBackup);
    ligne("CheminImages", f.CheminImages);
    // A start-up message goes to erreurs(), apart from the list, and leaves the exit code at 0.
    if (!f.messageDemarrage().isEmpty())
        erreurs() << f.messageDemarrage() << Qt::endl;
    return 0;
}

const Commande::Enregistrement enregistrement({
    QStringLiteral("info"),
    QStringLiteral("version, poste de travail, mode et dossiers de travail"),
    QStringLiteral("Usage : ordival-cli info\n\n"
                   "Affiche la version, l'identifiant du poste, le mode (local ou réseau)\n"
                   "et chaque dossier de travail, un par ligne."),
    info,
    true,
});
} // namespace
