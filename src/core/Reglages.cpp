/*
 * Moves the program's settings between an ini file and one record in memory. charge fills the
 * record, limiting numbers so that a damaged file cannot bring in absurd values, and sauve puts
 * the members back into the IniFile object without saving it to disk. joursSansSauvegarde works on
 * what charge has read, so it is meaningful only after a load.
 */
#include "Reglages.h"

#include "Formats.h"
#include "IniFile.h"

#include <QStringList>
#include <cmath>
#include <limits>

namespace {
// Section names shared by charge and sauve, so that both work on the same sections. They are built
// at program start, so neither method may be called from the constructor of a global object in
// another source file.
const QString G = QStringLiteral("GeneralSettingsORV");
const QString D = QStringLiteral("DiversORV");
const QString GR = QStringLiteral("Grille");
const QString R = QStringLiteral("Reseau");
const QString B = QStringLiteral("Backup");

// The one real-valued key, in the shortest general form with the program's decimal separator.
QString texteReel(double v)
{
    // The shortest form that reads back as the same double: 2.5 becomes "2,5" when the separator
    // is a comma. The replacement is needed because QString::number always writes a point.
    return QString::number(v, 'g', QLocale::FloatingPointShortest).replace(QLatin1Char('.'), Formats::courant().separateurDecimal());
}

// Colours are 0x00BBGGRR values.
constexpr int kCouleurMax = 0xFFFFFF;
// The footer reserve, in centimetres, never more than most of an A4 page.
constexpr double kOffsetPiedMax = 20.0;
// The print settings dialog offers these; a larger value only comes from an edited file.
constexpr int kHauteurLigneMax = 45;
// With the floor of 7 applied in charge, the accepted sizes run from 7 to 12.
constexpr int kSizeTxtConditionMax = 12;
constexpr int kLargeurLibelleMax = 4000;
// The rate in hundredths of a percent, negative for the first-run marker.
constexpr int kTvaMax = 10000;
constexpr int kDateMax = 2958465; // 31/12/9999
} // namespace

// Both dates are day numbers, so their difference is a count of days: 15 days give nothing, 16
// give 16. A backup date in the future gives a negative count and no reminder. On a record never
// loaded, DateBackup is 0 and the count would be today's whole day number.
std::optional<int> Reglages::joursSansSauvegarde(int aujourdhui) const
{
    const int jours = aujourdhui - DateBackup;
    if (!AlerteBackup || Mode != 0 || jours <= 15)
        return std::nullopt;
    return jours;
}

