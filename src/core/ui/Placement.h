#pragma once
#include <QSize>

class QWidget;

// Every window that keeps its placement calls these: restore when shown, save when closed,
// hidden or destroyed. The keys are named by the window's objectName (its component name).
void restaurePlacement(QWidget *fenetre, bool avecTaille);
void sauvePlacement(const QWidget *fenetre, bool avecTaille);
// The same for a window shown with its size: one never placed yet takes `taille` (its
// placement is then kept as for any other).
void restaurePlacementInitial(QWidget *fenetre, QSize taille);
