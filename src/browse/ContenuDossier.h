#pragma once
#include "core/TableSnapshot.h"

#include <QString>
#include <optional>

class NoeudDocument;

// The contents table of a dossier that is not open (the selection window's and the archive
// window's "Détail"): one row per document, in document order, with its date, type, number,
// title, total before tax, VAT rate, VAT and total with tax.
namespace contenudossier {

enum Colonne { ColDate, ColType, ColNumero, ColTitre, ColTotalHT, ColTaux, ColTVA, ColTTC, NombreColonnes };

// Headers and widths, no row.
TableSnapshot tableVide();
// The table of the dossier file; nullopt with the reader's message when it cannot be read.
std::optional<TableSnapshot> lis(const QString &chemin, QString *erreur = nullptr);
// One document's row.
QStringList ligne(const NoeudDocument &document);
// Date and amounts are right-aligned, texts left-aligned.
bool aDroite(int colonne);
// "Contenu du dossier : " followed by the client name.
QString titre(const QString &client);

} // namespace contenudossier
