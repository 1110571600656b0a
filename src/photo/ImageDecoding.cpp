/*
 * Takes an image file from path to pixels in steps: openDecodable vets and opens it, readWholeFile
 * takes its bytes, and decodeBytes, decodeBytesWithQt or readWithQt turn them into an image. RAW
 * files go through decodeRaw instead, which opens the file itself and hands the codec a name for
 * it. The decoders of in-memory bytes and deepCopy first ask for a LibraryGate::Pass; when it is
 * not granted the decoders return an empty image, while deepCopy throws.
 */
#include "photo/ImageDecoding.h"

#include "core/LibraryGate.h"
#include "photo/ImageCodecs.h"
#include "photo/ImageProbe.h"
#include "photo/RawCodec.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QtDebug>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <stdexcept>

QString ImageDecoding::readablePath(const QFile &file, const QString &path)
{
#ifdef Q_OS_LINUX
    // handle() is -1 for a file that is not open. The descriptor's name works only while file
    // stays open, so the caller must keep it open during the decode.
    if (file.handle() >= 0)
        return QStringLiteral("/proc/self/fd/%1").arg(file.handle());
#else
    Q_UNUSED(file)
#endif
    return path;
}

ImageCache::Problem ImageDecoding::unreadable(const QString &path)
{
    const QFileInfo info(path);
    // A missing path also fails isFile(), so testing exists() first keeps it from being reported
    // as NotRegularFile.
    if (!info.exists())
        return ImageCache::Problem::Missing;
    if (!info.isFile())
        return ImageCache::Problem::NotRegularFile;
    return info.size() == 0 ? ImageCache::Problem::EmptyFile : ImageCache::Problem::FileTooLarge;
}

cv::Mat ImageDecoding::decodeRaw(const QString &path, const QSize &displayBox, bool *refused)
{
    // Cleared up front: a plain decoding failure returns below without setting it, which tells the
    // caller that another decoder may still try the file.
    if (refused)
        *refused = false;
    QFile file;
    QString reason;
    if (!ImageProbe::openRegularFile(path, file, &reason)) {
        qWarning("Not reading %s: %s", qPrintable(path), qPrintable(reason));
        if (refused)
            *refused = true;
        return {};
    }
    cv::Mat rgb;
    const RawCodec::Result result = RawCodec::instance().decode(
        readablePath(file, path).toLocal8Bit(), displayBox, ImageProbe::MaxPixels, &rgb, &reason);
    if (result == RawCodec::Result::Refused) {
        qWarning("Not decoding %s: %s", qPrintable(path), qPrintable(reason));
        if (refused)
            *refused = true;
        return {};
    }
    if (result != RawCodec::Result::Decoded)
        return {};
    if (rgb.channels() == 1) {
        cv::Mat widened;
        cv::cvtColor(rgb, widened, cv::COLOR_GRAY2RGB);
        return widened;
    }
    return rgb;
}

ImageCache::Problem ImageDecoding::openDecodable(const QString &path, QFile &file)
{
    QString reason;
    if (!ImageProbe::openRegularFile(path, file, &reason)) {
        qWarning("Not reading %s: %s", qPrintable(path), qPrintable(reason));
        return unreadable(path);
    }
    const QSize size = ImageProbe::declaredSize(file);
    // The 16-byte peek is a cheap format test before the whole file is read. A PNG needs 20 bytes
    // for its signature and one empty chunk, so its 16-byte head counts as truncated, while data
    // that is neither JPEG nor PNG gives false and is not read whole.
    if (!size.isValid()) {
        // A JPEG or PNG cut off inside its headers is no less an image than one cut later.
        if (file.seek(0) && ImageProbe::isTruncated(file.peek(16)) && file.seek(0)
            && ImageProbe::isTruncated(file.readAll())) {
            qWarning("Not decoding %s: the file ends inside its headers", qPrintable(path));
            return ImageCache::Problem::Truncated;
        }
        qWarning("Not decoding %s: no image format recognised", qPrintable(path));
        return ImageCache::Problem::NotAnImage;
    }
    if (!ImageProbe::withinPixelBudget(size)) {
        qWarning("Not decoding %s: it declares %d x %d pixels, more than %lld million",
                 qPrintable(path), size.width(), size.height(), ImageProbe::MaxPixels / 1000000);
        return ImageCache::Problem::TooManyPixels;
    }
    if (!ImageProbe::hasImageData(file)) {
        qWarning("Not decoding %s: the file ends before its image data", qPrintable(path));
        return ImageCache::Problem::Truncated;
    }
    return ImageCache::Problem::None;
}

