/*
 * Fills a font drop-down and selects a font in it, adding the name when the list lacks it.
 */
#include "ListePolices.h"

#include <QComboBox>
#include <QFontDatabase>

void remplitPolices(QComboBox *liste, const QString &courante)
{
    liste->clear();
    liste->addItems(QFontDatabase::families());
    choisitPolice(liste, courante);
}

void choisitPolice(QComboBox *liste, const QString &police)
{
    if (police.isEmpty()) {
        liste->setCurrentIndex(-1);
        return;
    }
    // Ignores case: "arial" selects "Arial" instead of adding a second entry.
    int i = liste->findText(police, Qt::MatchFixedString);
    if (i < 0) {
        liste->insertItem(0, police);
        i = 0;
    }
    liste->setCurrentIndex(i);
}
