/*
 * Judges image files by their headers and structure, without decoding pixels. openRegularFile
 * bounds the bytes, declaredSize and withinPixelBudget bound the pixels, and hasImageData and
 * isTruncated walk JPEG segments or PNG chunks to see whether the data is there. For the size,
 * Qt's readers are asked first and the WebP and TIFF parsers after them. Probes on a device begin
 * at its current position, which should be the start of the file, and restore it on return;
 * isTruncated works on bytes in memory.
 */
#include "photo/ImageProbe.h"

#include "core/LibraryGate.h"
#include "core/RegularFile.h"

#include <QFileInfo>
#include <QIODevice>
#include <QImageReader>
#include <QScopeGuard>
#include <QtEndian>

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// Restores a device's position when a probe returns.
auto keepPosition(QIODevice &device)
{
    // The guard refers to the device, which must outlive it. Callers have to bind it to a named
    // variable, as a discarded temporary would seek back at once.
    const qint64 position = device.pos();
    return qScopeGuard([&device, position] { device.seek(position); });
}

template<typename T> bool readValue(QIODevice &device, bool bigEndian, T *value)
{
    // A short read fails without touching *value, so a parser stops where a file is cut off.
    uchar raw[sizeof(T)];
    if (device.read(reinterpret_cast<char *>(raw), sizeof(T)) != qint64(sizeof(T)))
        return false;
    *value = bigEndian ? qFromBigEndian<T>(raw) : qFromLittleEndian<T>(raw);
    return true;
}

bool sizeAllowed(qint64 bytes, QString *reason)
{
    if (bytes <= 0) {
        if (reason)
            *reason = QStringLiteral("the file is empty");
        return false;
    }
    if (bytes > ImageProbe::MaxFileBytes) {
        if (reason)
            *reason = QStringLiteral("the file is larger than %1 MB")
                          .arg(ImageProbe::MaxFileBytes >> 20);
        return false;
    }
    return true;
}

} // namespace

bool ImageProbe::isSpecialFile(const QString &path)
{
    const QFileInfo info(path);
    // QFileInfo follows links: a link to a folder counts as special, a dangling link as missing.
    return info.exists() && !info.isFile();
}

bool ImageProbe::openRegularFile(const QString &path, QFile &file, QString *reason)
{
    if (!RegularFile::open(path, file, MaxFileBytes, reason))
        return false;
    // Measured on the open file, not on the path, so the size belongs to what will be read.
    if (!sizeAllowed(file.size(), reason)) {
        file.close();
        return false;
    }
    return true;
}

QSize ImageProbe::declaredSize(QIODevice &device)
{
    // Qt's image plugins are a library like any other to the end of the program.
    const LibraryGate::Pass probing;
    if (!probing)
        return {};
    const qint64 start = device.pos();
    const auto restore = keepPosition(device);
    {
        QImageReader reader(&device);
        if (reader.canRead()) {
            const QSize size = reader.size();
            if (size.isValid())
                return size;
        }
    }
    // The reader may have moved the device, and the guard acts only on return, so the fallback
    // parsers need this seek.
    device.seek(start);
    const QByteArray head = device.peek(32);
    if (head.startsWith("RIFF"))
        return webpSize(head);
    return tiffSize(device);
}

bool ImageProbe::withinPixelBudget(const QSize &size)
{
    // Multiplied in 64 bits, since 50000 x 50000 would overflow an int. 20000 x 12500 is exactly
    // 250 million and still passes.
    return size.width() > 0 && size.height() > 0
        && qint64(size.width()) * qint64(size.height()) <= MaxPixels;
}

