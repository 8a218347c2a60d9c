/*
 * Checks the words of a label against a Hunspell dictionary and a personal word list. The
 * constructor loads both; fautes then cuts a text into words, filters out what is not ordinary
 * prose and passes the rest to correct, which remembers each verdict in m_connus. One mutex guards
 * the Hunspell handle, that cache and the personal list. The handle itself is set in the
 * constructor and not replaced afterwards, so testing it for null needs no lock.
 */
#include "Orthographe.h"

#include "core/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <hunspell/hunspell.h>

namespace {

// Accepts both the typewriter apostrophe and the typographic one (U+2019), as labels may hold
// either.
bool apostrophe(QChar c)
{
    return c == QLatin1Char('\'') || c == QChar(0x2019);
}

} // namespace

QStringList Orthographe::dossiersDictionnaires(const QString &dossierDonnees)
{
    return {dossierDonnees, QStringLiteral("/usr/share/hunspell"), QStringLiteral("/usr/share/myspell/dicts")};
}

Orthographe::Orthographe(const QStringList &dossiers, const QString &fichierPersonnel)
    : m_fichierPersonnel(fichierPersonnel)
{
    for (const QString &dossier : dossiers) {
        for (const char *nom : {"fr_FR", "fr"}) {
            const QString base = QDir(dossier).filePath(QLatin1String(nom));
            // Hunspell needs the affix file and the word file together, so a folder holding just
            // one of them is passed over.
            if (!QFileInfo::exists(base + QStringLiteral(".aff")) || !QFileInfo::exists(base + QStringLiteral(".dic")))
                continue;
            m_hunspell = Hunspell_create(QFile::encodeName(base + QStringLiteral(".aff")).constData(),
                                         QFile::encodeName(base + QStringLiteral(".dic")).constData());
            if (m_hunspell)
                break;
        }
        // The inner break leaves only the loop over names; this one stops the search at the first
        // folder that yielded a dictionary.
        if (m_hunspell)
            break;
    }
    if (!m_hunspell)
        return;
    // The dictionary's encoding decides how encode and decode convert words, so it must be known
    // before the first Hunspell_add below.
    const QByteArray codage = QByteArray(Hunspell_get_dic_encoding(m_hunspell)).toUpper();
    m_utf8 = codage.contains("UTF-8") || codage.contains("UTF8");
    QByteArray octets;
    if (QFileInfo::exists(m_fichierPersonnel) && readWholeFile(m_fichierPersonnel, octets)) {
        static const QRegularExpression lignes(QStringLiteral("[\r\n]+"));
        for (const QString &mot : QString::fromUtf8(octets).split(lignes, Qt::SkipEmptyParts)) {
            const QString m = mot.trimmed();
            if (m.isEmpty() || m_personnels.contains(m))
                continue;
            m_personnels << m;
            Hunspell_add(m_hunspell, encode(m).constData());
        }
    }
}

Orthographe::~Orthographe()
{
    if (m_hunspell)
        Hunspell_destroy(m_hunspell);
}

QByteArray Orthographe::encode(const QString &mot) const
{
    return m_utf8 ? mot.toUtf8() : mot.toLatin1();
}

QString Orthographe::decode(const char *octets) const
{
    return m_utf8 ? QString::fromUtf8(octets) : QString::fromLatin1(octets);
}

bool Orthographe::correct(const QString &mot) const
{
    if (!m_hunspell)
        return true;
    // The lock is taken here and not in fautes, which calls this method for each word: QMutex is
    // not recursive, and locking twice in one thread would deadlock.
    QMutexLocker verrou(&m_verrou);
    const auto connu = m_connus.constFind(mot);
    if (connu != m_connus.cend())
        return *connu;
    const bool ok = Hunspell_spell(m_hunspell, encode(mot).constData()) != 0;
    m_connus.insert(mot, ok);
    return ok;
}

QList<Orthographe::Faute> Orthographe::fautes(const QString &texte) const
{
    QList<Faute> sortie;
    if (!m_hunspell || texte.startsWith(QStringLiteral("[IMG%"), Qt::CaseInsensitive))
        return sortie;
    // The style prefix is no word.
    int debut = 0;
    if (texte.startsWith(QLatin1Char('['))) {
        const int fin = int(texte.indexOf(QLatin1Char(']')));
        // Checking starts after the bracket: "[*]Pose" starts at 3. With no closing bracket the
        // start is the end of the text and nothing is checked.
        debut = fin < 0 ? int(texte.size()) : fin + 1;
    }
    static const QRegularExpression adresses(QStringLiteral("\\S+@\\S+|(https?://|www\\.)\\S+"), QRegularExpression::CaseInsensitiveOption);
    // Hyphenated parts form one word, and combining marks (\p{M}) keep a decomposed accent
    // attached to its letter.
    static const QRegularExpression mots(QStringLiteral("[\\p{L}\\p{M}]+(?:-[\\p{L}\\p{M}]+)*"));
    QList<std::pair<int, int>> horsVerification;
    for (auto it = adresses.globalMatch(texte, debut); it.hasNext();) {
        const auto m = it.next();
        horsVerification << std::pair{int(m.capturedStart()), int(m.capturedEnd())};
    }
    for (auto it = mots.globalMatch(texte, debut); it.hasNext();) {
        const auto m = it.next();
        const int d = int(m.capturedStart()), f = int(m.capturedEnd());
        const QString mot = m.captured();
        // Ranges are half-open and a word is skipped as soon as it starts inside one; positions in
        // both searches count from the start of the whole text.
        const bool adresse = std::any_of(horsVerification.cbegin(), horsVerification.cend(), [&](const auto &p) { return d >= p.first && d < p.second; });
        // In "BA13" the word found is "BA", from 0 to 2, and the digit at position 2 excludes it.
        const bool chiffre = (d > 0 && texte[d - 1].isDigit()) || (f < texte.size() && texte[f].isDigit());
        const bool elision = f < texte.size() && apostrophe(texte[f]);
        const bool capitales = mot.size() > 1 && mot == mot.toUpper();
        if (adresse || chiffre || elision || capitales || mot.size() < 2)
            continue;
        if (!correct(mot))
            sortie << Faute{d, f - d};
    }
    return sortie;
}

QStringList Orthographe::suggestions(const QString &mot) const
{
    QStringList sortie;
    if (!m_hunspell)
        return sortie;
    QMutexLocker verrou(&m_verrou);
    char **liste = nullptr;
    const int n = Hunspell_suggest(m_hunspell, &liste, encode(mot).constData());
    for (int i = 0; i < n; ++i)
        sortie << decode(liste[i]);
    // The list was allocated by Hunspell and must go back to it, once its texts have been copied
    // into sortie.
    if (liste)
        Hunspell_free_list(m_hunspell, &liste, n);
    return sortie;
}

bool Orthographe::ajoute(const QString &mot, QString *erreur)
{
    const QString m = mot.trimmed();
    if (m.isEmpty())
        return false;
    QMutexLocker verrou(&m_verrou);
    if (!m_personnels.contains(m))
        m_personnels << m;
    if (m_hunspell)
        Hunspell_add(m_hunspell, encode(m).constData());
    // Overwrites an earlier "misspelt" verdict, which correct would otherwise keep returning from
    // the cache.
    m_connus.insert(m, true);
    // Written while the lock is held, so two additions at once cannot store their lists out of
    // order. A failed write returns false, yet the word stays accepted in memory.
    return writeFileAtomically(m_fichierPersonnel, (m_personnels.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(), erreur);
}
