#pragma once
#include <QString>
#include <QStringList>

// The ready-made document titles of "TitresDocuments.dtx" (data folder): one title a line,
// Windows-1252, lines ended by CR LF, in the order the user keeps them.
namespace titresDocuments {

inline const QString NomFichier = QStringLiteral("TitresDocuments.dtx");

// The titles of the file; a missing file gives none. False, with the reason, when it
// exists but cannot be read.
bool charge(const QString &chemin, QStringList &titres, QString *erreur = nullptr);
// Writes the whole list in place of the file (created when missing).
bool sauve(const QString &chemin, const QStringList &titres, QString *erreur = nullptr);

} // namespace titresDocuments
