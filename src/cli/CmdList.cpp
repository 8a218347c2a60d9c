/*
 * Prints the index of dossiers as an aligned table, CSV or JSON. IndexDossiers loads the rows as
 * text; list copies them into a TableTypee, turning the document counts into numbers, and
 * ecrisTable writes that in the chosen format.
 */
#include "Commande.h"
#include "SortieTableau.h"

#include "browse/IndexDossiers.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {
int list(const QStringList &arguments)
{
    const std::optional<FormatSortie> format = formatSeul(arguments);
    // No echec here, unlike the failures below: only the usage code 2 is returned.
    if (!format)
        return 2;
    QString erreur;
    IndexDossiers index;
    // Checked before loading, so that a missing folder is named in the message.
    if (!QFileInfo(index.cheminDossiers()).isDir())
        return echec(QStringLiteral("le dossier %1 n'existe pas").arg(QDir::toNativeSeparators(index.cheminDossiers())));
    if (!index.charge(&erreur))
        return echec(erreur);
    TableTypee liste;
    liste.entetes = index.table().entetes;
    // One key for each column, in the column order of the index: a column added or moved there
    // needs the same change here.
    liste.cles = {QStringLiteral("client"), QStringLiteral("created"), QStringLiteral("modified"), QStringLiteral("state"),
                  QStringLiteral("quotes"), QStringLiteral("invoices"), QStringLiteral("progress"), QStringLiteral("lock"),
                  QStringLiteral("numbers")};
    // The counts of documents are numbers for scripts; an empty or unreadable count, none.
    for (const QStringList &ligne : index.table().lignes) {
        QList<QVariant> cellules(ligne.begin(), ligne.end());
        // The second test keeps a row with fewer columns than expected from being read past its
        // end.
        for (int c = IndexDossiers::ColDevis; c <= IndexDossiers::ColSituations && c < cellules.size(); ++c) {
            bool ok = false;
            // " 12 " gives the number 12, while "" or "abc" gives a null QVariant rather than 0.
            const int n = ligne[c].trimmed().toInt(&ok);
            cellules[c] = ok ? QVariant(n) : QVariant();
        }
        liste.lignes.append(cellules);
    }
    ecrisTable(sortie(), liste, *format);
    return 0;
}

const Commande::Enregistrement enregistrement({
    QStringLiteral("list"),
    QStringLiteral("liste les dossiers de l'index (Grille.dtx)"),
    QStringLiteral("Usage : ordival-cli list [--format table|csv|json]\n\n"
                   "Affiche les lignes de l'index des dossiers, dans l'ordre où il les garde :\n"
                   "client, création, dernière modification, état, nombres de devis, factures et\n"
                   "situations, verrou (« Dispo » ou le poste qui tient le dossier) et numéros.\n\n"
                   "  --format table  colonnes alignées (par défaut)\n"
                   "  --format csv    une ligne d'en-tête puis une ligne par dossier\n"
                   "  --format json   un tableau d'objets aux clés client, created, modified, state,\n"
                   "                  quotes, invoices, progress, lock, numbers (les nombres en nombres)"),
    list,
});
} // namespace
