#pragma once

// Image files for loader tests, some built byte by byte for what no encoder writes:
// headers that declare far more pixels than the file holds, formats only one reader knows.

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QList>
#include <QSize>
#include <QtEndian>

#include <opencv2/imgcodecs.hpp>

#include <utility>
#include <vector>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#endif

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The image as a file's bytes in the format of extension (".png", ".jpg", ...).
inline QByteArray encode(const cv::Mat &image, const char *extension)
{
    std::vector<uchar> buffer;
    cv::imencode(extension, image, buffer);
    return QByteArray(reinterpret_cast<const char *>(buffer.data()), qsizetype(buffer.size()));
}

// The process's peak resident memory so far; a growth in it is memory a decode really used.
inline long maxResidentKb()
{
#ifdef Q_OS_LINUX
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
#else
    return 0;
#endif
}

inline quint32 pngCrc32(const QByteArray &data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : data) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline QByteArray pngChunk(const char *type, const QByteArray &payload)
{
    QByteArray chunk;
    quint32 length = qToBigEndian(quint32(payload.size()));
    chunk.append(reinterpret_cast<const char *>(&length), 4);
    const QByteArray body = QByteArray(type) + payload;
    chunk.append(body);
    quint32 crc = qToBigEndian(pngCrc32(body));
    chunk.append(reinterpret_cast<const char *>(&crc), 4);
    return chunk;
}

// A well-formed PNG that claims width x height RGB pixels but carries only a few bytes of data.
inline QByteArray pngWithHugeHeader(quint32 width, quint32 height)
{
    QByteArray ihdr;
    quint32 w = qToBigEndian(width), h = qToBigEndian(height);
    ihdr.append(reinterpret_cast<const char *>(&w), 4);
    ihdr.append(reinterpret_cast<const char *>(&h), 4);
    ihdr.append(char(8)); // bit depth
    ihdr.append(char(2)); // truecolour
    ihdr.append(char(0));
    ihdr.append(char(0));
    ihdr.append(char(0));
    const QByteArray idat = qCompress(QByteArray(64, '\0')).mid(4); // zlib stream
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr) + pngChunk("IDAT", idat)
        + pngChunk("IEND", {});
}

// A GIF of four flat quadrants in the given colours. Its LZW stream restarts every two pixels,
// so that every code stays three bits wide and no dictionary is needed to write it.
inline QByteArray quadrantGif(const QSize &size, const QList<QColor> &colours)
{
    QByteArray gif("GIF89a");
    auto le16 = [&gif](int v) {
        gif.append(char(v & 0xFF));
        gif.append(char((v >> 8) & 0xFF));
    };
    le16(size.width());
    le16(size.height());
    gif.append(char(0xF1)); // global table of 4 colours
    gif.append(char(0));
    gif.append(char(0));
    for (int i = 0; i < 4; ++i) {
        const QColor c = colours.value(i, Qt::black);
        gif.append(char(c.red()));
        gif.append(char(c.green()));
        gif.append(char(c.blue()));
    }
    gif.append(',');
    le16(0);
    le16(0);
    le16(size.width());
    le16(size.height());
    gif.append(char(0));
    gif.append(char(2)); // minimum code size

    QByteArray data;
    quint32 bits = 0;
    int bitCount = 0;
    auto code = [&](int value) {
        bits |= quint32(value) << bitCount;
        bitCount += 3;
        while (bitCount >= 8) {
            data.append(char(bits & 0xFF));
            bits >>= 8;
            bitCount -= 8;
        }
    };
    int written = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            if (written % 2 == 0)
                code(4); // clear
            code((y >= size.height() / 2 ? 2 : 0) + (x >= size.width() / 2 ? 1 : 0));
            ++written;
        }
    }
    code(5); // end of information
    if (bitCount > 0)
        data.append(char(bits & 0xFF));
    for (int i = 0; i < data.size(); i += 255) {
        const QByteArray block = data.mid(i, 255);
        gif.append(char(block.size()));
        gif.append(block);
    }
    gif.append(char(0));
    gif.append(';');
    return gif;
}

// A little-endian TIFF header whose first directory declares width x height and nothing else.
inline QByteArray tiffDeclaring(quint32 width, quint32 height)
{
    QByteArray tiff("II*\0", 4);
    auto le = [&tiff](quint32 v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            tiff.append(char((v >> (8 * i)) & 0xFF));
    };
    le(8, 4); // first directory right after the header
    le(2, 2);
    for (const auto &[tag, value] : {std::pair<int, quint32> {256, width}, {257, height}}) {
        le(quint32(tag), 2);
        le(4, 2); // LONG
        le(1, 4);
        le(value, 4);
    }
    le(0, 4);
    tiff.append(QByteArray(64, '\0'));
    return tiff;
}

// A lossless WebP header declaring width x height (each at most 16384).
inline QByteArray webpDeclaring(int width, int height)
{
    QByteArray webp("RIFF");
    const quint32 bits = quint32(width - 1) | quint32(height - 1) << 14;
    QByteArray payload(1, char(0x2F));
    for (int i = 0; i < 4; ++i)
        payload.append(char((bits >> (8 * i)) & 0xFF));
    payload.append(QByteArray(32, '\0'));
    const quint32 riffSize = quint32(4 + 8 + payload.size());
    for (int i = 0; i < 4; ++i)
        webp.append(char((riffSize >> (8 * i)) & 0xFF));
    webp.append("WEBPVP8L");
    for (int i = 0; i < 4; ++i)
        webp.append(char((quint32(payload.size()) >> (8 * i)) & 0xFF));
    return webp + payload;
}

// Offset of the first segment with this marker in a JPEG's headers, -1 when there is none.
inline qsizetype jpegMarker(const QByteArray &jpeg, uchar marker)
{
    qsizetype i = 2;
    while (i + 4 <= jpeg.size() && uchar(jpeg.at(i)) == 0xFF) {
        const uchar m = uchar(jpeg.at(i + 1));
        if (m == marker)
            return i;
        i += 2 + (uchar(jpeg.at(i + 2)) << 8 | uchar(jpeg.at(i + 3)));
    }
    return -1;
}

// A baseline JPEG up to the end of its headers, scan header included, without scan data.
inline QByteArray jpegHeadersOnly(const QByteArray &jpeg)
{
    const qsizetype sos = jpegMarker(jpeg, 0xDA);
    if (sos < 0)
        return {};
    return jpeg.left(sos + 2 + (uchar(jpeg.at(sos + 2)) << 8 | uchar(jpeg.at(sos + 3))));
}

// The same JPEG with a frame header that declares another size.
inline QByteArray jpegDeclaring(QByteArray jpeg, quint16 width, quint16 height)
{
    const qsizetype sof = jpegMarker(jpeg, 0xC0);
    if (sof < 0)
        return {};
    jpeg[sof + 5] = char(height >> 8);
    jpeg[sof + 6] = char(height & 0xFF);
    jpeg[sof + 7] = char(width >> 8);
    jpeg[sof + 8] = char(width & 0xFF);
    return jpeg;
}
