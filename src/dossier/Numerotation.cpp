/*
 * Two counters, one per numbering key, are read and moved on in a small ini file. A proposal reads
 * the file without a lock, so its result is only a hint that another workstation may overtake.
 * Both writing functions take the lock before loading the file, so that reading, choosing and
 * saving form one step; the private writer counts on that.
 */
#include "Numerotation.h"

#include "core/IniFile.h"
#include "core/VerrouFichier.h"

#include <limits>

namespace numerotation {

namespace {
const QString section = QStringLiteral("Numero");
const QString cleDevis = QStringLiteral("Devis");
const QString cleFacture = QStringLiteral("Facture");
} // namespace

QString fichier(const QString &cheminDatas)
{
    return cheminDatas + QStringLiteral("Numerotation.dtx");
}

QString suivant(const QString &dernier)
{
    bool ok = false;
    const qint64 n = dernier.trimmed().toLongLong(&ok);
    // The largest 64-bit value is returned unchanged, since adding 1 would overflow.
    if (!ok || n == std::numeric_limits<qint64>::max())
        return dernier;
    // The number is written afresh, so leading zeros go: "007" gives "8".
    return QString::number(n + 1);
}

Proposition propose(const QString &cheminDatas)
{
    const IniFile ini(fichier(cheminDatas));
    return {suivant(ini.value(section, cleDevis, QStringLiteral("0"))),
            suivant(ini.value(section, cleFacture, QStringLiteral("0")))};
}

QString cle(const QString &typeDoc)
{
    // Every code other than exactly "DE" counts as an invoice.
    return typeDoc == QLatin1String("DE") ? cleDevis : cleFacture;
}

namespace {
// Under the lock already taken.
bool ecrit(IniFile &ini, const QString &typeDoc, const QString &numero, QString *erreur)
{
    // One line per key: a line break pasted into the number field must not cut the file.
    QString valeur = numero;
    valeur.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    ini.setValue(section, cle(typeDoc), valeur);
    return ini.save(erreur);
}
} // namespace

bool enregistre(const QString &cheminDatas, const QString &typeDoc, const QString &numero, QString *erreur)
{
    VerrouFichier verrou(fichier(cheminDatas));
    if (!verrou.prend(erreur))
        return false;
    IniFile ini(fichier(cheminDatas));
    return ecrit(ini, typeDoc, numero, erreur);
}

std::optional<QString> attribue(const QString &cheminDatas, const QString &typeDoc, const QString &numero, const QString &propose,
                                QString *erreur)
{
    VerrouFichier verrou(fichier(cheminDatas));
    if (!verrou.prend(erreur))
        return std::nullopt;
    IniFile ini(fichier(cheminDatas));
    const QString suivantLibre = suivant(ini.value(section, cle(typeDoc), QStringLiteral("0")));
    // With "12" proposed and the file now at 12, suivantLibre is "13": an untouched "12" becomes
    // "13", while a typed "20" stays "20".
    const QString donne = numero.trimmed() == propose.trimmed() && suivantLibre != propose ? suivantLibre : numero;
    if (!ecrit(ini, typeDoc, donne, erreur))
        return std::nullopt;
    return donne;
}

} // namespace numerotation
