#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// One entry of a backup archive, as listed before anything is restored.
struct EntreeSauvegarde
{
    QString nom;      // as stored
    QString chemin;   // the path it restores to, relative to the target; empty when refused
    qint64 taille = 0;
    QDateTime modification;
    bool dossier = false;
    QString refus;    // why it would not be restored
};

struct BilanRestauration
{
    QString dossier;      // the data folder restored
    QString ancien;       // where the former data folder went, or empty
    int fichiers = 0;
    qint64 octets = 0;
};

// Restores a backup archive into a data folder. The archive is checked whole before anything
// is written: one entry that would leave the target (absolute path, "..", symbolic link)
// refuses the archive. Files are extracted into a new folder beside the target, which takes
// the target's place only once everything is out; a target that held data is first renamed
// aside with the date and time, never deleted.
class RestaurationSauvegarde
{
public:
    // The relative path an entry name restores to, or empty when the name must be refused.
    static QString cheminSur(const QString &nom);
    // Every entry of the archive, each with its refusal if any.
    static std::optional<QList<EntreeSauvegarde>> liste(const QString &archive, QString *erreur);
    // Entries of the archive's root that describe the backup and are not data.
    static bool horsDonnees(const QString &chemin);
    // "Ordival-avant-restauration-2026_12_14_20_05_31" beside the folder.
    static QString nomMisDeCote(const QString &dossier, const QDateTime &quand);

    std::function<void(qint64 fait, qint64 total)> progression;

    // Extracts only the entries named nomFichier, wherever they were stored, under their stored
    // path inside dossierDonnees (the header page of a backup). Every entry of that name is
    // checked first, as a restore checks it; an existing file is replaced only once the new one
    // is whole. The number of files extracted (0 when the archive holds none: nothing changed).
    static std::optional<int> extraitNommes(const QString &archive, const QString &dossierDonnees, const QString &nomFichier,
                                            QString *erreur);

    std::optional<BilanRestauration> execute(const QString &archive, const QString &dossierDonnees, QString *erreur);
};
