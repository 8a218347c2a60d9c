/*
 * Turns a table into checksummed, tab-separated text and back. The two writers, serialise() for
 * QString rows and EcritureTable for UTF-8 cells, share the helpers for the head, the escaping and
 * the end line. The two readers, deserialise() and lire(), both go through parcourt(), which
 * checks the end line and CRC before it hands out a row. Reading works inside the file's own
 * buffer, so the cell views last only as long as that buffer stays unchanged.
 */
#include "TableSnapshot.h"

#include "AtomicFile.h"

#include <QDir>
#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>
#include <utility>
#include <zlib.h>

namespace {

const QByteArray magie = QByteArrayLiteral("OrdivalTable");

quint32 crc32(const char *p, qsizetype n)
{
    // zlib's own CRC-32 (IEEE), many bytes at a time.
    uLong c = ::crc32(0L, Z_NULL, 0);
    // zlib takes a 32-bit length, so larger inputs go in pieces of at most 1 << 30 bytes, each
    // continuing the CRC of the one before.
    while (n > 0) {
        const uInt morceau = uInt(std::min<qsizetype>(n, 1 << 30));
        c = ::crc32(c, reinterpret_cast<const Bytef *>(p), morceau);
        p += morceau;
        n -= morceau;
    }
    return quint32(c);
}

// This set must match the escapes that cellule() decodes; it refuses a backslash followed by
// anything else.
bool aEchapper(char16_t c)
{
    return c == u'\\' || c == u'\t' || c == u'\n' || c == u'\r';
}
char16_t code(QChar c) { return c.unicode(); }
// Through unsigned char, byte 0xC3 gives 0x00C3, not 0xFFC3 where char is signed.
char16_t code(char c) { return char16_t(static_cast<unsigned char>(c)); }

// Backslash, tab, line feed and carriage return of a cell written as two characters; the
// same for a QString and for UTF-8 bytes, whose multi-byte sequences hold no ASCII byte.
template <class Sortie, class Caractere>
void ajouteCellule(Sortie &s, const Caractere *debut, const Caractere *fin)
{
    // Most cells hold nothing to escape: they go in whole.
    const auto echappe = [](Caractere c) { return aEchapper(code(c)); };
    if (std::none_of(debut, fin, echappe)) {
        s.append(debut, fin - debut);
        return;
    }
    for (const Caractere *p = debut; p < fin; ++p) {
        const char16_t u = code(*p);
        if (!aEchapper(u)) {
            s.append(*p);
            continue;
        }
        s.append(Caractere(u'\\'));
        // The last branch can only be a carriage return, since aEchapper() accepts just these four
        // characters.
        s.append(Caractere(u == u'\\' ? u'\\' : u == u'\t' ? u't' : u == u'\n' ? u'n' : u'r'));
    }
}

void ajouteLigne(QString &s, QChar etiquette, const QStringList &cellules)
{
    s += etiquette;
    // The tab goes before each cell, not between cells: that keeps a row of no cell apart from a
    // row of one empty cell.
    for (const QString &cellule : cellules) {
        s += QLatin1Char('\t');
        ajouteCellule(s, cellule.constData(), cellule.constData() + cellule.size());
    }
    s += QLatin1Char('\n');
}

// The first three lines: magic word and version, widths, header.
QByteArray debutFichier(const QStringList &entetes, const QList<int> &largeurs)
{
    QString texte = QString::fromLatin1(magie) + QStringLiteral("\t%1\n").arg(TableSnapshot::version);
    texte += QLatin1Char('W');
    for (int l : largeurs)
        texte += QLatin1Char('\t') + QString::number(l);
    texte += QLatin1Char('\n');
    ajouteLigne(texte, QLatin1Char('H'), entetes);
    return texte.toUtf8();
}

void ajouteFin(QByteArray &octets, qsizetype lignes)
{
    // Computed before the end line is appended, because the CRC covers only what precedes that
    // line.
    const quint32 crc = crc32(octets.constData(), octets.size());
    // parcourt() refuses a CRC that is not eight characters long, hence the zeros: 1a2b is written
    // 00001a2b.
    octets += "E\t" + QByteArray::number(lignes) + '\t' + QByteArray::number(crc, 16).rightJustified(8, '0') + '\n';
}

QString nomAffiche(const QString &nomFichier)
{
    return QDir::toNativeSeparators(nomFichier);
}

// One cell decoded where it stands; false on a bad escape.
bool cellule(char *debut, char *fin, QUtf8StringView &sortie)
{
    // Bytes before the first backslash are already in place. From there each escape turns two
    // bytes into one, so the write position never overtakes the read position.
    char *ecrit = static_cast<char *>(std::memchr(debut, '\\', size_t(fin - debut)));
    if (!ecrit) {
        sortie = QUtf8StringView(debut, fin - debut);
        return true;
    }
    for (const char *p = ecrit; p < fin; ++p) {
        char c = *p;
        if (c == '\\') {
            // A backslash that ends the cell has nothing to escape.
            if (++p == fin)
                return false;
            switch (*p) {
            case '\\': c = '\\'; break;
            case 't': c = '\t'; break;
            case 'n': c = '\n'; break;
            case 'r': c = '\r'; break;
            default: return false;
            }
        }
        *ecrit++ = c;
    }
    sortie = QUtf8StringView(debut, ecrit - debut);
    return true;
}

// The first tab from p, or fin. Eight bytes are looked at a time: the search runs over every
// byte of the document table at each search.
char *prochainTab(char *p, char *fin)
{
    constexpr quint64 uns = 0x0101010101010101ULL;
    for (; fin - p >= 8; p += 8) {
        quint64 mot;
        // memcpy, because p can stand at any alignment.
        std::memcpy(&mot, p, 8);
        // Bytes equal to a tab become zero, and the next line sets the top bit of zero bytes. A
        // borrow can mark a wrong byte only above a real zero, so the lowest mark is right. With
        // the first tab in the third byte, bit 23 is the lowest set and 23 / 8 gives offset 2;
        // this counting relies on little-endian order.
        const quint64 x = mot ^ (uns * '\t');
        const quint64 zeros = (x - uns) & ~x & (uns << 7);
        if (zeros)
            return p + std::countr_zero(zeros) / 8;
    }
    // Fewer than eight bytes remain, so they are read singly and nothing beyond fin is touched.
    while (p < fin && *p != '\t')
        ++p;
    return p;
}

// The cells of one line after its tag; false on a bad escape.
bool cellules(char *ligne, qsizetype taille, std::vector<QUtf8StringView> &sortie)
{
    sortie.clear();
    if (taille < 2)
        return true;
    char *const fin = ligne + taille;
    // Most lines hold no backslash: their cells are only split at the tabs.
    const bool echappes = std::memchr(ligne, '\\', size_t(taille)) != nullptr;
    // Skips the tag and its tab, which parcourt() has checked. For "R" and a tab, debut equals fin
    // and one empty cell comes out; a tab at the end of a line likewise gives a last empty cell.
    for (char *debut = ligne + 2;;) {
        // The cell's end is found before decoding, which may write a real tab into the bytes.
        char *const tab = prochainTab(debut, fin);
        QUtf8StringView c(debut, tab - debut);
        if (echappes && !cellule(debut, tab, c))
            return false;
        sortie.push_back(c);
        if (tab == fin)
            return true;
        debut = tab + 1;
    }
}

// Makes owned texts from the views, so they outlive the buffer.
QStringList textes(TableSnapshot::Cellules cellules)
{
    QStringList t;
    t.reserve(qsizetype(cellules.size()));
    for (const QUtf8StringView c : cellules)
        t.append(c.toString());
    return t;
}

} // namespace

