#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <limits>

// The program's fixed-size binary record files (".dtx"): no header, one record after the
// other, little-endian integers, IEEE doubles, dates as days since 30/12/1899 and texts as
// one length byte followed by a fixed number of Windows-1252 characters. Each format places
// its fields at the offsets of its own table through EnregistrementBinaire.

namespace cp1252 {
// Characters outside the code page become "?".
QByteArray encode(const QString &texte);
QString decode(const char *octets, int taille);
inline QString decode(const QByteArray &octets) { return decode(octets.constData(), int(octets.size())); }
// A text file that older releases wrote in Windows-1252 and that may since have been saved in
// UTF-8 by another program: UTF-8 (without its byte-order mark) when the bytes are valid UTF-8.
QString decodeTexte(const QByteArray &octets);
} // namespace cp1252

// Dates of the record files: days since 30/12/1899, the fraction being the time of day (local).
double joursDepuis1899(const QDateTime &quand);
QDateTime dateHeureDepuisJours(double jours);

// One record: a fixed-size block of bytes, zero-filled when new, read and written field by
// field at explicit offsets.
class EnregistrementBinaire
{
public:
    explicit EnregistrementBinaire(int taille) : m_octets(taille, '\0') {}
    explicit EnregistrementBinaire(QByteArray octets) : m_octets(std::move(octets)) {}

    int taille() const { return int(m_octets.size()); }
    const QByteArray &octets() const { return m_octets; }

    qint32 entier32(int position) const;
    void setEntier32(int position, qint32 valeur);
    qint64 entier64(int position) const;
    void setEntier64(int position, qint64 valeur);
    double reel(int position) const;
    void setReel(int position, double valeur);
    bool drapeau(int position) const { return octet(position) != 0; }
    void setDrapeau(int position, bool valeur) { setOctet(position, valeur ? 1 : 0); }
    quint8 octet(int position) const;
    void setOctet(int position, quint8 valeur);
    QDateTime dateHeure(int position) const { return dateHeureDepuisJours(reel(position)); }
    void setDateHeure(int position, const QDateTime &valeur) { setReel(position, joursDepuis1899(valeur)); }

    // A text field of capacite characters takes 1 + capacite bytes. A longer text is cut;
    // a length byte above the capacity (a damaged file) reads as the whole field.
    QString texte(int position, int capacite) const;
    void setTexte(int position, int capacite, const QString &valeur);

private:
    QByteArray m_octets;
};

// A whole record file.
class FichierEnregistrements
{
public:
    FichierEnregistrements(QString chemin, int tailleEnregistrement)
        : m_chemin(std::move(chemin)), m_taille(tailleEnregistrement) {}

    // Reads every record. A missing file reads as empty. A file that cannot be opened, or
    // whose size is not a whole number of records, gives false and a French message naming it.
    bool lit(QList<EnregistrementBinaire> &enregistrements, QString *erreur = nullptr) const;
    // Rewrites the whole file atomically with the records, in order.
    bool ecrit(const QList<EnregistrementBinaire> &enregistrements, QString *erreur = nullptr) const;

    const QString &chemin() const { return m_chemin; }
    int tailleEnregistrement() const { return m_taille; }

private:
    QString m_chemin;
    int m_taille;
};

// A list persisted in a record file, whose records carry an integer code: load, save (whole
// rewrite), add with code = highest code + 1 (1 when empty), update and delete by code.
// R gives its format: `static constexpr int TailleEnregistrement`, `static R lit(const
// EnregistrementBinaire &)` and `void ecrit(EnregistrementBinaire &) const`; Code is its code member.
// A format whose fields have limits reads with `static R lit(const EnregistrementBinaire &,
// QStringList *avertissements)` instead, giving a field out of its range its default and a
// French warning.
template <class R, qint32 R::*Code>
class ListeEnregistrements
{
public:
    void setFichier(const QString &chemin) { m_chemin = chemin; }
    const QString &fichier() const { return m_chemin; }

    const QList<R> &enregistrements() const { return m_liste; }
    int nombre() const { return int(m_liste.size()); }
    // The last load failed: the list stays read-only until a load succeeds.
    bool illisible() const { return m_illisible; }
    void vide()
    {
        m_liste.clear();
        m_avertissements.clear();
        m_illisible = false;
    }
    // The fields the last load found out of their range.
    const QStringList &avertissements() const { return m_avertissements; }

