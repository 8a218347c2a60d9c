#pragma once
#include <QString>
#include <QStringList>
#include <optional>

class IniFile;

// The settings record: one member per key of "Settings.ini" that the program loads at
// start-up, named after its key. Defaults are the values a missing key loads as.
struct Reglages
{
    // [GeneralSettingsORV]
    bool TypeSaisie = false;
    bool ArrondiComptable = false;
    bool EtreEnCopie = true;
    bool Confirm = true;
    int HauteurLigne = 18;
    bool RappelEntete = true;
    bool VoirReport = true;
    int LargeurLibelle = 392;
    bool ToujoursVoirTVA_TTC = true;
    bool VoirTouteLettre = true;
    bool VersPDF = false;
    bool ForceEuro = true;
    bool ForceSuisse = false;
    bool Numerotation = true;
    int ConditionVoulue = 0;
    int NumTheme = 4;
    int Devis = 8388608;
    int Facture = 8388608;
    int Situation = 8388608;
    int CouleurGrille = -1;
    int CouleurMontant = -1;
    QString PoliceGrille = QStringLiteral("Times New Roman");
    QString PoliceMontant = QStringLiteral("Times New Roman");
    int SizeTxtCondition = 7;
    QString MotSousTotal = QStringLiteral("Sous total : ");
    QString LigneDevis1 = QStringLiteral("Signature précédée de : Lu et approuvé. Bon pour accord");
    QString LigneDevis2 = QStringLiteral("Le : __/__/____");
    double OffsetPied = 0;
    QString Libelle = QStringLiteral("Libellé");
    QString RetGar = QStringLiteral("Ret. Gar.");
    QString cptProrata = QStringLiteral("Cpt Prorata");
    QString tvaIntra = QStringLiteral("TVA intra :");
    bool AlerteBackup = true;

    // [DiversORV]: the rate in percent (the file holds hundredths of a percent).
    // A negative value marks a first run.
    double Tva = 20.0;

    // [Grille]
    int Color1 = 0;
    int Color2 = 0;
    int GrilleInterligne = 0;

    // [Reseau], read only
    int Mode = 0;
    QString CheminReseau;

    // [Backup] Date: day number of the last backup (whole days since 30/12/1899).
    int DateBackup = 0;

    // Days since the last backup when the first activation must remind of it (AlerteBackup
    // on, local mode, more than 15 days), else nullopt.
    std::optional<int> joursSansSauvegarde(int aujourdhui) const;

    // [GeneralSettingsORV] TailleMaxDossier: the largest dossier file, in megabytes, that an
    // archive entry may be extracted to. Read only.
    int TailleMaxDossierMo = 64;
    qint64 tailleMaxDossier() const { return qint64(TailleMaxDossierMo) * 1024 * 1024; }

    // Fills the record from the file, key by key in the load order, with each key's
    // default and limits. `aujourdhui` is today's day number (the default of the backup date).
    // A number outside its key's range (hand-edited, damaged) gives the default, and a French
    // warning naming the key in avertissements.
    void charge(const IniFile &ini, int aujourdhui, QStringList *avertissements = nullptr);
    // Writes every key the save covers into the file (not VersPDF, Mode, CheminReseau, nor
    // the backup keys). The caller writes the file.
    void sauve(IniFile &ini);
};