void Reglages::charge(const IniFile &ini, int aujourdhui, QStringList *avertissements)
{
    // Handed on to the IniFile readers as it is, null included when the caller wants no warnings.
    QStringList *const a = avertissements;
    // An integer of its range; "raised to n when lower" keys pass their floor as the minimum
    // of what they accept and raise afterwards.
    const auto entier = [&](const QString &s, const char *cle, int def, int min, int max) {
        // min and max are both accepted values. The caller's default replaces a number beyond
        // them; it is not brought to the nearest limit.
        return ini.intValue(s, QLatin1String(cle), def, min, max, a);
    };
    // Its negative serves as the minimum for the keys with a floor, so that a low number is raised
    // and not replaced by the default.
    constexpr int tout = std::numeric_limits<int>::max();
    // In the load order.
    TypeSaisie = ini.boolValue(G, QStringLiteral("TypeSaisie"), false);
    ArrondiComptable = ini.boolValue(G, QStringLiteral("ArrondiComptable"), false);
    EtreEnCopie = ini.boolValue(G, QStringLiteral("EtreEnCopie"), true);
    Confirm = ini.boolValue(G, QStringLiteral("Confirm"), true);
    // A stored 5 is raised to 9, but 60 is above the maximum and gives the default 18. The two
    // ends are treated differently on purpose of the two steps: the range check comes first, the
    // floor second.
    HauteurLigne = std::max(9, entier(G, "HauteurLigne", 18, -tout, kHauteurLigneMax));
    RappelEntete = ini.boolValue(G, QStringLiteral("RappelEntete"), true);
    VoirReport = ini.boolValue(G, QStringLiteral("VoirReport"), true);
    LargeurLibelle = std::max(100, entier(G, "LargeurLibelle", 392, -tout, kLargeurLibelleMax));
    ToujoursVoirTVA_TTC = ini.boolValue(G, QStringLiteral("ToujoursVoirTVA_TTC"), true);
    VoirTouteLettre = ini.boolValue(G, QStringLiteral("VoirTouteLettre"), true);
    VersPDF = ini.boolValue(G, QStringLiteral("VersPDF"), false);
    ForceEuro = ini.boolValue(G, QStringLiteral("ForceEuro"), true);
    Numerotation = ini.boolValue(G, QStringLiteral("Numerotation"), true);
    ForceSuisse = ini.boolValue(G, QStringLiteral("ForceSuisse"), false);
    // The accepted values are 0 to 4 here and 0 to 6 for the theme; anything else falls back to
    // the default.
    ConditionVoulue = entier(G, "ConditionVoulue", 0, 0, 4);
    NumTheme = entier(G, "NumTheme", 4, 0, 6);
    // Dividing by 100.0 keeps the decimals: 550 becomes 5.5, where an integer division would give
    // 5. Negative rates must pass, since they mark a first run.
    Tva = entier(D, "Tva", 2000, -kTvaMax, kTvaMax) / 100.0;
    // The minimum of -1 lets through one value that is no colour, for these two keys and for the
    // two grid text colours below. The three document colours start at 0 and refuse it.
    Color1 = entier(GR, "Color1", 0, -1, kCouleurMax);
    Color2 = entier(GR, "Color2", 0, -1, kCouleurMax);
    // The default 8388608 is 0x800000, which in the BBGGRR layout is a blue of 128 with no green
    // or red.
    Devis = entier(G, "Devis", 8388608, 0, kCouleurMax);
    Facture = entier(G, "Facture", 8388608, 0, kCouleurMax);
    Situation = entier(G, "Situation", 8388608, 0, kCouleurMax);
    CouleurGrille = entier(G, "CouleurGrille", -1, -1, kCouleurMax);
    CouleurMontant = entier(G, "CouleurMontant", -1, -1, kCouleurMax);
    PoliceGrille = ini.value(G, QStringLiteral("PoliceGrille"), QStringLiteral("Times New Roman"));
    PoliceMontant = ini.value(G, QStringLiteral("PoliceMontant"), QStringLiteral("Times New Roman"));
    // Same two steps as the row height: 3 is raised to 7, while 20 is refused and gives the
    // default, also 7.
    SizeTxtCondition = std::max(7, entier(G, "SizeTxtCondition", 7, -tout, kSizeTxtConditionMax));
    GrilleInterligne = entier(GR, "GrilleInterligne", 0, 0, 1000);
    Mode = ini.intValue(R, QStringLiteral("Mode"), 0);
    CheminReseau = ini.value(R, QStringLiteral("CheminReseau"));
    MotSousTotal = ini.value(G, QStringLiteral("MotSousTotal"), QStringLiteral("Sous total : "));
    // Without a stored date, today stands in for it, so joursSansSauvegarde counts 0 days and a
    // new installation gets no reminder at once.
    DateBackup = entier(B, "Date", aujourdhui, 0, kDateMax);
    AlerteBackup = ini.boolValue(G, QStringLiteral("AlerteBackup"), true);
    LigneDevis1 = ini.value(G, QStringLiteral("LigneDevis1"), QStringLiteral("Signature précédée de : Lu et approuvé. Bon pour accord"));
    LigneDevis2 = ini.value(G, QStringLiteral("LigneDevis2"), QStringLiteral("Le : __/__/____"));
    // A real number between 0 and 20, the counterpart of texteReel in sauve.
    OffsetPied = ini.realValue(G, QStringLiteral("OffsetPied"), 0, 0, kOffsetPiedMax, a);
    Libelle = ini.value(G, QStringLiteral("Libelle"), QStringLiteral("Libellé"));
    RetGar = ini.value(G, QStringLiteral("RetGar"), QStringLiteral("Ret. Gar."));
    cptProrata = ini.value(G, QStringLiteral("cptProrata"), QStringLiteral("Cpt Prorata"));
    tvaIntra = ini.value(G, QStringLiteral("tvaIntra"), QStringLiteral("TVA intra :"));
    // Not written back: a limit the administrator sets by hand.
    TailleMaxDossierMo = entier(G, "TailleMaxDossier", 64, 1, 4096);
}

