#pragma once
#include <QString>
#include <optional>

class DocumentXml;
class NoeudDossier;

// Reads a dossier file to look into it (index, contents): false with a message naming the file
// when it cannot be read or holds something else than a dossier.
bool lisFichierDossier(DocumentXml &document, const QString &chemin, QString *erreur = nullptr);

// What the dossier index keeps of one dossier besides its name and dates: its state, how
// many quotes, invoices and progress invoices it holds, and the list of their numbers.
struct ResumeDossier
{
    QString etat;
    int devis = 0;
    int factures = 0;
    int situations = 0;
    QString numeros;

    // The summary of a dossier tree (the open one, or one read from its file).
    static ResumeDossier du(const NoeudDossier &dossier);
    // Reads the dossier file; nullopt with the reader's message when it cannot be read.
    static std::optional<ResumeDossier> lis(const QString &chemin, QString *erreur = nullptr);

    // "D-125; F-88; ": first letter of each document's type, "-", its trimmed number, "; ",
    // in document order. A document is added only while the text is under 500 characters,
    // so the last entry may carry it past that length.
    static QString texteNumeros(const NoeudDossier &dossier);
    static constexpr int longueurNumeros = 500;
};
