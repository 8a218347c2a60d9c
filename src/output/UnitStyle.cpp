/*
 * Keeps the named line styles and converts them to and from fixed 72-byte records. A record passes
 * through StyleLigne::lit, which replaces unusable values, and goes back through ecrit at the same
 * offsets. TStyle searches the loaded list and makes sure the file exists with its built-in
 * styles. Edits go through the shared buffer courant, which trouve fills and ajoute appends.
 */
#include "UnitStyle.h"

#include "core/Formats.h"

#include <QFileInfo>
#include <cmath>

namespace {
// Offsets of a 72-byte style record.
enum : int {
    // Reading and writing share these offsets, so moving one changes the file format and existing
    // files would be misread.
    PosIdentifiant = 0,
    PosCode = 4, CapCode = 5,
    PosCouleur = 12,
    PosRetrait = 16,
    PosGras = 24,
    PosItalique = 25,
    PosSouligne = 26,
    PosSautLigne = 27,
    PosPolice = 28, CapPolice = 40,
    PosMajuscule = 69,
};

QString ouiNon(bool v)
{
    return v ? QStringLiteral("O") : QStringLiteral("N");
}
} // namespace

const QString TStyle::CodeTitre = QStringLiteral("*");
const QString TStyle::CodeSousTotal = QStringLiteral("STOT");

StyleLigne StyleLigne::lit(const EnregistrementBinaire &e, QStringList *avertissements)
{
    StyleLigne s;
    s.identifiant = e.entier32(PosIdentifiant);
    s.code = e.texte(PosCode, CapCode);
    s.couleur = e.entier32(PosCouleur);
    s.retrait = e.reel(PosRetrait);
    // A bad value costs only its own field: the rest of the record is kept, and a null warning
    // list just silences the message.
    if (s.couleur < 0 || s.couleur > 0xFFFFFF) {
        if (avertissements)
            avertissements->append(QStringLiteral("une couleur de style n'est pas valable, le noir est pris."));
        s.couleur = 0;
    }
    // An indent never takes the designation beyond the width of a page.
    if (!std::isfinite(s.retrait) || std::abs(s.retrait) > 20) {
        if (avertissements)
            avertissements->append(QStringLiteral("un retrait de style n'est pas valable, aucun retrait n'est pris."));
        s.retrait = 0;
    }
    s.gras = e.drapeau(PosGras);
    s.italique = e.drapeau(PosItalique);
    s.souligne = e.drapeau(PosSouligne);
    s.sautLigne = e.drapeau(PosSautLigne);
    s.police = e.texte(PosPolice, CapPolice);
    s.majuscule = e.drapeau(PosMajuscule);
    return s;
}

void StyleLigne::ecrit(EnregistrementBinaire &e) const
{
    e.setEntier32(PosIdentifiant, identifiant);
    e.setTexte(PosCode, CapCode, code);
    e.setEntier32(PosCouleur, couleur);
    e.setReel(PosRetrait, retrait);
    e.setDrapeau(PosGras, gras);
    e.setDrapeau(PosItalique, italique);
    e.setDrapeau(PosSouligne, souligne);
    e.setDrapeau(PosSautLigne, sautLigne);
    e.setTexte(PosPolice, CapPolice, police);
    e.setDrapeau(PosMajuscule, majuscule);
}

StyleLigne StyleLigne::titre()
{
    StyleLigne s;
    s.code = TStyle::CodeTitre;
    s.police = QStringLiteral("Times New Roman");
    s.gras = true;
    s.souligne = true;
    s.sautLigne = true;
    return s;
}

StyleLigne StyleLigne::sousTotal()
{
    StyleLigne s;
    s.code = TStyle::CodeSousTotal;
    s.police = QStringLiteral("Times New Roman");
    // Added to the column's left edge at 1.1 cm, this starts the sub-total text at 7.1 cm.
    s.retrait = 6;
    s.gras = true;
    s.sautLigne = true;
    return s;
}

bool TStyle::cree(QString *erreur)
{
    if (!QFileInfo::exists(fichier())) {
        // The list is emptied first, so styles held from an earlier file do not end up in the new
        // one.
        m_liste.vide();
        m_liste.ajoute(StyleLigne::titre());
        m_liste.ajoute(StyleLigne::sousTotal());
        return sauve(erreur);
    }
    // Returning here, before any save, is what keeps an unreadable file from being overwritten.
    if (!charge(erreur))
        return false;
    if (existe(CodeSousTotal))
        return true;
    m_liste.ajoute(StyleLigne::sousTotal());
    // The file is read back only if the save succeeded, so the list then matches what is on disk.
    return sauve(erreur) && charge(erreur);
}

bool TStyle::trouve(const QString &code)
{
    const StyleLigne *s = cherche(code);
    // When nothing matches, the buffer keeps its former content, so check the result before using
    // it.
    if (s)
        courant = *s;
    return s != nullptr;
}

// The comparison is case-sensitive, and among duplicates the first wins. The pointer leads into
// the list itself: do not keep it across a change to the list.
const StyleLigne *TStyle::cherche(const QString &code) const
{
    for (const StyleLigne &s : styles())
        if (s.code == code)
            return &s;
    return nullptr;
}

bool TStyle::ajoute()
{
    // The new identifier goes back into the buffer so that a following metAJour or supprime acts
    // on this style.
    courant.identifiant = m_liste.ajoute(courant);
    return true;
}

QStringList TStyle::ligneListe(const StyleLigne &s)
{
    // The order must match the list's columns. An indent of 6 is shown with two decimals, in the
    // current locale's format.
    return {s.code,
            s.police,
            Formats::courant().locale().toString(s.retrait, 'f', 2),
            QString::number(s.couleur),
            ouiNon(s.gras),
            ouiNon(s.italique),
            ouiNon(s.souligne),
            ouiNon(s.sautLigne),
            ouiNon(s.majuscule),
            QString::number(s.identifiant)};
}
