/*
 * Converts between the bytes of fixed-size record files and Qt values, in three layers. The lowest
 * one maps Windows-1252 text and day-count dates to QString and QDateTime. EnregistrementBinaire
 * uses it to read and write fields at byte offsets inside one block. FichierEnregistrements cuts a
 * whole file into such blocks and joins them again, leaving the disk work to AtomicFile. Nothing
 * in a file describes its layout, so the record size and the offsets must be the same when reading
 * and writing.
 */
#include "FichierEnregistrements.h"

#include "AtomicFile.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <QtEndian>
#include <cmath>
#include <cstring>

namespace cp1252 {
namespace {
// 0x80 to 0x9F; the five bytes Windows leaves undefined keep their C1 control code.
constexpr char16_t kPlage80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The inverse of the table lookup in decode. Outside 0x80 to 0x9F a Latin-1 character and its byte
// have the same value; the rest is searched in the table, so "œ" (0x0153), found at index 28,
// gives 0x9C.
char versOctet(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int i = 0; i < 32; ++i)
        if (kPlage80[i] == c)
            return char(0x80 + i);
    return '?';
}
} // namespace

QByteArray encode(const QString &texte)
{
    QByteArray r;
    r.reserve(texte.size());
    for (QChar c : texte)
        r.append(versOctet(c.unicode()));
    return r;
}

QString decode(const char *octets, int taille)
{
    QString r;
    r.reserve(taille);
    for (int i = 0; i < taille; ++i) {
        // char may be signed: without the cast a byte such as 0xE9 would be negative and miss the
        // range test.
        const auto b = static_cast<unsigned char>(octets[i]);
        r.append(QChar(b >= 0x80 && b < 0xA0 ? kPlage80[b - 0x80] : char16_t(b)));
    }
    return r;
}

QString decodeTexte(const QByteArray &octets)
{
    QByteArrayView v(octets);
    if (v.startsWith("\xEF\xBB\xBF"))
        v = v.sliced(3);
    // Stateless makes a sequence cut short at the end of the data count as an error, so it also
    // leads to the Windows-1252 reading. A lone 0xE9 is invalid UTF-8 and comes out as "é".
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texte = utf8.decode(v);
    return utf8.hasError() ? decode(v.constData(), int(v.size())) : texte;
}
} // namespace cp1252

namespace {
const QDate kOrigine(1899, 12, 30);
constexpr double kMsParJour = 86400000.0;
} // namespace

// Whole days plus the elapsed part of the day: 1/1/1900 at 18:00 gives 2.75. An invalid date gives
// 0, which reads back as 30/12/1899 at midnight, not as invalid.
double joursDepuis1899(const QDateTime &quand)
{
    if (!quand.isValid())
        return 0;
    return double(kOrigine.daysTo(quand.date())) + quand.time().msecsSinceStartOfDay() / kMsParJour;
}

