/*
 * Converts vCard text to client records and back, a record being a list of strings indexed by the
 * RepertoireClients columns. Reading goes from physical lines to logical lines (deplie), to
 * properties (propriete), gathered until END:VCARD and then turned into a record (fiche). A bad
 * line or card is noted with its line number and reading goes on. Values stay escaped until a
 * field is extracted, so that separators can be told from escaped characters. Writing escapes each
 * field first, then folds the finished line.
 */
#include "CarteVisite.h"

#include "ChampsFiche.h"
#include "RepertoireClients.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>

namespace {

using C = RepertoireClients;

struct LigneLogique
{
    int numero = 0;  // of its first physical line
    QString texte;
};

struct Propriete
{
    QString nom;           // upper case, without its group
    QStringList types;     // lower case; "pref" among them when preferred
    QString valeur;        // as written, still escaped
};

bool quotedPrintable(const QString &ligne)
{
    // Only the part before the first colon is searched, so a value that mentions the encoding does
    // not count.
    const qsizetype deuxPoints = ligne.indexOf(QLatin1Char(':'));
    return deuxPoints > 0 && ligne.left(deuxPoints).contains(QLatin1String("QUOTED-PRINTABLE"), Qt::CaseInsensitive);
}

// Physical lines joined back: a line beginning with a blank continues the one before, and so
// does the line after a quoted-printable value ending with "=".
QList<LigneLogique> deplie(const QString &texte)
{
    // "\r\n" is tried first, so that it counts as one break; taken as two it would add empty lines
    // and shift the line numbers.
    static const QRegularExpression finLigne(QStringLiteral("\r\n|\n|\r"));
    const QStringList lignes = texte.split(finLigne);
    QList<LigneLogique> logiques;
    bool suiteQp = false;
    for (int i = 0; i < lignes.size(); ++i) {
        const QString &l = lignes[i];
        // Tested before the leading blank, because in a quoted-printable continuation that blank
        // belongs to the value. The "=" is dropped and the line appended whole: "ab=" then " c"
        // gives "ab c".
        if (!logiques.isEmpty() && suiteQp) {
            logiques.last().texte.chop(1);
            logiques.last().texte += l;
        } else if (!logiques.isEmpty() && (l.startsWith(QLatin1Char(' ')) || l.startsWith(QLatin1Char('\t')))) {
            // Only one blank is the fold mark; a second one is text: "NOTE:bon" then "  jour"
            // gives "NOTE:bon jour".
            logiques.last().texte += l.mid(1);
        } else {
            logiques.append({i + 1, l});
        }
        // Checked on the joined line, since the encoding is named only in its head; this is what
        // lets a value run over three lines or more.
        suiteQp = quotedPrintable(logiques.last().texte) && logiques.last().texte.endsWith(QLatin1Char('='));
    }
    return logiques;
}

// Splits at `sep` outside double quotes.
QStringList coupeHorsGuillemets(const QString &texte, QChar sep, int maximum = -1)
{
    // `maximum` bounds the number of parts, and the last keeps the remaining separators:
    // "NOTE:a:b" cut at ":" with 2 gives "NOTE" and "a:b". Negative means no bound. Quotes are
    // left in the parts, and there is at least one part, even for an empty text.
    QStringList parts;
    QString part;
    bool guillemets = false;
    for (const QChar c : texte) {
        if (c == QLatin1Char('"'))
            guillemets = !guillemets;
        if (c == sep && !guillemets && (maximum < 0 || parts.size() < maximum - 1)) {
            parts << part;
            part.clear();
        } else {
            part += c;
        }
    }
    parts << part;
    return parts;
}

QString decodeQuotedPrintable(const QString &valeur, const QString &jeu)
{
    QByteArray octets;
    const QByteArray brut = valeur.toUtf8();
    for (qsizetype i = 0; i < brut.size(); ++i) {
        bool ok = false;
        // An "=" not followed by two hexadecimal digits is kept as written.
        if (brut[i] == '=' && i + 2 < brut.size()) {
            const int code = brut.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                octets += char(code);
                i += 2;
                continue;
            }
        }
        octets += brut[i];
    }
    // Bytes are decoded together at the end, as one character may take several codes: "=C3=A9" is
    // a single "é" in UTF-8. A missing or unknown charset is read as UTF-8.
    QStringDecoder decodeur(jeu.isEmpty() ? "UTF-8" : jeu.toLatin1().constData());
    if (!decodeur.isValid())
        decodeur = QStringDecoder(QStringDecoder::Utf8);
    return decodeur.decode(octets);
}

