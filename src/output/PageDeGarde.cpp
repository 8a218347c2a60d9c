/*
 * Reads and writes a header page stored as XML, where each child of the root is one graphic
 * element. charge converts the file to UTF-8, finds the kind of each element and fills its fields;
 * sauve writes them back. Both rely on the same lists of child names and on acces, which links a
 * name to a field. Children that are not expected for a kind are kept as name and text pairs and
 * written after the others.
 */
#include "PageDeGarde.h"

#include "core/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <optional>
#include <pugixml.hpp>
#include <sstream>

namespace {
struct Genre
{
    GenreElement genre;
    const char *nom;
};
constexpr Genre kGenres[] = {
    {GenreElement::Shape, "Shape"}, {GenreElement::Ligne, "Ligne"}, {GenreElement::Image, "Image"},
    {GenreElement::Texte, "Texte"}, {GenreElement::Champ, "Champ"}, {GenreElement::Memo, "Memo_"},
};

// The comparison is exact, case included. An unknown code is no error: the element gets no
// specific children, so those it has land in autres and are still saved.
GenreElement genreDe(const QString &code)
{
    for (const Genre &g : kGenres)
        if (code == QLatin1String(g.nom))
            return g.genre;
    return GenreElement::Inconnu;
}

// The children each kind carries, in the order they are written after the common ones.
QStringList enfantsDu(GenreElement g)
{
    // Font children shared by the three text kinds. A name added to these lists also needs an
    // entry in acces; without it affecte ignores the value and valeur writes an empty one.
    const QStringList police = {QStringLiteral("Couleur"), QStringLiteral("Police"), QStringLiteral("Taille"),
                                QStringLiteral("CodeAttribut")};
    switch (g) {
    case GenreElement::Shape:
        return {QStringLiteral("CouleurBord"), QStringLiteral("EpaisseurBord"), QStringLiteral("BordsArrondis")};
    case GenreElement::Ligne:
        return {QStringLiteral("Couleur"), QStringLiteral("Epaisseur"), QStringLiteral("Sens")};
    case GenreElement::Image:
        return {QStringLiteral("Chemin")};
    case GenreElement::Texte:
        return QStringList{QStringLiteral("Texte")} + police + QStringList{QStringLiteral("Alignement")};
    case GenreElement::Champ:
        return QStringList{QStringLiteral("CodeChamp"), QStringLiteral("NomChamp"), QStringLiteral("Texte")} + police
               + QStringList{QStringLiteral("Alignement")};
    case GenreElement::Memo:
        return QStringList{QStringLiteral("Chemin")} + police;
    case GenreElement::Inconnu:
        break;
    }
    return {};
}

// Written first for each element, whatever its kind. P2G and P2H are a width and a height (see
// acces), not a second corner.
const QStringList kCommuns = {QStringLiteral("CodeId"), QStringLiteral("CodeElement"), QStringLiteral("P1G"),
                              QStringLiteral("P1H"), QStringLiteral("P2G"), QStringLiteral("P2H")};

// Positions, sizes, colours and codes all lie far inside this: beyond it the value is damage,
// and adding two of them could overflow.
constexpr int kLimite = 100000000;

// nullopt for a number out of range (a text that is no number reads 0, as it always did).
std::optional<int> entier(const QString &texte)
{
    bool ok = false;
    // Whole numbers are tried first. "12.6" fails here and is rounded to 13 below, while a run of
    // digits too long for 64 bits fails here and is then refused as a double beyond the limit.
    const qlonglong v = texte.trimmed().toLongLong(&ok);
    if (ok)
        return v >= -kLimite && v <= kLimite ? std::optional<int>(int(v)) : std::nullopt;
    const double d = texte.trimmed().toDouble(&ok);
    if (!ok)
        return 0;
    return std::isfinite(d) && std::abs(d) <= kLimite ? std::optional<int>(int(std::lround(d))) : std::nullopt;
}

// Where each named child lives in the element. One table for reading and writing.
struct Acces
{
    // At most one of the three is set, and none for an unknown name. They point into the element
    // given to acces, so they must not outlive it.
    QString *texte = nullptr;
    int *nombre = nullptr;
    bool *drapeau = nullptr;
};

Acces acces(ElementPageDeGarde &e, const QString &nom)
{
    static const QHash<QString, QString ElementPageDeGarde::*> textes = {
        {QStringLiteral("CodeElement"), &ElementPageDeGarde::codeElement}, {QStringLiteral("Chemin"), &ElementPageDeGarde::chemin},
        {QStringLiteral("Texte"), &ElementPageDeGarde::texte},             {QStringLiteral("Police"), &ElementPageDeGarde::police},
        {QStringLiteral("CodeAttribut"), &ElementPageDeGarde::codeAttribut}, {QStringLiteral("NomChamp"), &ElementPageDeGarde::nomChamp},
    };
    static const QHash<QString, int ElementPageDeGarde::*> nombres = {
        {QStringLiteral("CodeId"), &ElementPageDeGarde::codeId},         {QStringLiteral("P1G"), &ElementPageDeGarde::gauche},
        {QStringLiteral("P1H"), &ElementPageDeGarde::haut},              {QStringLiteral("P2G"), &ElementPageDeGarde::largeur},
        {QStringLiteral("P2H"), &ElementPageDeGarde::hauteur},           {QStringLiteral("CouleurBord"), &ElementPageDeGarde::couleurBord},
        {QStringLiteral("EpaisseurBord"), &ElementPageDeGarde::epaisseurBord}, {QStringLiteral("Couleur"), &ElementPageDeGarde::couleur},
        {QStringLiteral("Epaisseur"), &ElementPageDeGarde::epaisseur},   {QStringLiteral("Sens"), &ElementPageDeGarde::sens},
        {QStringLiteral("Taille"), &ElementPageDeGarde::taille},         {QStringLiteral("Alignement"), &ElementPageDeGarde::alignement},
        {QStringLiteral("CodeChamp"), &ElementPageDeGarde::codeChamp},
    };
    Acces a;
    // value() gives a null member pointer for an absent name, which moves the search on to the
    // next table.
    if (auto t = textes.value(nom))
        a.texte = &(e.*t);
    else if (auto n = nombres.value(nom))
        a.nombre = &(e.*n);
    else if (nom == QLatin1String("BordsArrondis"))
        a.drapeau = &e.bordsArrondis;
    return a;
}

// Takes a non-const element only because acces hands out writable pointers; nothing is modified.
QString valeur(ElementPageDeGarde &e, const QString &nom)
{
    const Acces a = acces(e, nom);
    if (a.texte)
        return *a.texte;
    if (a.nombre)
        return QString::number(*a.nombre);
    if (a.drapeau)
        return *a.drapeau ? QStringLiteral("1") : QStringLiteral("0");
    return {};
}

void affecte(ElementPageDeGarde &e, const QString &nom, const QString &v, QStringList &avertissements)
{
    const Acces a = acces(e, nom);
    if (a.texte) {
        *a.texte = v;
    } else if (a.nombre || a.drapeau) {
        // Flags are read as numbers too. An out-of-range value is reported and replaced by 0
        // rather than making the load fail; the message quotes at most 40 characters of it.
        const std::optional<int> n = entier(v);
        if (!n)
            avertissements.append(QStringLiteral("la valeur « %1 » de %2 n'est pas admise, 0 est pris.").arg(v.left(40), nom));
        // A flag is true for exactly 1: both 2 and a refused value give false.
        if (a.nombre)
            *a.nombre = n.value_or(0);
        else
            *a.drapeau = n == 1;
    }
}

QString texteDe(const pugi::xml_node &n)
{
    return QString::fromUtf8(n.child_value());
}

// The file as UTF-8 for the parser: UTF-8 files pass as they are; a file declared in an
// 8-bit code page (or not valid UTF-8) is decoded first.
QByteArray enUtf8(const QByteArray &brut)
{
    static const QRegularExpression declaration(QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([^\"']+)[\"']"));
    // Latin-1 maps each byte to one character, so the declaration can be read before the real
    // encoding is known.
    const QString debut = QString::fromLatin1(brut.left(200));
    const QString codage = declaration.match(debut).captured(1).toLower();
    // Bytes that decode without error are returned as they are, with no conversion.
    if (codage.isEmpty() || codage == QLatin1String("utf-8") || codage == QLatin1String("utf8")) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString t = utf8.decode(brut);
        if (!utf8.hasError())
            return brut;
    }
    // Without a declaration, text that is not valid UTF-8 is read as Windows-1252, which also
    // replaces an encoding name Qt doesn't know.
    QStringDecoder decodeur(codage.isEmpty() ? "windows-1252" : codage.toLatin1().constData());
    if (!decodeur.isValid())
        decodeur = QStringDecoder("windows-1252");
    return QString(decodeur.decode(brut)).toUtf8();
}

std::string utf8(const QString &t)
{
    // Callers use c_str() on this temporary within the same expression, which is as long as it
    // lives; don't store that pointer.
    return t.toStdString();
}
} // namespace

