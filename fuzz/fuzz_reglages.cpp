// The settings reader: "Settings.ini" into the settings record and window placements, and
// the numbering file, which has the same form.
#include "Commun.h"

#include "core/IniFile.h"
#include "core/PlacementFenetre.h"
#include "core/Reglages.h"
#include "dossier/Numerotation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille)
{
    IniFile ini(fuzz::fichier(QStringLiteral("Settings.ini"), donnees, taille));
    Reglages reglages;
    QStringList avertissements;
    reglages.charge(ini, 45000, &avertissements);
    placement::lit(ini, QStringLiteral("TheWinSelection"));
    reglages.sauve(ini);
    ini.text();
    fuzz::fichier(QStringLiteral("Numerotation.dtx"), donnees, taille);
    numerotation::propose(fuzz::dossier().path() + QLatin1Char('/'));
    return 0;
}
