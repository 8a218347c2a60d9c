/*
 * Loads, holds and saves an XML document with pugixml, and converts dates and integers between
 * text and values. Bytes read from a file are converted to UTF-8 from their detected encoding,
 * parsed in place, and given a declaration naming ISO-8859-15, the encoding that octets() produces
 * on the way out. Each load or initialisation builds a new Etat and swaps it in once complete, so
 * a failed load leaves the current document untouched. The modified flag lives in that same state
 * and is cleared by a successful save.
 */
#include "DocumentXml.h"

#include "EncodageXml.h"
#include "core/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <string>

ErreurDossier::ErreurDossier(const QString &message)
    : m_message(message)
    , m_utf8(message.toUtf8())
{
}

// Held through a pointer, so that moving a DocumentXml does not move the tree or its text, and
// nodes obtained earlier remain valid.
struct DocumentXml::Etat
{
    pugi::xml_document doc;
    // The parsed text lives in this buffer (in-place parsing): it must last as long as doc.
    QByteArray tampon;
    bool modifie = false;
};

namespace {

// Whole-file parsing: everything kept, line ends untouched (a "\r\n" typed in the sales
// conditions reads back as "\r\n"), a value made only of blanks kept as it is.
constexpr unsigned int optionsLecture = (pugi::parse_full & ~pugi::parse_eol) | pugi::parse_ws_pcdata_single;

// The texts are UTF-8, so the caller must convert them with fromUtf8(). A status not listed falls
// through to the last line.
const char *raisonFrancaise(pugi::xml_parse_status statut)
{
    switch (statut) {
    case pugi::status_ok: return "aucune erreur";
    case pugi::status_file_not_found: return "fichier introuvable";
    case pugi::status_io_error: return "erreur de lecture";
    case pugi::status_out_of_memory: return "mémoire insuffisante";
    case pugi::status_internal_error: return "erreur interne de l'analyseur XML";
    case pugi::status_unrecognized_tag: return "balise non reconnue";
    case pugi::status_bad_pi: return "déclaration ou instruction de traitement incorrecte";
    case pugi::status_bad_comment: return "commentaire incorrect";
    case pugi::status_bad_cdata: return "section CDATA incorrecte";
    case pugi::status_bad_doctype: return "déclaration de type de document incorrecte";
    case pugi::status_bad_pcdata: return "texte incorrect";
    case pugi::status_bad_start_element: return "balise ouvrante incorrecte";
    case pugi::status_bad_attribute: return "attribut incorrect";
    case pugi::status_bad_end_element: return "balise fermante incorrecte";
    case pugi::status_end_element_mismatch: return "balise fermante qui ne correspond pas à la balise ouverte";
    case pugi::status_append_invalid_root: return "racine impossible à ajouter";
    case pugi::status_no_document_element: return "aucun élément racine";
    }
    return "erreur inconnue";
}

QString nomAffiche(const QString &nomFichier)
{
    return QDir::toNativeSeparators(nomFichier);
}

// Line and column (from 1, in characters) of a byte offset in UTF-8 text.
std::pair<int, int> position(const QByteArray &texte, qsizetype offset)
{
    int ligne = 1;
    int colonne = 1;
    // Keeps the count inside the text if the offset lies beyond its end.
    const qsizetype fin = std::min(offset, texte.size());
    for (qsizetype i = 0; i < fin; ++i) {
        const char c = texte[i];
        if (c == '\n') {
            ++ligne;
            colonne = 1;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++colonne;
        }
    }
    return {ligne, colonne};
}

// The declaration says what the file is written in: ISO-8859-15, whatever it was read from.
void fixeDeclaration(pugi::xml_document &doc)
{
    pugi::xml_node decl = doc.first_child();
    // An empty document has no first child, and its null node has another type too, so it also
    // receives a declaration. It is prepended because XML allows nothing before it.
    if (decl.type() != pugi::node_declaration) {
        decl = doc.prepend_child(pugi::node_declaration);
        decl.append_attribute("version") = "1.0";
    }
    // version must exist before the next step, which inserts encoding right after it, the order
    // XML requires.
    if (!decl.attribute("version"))
        decl.prepend_attribute("version") = "1.0";
    pugi::xml_attribute enc = decl.attribute("encoding");
    if (!enc)
        enc = decl.insert_attribute_after("encoding", decl.attribute("version"));
    enc = "ISO-8859-15";
}

// pugixml delivers its output in several pieces, so each call appends.
struct EcrivainChaine : pugi::xml_writer
{
    std::string texte;
    void write(const void *data, size_t size) override { texte.append(static_cast<const char *>(data), size); }
};

} // namespace

