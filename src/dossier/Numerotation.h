#pragma once
#include <QString>
#include <optional>

// The last numbers given to documents, kept in "Numerotation.dtx" (section "Numero") of the
// data folder: key "Devis" for quotes, key "Facture" for invoices and progress invoices,
// which share their numbering. Numbers are free text typed by the user; only those that read
// as whole numbers are counted on.
namespace numerotation {

struct Proposition
{
    QString devis;
    QString facture;
};

// cheminDatas + "Numerotation.dtx".
QString fichier(const QString &cheminDatas);

// The number that follows: n + 1 when the text reads as a whole number n (blanks around it
// allowed), otherwise the text unchanged ("D-2022-15" stays as it is).
QString suivant(const QString &dernier);

// The next quote and invoice numbers, from the file (a missing key reads "0", so the first
// numbers are 1).
Proposition propose(const QString &cheminDatas);

// The key a document type counts in: "Devis" for "DE", "Facture" for "FA" and "SI".
QString cle(const QString &typeDoc);

// Records the number finally given to a new document of that type as the last one given.
bool enregistre(const QString &cheminDatas, const QString &typeDoc, const QString &numero, QString *erreur = nullptr);

// Gives a new document its number for good, at its first save, under the file's lock: the
// number as chosen, unless it is the one proposed and another workstation has given it since
// the proposal (the file moved on), in which case the next free one. Invoices then stay one
// unbroken sequence without a number given twice. Returns the number given; nullopt, with the
// French message, when the file cannot be written.
std::optional<QString> attribue(const QString &cheminDatas, const QString &typeDoc, const QString &numero,
                                const QString &propose, QString *erreur = nullptr);

} // namespace numerotation