std::optional<Propriete> propriete(const QString &ligne)
{
    const QStringList tete = coupeHorsGuillemets(ligne, QLatin1Char(':'), 2);
    if (tete.size() < 2)
        return std::nullopt;
    const QStringList parametres = coupeHorsGuillemets(tete[0], QLatin1Char(';'));
    Propriete p;
    // Drops the group before the last dot: "item1.TEL" becomes "TEL".
    p.nom = parametres.first().section(QLatin1Char('.'), -1).trimmed().toUpper();
    QString encodage, jeu;
    for (qsizetype i = 1; i < parametres.size(); ++i) {
        const QString cle = parametres[i].section(QLatin1Char('='), 0, 0).trimmed().toUpper();
        QString valeur = parametres[i].section(QLatin1Char('='), 1).trimmed();
        // Quotes go once the parameters are separated, so TYPE="cell,voice" still yields two types
        // below.
        valeur.remove(QLatin1Char('"'));
        if (!parametres[i].contains(QLatin1Char('='))) {  // version 2.1: TEL;CELL;PREF
            p.types << cle.toLower();
        } else if (cle == QLatin1String("TYPE")) {
            for (const QString &t : valeur.split(QLatin1Char(','), Qt::SkipEmptyParts))
                p.types << t.trimmed().toLower();
        } else if (cle == QLatin1String("PREF")) {
            // The rank is not kept: PREF=1 and PREF=2 count alike and stay in the order of the
            // card.
            p.types << QStringLiteral("pref");
        } else if (cle == QLatin1String("ENCODING")) {
            encodage = valeur.toUpper();
        } else if (cle == QLatin1String("CHARSET")) {
            jeu = valeur;
        }
    }
    // Only the transfer encoding is undone here. Backslash escapes remain for composantes(), which
    // needs them to know which semicolons separate.
    p.valeur = encodage == QLatin1String("QUOTED-PRINTABLE") ? decodeQuotedPrintable(tete[1], jeu) : tete[1];
    return p;
}

// The components of a structured value (N, ADR), each unescaped.
QStringList composantes(const QString &valeur)
{
    QStringList parts;
    QString part;
    for (qsizetype i = 0; i < valeur.size(); ++i) {
        const QChar c = valeur[i];
        // The character after a backslash is consumed with it and so can never separate: "a\;b;c"
        // gives "a;b" and "c". A backslash ending the value is kept.
        if (c == QLatin1Char('\\') && i + 1 < valeur.size()) {
            const QChar s = valeur[++i];
            part += (s == QLatin1Char('n') || s == QLatin1Char('N')) ? QChar(QLatin1Char('\n')) : s;
        } else if (c == QLatin1Char(';')) {
            parts << part;
            part.clear();
        } else {
            part += c;
        }
    }
    parts << part;
    return parts;
}

QString texte(const QString &valeur)
{
    // For a value without structure: splitting removes the escapes, and joining puts back the bare
    // semicolons, so "a;b\,c" becomes "a;b,c".
    return composantes(valeur).join(QLatin1Char(';'));
}

bool preferee(const Propriete &p)
{
    return p.types.contains(QLatin1String("pref"));
}

// The card's properties of that name, the preferred ones first.
QList<Propriete> proprietes(const QList<Propriete> &carte, const char *nom)
{
    QList<Propriete> choisies;
    for (const Propriete &p : carte)
        if (p.nom == QLatin1String(nom))
            choisies << p;
    // The sort must be stable: among equally preferred properties, the first in the card wins.
    std::stable_sort(choisies.begin(), choisies.end(), [](const Propriete &a, const Propriete &b) { return preferee(a) && !preferee(b); });
    return choisies;
}

QString premier(const QList<Propriete> &carte, const char *nom)
{
    const QList<Propriete> p = proprietes(carte, nom);
    // A missing property and an empty one both give an empty string, which callers use as "not
    // given".
    return p.isEmpty() ? QString() : texte(p.first().valeur).trimmed();
}

