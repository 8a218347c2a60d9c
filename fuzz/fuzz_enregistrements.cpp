// The binary record files (".dtx"): the trace of produced documents and the styles, read,
// given a new record and shown as their windows show them.
#include "Commun.h"

#include "output/UnitStyle.h"
#include "reminders/ClassCourrier.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille)
{
    TCourrier traces;
    traces.setFichier(fuzz::fichier(QStringLiteral("Traces.dtx"), donnees, taille));
    if (traces.charge()) {
        for (const T_TABLE_COURRIER &l : traces.lignes())
            TCourrier::texteDateHeure(l.dateHeure);
        traces.courant.motif = QStringLiteral("Génération d'un PDF");
        traces.ajoute();
        traces.supprime();
    }
    TStyle styles(fuzz::fichier(QStringLiteral("StyleORV.dtx"), donnees, taille));
    if (styles.charge()) {
        for (const StyleLigne &s : styles.styles())
            TStyle::ligneListe(s);
        styles.courant = StyleLigne::titre();
        styles.ajoute();
    }
    return 0;
}
