#pragma once
#include <QByteArray>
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
    // The summary of a dossier file's bytes: from its headers alone when it is written as the
    // program writes it (EntetesDossier), through its whole tree otherwise; nullopt when it is
    // not a dossier that can be read.
    static std::optional<ResumeDossier> depuisOctets(QByteArray octets);

};
