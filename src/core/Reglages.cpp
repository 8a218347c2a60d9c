#include "Reglages.h"

#include "Formats.h"
#include "IniFile.h"

#include <cmath>

namespace {
const QString G = QStringLiteral("GeneralSettingsORV");
const QString D = QStringLiteral("DiversORV");
const QString GR = QStringLiteral("Grille");
const QString R = QStringLiteral("Reseau");
const QString B = QStringLiteral("Backup");

// The one real-valued key, in the shortest general form with the program's decimal separator.
QString texteReel(double v)
{
    return QString::number(v, 'g', QLocale::FloatingPointShortest).replace(QLatin1Char('.'), Formats::courant().separateurDecimal());
}

double reel(const IniFile &ini, const QString &s, const QString &k, double def)
{
    QString t = ini.value(s, k).trimmed();
    if (t.isEmpty())
        return def;
    // Written with the decimal separator of the formats in force at the time: accept either.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : def;
}
} // namespace

std::optional<int> Reglages::joursSansSauvegarde(int aujourdhui) const
{
    const int jours = aujourdhui - DateBackup;
    if (!AlerteBackup || Mode != 0 || jours <= 15)
        return std::nullopt;
    return jours;
}

void Reglages::charge(const IniFile &ini, int aujourdhui)
{
    // In the load order.
    TypeSaisie = ini.boolValue(G, QStringLiteral("TypeSaisie"), false);
    ArrondiComptable = ini.boolValue(G, QStringLiteral("ArrondiComptable"), false);
    EtreEnCopie = ini.boolValue(G, QStringLiteral("EtreEnCopie"), true);
    Confirm = ini.boolValue(G, QStringLiteral("Confirm"), true);
    HauteurLigne = std::max(9, ini.intValue(G, QStringLiteral("HauteurLigne"), 18));
    RappelEntete = ini.boolValue(G, QStringLiteral("RappelEntete"), true);
    VoirReport = ini.boolValue(G, QStringLiteral("VoirReport"), true);
    LargeurLibelle = std::max(100, ini.intValue(G, QStringLiteral("LargeurLibelle"), 392));
    ToujoursVoirTVA_TTC = ini.boolValue(G, QStringLiteral("ToujoursVoirTVA_TTC"), true);
    VoirTouteLettre = ini.boolValue(G, QStringLiteral("VoirTouteLettre"), true);
    VersPDF = ini.boolValue(G, QStringLiteral("VersPDF"), false);
    ForceEuro = ini.boolValue(G, QStringLiteral("ForceEuro"), true);
    Numerotation = ini.boolValue(G, QStringLiteral("Numerotation"), true);
    ForceSuisse = ini.boolValue(G, QStringLiteral("ForceSuisse"), false);
    ConditionVoulue = std::clamp(ini.intValue(G, QStringLiteral("ConditionVoulue"), 0), 0, 4);
    NumTheme = std::clamp(ini.intValue(G, QStringLiteral("NumTheme"), 4), 0, 6);
    Tva = ini.intValue(D, QStringLiteral("Tva"), 2000) / 100.0;
    Color1 = ini.intValue(GR, QStringLiteral("Color1"), 0);
    Color2 = ini.intValue(GR, QStringLiteral("Color2"), 0);
    Devis = ini.intValue(G, QStringLiteral("Devis"), 8388608);
    Facture = ini.intValue(G, QStringLiteral("Facture"), 8388608);
    Situation = ini.intValue(G, QStringLiteral("Situation"), 8388608);
    CouleurGrille = ini.intValue(G, QStringLiteral("CouleurGrille"), -1);
    CouleurMontant = ini.intValue(G, QStringLiteral("CouleurMontant"), -1);
    PoliceGrille = ini.value(G, QStringLiteral("PoliceGrille"), QStringLiteral("Times New Roman"));
    PoliceMontant = ini.value(G, QStringLiteral("PoliceMontant"), QStringLiteral("Times New Roman"));
    SizeTxtCondition = std::max(7, ini.intValue(G, QStringLiteral("SizeTxtCondition"), 7));
    GrilleInterligne = ini.intValue(GR, QStringLiteral("GrilleInterligne"), 0);
    Mode = ini.intValue(R, QStringLiteral("Mode"), 0);
    CheminReseau = ini.value(R, QStringLiteral("CheminReseau"));
    MotSousTotal = ini.value(G, QStringLiteral("MotSousTotal"), QStringLiteral("Sous total : "));
    DateBackup = ini.intValue(B, QStringLiteral("Date"), aujourdhui);
    AlerteBackup = ini.boolValue(G, QStringLiteral("AlerteBackup"), true);
    LigneDevis1 = ini.value(G, QStringLiteral("LigneDevis1"), QStringLiteral("Signature précédée de : Lu et approuvé. Bon pour accord"));
    LigneDevis2 = ini.value(G, QStringLiteral("LigneDevis2"), QStringLiteral("Le : __/__/____"));
    OffsetPied = reel(ini, G, QStringLiteral("OffsetPied"), 0);
    Libelle = ini.value(G, QStringLiteral("Libelle"), QStringLiteral("Libellé"));
    RetGar = ini.value(G, QStringLiteral("RetGar"), QStringLiteral("Ret. Gar."));
    cptProrata = ini.value(G, QStringLiteral("cptProrata"), QStringLiteral("Cpt Prorata"));
    tvaIntra = ini.value(G, QStringLiteral("tvaIntra"), QStringLiteral("TVA intra :"));
}

void Reglages::sauve(IniFile &ini)
{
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
    ini.setBool(G, QStringLiteral("AlerteBackup"), AlerteBackup);
    ini.setInt(G, QStringLiteral("HauteurLigne"), HauteurLigne);
    ini.setInt(G, QStringLiteral("ConditionVoulue"), ConditionVoulue);
    ini.setValue(G, QStringLiteral("LigneDevis1"), LigneDevis1);
    ini.setValue(G, QStringLiteral("LigneDevis2"), LigneDevis2);
    ini.setValue(G, QStringLiteral("OffsetPied"), texteReel(OffsetPied));
    ini.setValue(G, QStringLiteral("Libelle"), Libelle);
    ini.setValue(G, QStringLiteral("RetGar"), RetGar);
    ini.setValue(G, QStringLiteral("CptProrata"), cptProrata);
    ini.setValue(G, QStringLiteral("MotSousTotal"), MotSousTotal);
    ini.setValue(G, QStringLiteral("TvaIntra"), tvaIntra);
    ini.setInt(G, QStringLiteral("LargeurLibelle"), LargeurLibelle);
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
    ini.setInt(GR, QStringLiteral("GrilleInterligne"), GrilleInterligne);
    ini.setInt(G, QStringLiteral("SizeTxtCondition"), SizeTxtCondition);
}