QByteArray TableSnapshot::serialise() const
{
    QString texte;
    // Only a guess of 16 characters per cell, the tag counted as one more cell; the text still
    // grows if needed.
    texte.reserve(lignes.size() * (entetes.size() + 1) * 16);
    for (const QStringList &ligne : lignes)
        ajouteLigne(texte, QLatin1Char('R'), ligne);
    QByteArray octets = debutFichier(entetes, largeurs) + texte.toUtf8();
    ajouteFin(octets, lignes.size());
    return octets;
}

std::optional<TableSnapshot> TableSnapshot::deserialise(const QByteArray &octets, const QString &nomFichier, QString *erreur)
{
    TableSnapshot t;
    // parcourt() decodes in place, so it gets its own array; the caller's bytes stay as they were.
    QByteArray copie = octets;
    if (!parcourt(copie, nomFichier, t, [&t](Cellules c) { t.lignes.append(textes(c)); }, erreur))
        return std::nullopt;
    return t;
}

bool TableSnapshot::parcourt(QByteArray &octets, const QString &nomFichier, TableSnapshot &t,
                             const std::function<void(Cellules)> &ligne, QString *erreur)
{
    const QString nom = nomAffiche(nomFichier);
    const auto echec = [&](const QString &message) {
        if (erreur)
            *erreur = message;
        return false;
    };
    const auto endommage = [&](int ligne) {
        return echec(QStringLiteral("Le fichier %1 est endommagé (ligne %2).").arg(nom, QString::number(ligne)));
    };
    const QString incomplet = QStringLiteral("Le fichier %1 est incomplet : sa fin manque.").arg(nom);
    const qsizetype finPremiere = octets.indexOf('\n');
    const QList<QByteArray> entete = octets.left(finPremiere).split('\t');
    // A file cut inside or just after the magic word is called incomplete; an empty file or other
    // content is called foreign.
    if (finPremiere < 0 || entete.size() != 2 || entete[0] != magie)
        return echec(octets.startsWith(magie) || (!octets.isEmpty() && magie.startsWith(octets)) ? incomplet : QStringLiteral("Le fichier %1 n'est pas une table enregistrée par Ordival.").arg(nom));
    bool ok = false;
    const int v = entete[1].toInt(&ok);
    if (!ok || v < 1)
        return endommage(1);
    // Judged before the end line and the CRC, so a later format is reported as such even if its
    // end is laid out differently.
    if (v > version)
        return echec(QStringLiteral("Le fichier %1 a été enregistré par une version plus récente du programme (format %2).")
                         .arg(nom, QString::number(v)));

    // The end line: the row count and the CRC of everything before it.
    if (!octets.endsWith('\n'))
        return echec(incomplet);
    // The search starts before the final line feed and finds the one that precedes the last line.
    // If there is none, -1 + 1 gives 0 and the first line, having two fields, fails the test for
    // three.
    const qsizetype debutFin = octets.lastIndexOf('\n', octets.size() - 2) + 1;
    const QList<QByteArray> fin = octets.mid(debutFin, octets.size() - debutFin - 1).split('\t');
    if (fin.size() != 3 || fin[0] != "E")
        return echec(incomplet);
    const qsizetype annoncees = fin[1].toLongLong(&ok);
    const quint32 crcAnnonce = fin[2].toUInt(nullptr, 16);
    // This must come before any cell is decoded, as decoding changes the bytes the CRC was
    // computed on.
    if (!ok || fin[2].size() != 8 || crc32(octets.constData(), debutFin) != crcAnnonce)
        return echec(QStringLiteral("Le fichier %1 est endommagé : son contenu ne correspond plus à sa somme de contrôle.").arg(nom));

    // data() detaches shared bytes once, here; nothing below resizes the array, so pointers and
    // views into it hold.
    char *const donnees = octets.data();
    qsizetype lues = 0;
    int numero = 1;
    std::vector<QUtf8StringView> champs;
    champs.reserve(32);
    for (qsizetype debut = finPremiere + 1; debut < debutFin;) {
        // Always found, since a line feed stands just before debutFin. Those that decoding writes
        // lie inside lines already passed.
        const qsizetype finLigne = octets.indexOf('\n', debut);
        char *const l = donnees + debut;
        const qsizetype taille = finLigne - debut;
        debut = finLigne + 1;
        ++numero;
        const char etiquette = taille == 0 ? 0 : l[0];
        // cellules() skips two bytes blindly, so the tab after the tag is checked first. An empty
        // line fails here and is reported as damaged.
        const bool forme = (taille == 1 || (taille > 1 && l[1] == '\t')) && cellules(l, taille, champs);
        if (forme && etiquette == 'R' && numero > 3) {
            // The span covers champs, which the next line refills: a callback may keep the views
            // while the buffer lives, but not the span.
            ligne(champs);
            ++lues;
        } else if (forme && etiquette == 'W' && numero == 2) {
            for (const QUtf8StringView c : std::as_const(champs)) {
                t.largeurs.append(c.toString().toInt(&ok));
                if (!ok)
                    return endommage(numero);
            }
        } else if (forme && etiquette == 'H' && numero == 3) {
            t.entetes = textes(champs);
        } else {
            return endommage(numero);
        }
    }
    if (numero < 3)
        return echec(QStringLiteral("Le fichier %1 est endommagé : l'en-tête de la table manque.").arg(nom));
    // The CRC does not cover the end line, so its row count is compared separately.
    if (lues != annoncees)
        return echec(QStringLiteral("Le fichier %1 est endommagé : %2 lignes annoncées, %3 trouvées.")
                         .arg(nom, QString::number(annoncees), QString::number(lues)));
    return true;
}

