#pragma once
// Texts the page composition builds from the document's values.
#include <QDate>
#include <QString>

class GrilleTotaux;

namespace etat {

// The sales-condition text with every bracketed part (from "[" to the next "]", or to the
// end) replaced by its value: "DATDOC" plus a number of days gives that date; any other part
// is a formula over the totals (HT, TVA, TTC, ACPT, RG, CPRO, RAR; TXTVA, TXACPT, TXRG,
// TXCPRO), shown as an amount, or as a percentage when it ends with "#%". A formula that
// names anything else or cannot be computed gives "ERREUR".
QString developpeConditions(const QString &texte, const QDate &dateDocument, const GrilleTotaux &totaux);

// An amount written out for the words line: the whole part in words ("MOINS " before a
// negative one), the currency word, then the cents in words when there are any, and "." or
// "s.". 1234.5 gives "Mille deux cent trente quatre Euros et cinquante centimes.".
QString montantEnMots(double montant);

} // namespace etat