void Reglages::sauve(IniFile &ini)
{
    // The floor is applied to the record itself, which is why this method is not const: after a
    // save, memory and file hold the same width.
    LargeurLibelle = std::max(100, LargeurLibelle);
    ini.setBool(G, QStringLiteral("TypeSaisie"), TypeSaisie);
    ini.setBool(G, QStringLiteral("ArrondiComptable"), ArrondiComptable);
    ini.setBool(G, QStringLiteral("EtreEnCopie"), EtreEnCopie);
    ini.setBool(G, QStringLiteral("Confirm"), Confirm);
    ini.setInt(G, QStringLiteral("NumTheme"), NumTheme);
    ini.setBool(G, QStringLiteral("VoirReport"), VoirReport);
    ini.setBool(G, QStringLiteral("ToujoursVoirTVA_TTC"), ToujoursVoirTVA_TTC);
    ini.setBool(G, QStringLiteral("VoirTouteLettre"), VoirTouteLettre);
    ini.setBool(G, QStringLiteral("RappelEntete"), RappelEntete);
    ini.setBool(G, QStringLiteral("ForceEuro"), ForceEuro);
    ini.setBool(G, QStringLiteral("Numerotation"), Numerotation);
    ini.setBool(G, QStringLiteral("ForceSuisse"), ForceSuisse);
    // The reminder switch is saved with the general settings, unlike the backup date that it is
    // combined with in joursSansSauvegarde.
    ini.setBool(G, QStringLiteral("AlerteBackup"), AlerteBackup);
    ini.setInt(G, QStringLiteral("HauteurLigne"), HauteurLigne);
    ini.setInt(G, QStringLiteral("ConditionVoulue"), ConditionVoulue);
    ini.setValue(G, QStringLiteral("LigneDevis1"), LigneDevis1);
    ini.setValue(G, QStringLiteral("LigneDevis2"), LigneDevis2);
    // Goes through texteReel as text, because the other numbers here are written as integers and
    // would lose the decimals.
    ini.setValue(G, QStringLiteral("OffsetPied"), texteReel(OffsetPied));
    ini.setValue(G, QStringLiteral("Libelle"), Libelle);
    ini.setValue(G, QStringLiteral("RetGar"), RetGar);
    ini.setValue(G, QStringLiteral("CptProrata"), cptProrata);
    ini.setValue(G, QStringLiteral("MotSousTotal"), MotSousTotal);
    ini.setValue(G, QStringLiteral("TvaIntra"), tvaIntra);
    ini.setInt(G, QStringLiteral("LargeurLibelle"), LargeurLibelle);
    // Rounded, not truncated: 0.29 * 100 is slightly below 29 in binary and a plain cast would
    // store 28. The first-run marker survives too, as -1 loads as -0.01 and is written back as -1.
    ini.setInt(D, QStringLiteral("Tva"), int(std::lround(Tva * 100)));
    ini.setInt(GR, QStringLiteral("Color1"), Color1);
    ini.setInt(GR, QStringLiteral("Color2"), Color2);
    ini.setInt(G, QStringLiteral("Devis"), Devis);
    ini.setInt(G, QStringLiteral("Facture"), Facture);
    ini.setInt(G, QStringLiteral("Situation"), Situation);
    ini.setInt(G, QStringLiteral("CouleurGrille"), CouleurGrille);
    ini.setInt(G, QStringLiteral("CouleurMontant"), CouleurMontant);
    ini.setValue(G, QStringLiteral("PoliceGrille"), PoliceGrille);
    ini.setValue(G, QStringLiteral("PoliceMontant"), PoliceMontant);
    // The line spacing and the two colours above belong to the grid's own section, as in charge;
    // under another section the next load would not find them.
    ini.setInt(GR, QStringLiteral("GrilleInterligne"), GrilleInterligne);
    ini.setInt(G, QStringLiteral("SizeTxtCondition"), SizeTxtCondition);
}
