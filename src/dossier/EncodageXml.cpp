/*
 * Converts XML bytes between 8-bit code pages and UTF-8 in both directions. On reading, detecte
 * picks an encoding from the byte-order mark or the declaration and versUtf8 converts the whole
 * buffer, while encodageLu and ajouteUtf8 let a caller convert chosen pieces under the same rules.
 * On writing, versIso885915 follows the markup with a small state machine, because a character the
 * code page lacks needs a different substitute in a text, a name or a comment. Both reading
 * conversions use lookup tables built once, and the list of ISO-8859-15 differences serves reading
 * and writing alike.
 */
#include "EncodageXml.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace encodagexml {

namespace {

// Code points of Windows-1252 0x80..0x9F; the five unassigned bytes keep their own value,
// as Windows itself reads them.
constexpr char16_t windows1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The eight places where ISO-8859-15 differs from ISO-8859-1.
struct Difference { unsigned char octet; char16_t code; };
constexpr Difference iso885915[8] = {
    {0xA4, 0x20AC}, {0xA6, 0x0160}, {0xA8, 0x0161}, {0xB4, 0x017D},
    {0xB8, 0x017E}, {0xBC, 0x0152}, {0xBD, 0x0153}, {0xBE, 0x0178},
};

// UTF-8 of each byte 0x80..0xFF of one 8-bit code page.
struct Sequence { unsigned char taille; char octets[3]; };
using TableUtf8 = std::array<Sequence, 128>;

// Handles two- and three-byte forms, enough for the code points 0x80 to 0xFFFF that the tables
// hold; ASCII must not come here. For 0xE9 it gives C3 A9, and for the euro, 0x20AC, it gives E2
// 82 AC.
Sequence encode(char32_t c)
{
    Sequence s{};
    if (c < 0x800) {
        s.taille = 2;
        s.octets[0] = char(0xC0 | (c >> 6));
        s.octets[1] = char(0x80 | (c & 0x3F));
    } else {
        s.taille = 3;
        s.octets[0] = char(0xE0 | (c >> 12));
        s.octets[1] = char(0x80 | ((c >> 6) & 0x3F));
        s.octets[2] = char(0x80 | (c & 0x3F));
    }
    return s;
}

// Starts from ISO-8859-1, where a byte equals its code point, then overrides the places where the
// code page differs. Byte 0xA4 thus becomes 0x20AC in ISO-8859-15 but stays 0xA4 in Windows-1252.
TableUtf8 construitTable(Encodage e)
{
    TableUtf8 t{};
    for (int o = 0x80; o <= 0xFF; ++o) {
        char32_t c = char32_t(o);
        if (e == Encodage::Windows1252 && o < 0xA0)
            c = windows1252[o - 0x80];
        if (e == Encodage::Iso885915)
            for (const Difference &d : iso885915)
                if (d.octet == o) c = d.code;
        t[o - 0x80] = encode(c);
    }
    return t;
}

// The static tables are built on the first call, which C++ makes safe between threads. Any value
// other than Iso885915 gets the Windows-1252 table, so callers must have settled on an 8-bit
// encoding before.
const TableUtf8 &table(Encodage e)
{
    static const TableUtf8 iso15 = construitTable(Encodage::Iso885915);
    static const TableUtf8 w1252 = construitTable(Encodage::Windows1252);
    return e == Encodage::Iso885915 ? iso15 : w1252;
}

QByteArray depuisOctets(const QByteArray &octets, Encodage e)
{
    const TableUtf8 &t = table(e);
    // Three bytes per input byte is the worst case of the table, so the loop writes without
    // checking for room; the surplus is cut at the end.
    QByteArray sortie(octets.size() * 3, Qt::Uninitialized);
    char *o = sortie.data();
    const auto *p = reinterpret_cast<const unsigned char *>(octets.constData());
    const auto *fin = p + octets.size();
    for (; p < fin; ++p) {
        // Runs of plain ASCII, most of a dossier file, are copied eight bytes at a time.
        while (fin - p >= 8) {
            std::uint64_t mot;
            std::memcpy(&mot, p, 8);
            // One high bit set among the eight bytes means a non-ASCII byte is near. The code
            // below then takes a single byte and the outer loop tries a block again from the next
            // one.
            if (mot & 0x8080808080808080ULL)
                break;
            std::memcpy(o, p, 8);
            o += 8;
            p += 8;
        }
        // The block copy may have used up the input exactly, and *p would then lie past the end.
        if (p == fin)
            break;
        if (*p < 0x80) {
            *o++ = char(*p);
        } else {
            const Sequence &s = t[*p - 0x80];
            // Copying a fixed three bytes avoids a variable-length copy. For a two-byte sequence
            // the third byte is padding, which the next character overwrites or truncate removes.
            std::memcpy(o, s.octets, 3);
            o += s.taille;
        }
    }
    sortie.truncate(o - sortie.constData());
    return sortie;
}

// Length of the valid UTF-8 sequence at p, or 0.
int sequenceValide(const unsigned char *p, const unsigned char *fin)
{
    const unsigned char c = *p;
    int n;
    char32_t min;
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) { n = 2; min = 0x80; }
    else if ((c & 0xF0) == 0xE0) { n = 3; min = 0x800; }
    else if ((c & 0xF8) == 0xF0) { n = 4; min = 0x10000; }
    else return 0;
    // A sequence cut off by the end of the buffer is invalid, and this test keeps the loop below
    // from reading past fin.
    if (fin - p < n) return 0;
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for two, three or four
    // bytes. With C3 A9, v starts at 3 and becomes (3 << 6) | 0x29 = 0xE9.
    char32_t v = c & (0x7F >> n);
    for (int i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        v = (v << 6) | (p[i] & 0x3F);
    }
    // Refuses overlong forms (C0 80 would give 0, below the minimum 0x80), values past the end of
    // Unicode, and surrogates.
    if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
    return n;
}