QDateTime dateHeureDepuisJours(double jours)
{
    // From 1/1/0001 to 31/12/9999: anything else is damage, read as the origin.
    if (!std::isfinite(jours) || jours < -693593.0 || jours >= 2958466.0)
        return QDateTime(kOrigine, QTime(0, 0));
    // Rounding down, not towards zero, keeps the time of day positive before the origin: -0.75
    // gives day -1 and 0.25, so 29/12/1899 at 06:00.
    double entier = std::floor(jours);
    auto ms = qint64(std::llround((jours - entier) * kMsParJour));
    if (ms >= qint64(kMsParJour)) { // a fraction a hair below one rounds to the next midnight
        entier += 1;
        ms = 0;
    }
    return QDateTime(kOrigine.addDays(qint64(entier)), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

// The caller must keep the whole field inside the record, as for the other accessors: Q_ASSERT
// checks it in debug builds only. Fields need no alignment, as qFromLittleEndian accepts any
// address.
qint32 EnregistrementBinaire::entier32(int position) const
{
    Q_ASSERT(position >= 0 && position + 4 <= taille());
    return qFromLittleEndian<qint32>(m_octets.constData() + position);
}

void EnregistrementBinaire::setEntier32(int position, qint32 valeur)
{
    Q_ASSERT(position >= 0 && position + 4 <= taille());
    // The non-const data() detaches the array first, so a copy of the record sharing its bytes is
    // not changed.
    qToLittleEndian<qint32>(valeur, m_octets.data() + position);
}

qint64 EnregistrementBinaire::entier64(int position) const
{
    Q_ASSERT(position >= 0 && position + 8 <= taille());
    return qFromLittleEndian<qint64>(m_octets.constData() + position);
}

void EnregistrementBinaire::setEntier64(int position, qint64 valeur)
{
    Q_ASSERT(position >= 0 && position + 8 <= taille());
    qToLittleEndian<qint64>(valeur, m_octets.data() + position);
}

double EnregistrementBinaire::reel(int position) const
{
    Q_ASSERT(position >= 0 && position + 8 <= taille());
    const quint64 bits = qFromLittleEndian<quint64>(m_octets.constData() + position);
    double v;
    // Copying the bits keeps the exact value, and avoids reading an integer through a double
    // pointer, which C++ does not allow.
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

void EnregistrementBinaire::setReel(int position, double valeur)
{
    Q_ASSERT(position >= 0 && position + 8 <= taille());
    quint64 bits;
    std::memcpy(&bits, &valeur, sizeof bits);
    qToLittleEndian<quint64>(bits, m_octets.data() + position);
}

quint8 EnregistrementBinaire::octet(int position) const
{
    Q_ASSERT(position >= 0 && position < taille());
    return static_cast<quint8>(m_octets.at(position));
}

void EnregistrementBinaire::setOctet(int position, quint8 valeur)
{
    Q_ASSERT(position >= 0 && position < taille());
    m_octets[position] = char(valeur);
}

QString EnregistrementBinaire::texte(int position, int capacite) const
{
    Q_ASSERT(position >= 0 && position + 1 + capacite <= taille());
    const int longueur = std::min<int>(octet(position), capacite);
    return cp1252::decode(m_octets.constData() + position + 1, longueur);
}

// capacite must be at most 255, the most the length byte can hold. With a capacity of 5, "Ab" is
// stored as 2, 'A', 'b' and three zeros.
void EnregistrementBinaire::setTexte(int position, int capacite, const QString &valeur)
{
    Q_ASSERT(position >= 0 && position + 1 + capacite <= taille());
    const QByteArray octets = cp1252::encode(valeur).left(capacite);
    setOctet(position, quint8(octets.size()));
    std::memcpy(m_octets.data() + position + 1, octets.constData(), size_t(octets.size()));
    // Bytes after the text are not significant; zeros keep the files identical from save to save.
    std::memset(m_octets.data() + position + 1 + octets.size(), 0, size_t(capacite - octets.size()));
}

// The list is emptied first, so a failure leaves no old records in it. m_taille must not be zero,
// as it divides the file size.
bool FichierEnregistrements::lit(QList<EnregistrementBinaire> &enregistrements, QString *erreur) const
{
    enregistrements.clear();
    if (!QFileInfo::exists(m_chemin))
        return true;
    QByteArray donnees;
    if (!readWholeFile(m_chemin, donnees, erreur))
        return false;
    // With records of 64 bytes, 128 bytes give two records and 130 are refused whole; an empty
    // file passes and gives none.
    if (donnees.size() % m_taille != 0) {
        if (erreur)
            *erreur = QStringLiteral("Le fichier %1 est endommagé : sa taille (%2 octets) n'est pas un multiple de %3 octets.")
                          .arg(QDir::toNativeSeparators(m_chemin))
                          .arg(donnees.size())
                          .arg(m_taille);
        return false;
    }
    const qsizetype nombre = donnees.size() / m_taille;
    enregistrements.reserve(nombre);
    for (qsizetype i = 0; i < nombre; ++i)
        enregistrements.append(EnregistrementBinaire(donnees.mid(i * m_taille, m_taille)));
    return true;
}

bool FichierEnregistrements::ecrit(const QList<EnregistrementBinaire> &enregistrements, QString *erreur) const
{
    QByteArray donnees;
    donnees.reserve(qsizetype(enregistrements.size()) * m_taille);
    for (const EnregistrementBinaire &e : enregistrements) {
        // A record of another size would shift all those after it, and lit would then cut them at
        // the wrong places.
        Q_ASSERT(e.taille() == m_taille);
        donnees.append(e.octets());
    }
    return writeFileAtomically(m_chemin, donnees, erreur);
}