void telephones(const QList<Propriete> &carte, QStringList &fiche)
{
    // Preferred numbers come first and so take the two places available. Fax and pager numbers are
    // passed over.
    for (const Propriete &p : proprietes(carte, "TEL")) {
        QString numero = texte(p.valeur).trimmed();
        if (numero.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
            numero = numero.mid(4);
        const bool mobile = p.types.contains(QLatin1String("cell"));
        if (p.types.contains(QLatin1String("fax")) || p.types.contains(QLatin1String("pager")))
            continue;
        // A second mobile number falls through to Telephone if that is free; with both places
        // taken, a number is dropped. Two "cell" entries thus fill Portable, then Telephone.
        if (mobile && fiche[C::Portable].isEmpty())
            fiche[C::Portable] = numero;
        else if (fiche[C::Telephone].isEmpty())
            fiche[C::Telephone] = numero;
    }
}

void adresse(const QList<Propriete> &carte, QStringList &fiche)
{
    const QList<Propriete> adresses = proprietes(carte, "ADR");
    if (adresses.isEmpty())
        return;
    // Components by position: 0 box, 1 extended address, 2 street, 3 town, 5 postcode. value()
    // gives an empty string for those a short ADR lacks.
    const QStringList a = composantes(adresses.first().valeur);
    // Post-office box, street lines, extended address.
    QStringList lignes;
    if (!a.value(0).trimmed().isEmpty())
        lignes << a.value(0);
    lignes << a.value(2).split(QLatin1Char('\n'));
    if (!a.value(1).trimmed().isEmpty())
        lignes << a.value(1);
    while (!lignes.isEmpty() && lignes.last().trimmed().isEmpty())
        lignes.removeLast();
    fiche[C::Adresse1] = lignes.value(0);
    fiche[C::Adresse2] = lignes.value(1);
    // Lines beyond the third are not lost: a, b, c, d gives "c, d" in Adresse3.
    fiche[C::Adresse3] = lignes.mid(2).join(QStringLiteral(", "));
    fiche[C::CodePostal] = a.value(5);
    fiche[C::Commune] = a.value(3);
}

std::optional<QStringList> fiche(const QList<Propriete> &carte)
{
    // Created at full size with empty strings, so each column can be assigned by index.
    QStringList f(C::NbColonnes);
    const QList<Propriete> n = proprietes(carte, "N");
    const QStringList nom = n.isEmpty() ? QStringList() : composantes(n.first().valeur);
    // The fourth component of N is the honorific prefix.
    f[C::Titre] = nom.value(3).trimmed();
    f[C::Nom] = premier(carte, "FN");
    // FN often repeats the title: with "SARL", "SARL Toiture" becomes "Toiture". The blank in the
    // test stops a title "M" from cutting a name that merely begins with M.
    if (!f[C::Titre].isEmpty() && f[C::Nom].startsWith(f[C::Titre] + QLatin1Char(' ')))
        f[C::Nom] = f[C::Nom].mid(f[C::Titre].size() + 1).trimmed();
    // The name is looked for in FN, then in N (family then given name), then in ORG, whose units
    // are separated by semicolons. With none of them, the card yields no record and lis() reports
    // it.
    if (f[C::Nom].isEmpty())
        f[C::Nom] = QStringList{nom.value(0).trimmed(), nom.value(1).trimmed()}.join(QLatin1Char(' ')).trimmed();
    if (f[C::Nom].isEmpty())
        f[C::Nom] = premier(carte, "ORG").replace(QLatin1Char(';'), QLatin1Char(' ')).trimmed();
    if (f[C::Nom].isEmpty())
        return std::nullopt;
    telephones(carte, f);
    adresse(carte, f);
    f[C::Mail] = premier(carte, "EMAIL");
    f[C::Libre] = premier(carte, "NOTE");
    f[C::TVA] = premier(carte, "X-ORDIVAL-TVA");
    return champsFiche(f, C::NbColonnes);
}

QString faute(int ligne, const QString &texte)
{
    return QStringLiteral("ligne %1 : %2").arg(ligne).arg(texte);
}

QString echappe(QString v)
{
    // Backslashes must be doubled first; later, this would also double the ones added for commas,
    // semicolons and line breaks.
    v.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    v.replace(QLatin1Char(','), QLatin1String("\\,"));
    v.replace(QLatin1Char(';'), QLatin1String("\\;"));
    v.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return v;
}

// One content line, folded so that no line passes 75 bytes, a fold never splitting a character.
QByteArray plie(const QString &ligne)
{
    const QByteArray octets = ligne.toUtf8();
    QByteArray sortie;
    qsizetype debut = 0;
    int limite = 75;
    while (octets.size() - debut > limite) {
        qsizetype fin = debut + limite;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back to where
        // that character starts. With a two-byte "é" at offsets 74 and 75, the cut goes from 75 to
        // 74 and the line holds 74 bytes.
        while (fin > debut && (uchar(octets[fin]) & 0xC0) == 0x80)
            --fin;
        sortie += octets.mid(debut, fin - debut) + "\r\n ";
        debut = fin;
        limite = 74;  // the leading blank counts
    }
    return sortie + octets.mid(debut) + "\r\n";
}

} // namespace