QSize ImageProbe::tiffSize(QIODevice &device)
{
    // Follows the header to the first image directory and takes tags 256 (width) and 257 (height)
    // from it. "II" means little-endian, "MM" big-endian. Offsets are sought from the device's
    // start, so the TIFF must begin there.
    const auto restore = keepPosition(device);
    const QByteArray order = device.read(2);
    if (order != "II" && order != "MM")
        return {};
    const bool big = order == "MM";
    quint16 magic = 0;
    if (!readValue(device, big, &magic))
        return {};
    // 42 is classic TIFF with 32-bit offsets; 43 is BigTIFF with 64-bit ones, whose header also
    // states the offset size, 8.
    const bool bigTiff = magic == 43;
    if (magic != 42 && !bigTiff)
        return {};

    quint64 ifd = 0;
    if (bigTiff) {
        quint16 offsetSize = 0, zero = 0;
        if (!readValue(device, big, &offsetSize) || !readValue(device, big, &zero)
            || offsetSize != 8 || !readValue(device, big, &ifd))
            return {};
    } else {
        quint32 offset = 0;
        if (!readValue(device, big, &offset))
            return {};
        ifd = offset;
    }
    // Compared unsigned before the cast, so a huge BigTIFF offset fails here instead of turning
    // negative.
    if (ifd >= quint64(device.size()) || !device.seek(qint64(ifd)))
        return {};

    quint64 count = 0;
    if (bigTiff) {
        if (!readValue(device, big, &count))
            return {};
    } else {
        quint16 shortCount = 0;
        if (!readValue(device, big, &shortCount))
            return {};
        count = shortCount;
    }
    // The count comes from the file and can be any 64-bit number in a BigTIFF, so the loop has its
    // own limit.
    constexpr quint64 MaxEntries = 4096;
    qint64 width = -1, height = -1;
    for (quint64 i = 0; i < std::min(count, MaxEntries); ++i) {
        quint16 tag = 0, type = 0;
        quint64 valueCount = 0;
        if (!readValue(device, big, &tag) || !readValue(device, big, &type))
            return {};
        if (bigTiff) {
            if (!readValue(device, big, &valueCount))
                return {};
        } else {
            quint32 c = 0;
            if (!readValue(device, big, &c))
                return {};
            valueCount = c;
        }
        // Read even for tags that are skipped, so that the next entry starts in the right place.
        // An entry takes 12 bytes, or 20 in a BigTIFF.
        const QByteArray value = device.read(bigTiff ? 8 : 4);
        if (value.size() != (bigTiff ? 8 : 4))
            return {};
        if ((tag != 256 && tag != 257) || valueCount != 1)
            continue;
        const auto *v = reinterpret_cast<const uchar *>(value.constData());
        // Stays -1 for other types, which makes the size invalid. A 16-bit value fills the first
        // two bytes of the field in either byte order: big-endian 0F A0 00 00 is 4000. Larger
        // numbers are capped at INT_MAX, so they fit the QSize and still exceed the pixel budget.
        qint64 number = -1;
        if (type == 3) // SHORT
            number = big ? qFromBigEndian<quint16>(v) : qFromLittleEndian<quint16>(v);
        else if (type == 4) // LONG
            number = big ? qFromBigEndian<quint32>(v) : qFromLittleEndian<quint32>(v);
        else if (type == 16 && bigTiff) // LONG8
            number = qint64(std::min<quint64>(
                big ? qFromBigEndian<quint64>(v) : qFromLittleEndian<quint64>(v), INT_MAX));
        (tag == 256 ? width : height) = std::min<qint64>(number, INT_MAX);
    }
    if (width <= 0 || height <= 0)
        return {};
    return {int(width), int(height)};
}

QSize ImageProbe::webpSize(const QByteArray &head)
{
    // The first chunk has its name at 12, its length at 16 and its payload at 20, so 30 bytes
    // reach p[9], the last one read below.
    if (head.size() < 30 || !head.startsWith("RIFF") || head.mid(8, 4) != "WEBP")
        return {};
    const auto *p = reinterpret_cast<const uchar *>(head.constData()) + 20; // chunk payload
    const QByteArray chunk = head.mid(12, 4);
    if (chunk == "VP8 ") {
        if (p[3] != 0x9d || p[4] != 0x01 || p[5] != 0x2a)
            return {};
        // The low 14 bits are the size; the upper two hold a scaling hint and are masked off.
        return {qFromLittleEndian<quint16>(p + 6) & 0x3fff,
                qFromLittleEndian<quint16>(p + 8) & 0x3fff};
    }
    if (chunk == "VP8L") {
        if (p[0] != 0x2f)
            return {};
        // Both sizes are stored less one, 14 bits each: 640 x 480 is held as 639 and 479.
        const quint32 bits = qFromLittleEndian<quint32>(p + 1);
        return {int(bits & 0x3fff) + 1, int((bits >> 14) & 0x3fff) + 1};
    }
    if (chunk == "VP8X") {
        // 24-bit little-endian, less one: a width of 1920 is stored as 1919, bytes 7F 07 00.
        const int width = (p[4] | p[5] << 8 | p[6] << 16) + 1;
        const int height = (p[7] | p[8] << 8 | p[9] << 16) + 1;
        return {width, height};
    }
    return {};
}

