#pragma once
#include <QStringList>

// A directory card as it is stored: `nombre` text fields, each trimmed, on one line (line
// breaks and tabs become blanks), missing fields empty and extra ones dropped.
QStringList champsFiche(const QStringList &champs, int nombre);
// A card whose fields are all blank is no card.
bool ficheVide(const QStringList &champs);