bool utf8Valide(const QByteArray &octets)
{
    const auto *p = reinterpret_cast<const unsigned char *>(octets.constData());
    const auto *fin = p + octets.size();
    while (p < fin) {
        if (*p < 0x80) { ++p; continue; }
        const int n = sequenceValide(p, fin);
        if (n == 0) return false;
        p += n;
    }
    return true;
}

// Spelling is normalised first, so " iso_8859_1 " matches "ISO-8859-1". ASCII names map to
// Windows-1252 because the two agree below 0x80. A name outside these lists gives Inconnu, which
// versUtf8 refuses.
Encodage depuisNom(QByteArray nom)
{
    nom = nom.trimmed().toUpper();
    nom.replace('_', '-');
    if (nom == "UTF-8" || nom == "UTF8")
        return Encodage::Utf8;
    if (nom == "ISO-8859-15" || nom == "ISO8859-15" || nom == "LATIN-9" || nom == "LATIN9")
        return Encodage::Iso885915;
    if (nom == "ISO-8859-1" || nom == "ISO8859-1" || nom == "LATIN-1" || nom == "LATIN1" || nom == "WINDOWS-1252"
        || nom == "CP1252" || nom == "US-ASCII" || nom == "ASCII")
        return Encodage::Windows1252;
    return Encodage::Inconnu;
}

} // namespace

Encodage detecte(const QByteArray &octets, QString *nomDeclare)
{
    // A byte-order mark wins over whatever the declaration says. nomDeclare is left untouched
    // here, as on the other paths that find no name.
    if (octets.startsWith("\xEF\xBB\xBF"))
        return Encodage::Utf8;
    if (octets.startsWith("\xFF\xFE") || octets.startsWith("\xFE\xFF")) {
        if (nomDeclare)
            *nomDeclare = QStringLiteral("UTF-16");
        return Encodage::Inconnu;
    }
    // The declaration, when there is one, sits at the very start of the file.
    if (!octets.startsWith("<?xml"))
        return Encodage::Utf8;
    const qsizetype finDeclaration = octets.indexOf("?>");
    if (finDeclaration < 0)
        return Encodage::Utf8;
    // The search is confined to the declaration, so the word "encoding" in the body of the file
    // has no effect.
    const QByteArray declaration = octets.left(finDeclaration);
    const qsizetype cle = declaration.indexOf("encoding");
    if (cle < 0)
        return Encodage::Utf8;
    qsizetype i = cle + 8;
    while (i < declaration.size() && (declaration[i] == ' ' || declaration[i] == '=' || declaration[i] == '\t'))
        ++i;
    if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\''))
        return Encodage::Utf8;
    // The closing quote must be the same character as the opening one, since XML allows either
    // kind.
    const qsizetype fin = declaration.indexOf(declaration[i], i + 1);
    if (fin < 0)
        return Encodage::Utf8;
    const QByteArray nom = declaration.mid(i + 1, fin - i - 1);
    if (nomDeclare)
        *nomDeclare = QString::fromLatin1(nom);
    return depuisNom(nom);
}

