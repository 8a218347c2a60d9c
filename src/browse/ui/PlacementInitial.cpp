#include "PlacementInitial.h"

#include "core/UDmFonction.h"
#include "core/PlacementFenetre.h"
#include "core/ui/Placement.h"

#include <QWidget>

void restaurePlacementInitial(QWidget *fenetre, QSize taille)
{
    const bool connue = TDMFonction::existe()
        && !TDMFonction::instance().litReglage(placement::section, fenetre->objectName() + QStringLiteral("Width")).isEmpty();
    if (!connue)
        fenetre->resize(taille);
    restaurePlacement(fenetre, connue);
    // The first time, the whole window on the screen: a wide one at the default place would
    // hide its last buttons past the right edge of a small screen.
    if (!connue)
        gardeDansLEcran(fenetre);
}
