/*
 * Extracts a few client and document fields from a dossier file in one pass over its bytes,
 * without building a tree. EntetesDossier::lis hands an empty result to LecteurEntetes, which
 * moves a cursor from "<" to "<", keeps a stack of open elements and appends the wanted values,
 * decoded to UTF-8, to one shared text buffer. A field is stored as a start and a size in that
 * buffer. Anything the reader does not take on, such as a comment, a CDATA section or an unknown
 * reference, ends the pass with nullopt and the partial result is dropped.
 */
#include "EntetesDossier.h"

#include "EncodageXml.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace {

using std::string_view;

// A name's position here is also its index in m_client, so reordering the list changes which slot
// a value lands in.
constexpr string_view champsClient[] = {"Titre", "Nom", "Etat"};
// Same rule as above, for the slots of one entry of m_documents.
constexpr string_view champsDocument[] = {"Titre", "Numero", "Date", "TypeDoc", "TotalHT", "TauxTVA"};

// The blanks of XML, and the name characters taken on (ASCII only: a name beyond them sends
// the file to the whole-tree reading), by a table: every byte of the file meets it.
enum Classe : unsigned char { Blanc = 1, DebutNom = 2, SuiteNom = 4 };
// Built at compile time. The classes are bits and can combine: a letter holds 6 (start and
// continuation), a digit 4, a blank 1, and bytes from 0x80 up hold 0.
constexpr std::array<unsigned char, 256> classes = [] {
    std::array<unsigned char, 256> t{};
    for (const char c : {' ', '\t', '\r', '\n'})
        t[static_cast<unsigned char>(c)] = Blanc;
    for (int c = 0; c < 256; ++c) {
        const bool lettre = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
        if (lettre)
            t[size_t(c)] = DebutNom | SuiteNom;
        else if ((c >= '0' && c <= '9') || c == '-' || c == '.')
            t[size_t(c)] = SuiteNom;
    }
    return t;
}();
// The cast matters where char is signed: a byte such as 0xE9 would otherwise give a negative
// index.
bool est(char c, Classe classe) { return classes[static_cast<unsigned char>(c)] & classe; }
bool blanc(char c) { return est(c, Blanc); }

template <std::size_t N>
int indexDe(const string_view (&noms)[N], string_view nom)
{
    for (std::size_t i = 0; i < N; ++i)
        if (noms[i] == nom)
            return int(i);
    return -1;
}

// UTF-8 of a code point.
void ajouteCode(QByteArray &s, char32_t c)
{
    // Takes the code as given, so the caller must have ruled out surrogates and values past
    // 0x10FFFF, as reference does.
    if (c < 0x80) {
        s.append(char(c));
    } else if (c < 0x800) {
        s.append(char(0xC0 | (c >> 6)));
        s.append(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        s.append(char(0xE0 | (c >> 12)));
        s.append(char(0x80 | ((c >> 6) & 0x3F)));
        s.append(char(0x80 | (c & 0x3F)));
    } else {
        s.append(char(0xF0 | (c >> 18)));
        s.append(char(0x80 | ((c >> 12) & 0x3F)));
        s.append(char(0x80 | ((c >> 6) & 0x3F)));
        s.append(char(0x80 | (c & 0x3F)));
    }
}

// The character of a reference ("lt", "#233", "#xE9"), or 0 when it is none we take on.
char32_t reference(string_view r)
{
    if (r == "lt") return '<';
    if (r == "gt") return '>';
    if (r == "amp") return '&';
    if (r == "apos") return '\'';
    if (r == "quot") return '"';
    // The length limit also prevents overflow: at most eight decimal digits or seven hexadecimal
    // ones remain, which fit in 32 bits, so the range test at the end sees the true value.
    if (r.size() < 2 || r.size() > 9 || r[0] != '#')
        return 0;
    const bool hexa = r[1] == 'x';
    const string_view chiffres = r.substr(hexa ? 2 : 1);
    if (chiffres.empty())
        return 0;
    char32_t c = 0;
    for (const char h : chiffres) {
        int v;
        if (h >= '0' && h <= '9') v = h - '0';
        else if (hexa && h >= 'a' && h <= 'f') v = h - 'a' + 10;
        else if (hexa && h >= 'A' && h <= 'F') v = h - 'A' + 10;
        else return 0;
        // For "#xE9" this gives 14, then 14 * 16 + 9 = 233.
        c = c * (hexa ? 16 : 10) + char32_t(v);
    }
    // No NUL, no lone surrogate, nothing beyond Unicode.
    return c == 0 || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF ? 0 : c;
}

} // namespace

