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
}
