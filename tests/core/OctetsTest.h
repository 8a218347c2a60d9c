#pragma once
// Builds the expected bytes of a record file field by field, independently of the program's
// record writer, from the offsets of the format's table.
#include <QByteArray>
#include <QtEndian>
#include <cstring>

class Octets
{
public:
    explicit Octets(int taille, char remplissage = '\0') : m_b(taille, remplissage) {}
    Octets &i32(int pos, qint32 v)
    {
        qToLittleEndian<qint32>(v, m_b.data() + pos);
        return *this;
    }
    Octets &f64(int pos, double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        qToLittleEndian<quint64>(bits, m_b.data() + pos);
        return *this;
    }
    Octets &u8(int pos, int v)
    {
        m_b[pos] = char(v);
        return *this;
    }
    // Length byte then the bytes, already in Windows-1252.
    Octets &str(int pos, const QByteArray &cp1252)
    {
        m_b[pos] = char(cp1252.size());
        std::memcpy(m_b.data() + pos + 1, cp1252.constData(), size_t(cp1252.size()));
        return *this;
    }
    // Bytes [pos, pos + n) set to v.
    Octets &plage(int pos, int n, char v)
    {
        std::memset(m_b.data() + pos, v, size_t(n));
        return *this;
    }
    const QByteArray &bytes() const { return m_b; }

private:
    QByteArray m_b;
};
