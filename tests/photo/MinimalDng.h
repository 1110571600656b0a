/*
 * Builds a one-directory TIFF/DNG in memory and returns its bytes. Pixels come first, since their
 * byte count goes into an entry; a table of tagged values is then serialized into the directory,
 * with longer values gathered in a side buffer. The result is joined as header, directory, side
 * buffer, pixels. Offsets are computed before anything is joined, so a change to one part's size
 * must reach the offset arithmetic too.
 */
#pragma once

// A camera RAW file written from scratch, so that tests and benchmarks run LibRaw's real path
// without shipping sample files.

#include <QByteArray>
#include <QList>

#include <initializer_list>

// Minimal uncompressed CFA DNG (RGGB, 16 bits) in which only the red photosites see light,
// so a real demosaic gives a red image while a plain TIFF reader would see a grey pattern.
inline QByteArray redOnlyDng(int width, int height)
{
    struct Entry
    {
        quint16 tag, type;
        // Counts values of the given type, not bytes: the nine SRATIONALs of tag 50721 take 72
        // bytes.
        quint32 count;
        QByteArray value; // raw little-endian bytes
    };
    auto shorts = [](std::initializer_list<quint16> values) {
        QByteArray bytes;
        for (quint16 v : values)
            bytes.append(reinterpret_cast<const char *>(&v), 2);
        return bytes;
    };
    auto longs = [](std::initializer_list<quint32> values) {
        QByteArray bytes;
        for (quint32 v : values)
            bytes.append(reinterpret_cast<const char *>(&v), 4);
        return bytes;
    };
    auto ascii = [](const char *text) {
        return QByteArray(text) + '\0';
    };
    // Each numerator is paired with the denominator 10000, so 10000 encodes 1.0. Non-negative
    // values have the same bytes as unsigned RATIONALs, which lets tag 50728 use this too.
    auto srationals = [](std::initializer_list<qint32> numerators) {
        QByteArray bytes;
        for (qint32 n : numerators) {
            const qint32 d = 10000;
            bytes.append(reinterpret_cast<const char *>(&n), 4);
            bytes.append(reinterpret_cast<const char *>(&d), 4);
        }
        return bytes;
    };
    enum { BYTE = 1, ASCII = 2, SHORT = 3, LONG = 4, RATIONAL = 5, SRATIONAL = 10 };

    QByteArray pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const quint16 v = (y % 2 == 0 && x % 2 == 0) ? 50000 : 0;
            pixels.append(reinterpret_cast<const char *>(&v), 2);
        }

    // TIFF wants entries in ascending tag order, and the loop below writes them as listed, so
    // insert new ones by number.
    QList<Entry> entries = {
        {254, LONG, 1, longs({0})},
        {256, LONG, 1, longs({quint32(width)})},
        {257, LONG, 1, longs({quint32(height)})},
        {258, SHORT, 1, shorts({16})},
        {259, SHORT, 1, shorts({1})},
        {262, SHORT, 1, shorts({32803})}, // CFA
        {271, ASCII, 0, ascii("Tinzel")},
        {272, ASCII, 0, ascii("Test Sensor")},
        {273, LONG, 1, {}}, // strip offset, filled in below
        {274, SHORT, 1, shorts({1})},
        {277, SHORT, 1, shorts({1})},
        {278, LONG, 1, longs({quint32(height)})},
        {279, LONG, 1, longs({quint32(pixels.size())})},
        {284, SHORT, 1, shorts({1})},
        {33421, SHORT, 2, shorts({2, 2})},
        {33422, BYTE, 4, QByteArray("\x00\x01\x01\x02", 4)},
        {50706, BYTE, 4, QByteArray("\x01\x04\x00\x00", 4)},
        {50707, BYTE, 4, QByteArray("\x01\x01\x00\x00", 4)},
        {50708, ASCII, 0, ascii("Tinzel Test Sensor")},
        {50710, BYTE, 3, QByteArray("\x00\x01\x02", 3)},
        {50711, SHORT, 1, shorts({1})},
        {50717, LONG, 1, longs({65535})},
        {50721, SRATIONAL, 9, srationals({10000, 0, 0, 0, 10000, 0, 0, 0, 10000})}, // ColorMatrix1
        {50728, RATIONAL, 3, srationals({10000, 10000, 10000})}, // AsShotNeutral
        {50778, SHORT, 1, shorts({21})}, // D65
    };
    // The count includes the terminating NUL that ascii() appends.
    for (Entry &e : entries)
        if (e.type == ASCII)
            e.count = quint32(e.value.size());

    const quint32 ifdOffset = 8;
    // Entry count, 12 bytes per entry, then the next-directory link: 25 entries give 306 bytes, so
    // longer values start at 314.
    const quint32 ifdSize = 2 + quint32(entries.size()) * 12 + 4;
    quint32 dataOffset = ifdOffset + ifdSize;
    QByteArray extra; // values longer than four bytes
    QByteArray ifd = shorts({quint16(entries.size())});
    // Sums the long values with the same even rounding as the writing loop: 8 + 12 + 20 + 72 + 24
    // = 136, giving 314 + 136 = 450. Tag 273 is still empty here but becomes four bytes, which
    // stay inline, so the sum holds.
    const quint32 stripOffset = [&] {
        quint32 size = 0;
        for (const Entry &e : entries)
            if (e.value.size() > 4)
                size += quint32(e.value.size() + (e.value.size() & 1));
        return dataOffset + size;
    }();
    for (Entry &e : entries) {
        if (e.tag == 273)
            e.value = longs({stripOffset});
        ifd += shorts({e.tag, e.type}) + longs({e.count});
        if (e.value.size() <= 4) {
            ifd += e.value.leftJustified(4, '\0');
        } else {
            ifd += longs({dataOffset + quint32(extra.size())});
            extra += e.value;
            // Keeps the next value on an even offset; the 7-byte "Tinzel" string takes 8.
            if (extra.size() & 1)
                extra += '\0';
        }
    }
    // A zero link ends the directory chain.
    ifd += longs({0});
    QByteArray file("II*\0", 4);
    file += longs({ifdOffset});
    file += ifd + extra;
    Q_ASSERT(quint32(file.size()) == stripOffset);
    return file + pixels;
}
