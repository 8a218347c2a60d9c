#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

// Small file helpers of the functions module.
namespace fichiers {

// Copies one file silently, replacing the target. Returns false on failure.
bool copie(const QString &source, const QString &cible);
// Copies a folder tree into target (created when missing); existing files are kept.
bool copieDossier(const QString &source, const QString &cible);
// Names (not paths) of the folder's files (links to files too, hidden ones too) ending with
// the extension in any case, in name order; folders skipped.
QStringList avecExtension(const QString &dossier, const QString &extension);

// Renames a file, never over an existing one. False with the French cause in raison.
bool renomme(const QString &source, const QString &cible, QString *raison = nullptr);

// Removes the temporary files left beside a file by a write that was killed: its name, a dot
// and six letters or digits (ours and libzip's). Call it only while holding the file's lock,
// so that no write under way loses its temporary file.
void supprimeTemporaires(const QString &fichier);

struct Temps
{
    QDateTime creation;
    QDateTime acces;
    QDateTime ecriture;
};
// Local times of the file; false when it cannot be read.
bool temps(const QString &chemin, Temps &t);

} // namespace fichiers
