/*
 * Loads, saves and searches the sales-condition texts. charge decodes the file and turns each line
 * into an entry; sauve does the reverse and replaces the file in one step. m_illisible links the
 * two: a failed charge records its path there, and sauve refuses that path until another charge
 * clears it. texteSuivant lets a caller walk through the entries of one type.
 */
#include "TextesConditions.h"

#include "core/AtomicFile.h"
#include "core/UDmFonction.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {
const QString saut = QStringLiteral("###/###");

QString decode1252(const QByteArray &octets)
{
    // Qt may be built without this codec; Latin-1 then stands in, here and in encode1252, so that
    // both directions use the same table.
    QStringDecoder cp1252("windows-1252");
    return cp1252.isValid() ? QString(cp1252.decode(octets)) : QString::fromLatin1(octets);
}

QByteArray encode1252(const QString &texte)
{
    QStringEncoder cp1252("windows-1252");
    return cp1252.isValid() ? QByteArray(cp1252.encode(texte)) : texte.toLatin1();
}
} // namespace

QString TextesConditions::cheminParDefaut()
{
    // Plain concatenation: CheminDatas has to end with its separator.
    return TDMFonction::instance().CheminDatas + nomFichier();
}

QString TextesConditions::entreeDeLigne(const QString &ligne)
{
    QString e = ligne;
    return e.replace(saut, QStringLiteral("\n"));
}

QString TextesConditions::ligneDEntree(const QString &entree)
{
    QString l = entree;
    // The pair must be replaced first, or each CR LF would give two marks and come back as two
    // line breaks.
    l.replace(QStringLiteral("\r\n"), saut);
    l.replace(QLatin1Char('\n'), saut);
    l.replace(QLatin1Char('\r'), saut);
    return l;
}

bool TextesConditions::charge(const QString &chemin, QString *erreur)
{
    // Both are reset before the file is looked at, so a missing file leaves an empty list that may
    // be saved.
    m_entrees.clear();
    m_illisible.clear();
    if (!QFileInfo::exists(chemin))
        return true;
    QByteArray octets;
    if (!readWholeFile(chemin, octets, erreur)) {
        m_illisible = chemin;
        return false;
    }
    const QString texte = decode1252(octets);
    // A bare LF or CR also ends a line: files edited by hand elsewhere still load.
    const QStringList lignes = texte.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    // Empty lines are dropped, including the one split leaves after the final CR LF.
    for (const QString &ligne : lignes)
        if (!ligne.isEmpty())
            m_entrees.append(entreeDeLigne(ligne));
    return true;
}

bool TextesConditions::sauve(const QString &chemin, QString *erreur) const
{
    // QFileInfo compares the files rather than the spelling of their paths. Saving to another file
    // remains possible.
    if (!m_illisible.isEmpty() && QFileInfo(m_illisible) == QFileInfo(chemin)) {
        if (erreur)
            *erreur = QStringLiteral("Le fichier %1 n'a pas pu être lu : il n'est pas réécrit, pour ne rien perdre.")
                          .arg(QDir::toNativeSeparators(chemin));
        return false;
    }
    QString texte;
    for (const QString &e : m_entrees)
        texte += ligneDEntree(e) + QStringLiteral("\r\n");
    return writeFileAtomically(chemin, encode1252(texte), erreur);
}

std::optional<QString> TextesConditions::texteSuivant(int &position, const QString &code) const
{
    // With entries FA, DE, FA, asking for "FA" from 0 gives the first and sets position to 1, then
    // the third and sets it to 3, then nothing. A negative position starts at 0.
    for (int i = qMax(0, position); i < m_entrees.size(); ++i) {
        if (m_entrees.at(i).left(2) == code) {
            position = i + 1;
            return m_entrees.at(i).mid(2);
        }
    }
    return std::nullopt;
}

QString TextesConditions::familleDuCode(const QString &code)
{
    if (code == QLatin1String("FA"))
        return QStringLiteral("Facture");
    if (code == QLatin1String("SI"))
        return QStringLiteral("Situation");
    if (code == QLatin1String("DE"))
        return QStringLiteral("Devis");
    return code;
}

QString TextesConditions::codeDeFamille(const QString &famille)
{
    // The first two letters suffice: "Facture" gives "FA", "Devis" gives "DE".
    return famille.left(2).toUpper();
}
