#include "PlacementInitial.h"

#include "core/UDmFonction.h"
#include "core/PlacementFenetre.h"
#include "core/ui/Placement.h"

#include <QScreen>
#include <QWidget>

void restaurePlacementInitial(QWidget *fenetre, QSize taille)
{
    const bool connue = TDMFonction::existe()
        && !TDMFonction::instance().litReglage(placement::section, fenetre->objectName() + QStringLiteral("Width")).isEmpty();
    const QScreen *ecran = fenetre->screen();
    const QRect libre = ecran ? ecran->availableGeometry() : QRect();
    // The frame, where the platform already gave it, counts in the room the screen leaves.
    const QSize cadre = fenetre->frameGeometry().size() - fenetre->geometry().size();
    if (!connue)
        fenetre->resize(libre.isValid() ? taille.boundedTo(libre.size() - cadre) : taille);
    restaurePlacement(fenetre, connue);
    // The first time, the whole window on the screen: a wide one at the default place would
    // hide its last buttons past the right edge of a small screen.
    if (!connue)
        gardeDansLEcran(fenetre);
}
