#pragma once

#include <QByteArray>
#include <QtEndian>

// Big-endian words in and out of the binary swatch files. The reader never moves past the end
// of its bytes: a read that does not fit fails and leaves the position where it was.
class SwatchBytes
{
public:
    explicit SwatchBytes(const QByteArray &data)
        : m_data(data)
    { }

    qsizetype remaining() const { return m_data.size() - m_pos; }

    bool u8(quint8 *value) { return read(value); }
    bool u16(quint16 *value) { return read(value); }
    bool u32(quint32 *value) { return read(value); }
    bool skip(qsizetype n)
    {
        if (n < 0 || remaining() < n)
            return false;
        m_pos += n;
        return true;
    }
    // n big-endian UTF-16 code units.
    bool utf16(qsizetype units, QString *text)
    {
        if (units < 0 || remaining() / 2 < units)
            return false;
        text->resize(units);
        for (qsizetype i = 0; i < units; ++i)
            (*text)[i] = QChar(qFromBigEndian<quint16>(m_data.constData() + m_pos + 2 * i));
        m_pos += 2 * units;
        return true;
    }

    static void put16(QByteArray &out, quint16 value)
    {
        char bytes[2];
        qToBigEndian(value, bytes);
        out.append(bytes, 2);
    }
    static void put32(QByteArray &out, quint32 value)
    {
        char bytes[4];
        qToBigEndian(value, bytes);
        out.append(bytes, 4);
    }

private:
    template<typename T> bool read(T *value)
    {
        if (remaining() < qsizetype(sizeof(T)))
            return false;
        *value = qFromBigEndian<T>(m_data.constData() + m_pos);
        m_pos += sizeof(T);
        return true;
    }

    const QByteArray &m_data;
    qsizetype m_pos = 0;
};