DocumentXml::DocumentXml()
    : m_etat(std::make_unique<Etat>())
{
}

DocumentXml::~DocumentXml() = default;
DocumentXml::DocumentXml(DocumentXml &&) noexcept = default;
DocumentXml &DocumentXml::operator=(DocumentXml &&) noexcept = default;

bool DocumentXml::charge(const QString &chemin, QString *erreur)
{
    QByteArray octets;
    if (!readWholeFile(chemin, octets, erreur))
        return false;
    return chargeOctets(std::move(octets), chemin, erreur);
}

// Decodes and parses the bytes; nomFichier serves the error messages. On failure it returns false
// and m_etat keeps the previous document and its modified flag.
bool DocumentXml::chargeOctets(QByteArray octets, const QString &nomFichier, QString *erreur)
{
    QString nomEncodage;
    const encodagexml::Encodage encodage = encodagexml::detecte(octets, &nomEncodage);
    auto etat = std::make_unique<Etat>();
    // A copy is converted because the original bytes are needed again to locate a parse error.
    if (!encodagexml::versUtf8(QByteArray(octets), encodage, etat->tampon)) {
        if (erreur)
            *erreur = QStringLiteral("Le fichier %1 ne peut pas être ouvert : l'encodage « %2 » n'est pas pris en charge.")
                          .arg(nomAffiche(nomFichier), nomEncodage);
        return false;
    }
    // The parser writes into this buffer. The non-const data() detaches it first, so octets stays
    // intact even if the two were sharing their storage.
    const pugi::xml_parse_result r = etat->doc.load_buffer_inplace(etat->tampon.data(), size_t(etat->tampon.size()),
                                                                    optionsLecture, pugi::encoding_utf8);
    if (!r) {
        if (erreur) {
            // The buffer was parsed in place and is partly overwritten: count lines on a fresh copy.
            QByteArray texte;
            encodagexml::versUtf8(std::move(octets), encodage, texte);
            const auto [ligne, colonne] = position(texte, r.offset);
            *erreur = QStringLiteral("Le fichier %1 n'est pas un fichier XML valide : %2 (ligne %3, colonne %4).")
                          .arg(nomAffiche(nomFichier), QString::fromUtf8(raisonFrancaise(r.status)))
                          .arg(ligne)
                          .arg(colonne);
        }
        return false;
    }
    // The new state still counts as unmodified afterwards: correcting the declaration alone does
    // not call for a save.
    fixeDeclaration(etat->doc);
    m_etat = std::move(etat);
    return true;
}

// Replaces the document with a declaration and an empty root element, marked as unmodified.
void DocumentXml::initialise(const char *racine)
{
    auto etat = std::make_unique<Etat>();
    fixeDeclaration(etat->doc);
    etat->doc.append_child(racine);
    m_etat = std::move(etat);
}

// Written as UTF-8 first, then converted, since pugixml has no ISO-8859-15 output. The declaration
// comes from the tree, where fixeDeclaration() put it; without one pugixml would write its own,
// with no encoding named.
QByteArray DocumentXml::octets() const
{
    EcrivainChaine ecrivain;
    m_etat->doc.save(ecrivain, "  ", pugi::format_indent, pugi::encoding_utf8);
    return encodagexml::versIso885915(ecrivain.texte.data(), ecrivain.texte.size());
}

bool DocumentXml::enregistre(const QString &chemin, QString *erreur)
{
    // The flag is cleared after the write has succeeded, so a failed save still leaves the
    // document marked as modified.
    if (!writeFileAtomically(chemin, octets(), erreur))
        return false;
    m_etat->modifie = false;
    return true;
}

// Gives a null node when the document has no root element, the case estVide() reports.
pugi::xml_node DocumentXml::racine() const
{
    return m_etat->doc.document_element();
}

bool DocumentXml::estVide() const
{
    return !m_etat->doc.document_element();
}

bool DocumentXml::modifie() const
{
    return m_etat->modifie;
}

void DocumentXml::setModifie(bool modifie)
{
    m_etat->modifie = modifie;
}

// Lets other code raise the flag directly. The address belongs to the current state: a successful
// load or initialise() frees it, and the pointer must then be asked for again.
bool *DocumentXml::drapeauModifie()
{
    return &m_etat->modifie;
}

// The name is inserted as it is, without escaping, so it must be a valid element name.
QByteArray DocumentXml::fichierVide(const QString &racine)
{
    const QByteArray nom = racine.toUtf8();
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\n<") + nom + ">\n</" + nom + ">\n";
}

namespace {
// Pads with zeros on the left: 5 in width 2 gives "05". A longer number is not cut.
void ajouteNombre(QString &s, int v, int largeur)
{
    s += QString::number(v).rightJustified(largeur, QLatin1Char('0'));
}
} // namespace

