/*
 * Creates the data folder the way the desktop program's first start does, then prints what was
 * created. It asks TDMFonction whether an installation is still to be done, has it carried out,
 * and checks the result before reporting success. Running it again once the folder is in place
 * creates nothing and still returns 0.
 */
#include "Commande.h"

#include "core/UDmFonction.h"

#include <QDir>
#include <QTextStream>

namespace {
int init(const QStringList &arguments)
{
    if (!arguments.isEmpty())
        return echec(QStringLiteral("init ne prend pas d'argument"), 2);
    TDMFonction &f = TDMFonction::instance();
    if (!f.messageDemarrage().isEmpty())
        erreurs() << f.messageDemarrage() << Qt::endl;
    QTextStream &o = sortie();
    const QString donnees = QDir::toNativeSeparators(f.CheminDonnees);
    if (!f.installationAFaire()) {
        o << "Le dossier de données " << donnees << " est déjà en place : rien n'a été créé." << Qt::endl;
        return 0;
    }
    // The very installation of the desktop program's first start.
    const QStringList cree = f.installeDonnees();
    // installeDonnees returns the paths it created, not a success flag, so the folder is checked
    // afterwards. In network mode this check is skipped and the command goes on to the list.
    if (!f.modeReseau() && !f.donneesInstallees())
        return echec(QStringLiteral("le dossier de données %1 n'a pas pu être créé depuis le modèle %2")
                         .arg(donnees, QDir::toNativeSeparators(f.CheminProgramme + QStringLiteral("template"))));
    o << "Créé :" << '\n';
    for (const QString &chemin : cree)
        o << "  " << QDir::toNativeSeparators(chemin) << '\n';
    o << "Au prochain démarrage, Ordival souhaitera la bienvenue et demandera le taux de TVA habituel." << Qt::endl;
    return 0;
}

// Like eval and info, init passes a final true that list, mail, pdf, postits and traces leave out.
const Commande::Enregistrement enregistrement({
    QStringLiteral("init"),
    QStringLiteral("crée le dossier de données depuis le modèle, comme le premier démarrage"),
    QStringLiteral("Usage : ordival-cli init\n\n"
                   "Crée ce que le premier démarrage d'Ordival crée : le dossier de données copié\n"
                   "depuis le modèle (exemples, page d'entête, conditions de vente), les dossiers de\n"
                   "travail et Settings.ini, marqué pour l'accueil et la question du taux de TVA.\n"
                   "Rien d'existant n'est remplacé. Affiche ce qui a été créé ; sans effet quand le\n"
                   "dossier de données est déjà en place.\n\n"
                   "Toute autre commande qui lit le dossier de données refuse de s'exécuter, sans\n"
                   "rien créer, tant qu'il n'existe pas."),
    init,
    true,
});
} // namespace