    // Clears, then reads the whole file when it exists. After a failed read the file is
    // never overwritten by this list, so that what could not be read is not lost.
    bool charge(QString *erreur = nullptr)
    {
        vide();
        QList<EnregistrementBinaire> brut;
        if (!FichierEnregistrements(m_chemin, R::TailleEnregistrement).lit(brut, erreur)) {
            m_illisible = true;
            return false;
        }
        m_liste.reserve(brut.size());
        for (const EnregistrementBinaire &e : brut) {
            if constexpr (requires { R::lit(e, &m_avertissements); })
                m_liste.append(R::lit(e, &m_avertissements));
            else
                m_liste.append(R::lit(e));
        }
        // Named once for the file, not once per record.
        for (QString &a : m_avertissements)
            a = QStringLiteral("%1 : %2").arg(QDir::toNativeSeparators(m_chemin), a);
        m_avertissements.removeDuplicates();
        return true;
    }

    bool sauve(QString *erreur = nullptr) const
    {
        if (m_illisible) {
            if (erreur)
                *erreur = QStringLiteral("Le fichier %1 n'a pas pu être lu : il n'est pas réécrit, pour ne rien perdre.")
                              .arg(QDir::toNativeSeparators(m_chemin));
            return false;
        }
        QList<EnregistrementBinaire> brut;
        brut.reserve(m_liste.size());
        for (const R &r : m_liste) {
            EnregistrementBinaire e(R::TailleEnregistrement);
            r.ecrit(e);
            brut.append(std::move(e));
        }
        return FichierEnregistrements(m_chemin, R::TailleEnregistrement).ecrit(brut, erreur);
    }

    // Highest + 1; once a file holds the highest code there is (damaged, or edited by hand),
    // the lowest free code above 0 instead, never an overflow.
    qint32 codeSuivant() const
    {
        qint32 plusGrand = 0;
        for (const R &r : m_liste)
            plusGrand = std::max(plusGrand, r.*Code);
        if (plusGrand < std::numeric_limits<qint32>::max())
            return plusGrand + 1;
        qint32 code = 1;
        while (cherche(code))
            ++code;
        return code;
    }

    // Appends r with a new code, which is returned.
    qint32 ajoute(R r)
    {
        r.*Code = codeSuivant();
        m_liste.append(std::move(r));
        return m_liste.constLast().*Code;
    }

    // Appends r with the code it carries (formats whose codes follow another rule).
    void ajouteTel(R r) { m_liste.append(std::move(r)); }

    // The records of the listed codes take, in the positions they held, the order of the
    // list; every other record keeps its place. False, and nothing moved, when the codes are
    // not exactly those of some records.
    bool reordonne(const QList<qint32> &codes)
    {
        QList<qsizetype> places;
        for (qsizetype i = 0; i < m_liste.size(); ++i)
            if (codes.contains(m_liste[i].*Code))
                places.append(i);
        if (places.size() != codes.size())
            return false;
        QList<R> ordonnes;
        ordonnes.reserve(codes.size());
        QList<bool> pris(places.size(), false);
        for (const qint32 code : codes) {
            for (qsizetype j = 0; j < places.size(); ++j) {
                if (!pris[j] && m_liste[places[j]].*Code == code) {
                    pris[j] = true;
                    ordonnes.append(m_liste[places[j]]);
                    break;
                }
            }
        }
        if (ordonnes.size() != places.size())
            return false;
        for (qsizetype j = 0; j < places.size(); ++j)
            m_liste[places[j]] = std::move(ordonnes[j]);
        return true;
    }

    // Overwrites every record that has r's code; false when there is none.
    bool metAJour(const R &r)
    {
        bool trouve = false;
        for (R &e : m_liste) {
            if (e.*Code == r.*Code) {
                e = r;
                trouve = true;
            }
        }
        return trouve;
    }

    // Removes the first record with the code, keeping the order of the others.
    bool supprime(qint32 code)
    {
        const auto it = std::find_if(m_liste.begin(), m_liste.end(), [code](const R &r) { return r.*Code == code; });
        if (it == m_liste.end())
            return false;
        m_liste.erase(it);
        return true;
    }

    const R *cherche(qint32 code) const
    {
        for (const R &r : m_liste)
            if (r.*Code == code)
                return &r;
        return nullptr;
    }
    R *cherche(qint32 code) { return const_cast<R *>(static_cast<const ListeEnregistrements *>(this)->cherche(code)); }

private:
    QString m_chemin;
    QList<R> m_liste;
    QStringList m_avertissements;
    bool m_illisible = false;
};