// Gives "05/03/2024 09:07:00", or an empty text for an invalid date. Milliseconds are dropped.
QString texteDateXml(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    const QDate d = date.date();
    const QTime t = date.time();
    QString s;
    s.reserve(19);
    ajouteNombre(s, d.day(), 2);
    s += QLatin1Char('/');
    ajouteNombre(s, d.month(), 2);
    s += QLatin1Char('/');
    ajouteNombre(s, d.year(), 4);
    // Midnight is written as the date alone, and lisDateXml() reads a date alone as midnight, so
    // the value survives the round trip.
    if (t.hour() || t.minute() || t.second()) {
        s += QLatin1Char(' ');
        ajouteNombre(s, t.hour(), 2);
        s += QLatin1Char(':');
        ajouteNombre(s, t.minute(), 2);
        s += QLatin1Char(':');
        ajouteNombre(s, t.second(), 2);
    }
    return s;
}

// Splits the text into numbers with the separator after each, then checks count, separators and
// ranges. "12/03/2024 10:00" gives 12 "/", 3 "/", 2024 blank, 10 ":", 0 and no separator: five
// groups, seconds taken as 0. Text that does not fit returns nothing rather than a guessed date.
std::optional<QDateTime> lisDateXml(QStringView texte)
{
    // Groups of digits and the separator that follows each one.
    struct Groupe { int valeur = 0; int chiffres = 0; QChar suite; };
    Groupe g[7];
    int n = 0;
    texte = texte.trimmed();
    for (qsizetype i = 0; i < texte.size();) {
        if (n == 6)
            return std::nullopt;
        // isDigit() also accepts digits of other scripts, hence the limit to ASCII. A sign or a
        // doubled separator, as in "12//03", is refused here too.
        if (!texte[i].isDigit() || texte[i].unicode() > 127)
            return std::nullopt;
        while (i < texte.size() && texte[i].unicode() >= '0' && texte[i].unicode() <= '9') {
            // Four digits at most, which also keeps the value far from overflowing an int.
            if (++g[n].chiffres > 4)
                return std::nullopt;
            g[n].valeur = g[n].valeur * 10 + (texte[i].unicode() - '0');
            ++i;
        }
        if (i < texte.size()) {
            g[n].suite = texte[i++];
            // "12/03/2024  10:00:00": blanks between date and time count as one.
            while (g[n].suite == QLatin1Char(' ') && i < texte.size() && texte[i] == QLatin1Char(' '))
                ++i;
        }
        ++n;
    }
    // Three groups are a date, five add hours and minutes, six add seconds. Four would be an hour
    // without minutes.
    if (n != 3 && n != 5 && n != 6)
        return std::nullopt;
    const auto separateurDate = [](QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('.') || c == QLatin1Char('-'); };
    // Both date separators must be the same: "12/03-2024" is refused.
    if (!separateurDate(g[0].suite) || g[1].suite != g[0].suite)
        return std::nullopt;
    int jour = g[0].valeur, mois = g[1].valeur, annee = g[2].valeur;
    if (g[0].chiffres == 4) { // yyyy-mm-dd
        annee = g[0].valeur;
        jour = g[2].valeur;
    } else if (g[2].chiffres <= 2) {
        // Two-digit years run from 1950 to 2049: 49 becomes 2049 and 50 becomes 1950.
        annee += annee < 50 ? 2000 : 1900;
    }
    const QDate date(annee, mois, jour);
    if (!date.isValid())
        return std::nullopt;
    QTime heure(0, 0);
    if (n > 3) {
        if (g[2].suite != QLatin1Char(' ') && g[2].suite != QLatin1Char('T'))
            return std::nullopt;
        if (g[3].suite != QLatin1Char(':') || (n == 6 && g[4].suite != QLatin1Char(':')))
            return std::nullopt;
        heure = QTime(g[3].valeur, g[4].valeur, n == 6 ? g[5].valeur : 0);
        if (!heure.isValid())
            return std::nullopt;
    }
    // This also refuses a zone mark, as in "2024-03-12T10:00:00Z", where "Z" is the separator
    // after the last group.
    if (!g[n - 1].suite.isNull())
        return std::nullopt; // a separator with nothing after it
    return QDateTime(date, heure);
}

// Returns nothing for empty text, for anything but a whole number such as "4,5", and for a number
// too large for an int. A caller can thus tell a written 0 from an unreadable value.
std::optional<int> lisEntierXml(QStringView texte)
{
    texte = texte.trimmed();
    bool ok = false;
    const int v = texte.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}