// One pass over the bytes: every tag is checked and matched, the values read are decoded.
class LecteurEntetes
{
public:
    // Keeps pointers into octets rather than a copy, so both the bytes and e must outlive the
    // reader. The cursor starts after a UTF-8 byte-order mark if there is one.
    LecteurEntetes(const QByteArray &octets, EntetesDossier &e)
        : m_e(e)
    {
        qsizetype debut = 0;
        m_encodage = encodagexml::encodageLu(octets, &debut);
        m_p = octets.constData() + debut;
        m_fin = octets.constData() + octets.size();
    }

    // Returns true when one root element was read and everything opened was closed. It consumes
    // the cursor, so a reader serves for a single call.
    bool lis()
    {
        if (m_encodage == encodagexml::Encodage::Inconnu || std::memchr(m_p, 0, size_t(m_fin - m_p)))
            return false;
        if (commencePar("<?xml") && !declaration())
            return false;
        for (;;) {
            // Jumps straight to the next tag. Text inside elements is not examined here; for a
            // wanted field, garde goes back over it once the end tag is found.
            const char *chevron = static_cast<const char *>(std::memchr(m_p, '<', size_t(m_fin - m_p)));
            const char *finTexte = chevron ? chevron : m_fin;
            // Text outside the root: blanks only.
            if (m_profondeur == 0)
                for (const char *t = m_p; t < finTexte; ++t)
                    if (!blanc(*t))
                        return false;
            if (!chevron)
                break;
            m_p = chevron + 1;
            if (m_p == m_fin)
                return false;
            // The byte after "<" selects the handler. "!" and "?" are refused, which excludes
            // comments, CDATA sections, a DOCTYPE and processing instructions other than the
            // opening declaration.
            const bool ok = *m_p == '/' ? fermeture(chevron) : *m_p != '!' && *m_p != '?' && ouverture();
            if (!ok)
                return false;
        }
        // Fails on an element left open at the end of the file, and on a file without a root.
        return m_profondeur == 0 && m_racineVue;
    }

private:
    // The role of an open element. It tells entre whether a child may be a wanted field, and
    // fermeture whether a value ends.
    enum class Genre : char { Autre, Client, Document, Champ };
    struct Element
    {
        // A view into the bytes being read, compared later with the end tag.
        string_view nom;
        Genre genre;
    };

