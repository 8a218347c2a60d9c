#pragma once
#include <QString>
#include <QUrl>

// The repairs of the troubleshooting assistant that touch files: the default settings, the
// blank header page from the maker's site (the one from a backup is
// RestaurationSauvegarde::extraitNommes).
namespace depannage {

// Writes the default settings over their keys in the settings file (window placements, grid
// colours, general settings) and touches no other key. False with a French reason.
bool ecritParametrageDefaut(const QString &cheminIni, QString *erreur);

// Downloads the address into the file, which is replaced only once the whole answer is in:
// a failed download leaves the file as it was. False with a French reason.
bool telecharge(const QUrl &adresse, const QString &chemin, QString *erreur, int delaiMs = 20000);

} // namespace depannage
