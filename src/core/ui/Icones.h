#pragma once
#include <QIcon>
#include <QString>
#include <QStringList>

// The program's own icon set: small colour drawings that read well on light and dark
// themes, sharp at any size. Names describe the command ("dossier-nouveau", "imprimante",
// "ajouter" ...); a name the set does not know is looked up in the desktop's icon theme,
// then falls back to a Qt standard icon.
namespace icones {

QIcon icone(const QString &nom);
// Every name the set draws, for a contact sheet or a chooser.
QStringList noms();

} // namespace icones
