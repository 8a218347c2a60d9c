#pragma once
#include "Numerotation.h"
#include "UnitDossierXML.h"
#include "core/TableSnapshot.h"

#include <QDateTime>
#include <QString>
#include <optional>

class TDMFonction;

// The dossier module: holds the one open dossier as an XML tree bound to its file in
// CheminDossiers, names dossier files, proposes and records document numbers, writes the
// safety copy of the edited lines and answers the small queries on the open dossier.
//
// The program creates one instance after the functions module and reaches it through
// instance(); the command line and the tests may create as many as they need, each with
// its own folders.
class TDMGestion
{
public:
    struct Dossiers
    {
        QString dossiers; // CheminDossiers, ends with "/"
        QString datas;    // CheminDatas, ends with "/"
        QString backup;   // CheminBackup
        QString poste;    // IdentifiantPoste
    };

    explicit TDMGestion(const TDMFonction &fonctions);
    explicit TDMGestion(const Dossiers &dossiers);
    ~TDMGestion();
    TDMGestion(const TDMGestion &) = delete;
    TDMGestion &operator=(const TDMGestion &) = delete;

    // The current instance (the last one created and not yet destroyed).
    static TDMGestion &instance();
    static bool existe();

    const Dossiers &dossiers() const { return m_dossiers; }

    // --- The XML document ---
    // Binding: the file the next activation reads.
    void lie(const QString &chemin);
    const QString &chemin() const { return m_chemin; }
    // Activation reads the bound file into the tree. Already active on that file: nothing to
    // do. Active on another file: that dossier is deactivated first. On failure (unreadable,
    // not well-formed, not a dossier) erreur names the file and nothing changes: the open
    // dossier, if any, stays open and its file is not touched.
    bool active(QString *erreur = nullptr);
    // Deactivation writes the tree to the file it was read from when it was modified since,
    // and closes it. When that write fails the dossier stays open, nothing is lost, and
    // erreur says why.
    bool desactive(QString *erreur = nullptr);
    bool estActif() const { return m_actif; }
    // What the last activation put right in the file (documents given a fresh ID), or empty.
    const QString &avertissementChargement() const { return m_avertissement; }
    bool modifie() const { return m_actif && m_document.modifie(); }
    // The root Dossier of the active document, taken again after each activation (a null
    // node while inactive: its accessors then throw ErreurDossier).
    NoeudDossier racine();
    DocumentXml &document() { return m_document; }

    // --- Dossier files ---
    // "SANSNOM" + the workstation identifier: the working dossier of this workstation until
    // it is first saved under a client's name.
    QString nomSansNom() const;
    QString cheminSansNom() const;
    // Creation stamp of a named dossier: short date, one space, long time (19/02/2022 10:05:33).
    static QString estampille(const QDateTime &quand);
    // File name of a named dossier: cleaned client name + "###" + stamp with "/" and ":"
    // replaced by "-" + ".xml" (DURAND###19-02-2022 10-05-33.xml). The one place where these
    // names are built: the dossier index builds its file names back through it, and a renamed
    // client's file through it with the stamp part of the old name (19-02-2022 10-05-33).
    static QString nomFichierDossier(const QString &client, const QString &estampille);
    QString cheminDossier(const QString &client, const QString &estampille) const;
    // A text made fit to be part of a file name: no path separator, no character a file
    // system refuses, no "###" that would cut the name in two, at most 180 bytes.
    static QString nomPourFichier(const QString &texte);
    // Writes the three lines of a new dossier file, replacing any file at that path.
    static bool creeDossierVide(const QString &chemin, const QString &racine = QStringLiteral("Dossier"),
                                QString *erreur = nullptr);

    // --- Queries on the open dossier ---
    // Documents whose TypeDoc is exactly the code ("DE", "FA" or "SI").
    int CompteDocuments(const QString &typeDoc);
    int CompteImportations();
    // Removes the first child of the root of that name whose ID attribute is that text.
    bool SupprimeElement(const QString &element, const QString &id);

    // --- Document numbers ("Numerotation.dtx" in CheminDatas) ---
    numerotation::Proposition propositionNumeros() const;
    bool enregistreNumero(const QString &typeDoc, const QString &numero, QString *erreur = nullptr) const;

    // --- Safety copy of the edited lines ---
    // CheminBackup + "/" + dossier name + "-" + time as hh-mm-ss + ".zzz".
    QString cheminCopieSecurite(const QString &nomDossier, const QTime &heure) const;
    // Writes the whole line table. Nothing is written, and true returned, when the backup
    // folder does not exist. false with a message when the write fails: the caller goes on
    // with its save and reports it afterwards.
    bool ecritCopieSecurite(const QString &nomDossier, const TableSnapshot &lignes, QString *erreur = nullptr,
                            const QDateTime &quand = QDateTime::currentDateTime()) const;

private:
    Dossiers m_dossiers;
    DocumentXml m_document;
    QString m_chemin;       // bound file
    QString m_cheminCharge; // file the tree was read from: the only one it is written to
    bool m_actif = false;
    QString m_avertissement;
};