// May consume octets: valid UTF-8 is moved into sortie without a copy, so the caller must not
// count on the input afterwards. For Inconnu, sortie keeps its former content.
bool versUtf8(QByteArray &&octets, Encodage encodage, QByteArray &sortie)
{
    switch (encodage) {
    case Encodage::Utf8:
        if (octets.startsWith("\xEF\xBB\xBF"))
            octets.remove(0, 3);
        if (utf8Valide(octets)) {
            sortie = std::move(octets);
            return true;
        }
        // One invalid sequence switches the whole buffer to Windows-1252, not just the bad byte.
        // Every byte has an entry in that table, so this path cannot fail.
        sortie = depuisOctets(octets, Encodage::Windows1252);
        return true;
    case Encodage::Iso885915:
    case Encodage::Windows1252:
        sortie = depuisOctets(octets, encodage);
        return true;
    case Encodage::Inconnu:
        break;
    }
    return false;
}

// Must reach the same decision as versUtf8, or values read piecemeal would differ from those of a
// full conversion. The mark is skipped even when the rest turns out not to be valid UTF-8, as
// versUtf8 removes it before its own check.
Encodage encodageLu(const QByteArray &octets, qsizetype *debutTexte)
{
    const Encodage e = detecte(octets);
    const qsizetype debut = e == Encodage::Utf8 && octets.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    if (debutTexte)
        *debutTexte = debut;
    // fromRawData views the bytes after the mark without copying them; octets outlives this
    // temporary.
    if (e == Encodage::Utf8 && !utf8Valide(QByteArray::fromRawData(octets.constData() + debut, octets.size() - debut)))
        return Encodage::Windows1252;
    return e;
}

// Grows sortie to the worst case, fills it through a raw pointer and trims it. texte must not
// point into sortie, because the resize may move its storage.
void ajouteUtf8(QByteArray &sortie, const char *texte, qsizetype taille, Encodage encodage)
{
    const TableUtf8 &t = table(encodage);
    const qsizetype debut = sortie.size();
    sortie.resize(debut + taille * 3);
    char *o = sortie.data() + debut;
    for (const char *p = texte, *fin = texte + taille; p < fin; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c < 0x80) {
            *o++ = char(c);
        } else {
            const Sequence &s = t[c - 0x80];
            std::memcpy(o, s.octets, 3);
            o += s.taille;
        }
    }
    sortie.truncate(o - sortie.constData());
}

int octetIso885915(char32_t c)
{
    // Below 0xA0 the code page and Unicode agree. Past that, 0x20AC gives 0xA4, 0xE9 gives itself,
    // while 0xA4 and 0x2014 give -1.
    if (c < 0xA0)
        return int(c);
    for (const Difference &d : iso885915) {
        if (d.code == c) return d.octet;
        if (d.octet == c) return -1; // the ISO-8859-1 character that the euro and the others replaced
    }
    return c <= 0xFF ? int(c) : -1;
}