    bool commencePar(string_view motif) const
    {
        return size_t(m_fin - m_p) >= motif.size() && std::memcmp(m_p, motif.data(), motif.size()) == 0;
    }
    void blancs()
    {
        while (m_p < m_fin && blanc(*m_p))
            ++m_p;
    }
    bool nom(string_view &sortie)
    {
        const char *debut = m_p;
        if (m_p == m_fin || !est(*m_p, DebutNom))
            return false;
        // The bytes of a QByteArray end with a NUL, which is no name character.
        while (est(*++m_p, SuiteNom)) {}
        sortie = string_view(debut, size_t(m_p - debut));
        return true;
    }
    // name = "value", the value holding no "<".
    bool attribut()
    {
        string_view n;
        if (!nom(n))
            return false;
        blancs();
        if (m_p == m_fin || *m_p++ != '=')
            return false;
        blancs();
        if (m_p == m_fin || (*m_p != '"' && *m_p != '\''))
            return false;
        const char guillemet = *m_p++;
        // Looks for the same quote that opened the value, so the other kind may appear inside it.
        const char *fin = static_cast<const char *>(std::memchr(m_p, guillemet, size_t(m_fin - m_p)));
        if (!fin || std::memchr(m_p, '<', size_t(fin - m_p)))
            return false;
        m_p = fin + 1;
        // Something must separate the value from what follows: a="1"b="2" is refused. The "?" is
        // there for the declaration, which shares this method.
        return m_p == m_fin || blanc(*m_p) || *m_p == '/' || *m_p == '>' || *m_p == '?';
    }
    // <?xml attributes?> at the very start.
    bool declaration()
    {
        // Steps over "<?xml". A name that merely begins that way, such as "<?xml-stylesheet", then
        // fails because neither a blank nor "?>" follows.
        m_p += 5;
        for (;;) {
            if (m_p == m_fin || !blanc(*m_p))
                break;
            blancs();
            if (m_p < m_fin && est(*m_p, DebutNom) && !attribut())
                return false;
        }
        if (!commencePar("?>"))
            return false;
        m_p += 2;
        return true;
    }
    // After "<": the name, the attributes, then ">" or "/>".
    bool ouverture()
    {
        string_view n;
        if (!nom(n))
            return false;
        bool vide = false;
        for (;;) {
            if (m_p == m_fin)
                return false;
            if (*m_p == '>') {
                ++m_p;
                break;
            }
            if (*m_p == '/') {
                if (m_fin - m_p < 2 || m_p[1] != '>')
                    return false;
                m_p += 2;
                vide = true;
                break;
            }
            // An attribute must be preceded by a blank; the loop also accepts blanks before ">" or
            // "/>".
            if (!blanc(*m_p))
                return false;
            blancs();
            if (m_p < m_fin && *m_p != '>' && *m_p != '/' && !attribut())
                return false;
        }
        // Called once the cursor is past ">", because entre takes the current position as the
        // start of a field's value.
        return entre(n, vide);
    }
    // After "</": the name of the element open, blanks, ">".
    bool fermeture(const char *chevron)
    {
        ++m_p;
        if (m_profondeur == 0)
            return false;
        const Element &ouvert = m_pile[m_profondeur - 1];
        const size_t n = ouvert.nom.size();
        // The strict size test guarantees a byte after the name, and checking that byte keeps
        // "</Nomade>" from closing "<Nom>".
        if (size_t(m_fin - m_p) <= n || std::memcmp(m_p, ouvert.nom.data(), n) != 0 || est(m_p[n], SuiteNom))
            return false;
        m_p += n;
        blancs();
        if (m_p == m_fin || *m_p++ != '>')
            return false;
        // The value ends at the "<" of this end tag, not at the cursor, which is already past it.
        // An open field cannot have children, so it is necessarily the top of the stack.
        if (ouvert.genre == Genre::Champ && !garde(chevron))
            return false;
        --m_profondeur;
        return true;
    }

