#pragma once

#include "photo/ImageCache.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QSize>
#include <QString>

#include <opencv2/core.hpp>

// The steps of reading one image file for the cache: vetting and opening the file, reading it
// whole, and handing its bytes to the decoder that knows them. The library calls hold a
// LibraryGate pass; the file reads do not.
namespace ImageDecoding {

// A name under which another library can open the file already vetted and opened: on Linux the
// open descriptor itself, so the name cannot be swapped for a FIFO in between.
QString readablePath(const QFile &file, const QString &path);

// Decodes the RAW file at path to 8-bit RGB (a buffer of its own), widening a monochrome
// sensor's one channel like any grey image. Sets *refused when the file must not go to any other
// decoder either: not a regular file, or too large. Says why in the debug log.
cv::Mat decodeRaw(const QString &path, const QSize &displayBox, bool *refused);

// Why path could not be opened as a regular file of a sane size.
ImageCache::Problem unreadable(const QString &path);

// Opens path for the non-RAW decoders when it is a regular file of a sane size whose header
// declares a size within the pixel budget and, for a JPEG, that holds scan data. Says why in the
// debug log and returns the problem when it is refused.
ImageCache::Problem openDecodable(const QString &path, QFile &file);

// The whole of a vetted file; its size is known and capped, so the read is bounded even for a
// file that grows meanwhile.
QByteArray readWholeFile(QFile &file);

// Decodes an in-memory file to 8-bit BGR; empty when the bytes are not an image it knows or
// the codecs are unavailable. Throws when a decoder fails on malformed bytes, so that callers
// treat that as the end of the file rather than handing it to the next reader.
cv::Mat decodeBytes(const QByteArray &bytes);

// The first frame of an image only the toolkit reads (GIF, ICO), as 8-bit BGR like imdecode's.
cv::Mat decodeBytesWithQt(const QByteArray &bytes);

// The image in bytes through the toolkit's readers, turned as its file says, decoded at about
// the size that fits box (full size when box is not valid).
QImage readWithQt(const QByteArray &bytes, const QSize &box);

// A copy of source in a buffer of its own. Copying a large image is mostly page faults on fresh
// memory, which several threads take faster than one.
cv::Mat deepCopy(const cv::Mat &source);

} // namespace ImageDecoding
