#pragma once
#include <QString>

// The data folder ("Ordival/" of the data root) that the program's own files live in.
// Reading a file of that folder which is a symbolic link to somewhere outside it is refused:
// a dossier, an index or an archived file must never let the program read, show or copy in
// a file of the system. (Writes never go through a link: AtomicFile.h replaces the link.)
namespace racinedonnees {

// Set by the functions module; empty (the default, and in tests without one) checks nothing.
void definit(const QString &dossier);
QString dossier();

// Empty when the file may be read; otherwise the French refusal naming the file.
QString refusLecture(const QString &chemin);

} // namespace racinedonnees
