/*
 * Builds the contents table of a dossier file as texts ready to show. lis loads the file, starts
 * from the headers of tableVide and appends what ligne returns for each document. The headers, the
 * widths, the cells of ligne and the Colonne enum are tied together by position alone, so a column
 * must be added or moved in all of them at once.
 */
#include "ContenuDossier.h"

#include "editing/DocumentsDossier.h"

#include "ResumeDossier.h"

#include "core/Formats.h"
#include "core/Utilitaires.h"
#include "dossier/UnitDossierXML.h"

namespace contenudossier {

TableSnapshot tableVide()
{
    TableSnapshot t;
    t.entetes = {QStringLiteral("Date"), QStringLiteral("Type"), QStringLiteral("N°"), QStringLiteral("Titre"),
                 QStringLiteral("Total HT"), QStringLiteral("Taux TVA"), QStringLiteral("TVA"), QStringLiteral("Total TTC")};
    t.largeurs = {70, 60, 60, 250, 80, 50, 80, 80};
    return t;
}

QStringList ligne(const NoeudDocument &document)
{
    // The date as stored when it does not read as one: the row still shows the document.
    const QString dateTexte = QString::fromUtf8(document.noeud().child("Date").text().get());
    const std::optional<QDateTime> date = lisDateXml(dateTexte);
    const QString monnaie = Formats::courant().monnaie();
    const double ht = document.TotalHT();
    const double taux = document.TauxTVA();
    // The rate is a percentage: 20 on 1000 gives 200, and a total of 1200 summed before either
    // figure is formatted.
    const double tva = taux * ht / 100;
    return {date ? date->date().toString(Formats::courant().formatDate()) : dateTexte,
            documents::nomType(document.TypeDoc()),
            document.Numero(),
            document.Titre(),
            util::texteMontant(ht, -2, monnaie),
            util::texteMontant(taux, -2, QStringLiteral("%")),
            util::texteMontant(tva, -2, monnaie),
            util::texteMontant(ht + tva, -2, monnaie)};
}

std::optional<TableSnapshot> lis(const QString &chemin, QString *erreur)
{
    DocumentXml document;
    if (!chargeDossier(document, chemin, erreur))
        return std::nullopt;
    TableSnapshot t = tableVide();
    for (const NoeudDocument d : NoeudDossier(document).DocumentS())
        t.lignes.append(ligne(d));
    return t;
}

bool aDroite(int colonne)
{
    // Relies on the amounts closing the enum: a text column added after ColTotalHT would be
    // right-aligned too.
    return colonne == ColDate || colonne >= ColTotalHT;
}

QString titre(const QString &client)
{
    return QStringLiteral("Contenu du dossier : ") + client;
}

} // namespace contenudossier