bool TableSnapshot::ecrire(const QString &chemin, QString *erreur) const
{
    return writeFileAtomically(chemin, serialise(), erreur);
}

std::optional<TableSnapshot> TableSnapshot::lire(const QString &chemin, QString *erreur)
{
    QByteArray octets;
    if (!readWholeFile(chemin, octets, erreur))
        return std::nullopt;
    TableSnapshot t;
    // The buffer is local, so it is decoded directly, without the copy deserialise() makes.
    if (!parcourt(octets, chemin, t, [&t](Cellules c) { t.lignes.append(textes(c)); }, erreur))
        return std::nullopt;
    return t;
}

EcritureTable::EcritureTable(const QStringList &entetes, const QList<int> &largeurs, qsizetype tailleEstimee)
    : m_octets(debutFichier(entetes, largeurs))
{
    // The extra 64 bytes leave room for the end line even when no estimate is given.
    m_octets.reserve(std::max(tailleEstimee, m_octets.size() + 64));
}

void EcritureTable::ajouteLigne(TableSnapshot::Cellules cellules)
{
    m_octets.append('R');
    for (const QUtf8StringView c : cellules) {
        m_octets.append('\t');
        ajouteCellule(m_octets, c.data(), c.data() + c.size());
    }
    m_octets.append('\n');
    // termine() writes this count, which parcourt() compares with the rows it finds.
    ++m_lignes;
}

QByteArray EcritureTable::termine()
{
    ajouteFin(m_octets, m_lignes);
    // The buffer is left empty, without its head lines, and the count is not reset: one object
    // makes one file.
    return std::exchange(m_octets, {});
}
