#pragma once
#include "Aide.h"
#include "PlacementFenetre.h"
#include "Reglages.h"
#include "Utilitaires.h"

#include <QDateTime>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <array>

// One entry of the result column definitions read by the search result window.
struct ColonneResultat
{
    QString titreLong;   // at most 30 characters
    QString titreCourt;  // at most 16 characters
    int largeur = 0;     // pixels
    int position = 0;
};

// The functions module: working folders, identity of the program and the workstation,
// the settings record and the shared flags. One instance lives for the whole run; it is
// created before anything else and reached through TDMFonction::instance().
class TDMFonction
{
public:
    struct Options
    {
        // Folder of the program (executables, Docs/, template/). Empty: the running executable's.
        QString cheminProgramme;
        // Forces the data root (the folder that holds "Ordival/"), whatever the mode.
        QString racine;
        // The desktop program's installation step on a first start: Settings.ini with a
        // first-run marker, and the data folder copied from the template in local mode.
        bool installation = false;
    };

    explicit TDMFonction(const Options &options);
    TDMFonction();
    ~TDMFonction();
    TDMFonction(const TDMFonction &) = delete;
    TDMFonction &operator=(const TDMFonction &) = delete;

    // The current instance (the last one created and not yet destroyed).
    static TDMFonction &instance();
    static bool existe();

    // Working folders; each ends with "/" but CheminBackup.
    QString CheminProgramme;
    QString CheminDocs;
    QString CheminSettings;
    QString CheminExports;
    QString CheminRacine;
    QString CheminDonnees;
    QString CheminDossiers;
    QString CheminDatas;
    QString CheminCatalogue;
    QString CheminArchives;
    QString CheminBackup;
    QString CheminImages;

    QString VersionProgramme;
    // Address of the first network adapter as 00-1A-2B-3C-4D-5E, or "NotFound".
    QString IdentifiantPoste;
    // "F-12; D-3; " for the open dossier: built by the document store, copied to the index.
    QString ResumeNumeros;

    bool FermetureAutorisee = true;
    bool Abandon = false;            // set only while closing a dossier without saving
    bool PremiereActivation = true;
    std::array<QPoint, 6> DecalagesCadre{};
    std::array<ColonneResultat, 11> ColonnesResultat;

    Reglages reglages;
    // The unit lists of the quantity text; empty, so every quantity shows in its general form.
    util::ListesUnites UnitesQuantite;

    bool modeReseau() const { return m_modeReseau; }
    // The message to show once the windows exist ("Réseau non détecté ..."), or empty.
    const QString &messageDemarrage() const { return m_messageDemarrage; }
    // True when this start found no Settings.ini (the installation step then marked a first run).
    bool premierDemarrage() const { return m_premierDemarrage; }

    QString cheminSettingsIni() const { return CheminSettings + QStringLiteral("Settings.ini"); }

    // Settings: the record loaded at start-up and written back at quitting, and key-by-key
    // access that rereads and rewrites the file each time.
    void chargeReglages();
    void sauveReglages();
    QString litReglage(const QString &section, const QString &cle, const QString &defaut = {}) const;
    void ecritReglage(const QString &section, const QString &cle, const QString &valeur) const;

    // Window placement: read and written in Settings.ini at each call.
    placement::Memorise litPlacement(const QString &prefixe) const;
    void sauvePlacement(const QString &prefixe, const placement::EtatFenetre &etat, bool avecTaille) const;

    // Result column definitions.
    void effacePositionsResultat();
    QStringList titresResultat() const;
    void fixePositionResultat(const QString &titreLong, int position);

    // Names of the safety copies "*.zzz" in CheminBackup.
    QStringList copiesSecurite() const;

    // Expert mode: yes without asking; otherwise the confirmation question.
    bool confirme(const QString &question) const;

    QString texteQuantite(const QString &unite, double quantite) const;

    // Help: the page of the topic shipped in CheminDocs, which always matches this version and
    // opens at once, online or not; without one, the help page of the number on the maker's
    // site when connected, else the local documentation "DocORV.pdf".
    void aideEnLigne(aide::Sujet sujet) const;
    void aideEnLigne(int numero, bool connecte) const;

    enum class DossierSpecial { DonneesApplication, Documents, DocumentsPublics };
    static QString dossierSpecial(DossierSpecial genre);
    static QString identifiantPoste();

private:
    void determineRacine(const QString &racineForcee);
    void installeDonnees();
    void remplitColonnesResultat();

    bool m_modeReseau = false;
    bool m_premierDemarrage = false;
    QString m_messageDemarrage;
};

// Whole days since 30/12/1899, the day numbers of the settings and the record files.
int numeroJour(const QDate &date);
QDate dateDuNumero(int jour);
