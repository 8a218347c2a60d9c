#pragma once
#include <QSize>

class QWidget;

// Restores the placement of a window that keeps its size; one never placed yet (its size
// never saved) opens at the size given rather than at the placement helper's small default.
void restaurePlacementInitial(QWidget *fenetre, QSize taille);
