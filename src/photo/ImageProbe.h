#pragma once

#include <QFile>
#include <QSize>
#include <QString>

class QIODevice;

// Checks made before any decoder sees a file: only regular files of a sane size are opened, and
// an image is decoded only when its header declares a size within the pixel budget. A small file
// can declare billions of pixels; decoders would allocate (and some fill) all of them.
class ImageProbe
{
public:
    static constexpr qint64 MaxFileBytes = qint64(1) << 30;
    static constexpr qint64 MaxPixels = 250'000'000;

    // Opens path read-only into file when it names a regular file (links followed) of 1 to
    // MaxFileBytes bytes. FIFOs, devices, sockets and folders are refused without waiting on
    // them. On refusal file stays closed and reason says why.
    static bool openRegularFile(const QString &path, QFile &file, QString *reason = nullptr);
    // True when path exists and is something other than a regular file; a missing path is not.
    static bool isSpecialFile(const QString &path);

    // Width and height the image's header declares, read without decoding pixels; invalid when
    // neither the toolkit's readers nor the TIFF and WebP header parsers recognise the data.
    // Leaves the device at its position.
    static QSize declaredSize(QIODevice &device);
    static bool withinPixelBudget(const QSize &size);

    // False for a JPEG whose data ends before its first scan carries any data (decoders show such
    // a file as a flat grey or black picture); true for everything else, truncated scans too.
    static bool hasImageData(QIODevice &device);

    // True when a JPEG's or PNG's data stops before its end marker, so that a decoder shows at
    // most the top of the picture; false for complete files and other formats.
    static bool isTruncated(const QByteArray &bytes);

    // Header parsers for formats the toolkit cannot read here; invalid when the bytes are not one.
    static QSize tiffSize(QIODevice &device);
    static QSize webpSize(const QByteArray &head);
};