QByteArray ImageDecoding::readWholeFile(QFile &file)
{
    if (!file.seek(0))
        return {};
    return file.read(file.size());
}

cv::Mat ImageDecoding::decodeBytes(const QByteArray &bytes)
{
    const LibraryGate::Pass decoding;
    if (!decoding)
        return {};
    QString error;
    cv::Mat image = ImageCodecs::instance().decode(bytes, ImageCodecs::Channels::Colour, &error);
    if (!error.isEmpty())
        throw std::runtime_error(error.toStdString());
    return image;
}

cv::Mat ImageDecoding::decodeBytesWithQt(const QByteArray &bytes)
{
    // readWithQt holds a pass of its own and gives it up on return, so the conversion below needs
    // a second one, which may be refused even though the decode succeeded.
    const QImage image = readWithQt(bytes, QSize()).convertToFormat(QImage::Format_RGB888);
    if (image.isNull())
        return {};
    const LibraryGate::Pass converting;
    if (!converting)
        return {};
    // A view of the QImage's pixels, not a copy, so image must outlive it. The row length is
    // passed because QImage pads rows to four bytes: five RGB pixels take 16 bytes, not 15.
    // cvtColor only reads through this view and writes to a new buffer.
    const cv::Mat rgb(image.height(), image.width(), CV_8UC3, const_cast<uchar *>(image.bits()),
                      size_t(image.bytesPerLine()));
    cv::Mat bgr;
    cv::cvtColor(rgb, bgr, cv::COLOR_RGB2BGR);
    return bgr;
}

QImage ImageDecoding::readWithQt(const QByteArray &bytes, const QSize &box)
{
    const LibraryGate::Pass decoding;
    if (!decoding)
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    reader.setAutoTransform(true); // the thumbnail must look like the matrix OpenCV decodes
    const QSize stored = reader.size();
    if (stored.isValid() && box.isValid()) {
        // Let the reader decode at (about) display size: a JPEG then skips most of its work.
        const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
        // The scaled size applies before the turn. A stored 4000 x 3000 photo turned by 90 degrees
        // is shown as 3000 x 4000; a 300 x 300 box gives a target of 225 x 300, which is set as
        // 300 x 225. The Rotate90 bit is also part of the 270-degree and mirrored turns. An image
        // that already fits the box is not enlarged.
        const QSize shown = turned ? stored.transposed() : stored;
        const QSize target = shown.scaled(box, Qt::KeepAspectRatio);
        if (target.width() < shown.width() && target.height() < shown.height() && !target.isEmpty())
            reader.setScaledSize(turned ? target.transposed() : target);
    }
    return reader.read();
}

cv::Mat ImageDecoding::deepCopy(const cv::Mat &source)
{
    // Throws rather than returning an empty matrix, which a caller could not tell from the copy of
    // an empty source.
    const LibraryGate::Pass copying;
    if (!copying)
        throw std::runtime_error("the program is ending");
    // 8 << 20 is 8,388,608 bytes: a 1600 x 1200 BGR image (5,760,000 bytes) is cloned on this
    // thread, a 2000 x 1500 one (9,000,000) is split.
    constexpr size_t ParallelBytes = 8 << 20;
    if (source.total() * source.elemSize() < ParallelBytes)
        return source.clone();
    cv::Mat copy(source.size(), source.type());
    // The stripes are disjoint rows, so the threads need no lock. copy already has the right size
    // and type, so copyTo fills each row view in place instead of allocating.
    cv::parallel_for_(cv::Range(0, source.rows), [&](const cv::Range &rows) {
        source.rowRange(rows.start, rows.end).copyTo(copy.rowRange(rows.start, rows.end));
    });
    return copy;
}
