#pragma once
#include "core/TableSnapshot.h"

#include <QList>
#include <QString>
#include <optional>

class IndexDossiers;

// One archived dossier as the archive list shows it.
struct DossierArchive
{
    QString client;
    QString date;     // creation text with "-" separators: 12-03-2014 10-22-33
    QChar source;     // 'N' a dossier file of the archive folder, 'Z' an entry of "ArchivesORV.zip"
    QString entree;   // that file's or entry's name

    bool operator==(const DossierArchive &) const = default;
};

// The archive folder: dossier files put there by "Archiver", and the old package
// "ArchivesORV.zip", which is only read and emptied, never added to. Unarchiving puts a
// dossier back into the dossier folder under the name its index row gives, then adds the row.
//
// Several workstations share the folder: an unarchive holds the lock of the package
// ("ArchivesORV.zip.lock") from the moment it reads the package again to the moment its row is
// in the index. A package entry goes first to a journal file of the dossier folder (the entry
// name + ".desarchive"), then leaves the package, then takes its name; an unarchive killed on
// the way is finished or undone by the next one (or by the next listing), so a dossier is
// never both in the folder and in the package, nor lost.
class ArchivesDossiers
{
public:
    // The folders of the functions module.
    ArchivesDossiers();
    ArchivesDossiers(const QString &cheminArchives, const QString &cheminDossiers);

    static QString nomPaquet() { return QStringLiteral("ArchivesORV.zip"); }

    // Dossier files first, then the package's entries, each group in reverse listing order
    // (every one is put on top of the list as it is met). Names without "###" are no dossier
    // and are left out. erreur tells about a package that cannot be read (its entries are then
    // missing from the list).
    QList<DossierArchive> liste(QString *erreur = nullptr) const;
    // The list as the archive window's table: "Nom", "Date" and the hidden source column.
    static TableSnapshot table(const QList<DossierArchive> &liste);

    // The dossier back in the dossier folder (a file moved back, or a package entry extracted
    // and removed from the package), then on top of the index with its name and creation text.
    // Refused, with nothing changed, when a dossier of that name is in the dossier folder
    // already, when the entry is damaged (its CRC) or larger than tailleMax, or when the
    // package cannot be rewritten without it.
    bool desarchive(const DossierArchive &dossier, IndexDossiers &index, QString *erreur = nullptr) const;

    // The largest dossier an entry may be extracted to (the setting TailleMaxDossier).
    qint64 tailleMax;
    static QString suffixeJournal() { return QStringLiteral(".desarchive"); }
    // The contents table of an archived dossier file, without unarchiving it.
    std::optional<TableSnapshot> detail(const DossierArchive &dossier, QString *erreur = nullptr) const;

    // Client name (before the last "###") and creation text (digits of the 23 characters
    // after it) of an archived file name; nullopt for a name without "###".
    static std::optional<DossierArchive> depuisNom(const QString &nom, QChar source);

private:
    bool desarchiveFichier(const DossierArchive &dossier, const QString &nom, QString *erreur) const;
    bool extrait(const DossierArchive &dossier, const QString &nom, QString *erreur) const;
    // Under the package's lock: the leftovers of interrupted unarchives put right.
    void reprend() const;
    // The journal file of an entry becomes the dossier file, with its row in the index.
    bool termine(const QString &entree, IndexDossiers &index, QString *erreur) const;

    QString m_archives;
    QString m_dossiers;
};