bool ImageProbe::hasImageData(QIODevice &device)
{
    const auto restore = keepPosition(device);
    if (device.read(2) != QByteArray("\xFF\xD8", 2))
        return true; // not a JPEG
    const qint64 end = device.size();
    // Each segment moves on by at least four bytes; a file of nothing but tiny segments is left
    // to the decoder after this many.
    for (int segments = 0; segments < 65536; ++segments) {
        char byte = 0;
        do {
            if (!device.getChar(&byte))
                return false;
        } while (uchar(byte) != 0xFF);
        do {
            if (!device.getChar(&byte))
                return false;
        } while (uchar(byte) == 0xFF); // fill bytes
        const uchar marker = uchar(byte);
        if (marker == 0xD9) // end of image before any scan
            return false;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // markers without a length
        quint16 length = 0;
        if (!readValue(device, true, &length) || length < 2)
            return false;
        // The length counts its own two bytes, which are already read: a length of 16 leaves 14 to
        // skip.
        const qint64 next = device.pos() + length - 2;
        if (marker == 0xDA) {
            // Anything beyond the scan header other than a bare end marker is scan data.
            if (next >= end || !device.seek(next))
                return false;
            const QByteArray rest = device.read(2);
            return !rest.isEmpty() && rest != QByteArray("\xFF\xD9", 2);
        }
        if (next >= end || !device.seek(next))
            return false;
    }
    return true;
}

namespace {

quint32 bigEndian(const QByteArray &bytes, qsizetype at, int size)
{
    // Checks no bounds: both callers first make sure the bytes are there, and ask for two or four,
    // which fit the result.
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | uchar(bytes.at(at + i));
    return value;
}

bool jpegTruncated(const QByteArray &bytes)
{
    const qsizetype size = bytes.size();
    // Starts behind the FF D8 that isTruncated matched, then goes from marker to marker until the
    // end marker (complete) or the end of the bytes (truncated).
    qsizetype at = 2;
    while (true) {
        // The next marker: 0xFF, any fill bytes, then the code.
        while (at < size && uchar(bytes.at(at)) != 0xFF)
            ++at;
        while (at < size && uchar(bytes.at(at)) == 0xFF)
            ++at;
        if (at >= size)
            return true;
        const uchar marker = uchar(bytes.at(at++));
        if (marker == 0xD9)
            return false;
        if (marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        if (at + 2 > size)
            return true;
        // at stands on the length field, which counts itself, so adding the length lands just
        // behind the segment.
        const qsizetype next = at + qsizetype(bigEndian(bytes, at, 2));
        if (next > size)
            return true;
        at = next;
        if (marker != 0xDA)
            continue;
        // Entropy-coded data runs to the first 0xFF that is neither a stuffed zero nor a
        // restart marker.
        while (true) {
            const qsizetype ff = bytes.indexOf(char(0xFF), at);
            if (ff < 0 || ff + 1 >= size)
                return true;
            const uchar code = uchar(bytes.at(ff + 1));
            if (code == 0x00 || code == 0xFF || (code >= 0xD0 && code <= 0xD7)) {
                // After FF FF only one byte is skipped, because the second FF may begin a marker
                // itself.
                at = ff + (code == 0xFF ? 1 : 2);
                continue;
            }
            // A real marker: at stays on its FF for the outer loop to read. In a progressive JPEG
            // it may open another scan, so only the end marker finishes the walk.
            at = ff;
            break;
        }
    }
}

bool pngTruncated(const QByteArray &bytes)
{
    const qsizetype size = bytes.size();
    // Eight signature bytes, then chunks of length (4), name (4), data and checksum (4), hence 12
    // bytes besides the data.
    qsizetype at = 8;
    while (true) {
        if (at + 12 > size)
            return true;
        const qsizetype length = qsizetype(bigEndian(bytes, at, 4));
        // With 100 bytes and a chunk at 8, up to 80 bytes of data fit; a length of 81 means the
        // file was cut.
        if (length > size - at - 12)
            return true;
        if (bytes.mid(at + 4, 4) == "IEND")
            return false;
        at += 12 + length;
    }
}

} // namespace

bool ImageProbe::isTruncated(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xD8"))
        return jpegTruncated(bytes);
    if (bytes.startsWith("\x89PNG\r\n\x1A\n"))
        return pngTruncated(bytes);
    return false;
}