namespace {

// Where the writer stands in the markup; this decides what can replace a character the code page
// lacks. Instruction also covers the XML declaration.
enum class Contexte { Texte, Balise, Valeur, Commentaire, Cdata, Instruction, Doctype };

bool commencePar(const char *p, const char *fin, const char *motif)
{
    const std::size_t n = std::strlen(motif);
    return std::size_t(fin - p) >= n && std::memcmp(p, motif, n) == 0;
}

// The context after the ASCII character at p, and how many characters belong to the token.
std::size_t avance(Contexte &ctx, char &guillemet, int &crochets, const char *p, const char *fin)
{
    const char c = *p;
    switch (ctx) {
    case Contexte::Texte:
        if (c != '<')
            return 1;
        // The longer openings are tested before "<!", which is a prefix of both. Returning the
        // full token length matters too: in "<!-->" the dashes of the opening must not be taken
        // for part of a closing "-->".
        if (commencePar(p, fin, "<!--")) { ctx = Contexte::Commentaire; return 4; }
        if (commencePar(p, fin, "<![CDATA[")) { ctx = Contexte::Cdata; return 9; }
        if (commencePar(p, fin, "<?")) { ctx = Contexte::Instruction; return 2; }
        if (commencePar(p, fin, "<!")) { ctx = Contexte::Doctype; crochets = 0; return 2; }
        ctx = Contexte::Balise;
        return 1;
    case Contexte::Balise:
        if (c == '"' || c == '\'') { ctx = Contexte::Valeur; guillemet = c; }
        else if (c == '>') ctx = Contexte::Texte;
        return 1;
    case Contexte::Valeur:
        // The other kind of quote and a ">" are plain characters inside a value, so neither ends
        // it.
        if (c == guillemet) ctx = Contexte::Balise;
        return 1;
    case Contexte::Commentaire:
        if (commencePar(p, fin, "-->")) { ctx = Contexte::Texte; return 3; }
        return 1;
    case Contexte::Cdata:
        if (commencePar(p, fin, "]]>")) { ctx = Contexte::Texte; return 3; }
        return 1;
    case Contexte::Instruction:
        if (commencePar(p, fin, "?>")) { ctx = Contexte::Texte; return 2; }
        return 1;
    case Contexte::Doctype:
        // Counts brackets so that a ">" closing a declaration inside the internal subset does not
        // end the DOCTYPE.
        if (c == '[') ++crochets;
        else if (c == ']') --crochets;
        else if (c == '>' && crochets <= 0) ctx = Contexte::Texte;
        return 1;
    }
    return 1;
}

void ajouteReference(QByteArray &sortie, char32_t c)
{
    // Digits come out lowest first and are then written in reverse: 8212 fills the buffer with 2,
    // 1, 2, 8 and yields "&#8212;". A 32-bit value has at most ten digits, so the buffer suffices.
    char tampon[16];
    int n = 0;
    do {
        tampon[n++] = char('0' + c % 10);
        c /= 10;
    } while (c);
    sortie += "&#";
    while (n)
        sortie += tampon[--n];
    sortie += ';';
}

} // namespace

QByteArray versIso885915(const char *utf8, std::size_t taille)
{
    QByteArray sortie;
    // Only a first estimate: accented letters shrink to one byte, while references can make the
    // output longer than the input.
    sortie.reserve(qsizetype(taille));
    Contexte ctx = Contexte::Texte;
    char guillemet = '"';
    int crochets = 0;
    const char *p = utf8;
    const char *fin = utf8 + taille;
    const char *debutCopie = p; // ASCII is copied by runs, not byte by byte
    while (p < fin) {
        const auto c = static_cast<unsigned char>(*p);
        if (c < 0x80) {
            p += avance(ctx, guillemet, crochets, p, fin);
            continue;
        }
        // Flushes the pending ASCII run before the converted character, which keeps the output in
        // order. From debutCopie to p the bytes are always ASCII not yet written.
        sortie.append(debutCopie, p - debutCopie);
        const int n = sequenceValide(reinterpret_cast<const unsigned char *>(p), reinterpret_cast<const unsigned char *>(fin));
        char32_t code = c; // a stray byte is kept as the ISO-8859-1 character it would be
        if (n > 1) {
            code = c & (0x7F >> n);
            for (int i = 1; i < n; ++i)
                code = (code << 6) | (static_cast<unsigned char>(p[i]) & 0x3F);
        }
        // An invalid byte advances by one, so the loop always moves on and can pick up a valid
        // sequence right after it.
        p += n > 0 ? n : 1;
        debutCopie = p;
        const int octet = octetIso885915(code);
        if (octet >= 0) {
            sortie += char(octet);
            continue;
        }
        switch (ctx) {
        case Contexte::Texte:
        case Contexte::Valeur:
            ajouteReference(sortie, code);
            break;
        case Contexte::Cdata:
            // A reference is not recognised inside CDATA, so the section is closed and reopened
            // around it: a section holding "a—b" becomes one with "a", then "&#8212;", then one
            // with "b". ctx stays Cdata because the inserted marks go to the output and are not
            // scanned.
            sortie += "]]>";
            ajouteReference(sortie, code);
            sortie += "<![CDATA[";
            break;
        case Contexte::Balise:
            sortie += '_';
            break;
        default:
            sortie += '?';
            break;
        }
    }
    // Writes the ASCII run left after the last converted character, or the whole input when it was
    // pure ASCII.
    sortie.append(debutCopie, fin - debutCopie);
    return sortie;
}

} // namespace encodagexml
