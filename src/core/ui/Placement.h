#pragma once
#include <QSize>

class QWidget;

// Every window that keeps its placement calls these: restore when shown, save when closed,
// hidden or destroyed. The keys are named by the window's objectName (its component name).
void restaurePlacement(QWidget *fenetre, bool avecTaille);
void sauvePlacement(const QWidget *fenetre, bool avecTaille);
// Restores the placement of a window that keeps its size; one never placed yet (its size
// never saved) opens at the size given rather than at the placement helper's small default.
void restaurePlacementInitial(QWidget *fenetre, QSize taille);
// Moves the window so that its frame lies on its screen's free area, as far as it fits; one
// centred on its opener and so moved still counts as never placed by the user.
void gardeDansLEcran(QWidget *fenetre);
