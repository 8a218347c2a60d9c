#pragma once
#include "TableDocuments.h"

#include <QByteArray>
#include <string_view>
#include <sys/stat.h>

// What tells that a dossier file changed: its times in nanoseconds, its size and inode, from
// one stat.
struct Empreinte
{
    qint64 modifie = 0;
    qint64 taille = 0;
    qint64 change = 0;
    qint64 noeud = 0;
    bool operator==(const Empreinte &) const = default;
    static Empreinte de(const struct stat &st);
};

// The rows of the document table that one dossier file gives, in a table of their own: one
// per document, or the "V" row of a dossier that holds none. The file is read by its headers
// alone when it is written as the program writes it (EntetesDossier), through its whole tree
// otherwise. False when it could not be read whole: the rows of the documents read before
// the fault are given without the empreinte, so that the file is read again next time; so
// is a file changed too lately for its empreinte to be trusted (`recent`).
bool lignesDuDossier(QByteArray contenu, std::string_view nom, const Empreinte &empreinte, bool recent, TableDocuments &lignes);

inline std::string_view enOctets(QUtf8StringView v)
{
    return std::string_view(v.data(), size_t(v.size()));
}
