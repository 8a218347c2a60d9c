#pragma once
#include <QString>

class QComboBox;

// Fills a drop-down with the fonts installed on the system and selects `courante`. A font
// of the settings that is not installed here is kept at the head of the list, so that
// confirming a window never changes it behind the user's back.
void remplitPolices(QComboBox *liste, const QString &courante);
// Selects the font in a list filled as above (added at the head when absent); empty: none.
void choisitPolice(QComboBox *liste, const QString &police);
