#pragma once
#include <QString>
#include <memory>
#include <optional>
#include <zip.h>

// Small shared pieces of the backup and restore code around libzip.
namespace archivezip {

struct Ferme
{
    void operator()(zip_t *z) const { zip_discard(z); }
};
using Zip = std::unique_ptr<zip_t, Ferme>;

// The French reason of the archive's last error (erreurs::zip for an error structure).
QString texteErreur(zip_t *z);

// Opens an archive for reading, checking its structure.
Zip ouvreLecture(const QString &chemin, QString *erreur);

// Reads every file entry to its end, so libzip checks each CRC. Returns the number of file
// entries and their total size.
struct Contenu
{
    int fichiers = 0;
    qint64 octets = 0;
};
std::optional<Contenu> verifie(const QString &chemin, QString *erreur);

// Flushes a written file (or a folder, after a rename) to the disk.
bool synchronise(const QString &chemin);

} // namespace archivezip
