/*
 * Loads the document titles from a text file into the caller's list and writes such a list back,
 * keeping no state between calls.
 */
#include "TitresDocuments.h"

#include "core/AtomicFile.h"
#include "core/FichierEnregistrements.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace titresDocuments {

bool charge(const QString &chemin, QStringList &titres, QString *erreur)
{
    // Emptied first, so the caller never keeps old titles, even when reading fails.
    titres.clear();
    if (!QFileInfo::exists(chemin))
        return true;
    QByteArray octets;
    if (!readWholeFile(chemin, octets, erreur))
        return false;
    // CR LF comes first in the pattern, so the pair counts as one break.
    static const QRegularExpression finDeLigne(QStringLiteral("\r\n|\n|\r"));
    titres = cp1252::decodeTexte(octets).split(finDeLigne);
    // The break after the last title ends it, it opens no further one.
    if (!titres.isEmpty() && titres.last().isEmpty())
        titres.removeLast();
    return true;
}

bool sauve(const QString &chemin, const QStringList &titres, QString *erreur)
{
    QByteArray octets;
    for (const QString &t : titres)
        octets += cp1252::encode(t) + "\r\n";
    return writeFileAtomically(chemin, octets, erreur);
}

} // namespace titresDocuments
