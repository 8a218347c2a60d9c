/*
 * Splits CSV text into numbered records and words the messages for faulty lines. A caller can take
 * the text from texteFichier(), its separator from separateur(), and pass both to
 * enregistrements(), which walks the text once, character by character. Nothing is kept between
 * calls.
 */
#include "LectureCsv.h"

#include "AtomicFile.h"
#include "FichierEnregistrements.h"

namespace csv {

QChar separateur(const QString &texte)
{
    int pointsVirgules = 0, virgules = 0, tabulations = 0;
    bool guillemets = false;
    for (const QChar c : texte) {
        // A doubled quote flips the state twice and so leaves it unchanged.
        if (c == QLatin1Char('"'))
            guillemets = !guillemets;
        else if (!guillemets && (c == QLatin1Char('\n') || c == QLatin1Char('\r')))
            break;
        else if (!guillemets && c == QLatin1Char(';'))
            ++pointsVirgules;
        else if (!guillemets && c == QLatin1Char(','))
            ++virgules;
        else if (!guillemets && c == QLatin1Char('\t'))
            ++tabulations;
    }
    if (tabulations > pointsVirgules && tabulations > virgules)
        return QLatin1Char('\t');
    // Ties fall to the semicolon: "a;b,c" has one of each and gives ";".
    return virgules > pointsVirgules ? QLatin1Char(',') : QLatin1Char(';');
}

std::optional<QList<Enregistrement>> enregistrements(const QString &texte, QChar sep, int *ligneFautive)
{
    QList<Enregistrement> sortie;
    int ligne = 1;
    Enregistrement courant{1, {}};
    QString champ;
    bool guillemets = false, debutChamp = true;
    const qsizetype n = texte.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texte[i];
        if (guillemets) {
            // Tested before the closing quote, so "a""b" in quotes yields a"b as one field.
            if (c == QLatin1Char('"') && i + 1 < n && texte[i + 1] == QLatin1Char('"')) {
                champ += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                guillemets = false;
            } else {
                // Line breaks inside quotes are counted too, so that the next record gets its true
                // line number.
                if (c == QLatin1Char('\n'))
                    ++ligne;
                champ += c;
            }
        } else if (c == QLatin1Char('"') && debutChamp) {
            // A quote opens a quoted field only as its first character; in 5"x it is plain text.
            guillemets = true;
            debutChamp = false;
        } else if (c == sep) {
            courant.champs << champ;
            champ.clear();
            debutChamp = true;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            // CR LF is one break; taken as two, it would add an empty record.
            if (c == QLatin1Char('\r') && i + 1 < n && texte[i + 1] == QLatin1Char('\n'))
                ++i;
            courant.champs << champ;
            sortie << courant;
            champ.clear();
            debutChamp = true;
            courant = Enregistrement{++ligne, {}};
        } else {
            champ += c;
            debutChamp = false;
        }
    }
    if (guillemets) {
        if (ligneFautive)
            *ligneFautive = courant.ligne;
        return std::nullopt;
    }
    // Adds a last record that has no line break after it. "a;" still gives two fields, the second
    // empty, while a text ending with a line break adds nothing.
    if (!debutChamp || !champ.isEmpty() || !courant.champs.isEmpty()) {
        courant.champs << champ;
        sortie << courant;
    }
    return sortie;
}

std::optional<QString> texteFichier(const QString &chemin, QString *erreur)
{
    QByteArray octets;
    if (!readWholeFile(chemin, octets, erreur))
        return std::nullopt;
    return cp1252::decodeTexte(octets);
}

QString faute(int ligne, const QString &texte)
{
    return QStringLiteral("ligne %1 : %2").arg(ligne).arg(texte);
}

QString messageRefus(const QString &entete, const QStringList &fautes)
{
    // With seven faults, five are listed, then "et 2 autres lignes".
    QStringList premieres = fautes.mid(0, 5);
    if (fautes.size() > 5)
        premieres << QStringLiteral("et %1 autres lignes").arg(fautes.size() - 5);
    return entete + QLatin1Char('\n') + premieres.join(QLatin1Char('\n'));
}

} // namespace csv
