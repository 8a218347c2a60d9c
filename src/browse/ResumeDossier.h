#pragma once
#include <QString>
#include <optional>

class DocumentXml;
class NoeudDossier;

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

};
