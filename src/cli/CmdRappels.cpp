// "postits" and "traces": the post-it reminders and the trace of produced documents of the
// data folder, as tables for people or CSV and JSON for scripts.
#include "Commande.h"
#include "SortieTableau.h"

#include "core/Horloge.h"
#include "core/UDmFonction.h"
#include "reminders/ClassAlerte.h"
#include "reminders/ClassCourrier.h"

namespace {
// Lists the post-its. --due is taken out first, then litFormat reads the format, and whatever is
// left in args is refused.
int postits(const QStringList &arguments)
{
    QStringList args = arguments;
    // removeAll returns how many it took out, so --due counts wherever it stands and however often
    // it is given.
    const bool duesSeules = args.removeAll(QStringLiteral("--due")) > 0;
    QString erreur;
    const std::optional<FormatSortie> format = litFormat(args, &erreur);
    if (!format)
        return echec(erreur, 2);
    if (!args.isEmpty())
        return echec(QStringLiteral("argument inattendu : %1").arg(args.first()), 2);
    TALERTE alertes;
    // setFichier must come before charge, which is given no path. The name is joined to
    // CheminDatas with no separator, so that path must end with one.
    alertes.setFichier(TDMFonction::instance().CheminDatas + TALERTE::nomFichier());
    if (!alertes.charge(&erreur))
        return echec(erreur);
    // Kept in a variable because table takes its address; a null pointer asks for the whole list
    // instead of the due post-its.
    const QDateTime instant = maintenant();
    ecrisTable(sortie(), alertes.table(duesSeules ? &instant : nullptr), *format);
    return 0;
}

// Lists the trace of produced documents. It has no option but --format, so formatSeul reads all
// the arguments and only the code 2 is left to return.
int traces(const QStringList &arguments)
{
    const std::optional<FormatSortie> format = formatSeul(arguments);
    if (!format)
        return 2;
    TCourrier liste;
    liste.setFichier(TDMFonction::instance().CheminDatas + TCourrier::nomFichier());
    QString erreur;
    if (!liste.charge(&erreur))
        return echec(erreur);
    // table is called on the class and handed the loaded lines, so charge must have succeeded
    // before.
    ecrisTable(sortie(), TCourrier::table(liste.lignes()), *format);
    return 0;
}

// Two commands share this namespace, so each registration object has its own name.
const Commande::Enregistrement enregistrementPostits({
    QStringLiteral("postits"),
    QStringLiteral("liste les post-it (PostIt.dtx)"),
    QStringLiteral("Usage : ordival-cli postits [--due] [--format table|csv|json]\n\n"
                   "Affiche les post-it dans l'ordre du fichier : code, motif, date et heure,\n"
                   "prochain rappel, rappel, prévenir et alarme sonore.\n\n"
                   "  --due           seulement ceux dont le prochain rappel est passé (pour une tâche\n"
                   "                  planifiée ou un widget de bureau)\n"
                   "  --format table  colonnes alignées (par défaut)\n"
                   "  --format csv    une ligne d'en-tête puis une ligne par post-it\n"
                   "  --format json   un tableau d'objets aux clés code, motif, date, next (jj/mm/aaaa hh:mm),\n"
                   "                  repeat, warning (textes des choix) et sound (true/false)"),
    postits,
});

const Commande::Enregistrement enregistrementTraces({
    QStringLiteral("traces"),
    QStringLiteral("liste la trace des documents produits (Traces.dtx)"),
    QStringLiteral("Usage : ordival-cli traces [--format table|csv|json]\n\n"
                   "Affiche les lignes de la trace des documents imprimés et mis en PDF, dans l'ordre\n"
                   "du fichier : code, date et heure, motif.\n\n"
                   "  --format table  colonnes alignées (par défaut)\n"
                   "  --format csv    une ligne d'en-tête puis une ligne par trace\n"
                   "  --format json   un tableau d'objets aux clés code, date (jj/mm/aaaa hh:mm:ss), motif"),
    traces,
});
} // namespace
