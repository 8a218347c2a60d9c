/*
 * Stores mail templates as numbered text files, the first line being the subject and the rest the
 * message. prepare creates the set from a model file; lit and ecrit handle one template,
 * converting through depuisTexte and versTexte, which touch no file.
 */
#include "ModelesMail.h"

#include "core/AtomicFile.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <QStringList>

ModelesMail::ModelesMail(QString cheminDatas)
    : m_dossier(std::move(cheminDatas))
{
}

QString ModelesMail::nomFichier(int numero)
{
    return QStringLiteral("Mail%1.TXT").arg(numero);
}

QString ModelesMail::chemin(int numero) const
{
    // Plain concatenation: the folder given to the constructor must end with a separator.
    return m_dossier + nomFichier(numero);
}

bool ModelesMail::prepare(bool *crees, QString *erreur) const
{
    if (crees)
        *crees = false;
    // Only the first template is tested. If it is missing, all five are written, replacing any of
    // the others that exist.
    if (QFileInfo::exists(chemin(1)))
        return true;
    QByteArray modele;
    if (!readWholeFile(m_dossier + nomModele(), modele, erreur))
        return false;
    for (int n = 1; n <= Nombre; ++n)
        if (!writeFileAtomically(chemin(n), modele, erreur))
            return false;
    if (crees)
        *crees = true;
    return true;
}

std::optional<ModeleMail> ModelesMail::lit(int numero, QString *erreur) const
{
    // A missing file leaves erreur untouched, which lets the caller tell it from an unreadable
    // one.
    if (!QFileInfo::exists(chemin(numero)))
        return std::nullopt;
    QByteArray octets;
    if (!readWholeFile(chemin(numero), octets, erreur))
        return std::nullopt;
    return depuisTexte(octets);
}

bool ModelesMail::ecrit(int numero, const ModeleMail &modele, QString *erreur) const
{
    return writeFileAtomically(chemin(numero), versTexte(modele), erreur);
}

ModeleMail ModelesMail::depuisTexte(const QByteArray &octets)
{
    // Stateless, so a character cut short at the end of the file is not held back waiting for more
    // bytes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texte = utf8.decode(octets);
    if (utf8.hasError())
        texte = QStringDecoder("windows-1252").decode(octets);
    // A byte order mark left here would become the first character of the subject.
    if (texte.startsWith(QChar(0xFEFF)))
        texte.remove(0, 1);
    texte.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    ModeleMail m;
    const qsizetype fin = texte.indexOf(QLatin1Char('\n'));
    m.objet = fin < 0 ? texte : texte.left(fin);
    m.corps = fin < 0 ? QString() : texte.mid(fin + 1);
    return m;
}

QByteArray ModelesMail::versTexte(const ModeleMail &modele)
{
    QString corps = modele.corps;
    corps.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lignes = corps.split(QLatin1Char('\n'));
    // Lines of blanks go too. Since a final CR LF is added below, message "a" comes back from
    // depuisTexte as "a\n".
    while (!lignes.isEmpty() && lignes.last().trimmed().isEmpty())
        lignes.removeLast();
    // The subject must be a single line; a break in it would push its remainder into the message
    // on the next reading.
    lignes.prepend(modele.objet);
    return lignes.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}
