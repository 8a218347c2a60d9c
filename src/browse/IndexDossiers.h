#pragma once
#include "ResumeDossier.h"
#include "core/TableSnapshot.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

// The dossier index "Grille.dtx" of the dossier folder: a header row and one row of nine
// texts per dossier, with the lock column that tells which workstation holds a dossier open.
// The selection window shows it; the dossier commands lock, add, update, rename and release
// rows through it. Workstations share the file: every change loads it, changes it and saves
// it while holding the short lock of VerrouFichier, so no workstation overwrites the rows
// another one has just written.
class IndexDossiers
{
public:
    enum Colonne {
        ColClient,
        ColCreation,
        ColModification,
        ColEtat,
        ColDevis,
        ColFactures,
        ColSituations,
        ColVerrou,
        ColNumeros,
        NombreColonnes
    };

    // The folders and workstation of the functions module.
    IndexDossiers();
    IndexDossiers(const QString &cheminDossiers, const QString &poste);

    static QString nomFichierIndex() { return QStringLiteral("Grille.dtx"); }
    QString chemin() const { return m_dossiers + nomFichierIndex(); }
    const QString &cheminDossiers() const { return m_dossiers; }
    const QString &poste() const { return m_poste; }
    // The lock value of a free dossier.
    static QString libre() { return QStringLiteral("Dispo"); }

    // The table as last loaded or saved; every row has the nine cells.
    const TableSnapshot &table() const { return m_table; }
    int nombreLignes() const { return int(m_table.lignes.size()); }
    QString cellule(int ligne, int colonne) const;
    bool estVide() const { return m_table.lignes.isEmpty(); }
    static QString messageIndexVide();
    // The empty index: nine headers and their widths, no row.
    static TableSnapshot tableVide();

    // Loads the file; a missing file is an empty index, and an index of eight columns (older
    // files) gains "Numeros". False, with the index left as it was, when the file is damaged.
    bool charge(QString *erreur = nullptr);
    // Writes the table as held, in its current row order (the window's last sort).
    bool sauve(QString *erreur = nullptr);
    // Deletes the file and writes an empty index in its place.
    bool reinitialise(QString *erreur = nullptr);
    // Replaces the whole index by the table given (a rebuild). complete, when given, is called
    // under the lock just before the write, to bring the table up to date with what other
    // workstations did while it was built.
    bool remplace(const TableSnapshot &table, QString *erreur = nullptr,
                  const std::function<void(TableSnapshot &table)> &complete = {});
    // Saves the rows in the order shown by the window, given as the rows' (client, creation)
    // pairs; rows the window did not know (added meanwhile by another workstation) come first.
    bool ordonne(const QList<QStringList> &ordre, QString *erreur = nullptr);

    // File names of a row: client, "###", creation time with "/" and ":" turned into "-"
    // (first form) or "/" into "." and ":" into "-" (second form, full-stop date separators),
    // both made safe for a file name by the dossier store's naming rule.
    static QString nomFichier(const QString &client, const QString &creation);
    static QString nomFichierPoints(const QString &client, const QString &creation);
    // Every name the file of a row may have: both forms, then both forms with the client
    // name as it stands (files named by older releases), when that is a plain file name.
    static QStringList nomsPossibles(const QString &client, const QString &creation);
    // The name of the row's file that exists in the dossier folder (first form, else second),
    // or empty.
    QString fichierExistant(int ligne) const;
    // The same among the names of a listing of the folder, without looking at the disk.
    QString fichierParmi(int ligne, const QSet<QString> &noms) const;
    // The client name and the stamp part (".xml" removed) of a dossier file name, split at its
    // last "###" (a client name may hold "#"); nullopt for a name without "###".
    static std::optional<std::pair<QString, QString>> decoupe(const QString &fichier);
    // The creation time written in a stamp part, from its digits: 12 digits are ddmmyyhhnnss,
    // anything else is read as ddmmyyyyhhnnss. The date and time groups are joined by the
    // separators given (19/02/2022 10:05:33, or 19-02-2022 10-05-33).
    static QString texteCreation(const QString &horodatage, QChar separateurDate, QChar separateurHeure);
    // The working file of an unnamed dossier on this workstation.
    QString fichierSansNom() const;

    // What "Ouvrir" and "Dupliquer" hand to the main window.
    struct Selection
    {
        QString client;   // empty: open nothing
        QString fichier;  // without folder
        QString verrou;
        int mode = 0;     // 0 open, 1 open a copy
        QString message;  // to show when not empty
    };
    Selection selectionne(int ligne, int mode) const;

    // The operations of the dossier commands. Each one is a load-change-save of its own.
    // 1. The row of that file is held by this workstation.
    bool verrouille(const QString &fichier, QString *erreur = nullptr);
    // 2. The working file "SANSNOM"+workstation becomes client###stamp.xml and its row goes on
    // top of the index; this workstation's locks are released. Returns the new file name.
    // The row holds the client name as the file name has it (TDMGestion::nomPourFichier).
    std::optional<QString> ajoute(const QString &client, const ResumeDossier &resume, QString *erreur = nullptr);
    // The working file "SANSNOM"+workstation kept as a recovered dossier "RECUP_" + n (the
    // first n no file of the folder uses), registered as `ajoute` does. Returns the new name.
    std::optional<QString> recupereSansNom(const ResumeDossier &resume, QString *erreur = nullptr);
    // "RECUP_" + numero: the client part of a recovered dossier's name.
    static QString nomRecupere(int numero);
    // 3. The row of the open dossier takes its new state, counts and numbers and "Modifié le";
    // every row this workstation holds is released. Without a file name, every row this
    // workstation holds is updated (older callers).
    bool metAJour(const ResumeDossier &resume, const QString &fichier = {}, QString *erreur = nullptr);
    // 4. The dossier file keeps its stamp under the new client name. Returns the new name.
    std::optional<QString> renomme(const QString &ancienFichier, const QString &nouveauClient, QString *erreur = nullptr);
    // 5. Every row this workstation holds becomes free.
    bool libere(QString *erreur = nullptr);
    // Every row becomes free, whoever holds it.
    bool deverrouilleTout(QString *erreur = nullptr);
    // A dossier put back from the archives: a row on top with its name and creation text only,
    // unless its file has a row already.
    bool ajouteDesarchive(const QString &client, const QString &creation, QString *erreur = nullptr);

    // Deleting and archiving the dossier of a row (a row of table()).
    enum class Issue { Fait, Verrouille, Introuvable, Echec };
    struct Bilan
    {
        Issue issue = Issue::Fait;
        QString message;
    };
    Bilan supprime(int ligne);
    Bilan archive(int ligne, const QString &cheminArchives);

    // The time used for stamps; tests set it.
    std::function<QDateTime()> horloge = [] { return QDateTime::currentDateTime(); };

private:
    using Changement = std::function<bool(TableSnapshot &table, QString *erreur)>;
    // Under the shared lock: load, apply the change, save when it says so.
    bool modifie(const Changement &changement, QString *erreur);
    static void normalise(TableSnapshot &table);
    int trouve(const QStringList &ligne) const;
    Bilan retire(int ligne, bool archivage, const QString &cheminArchives);

    QString m_dossiers;
    QString m_poste;
    TableSnapshot m_table;
};
