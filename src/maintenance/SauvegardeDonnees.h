#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// What a finished backup wrote.
struct BilanSauvegarde
{
    QString archive;          // the archive's full path
    int fichiers = 0;         // files stored, "Settings.ini" and "InfosBackup.txt" included
    qint64 octets = 0;        // their total size before compression
    qint64 tailleArchive = 0;
    qint64 tailleDonnees = 0; // size of the data folder alone, the base of the compression figure
    QStringList liensIgnores; // symbolic links met in the data folder, relative paths: never stored
};

// Writes the whole data folder and the settings file into one ZIP archive ".KMR".
// The archive is written under a temporary name beside the target, checked entry by entry,
// then renamed over the target: an interrupted or failed backup leaves any earlier archive of
// the same name as it was, and no partial archive.
class SauvegardeDonnees
{
public:
    struct Source
    {
        QString cheminDonnees; // the data folder, read recursively
        QString settingsIni;   // stored as "Settings.ini" at the root; skipped when absent
        QString nomProgramme = QStringLiteral("ORV");
        QString version;
    };

    explicit SauvegardeDonnees(Source source);

    // Bytes read so far out of all bytes to store; called often while the archive is written.
    std::function<void(qint64 fait, qint64 total)> progression;
    // Asked between reads; true stops the backup ("opération annulée").
    std::function<bool()> annule;

    // Backs up into dossierCible/nom.KMR. On failure the reason names the file when one is at fault.
    std::optional<BilanSauvegarde> execute(const QString &dossierCible, const QString &nom, QString *erreur);

    static QString extension() { return QStringLiteral(".KMR"); }
    static QString nomInfos() { return QStringLiteral("InfosBackup.txt"); }
    static QString nomSettings() { return QStringLiteral("Settings.ini"); }
    // "Sauvegarde_ORV_2026_12_14_20_05"
    static QString nomParDefaut(const QString &nomProgramme, const QDateTime &quand);
    // The three lines of "InfosBackup.txt".
    static QByteArray texteInfos(const QString &nomProgramme, const QString &version, const QDate &jour);
    // The name is typed by the user: it must stay a plain file name.
    static QString refusNom(const QString &nom);
    // Removes what an interrupted backup left in the folder; returns how many files went.
    static int nettoieTemporaires(const QString &dossierCible);
    // Deletes the safety copies "*.zzz" of the folder dated more than 90 whole days away
    // from the day given; returns how many were deleted.
    static int purgeCopiesSecurite(const QString &cheminBackup, const QDate &aujourdhui);

private:
    struct Fichier
    {
        QString chemin;
        QString entree;
        qint64 taille = 0;
    };
    struct Inventaire
    {
        QList<Fichier> fichiers;
        QStringList dossiers;
        QStringList liens;
        qint64 octets = 0;
    };
    Inventaire inventaire(const QString &cible, const QString &temporaire) const;
    bool ecrit(const QString &temporaire, const Inventaire &contenu, QString *erreur);

    Source m_source;
};