    // An element begins: the root, the client and the documents are noted, and the first
    // element of each name read among their children.
    bool entre(string_view n, bool vide)
    {
        // Refusing children here also protects m_champ: no document can be added while it points
        // into the last one, so growth of m_documents cannot leave it dangling.
        if (m_champ)
            return false; // markup inside a value
        Genre genre = Genre::Autre;
        const std::size_t profondeur = m_profondeur;
        const Genre parent = profondeur > 0 ? m_pile[profondeur - 1].genre : Genre::Autre;
        if (profondeur == 0) {
            // A second root, or one with another name, stops the reading.
            if (m_racineVue || n != "Dossier")
                return false;
            m_racineVue = true;
        } else if (profondeur == 1 && n == "Client" && !m_clientVu) {
            // A later Client at this level is treated as an ordinary element, so its children are
            // not read.
            m_clientVu = true;
            genre = Genre::Client;
        } else if (profondeur == 1 && n == "DocumentS") {
            // Added as soon as the tag opens, so a document without any known field still has an
            // entry, and the entries follow file order.
            m_e.m_documents.emplace_back();
            genre = Genre::Document;
        } else if (profondeur == 2 && parent == Genre::Client) {
            const int i = indexDe(champsClient, n);
            // A negative debut means not read yet, so the first occurrence wins and later ones are
            // passed over like unknown elements.
            m_champ = i >= 0 && m_e.m_client[size_t(i)].debut < 0 ? &m_e.m_client[size_t(i)] : nullptr;
        } else if (profondeur == 2 && parent == Genre::Document) {
            const int i = indexDe(champsDocument, n);
            auto &champs = m_e.m_documents.back();
            m_champ = i >= 0 && champs[size_t(i)].debut < 0 ? &champs[size_t(i)] : nullptr;
        }
        if (m_champ) {
            genre = Genre::Champ;
            m_debutValeur = m_p;
        }
        // A self-closed element has no end tag to come, so it is not pushed. For a field, garde
        // receives an empty range and records size 0; debut is then no longer negative, which
        // marks the field as read.
        if (vide)
            return genre != Genre::Champ || garde(m_p);
        // Checked before the push because the stack has a fixed size: a 257th open element ends
        // the reading.
        if (m_profondeur == m_pile.size())
            return false;
        m_pile[m_profondeur++] = {n, genre};
        return true;
    }

    // The value of the element read, from its start to fin: references replaced, in UTF-8.
    bool garde(const char *fin)
    {
        QByteArray &t = m_e.m_textes;
        // Values follow one another in the buffer with no separator, so debut and taille are what
        // delimit them. "Caf&#233;" read first gets debut 0 and taille 5, counted in UTF-8 bytes.
        m_champ->debut = t.size();
        for (const char *p = m_debutValeur; p < fin;) {
            const char *esperluette = static_cast<const char *>(std::memchr(p, '&', size_t(fin - p)));
            const char *finTexte = esperluette ? esperluette : fin;
            // Runs between references are copied or converted as a block. Splitting at "&" before
            // conversion works because that byte has the same meaning in UTF-8 and in both 8-bit
            // code pages.
            if (m_encodage == encodagexml::Encodage::Utf8)
                t.append(p, finTexte - p);
            else
                encodagexml::ajouteUtf8(t, p, finTexte - p, m_encodage);
            if (!esperluette)
                break;
            // The longest reference taken on is "&", nine characters and ";", eleven bytes, so the
            // search for ";" stays short even after a stray "&" in a long text.
            const char *pointVirgule = static_cast<const char *>(std::memchr(esperluette, ';', size_t(std::min<qsizetype>(fin - esperluette, 12))));
            const char32_t c = pointVirgule ? reference(string_view(esperluette + 1, size_t(pointVirgule - esperluette - 1))) : 0;
            // A bare "&" or an unknown entity gives up the whole reading rather than storing a
            // doubtful value.
            if (!c)
                return false;
            ajouteCode(t, c);
            p = pointVirgule + 1;
        }
        m_champ->taille = t.size() - m_champ->debut;
        // Ends the field, so that entre accepts elements again.
        m_champ = nullptr;
        return true;
    }

    EntetesDossier &m_e;
    encodagexml::Encodage m_encodage;
    const char *m_p;
    const char *m_fin;
    std::array<Element, 256> m_pile;  // the elements open, deeper ones send to the whole tree
    size_t m_profondeur = 0;
    bool m_racineVue = false;
    bool m_clientVu = false;
    EntetesDossier::Place *m_champ = nullptr;  // the value being read
    // Set by entre and used by garde; it points to the raw bytes, before any decoding.
    const char *m_debutValeur = nullptr;
};

std::optional<EntetesDossier> EntetesDossier::lis(const QByteArray &octets)
{
    EntetesDossier e;
    // Room for typical short values, to spare reallocations; longer content still grows the
    // buffer.
    e.m_textes.reserve(1024);
    // The reader is a temporary that fills e by reference and is gone before e is returned. What
    // remains in e refers to its own buffer through offsets, not to octets.
    if (!LecteurEntetes(octets, e).lis())
        return std::nullopt;
    return e;
}