namespace CarteVisite {

ImportClients::Lecture lis(const QString &contenu)
{
    ImportClients::Lecture lecture;
    int debut = 0;  // line of the open card's BEGIN, 0 outside a card
    QList<Propriete> carte;
    for (const LigneLogique &l : deplie(contenu)) {
        const QString ligne = l.texte.trimmed();
        if (ligne.isEmpty())
            continue;
        if (ligne.compare(QLatin1String("BEGIN:VCARD"), Qt::CaseInsensitive) == 0) {
            // A BEGIN inside an open card reports that card at its own first line and drops what
            // it had gathered; the new card is then read normally.
            if (debut)
                lecture.fautes << faute(debut, QStringLiteral("la carte n'est pas terminée (END:VCARD manque)"));
            debut = l.numero;
            carte.clear();
        } else if (ligne.compare(QLatin1String("END:VCARD"), Qt::CaseInsensitive) == 0 && debut) {
            if (const std::optional<QStringList> f = fiche(carte))
                lecture.fiches << *f;
            else
                lecture.fautes << faute(debut, QStringLiteral("la carte n'a pas de nom (FN, N ou ORG)"));
            debut = 0;
        } else if (!debut) {
            // An END:VCARD without a BEGIN also ends up here, as the test above requires an open
            // card.
            lecture.fautes << faute(l.numero, QStringLiteral("texte hors d'une carte de visite (BEGIN:VCARD attendu)"));
        } else if (const std::optional<Propriete> p = propriete(ligne)) {
            carte << *p;
        } else {
            // Only this line is skipped; the card stays open and can still give a record.
            lecture.fautes << faute(l.numero, QStringLiteral("ligne sans « : » entre le nom et la valeur"));
        }
    }
    if (debut)
        lecture.fautes << faute(debut, QStringLiteral("la carte n'est pas terminée (END:VCARD manque)"));
    return lecture;
}

QByteArray ecris(const QList<QStringList> &fiches)
{
    QByteArray sortie;
    for (const QStringList &brute : fiches) {
        const QStringList f = champsFiche(brute, C::NbColonnes);
        // Writes optional properties only when they have a value. N and FN bypass it, because
        // vCard 3.0 requires both.
        const auto ajoute = [&](const QString &nom, const QString &valeur) {
            if (!valeur.isEmpty())
                sortie += plie(nom + QLatin1Char(':') + valeur);
        };
        sortie += "BEGIN:VCARD\r\nVERSION:3.0\r\n";
        // The whole name goes in the first component and the title in the fourth, where fiche()
        // reads it back. Both values go to a single arg() call, so a "%2" inside a name is not
        // taken for a placeholder.
        sortie += plie(QStringLiteral("N:%1;;;%2;").arg(echappe(f[C::Nom]), echappe(f[C::Titre])));
        sortie += plie(QStringLiteral("FN:") + echappe(f[C::Nom]));
        ajoute(QStringLiteral("TEL;TYPE=VOICE"), echappe(f[C::Telephone]));
        ajoute(QStringLiteral("TEL;TYPE=CELL"), echappe(f[C::Portable]));
        ajoute(QStringLiteral("EMAIL;TYPE=INTERNET"), echappe(f[C::Mail]));
        QStringList rue{f[C::Adresse1], f[C::Adresse2], f[C::Adresse3]};
        // Only trailing empty lines go; an empty one in the middle is kept, so that Adresse3 is
        // still the third line when read back.
        while (!rue.isEmpty() && rue.last().isEmpty())
            rue.removeLast();
        if (!rue.isEmpty() || !f[C::CodePostal].isEmpty() || !f[C::Commune].isEmpty()) {
            QStringList lignes;
            // Each line is escaped before joining: the "\n" put between them is itself an escape,
            // and escaping afterwards would double its backslash.
            for (const QString &r : std::as_const(rue))
                lignes << echappe(r);
            sortie += plie(QStringLiteral("ADR:;;%1;%2;;%3;").arg(lignes.join(QLatin1String("\\n")), echappe(f[C::Commune]),
                                                                    echappe(f[C::CodePostal])));
        }
        ajoute(QStringLiteral("NOTE"), echappe(f[C::Libre]));
        ajoute(QStringLiteral("X-ORDIVAL-TVA"), echappe(f[C::TVA]));
        sortie += "END:VCARD\r\n";
    }
    return sortie;
}

} // namespace CarteVisite