FontSpec ElementPageDeGarde::fontSpec() const
{
    FontSpec f;
    f.name = police;
    f.size = taille;
    // Attribute positions 0 to 3 are bold, italic, underline and strike-out, in that order. The
    // stored colour is in BGR order and must be converted.
    f.bold = attribut(0);
    f.italic = attribut(1);
    f.underline = attribut(2);
    f.strikeOut = attribut(3);
    f.color = couleurDepuisBgr(couleur);
    return f;
}

double ElementPageDeGarde::yReferenceCm() const
{
    switch (genre) {
    case GenreElement::Ligne:
        // With sens 1 the line's reference is the middle of its box: top 2 cm and height 1 cm give
        // 2.5 cm. Otherwise it is the top.
        return sens == 1 ? hautCm() + hauteurCm() / 2 : hautCm();
    case GenreElement::Texte:
    case GenreElement::Champ:
        return ligneDeBaseCm();
    default:
        return hautCm();
    }
}

bool PageDeGarde::charge(const QString &chemin, QString *erreur)
{
    // Cleared before any test, so after a failed load the page has no elements left from an
    // earlier file.
    m_elements.clear();
    m_avertissements.clear();
    const QString nom = QDir::toNativeSeparators(chemin);
    if (!QFileInfo::exists(chemin)) {
        if (erreur)
            *erreur = QStringLiteral("Le fichier %1 est introuvable.").arg(nom);
        return false;
    }
    QByteArray brut;
    if (!readWholeFile(chemin, brut, erreur))
        return false;
    const QByteArray donnees = enUtf8(brut);
    pugi::xml_document doc;
    // The encoding is stated because converted text may still carry its old declaration.
    // parse_ws_pcdata_single keeps a text made only of blanks when it is the sole content of its
    // element; the default would drop it.
    const pugi::xml_parse_result r = doc.load_buffer(donnees.constData(), size_t(donnees.size()),
                                                     pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
    const pugi::xml_node racine = doc.document_element();
    if (!r || !racine) {
        if (erreur)
            *erreur = QStringLiteral("Le fichier %1 n'est pas un fichier XML lisible : %2 (position %3).")
                          .arg(nom, QString::fromUtf8(r ? "aucun élément" : r.description()))
                          .arg(r.offset);
        return false;
    }
    // Kept so that sauve writes the same root name.
    m_racine = QString::fromUtf8(racine.name());
    for (pugi::xml_node objet = racine.first_child(); objet; objet = objet.next_sibling()) {
        // Comments and loose text are skipped, and so are absent from a saved file.
        if (objet.type() != pugi::node_element)
            continue;
        ElementPageDeGarde e;
        e.balise = QString::fromUtf8(objet.name());
        // Read ahead of the loop because the kind decides which children are known, and
        // CodeElement need not come first in the file.
        e.codeElement = texteDe(objet.child("CodeElement"));
        e.genre = genreDe(e.codeElement);
        const QStringList connus = kCommuns + enfantsDu(e.genre);
        for (pugi::xml_node enfant = objet.first_child(); enfant; enfant = enfant.next_sibling()) {
            if (enfant.type() != pugi::node_element)
                continue;
            const QString n = QString::fromUtf8(enfant.name());
            // A known child that occurs twice keeps its last value, whereas autres keeps each
            // occurrence. A "Couleur" inside a Shape is not expected there and goes to autres.
            if (connus.contains(n))
                affecte(e, n, texteDe(enfant), m_avertissements);
            else
                e.autres.append({n, texteDe(enfant)});
        }
        m_elements.append(e);
    }
    // The same bad value in several elements is reported once. The file name is added afterwards,
    // as affecte doesn't know it.
    m_avertissements.removeDuplicates();
    for (QString &a : m_avertissements)
        a = nom + QStringLiteral(" : ") + a;
    return true;
}

bool PageDeGarde::sauve(const QString &chemin, QString *erreur) const
{
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node racine = doc.append_child(utf8(m_racine).c_str());
    // A copy of each element, since valeur needs a non-const one and this method is const.
    for (ElementPageDeGarde e : m_elements) {
        pugi::xml_node objet = racine.append_child(utf8(e.balise).c_str());
        // Each expected child is written, in list order, even if the loaded file lacked it; saving
        // therefore also completes and reorders an element.
        for (const QString &n : kCommuns + enfantsDu(e.genre))
            objet.append_child(utf8(n).c_str()).text().set(utf8(valeur(e, n)).c_str());
        for (const auto &[n, v] : e.autres)
            objet.append_child(utf8(n).c_str()).text().set(utf8(v).c_str());
    }
    // The document is built in memory first, so the file is replaced in one step from complete
    // content.
    std::ostringstream flux;
    doc.save(flux, "  ", pugi::format_default, pugi::encoding_utf8);
    const std::string s = flux.str();
    return writeFileAtomically(chemin, QByteArray(s.data(), qsizetype(s.size())), erreur);
}

int PageDeGarde::prochainCodeId() const
{
    // Starting at 0 gives an empty page the id 1. Ids 3 and 7 give 8: gaps are not filled.
    int plusGrand = 0;
    for (const ElementPageDeGarde &e : m_elements)
        plusGrand = std::max(plusGrand, e.codeId);
    return plusGrand + 1;
}

int PageDeGarde::ajoute(ElementPageDeGarde element)
{
    // Any id the element came with is replaced. The caller's own object is unchanged, so the
    // returned id is its way to know the new one.
    element.codeId = prochainCodeId();
    m_elements.append(element);
    return element.codeId;
}

bool PageDeGarde::estValide() const
{
    const auto aLeChamp = [this](int code) {
        return std::any_of(m_elements.cbegin(), m_elements.cend(), [code](const ElementPageDeGarde &e) {
            return e.genre == GenreElement::Champ && e.codeChamp == code;
        });
    };
    // A page needs at least the client name (1) and the document date (12), each as a Champ; a
    // Texte with the same code doesn't count.
    return aLeChamp(1) && aLeChamp(12);
}

QString PageDeGarde::nomChamp(int code)
{
    static const char *const noms[] = {"Nom client", "Adresse client", "Compl. adresse", "Compl. adresse 2",
                                       "Code postal", "Commune", "Tel Client", "Champ Libre", "Port client",
                                       "Mail client", "N° TVA client", "Date du document", "N° de Page"};
    // Codes start at 1 and the table at 0, so 12 reads noms[11], "Date du document". The bound 13
    // is the table's length, and both must change together. Other codes give an empty name.
    return code >= 1 && code <= 13 ? QString::fromUtf8(noms[code - 1]) : QString();
}

QString PageDeGarde::libelleChamp(int code)
{
    return QStringLiteral("<Champ : ") + nomChamp(code) + QStringLiteral(" >");
}
