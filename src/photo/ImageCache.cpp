#include "photo/ImageCache.h"

#include "core/LibraryGate.h"
#include "photo/ImageCodecs.h"
#include "photo/ImageProbe.h"
#include "photo/RawCodec.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMutexLocker>
#include <QScopeGuard>
#include <QThread>
#include <QThreadPool>
#include <QtDebug>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <stdexcept>

namespace {

// The statics that decodes read are never destroyed, like the cache itself: a decode still
// running on a background thread when the process ends must not find them gone.
const QSet<QString> &rawSuffixes()
{
    static const auto *suffixes = new QSet<QString>(ImageCache::rawSuffixList().cbegin(),
                                                    ImageCache::rawSuffixList().cend());
    return *suffixes;
}

QString readablePath(const QFile &file, const QString &path);

// Decodes the RAW file at path to 8-bit RGB (a buffer of its own), widening a monochrome
// sensor's one channel like any grey image. Sets *refused when the file must not go to any other
// decoder either: not a regular file, or too large. Says why in the debug log.
cv::Mat decodeRaw(const QString &path, const QSize &displayBox, bool *refused)
{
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

// Why path could not be opened as a regular file of a sane size.
ImageCache::Problem unreadable(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return ImageCache::Problem::Missing;
    if (!info.isFile())
        return ImageCache::Problem::NotRegularFile;
    return info.size() == 0 ? ImageCache::Problem::EmptyFile : ImageCache::Problem::FileTooLarge;
}

// Opens path for the non-RAW decoders when it is a regular file of a sane size whose header
// declares a size within the pixel budget and, for a JPEG, that holds scan data. Says why in the
// debug log and returns the problem when it is refused.
ImageCache::Problem openDecodable(const QString &path, QFile &file)
{
    QString reason;
    if (!ImageProbe::openRegularFile(path, file, &reason)) {
        qWarning("Not reading %s: %s", qPrintable(path), qPrintable(reason));
        return unreadable(path);
    }
    const QSize size = ImageProbe::declaredSize(file);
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

// The whole of a vetted file; its size is known and capped, so the read is bounded even for a
// file that grows meanwhile.
QByteArray readWholeFile(QFile &file)
{
    if (!file.seek(0))
        return {};
    return file.read(file.size());
}

// Decodes an in-memory file to 8-bit BGR; empty when the bytes are not an image it knows or
// the codecs are unavailable. Throws when a decoder fails on malformed bytes, so that callers
// treat that as the end of the file rather than handing it to the next reader.
cv::Mat decodeBytes(const QByteArray &bytes)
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

// The first frame of an image only the toolkit reads (GIF, ICO), as 8-bit BGR like imdecode's.
cv::Mat decodeBytesWithQt(const QByteArray &bytes)
{
    const LibraryGate::Pass decoding;
    if (!decoding)
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QImage image = reader.read().convertToFormat(QImage::Format_RGB888);
    if (image.isNull())
        return {};
    const cv::Mat rgb(image.height(), image.width(), CV_8UC3, const_cast<uchar *>(image.bits()),
                      size_t(image.bytesPerLine()));
    cv::Mat bgr;
    cv::cvtColor(rgb, bgr, cv::COLOR_RGB2BGR);
    return bgr;
}

QImage readWithQt(const QByteArray &bytes, const QSize &box)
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
    if (stored.isValid()) {
        // Let the reader decode at (about) display size: a JPEG then skips most of its work.
        const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
        const QSize shown = turned ? stored.transposed() : stored;
        const QSize target = shown.scaled(box, Qt::KeepAspectRatio);
        if (target.width() < shown.width() && target.height() < shown.height() && !target.isEmpty())
            reader.setScaledSize(turned ? target.transposed() : target);
    }
    return reader.read();
}

// Copying a large image is mostly page faults on fresh memory, which several threads
// take faster than one.
cv::Mat deepCopy(const cv::Mat &source)
{
    const LibraryGate::Pass copying;
    if (!copying)
        throw std::runtime_error("the program is ending");
    constexpr size_t ParallelBytes = 8 << 20;
    if (source.total() * source.elemSize() < ParallelBytes)
        return source.clone();
    cv::Mat copy(source.size(), source.type());
    cv::parallel_for_(cv::Range(0, source.rows), [&](const cv::Range &rows) {
        source.rowRange(rows.start, rows.end).copyTo(copy.rowRange(rows.start, rows.end));
    });
    return copy;
}

// A name under which another library can open the file already vetted and opened: on Linux the
// open descriptor itself, so the name cannot be swapped for a FIFO in between.
QString readablePath(const QFile &file, const QString &path)
{
#ifdef Q_OS_LINUX
    if (file.handle() >= 0)
        return QStringLiteral("/proc/self/fd/%1").arg(file.handle());
#else
    Q_UNUSED(file)
#endif
    return path;
}

void dropThumbnailsAtExit()
{
    // Pixmaps must not outlive the GUI application that made them. Decodes not started yet
    // are dropped too: nobody is left to receive them.
    ImageCache::backgroundPool()->clear();
    ImageCache::instance().clear();
}

} // namespace

namespace {

std::atomic_bool decodeHookSet {false};

QMutex &decodeHookMutex()
{
    static auto *mutex = new QMutex;
    return *mutex;
}

ImageCache::DecodeHook &decodeHook()
{
    static auto *hook = new ImageCache::DecodeHook;
    return *hook;
}

// Runs a copy, so that the hook may be replaced while a decode is held inside it.
void callDecodeHook(const QString &path)
{
    if (!decodeHookSet.load(std::memory_order_acquire))
        return;
    ImageCache::DecodeHook hook;
    {
        QMutexLocker locker(&decodeHookMutex());
        hook = decodeHook();
    }
    if (hook)
        hook(path);
}

} // namespace

ImageCache &ImageCache::instance()
{
    // Never destroyed: a decode left running on a background thread at exit may still store
    // its result here while the process ends.
    static ImageCache *cache = new ImageCache;
    return *cache;
}

ImageCache::ImageCache()
{
    m_thumbnails.setMaxCost(ThumbnailCapacity);
    m_matrices.setMaxCost(MatrixCapacity);
    qAddPostRoutine(dropThumbnailsAtExit);
}

ImageCache::~ImageCache() = default;

const QStringList &ImageCache::rawSuffixList()
{
    static const auto *suffixes = new QStringList {
        QStringLiteral("cr2"), QStringLiteral("cr3"), QStringLiteral("nef"), QStringLiteral("nrw"),
        QStringLiteral("arw"), QStringLiteral("srf"), QStringLiteral("orf"), QStringLiteral("raf"),
        QStringLiteral("rw2"), QStringLiteral("pef"), QStringLiteral("dng"), QStringLiteral("raw"),
        QStringLiteral("srw"), QStringLiteral("x3f"), QStringLiteral("3fr"), QStringLiteral("iiq"),
        QStringLiteral("rwl"), QStringLiteral("kdc"), QStringLiteral("dcr"), QStringLiteral("erf"),
    };
    return *suffixes;
}

const QStringList &ImageCache::supportedSuffixes()
{
    static const auto *suffixes = [] {
        auto *list = new QStringList {
            QStringLiteral("png"),  QStringLiteral("jpg"), QStringLiteral("jpeg"),
            QStringLiteral("gif"),  QStringLiteral("bmp"), QStringLiteral("tiff"),
            QStringLiteral("webp"), QStringLiteral("ico"),
        };
        *list += rawSuffixList();
        return list;
    }();
    return *suffixes;
}

bool ImageCache::isSupportedSuffix(const QString &path)
{
    return supportedSuffixes().contains(QFileInfo(path).suffix().toLower());
}

bool ImageCache::isRawFile(const QString &path)
{
    return rawSuffixes().contains(QFileInfo(path).suffix().toLower());
}

cv::Mat ImageCache::decodeRawToMat(const QString &path)
{
    return rawMatrix(path, nullptr);
}

cv::Mat ImageCache::rawMatrix(const QString &path, bool *refused)
{
    const LibraryGate::Pass decoding;
    if (!decoding)
        return {};
    try {
        const cv::Mat rgb = decodeRaw(path, {}, refused);
        cv::Mat bgr;
        if (!rgb.empty())
            cv::cvtColor(rgb, bgr, cv::COLOR_RGB2BGR);
        return bgr;
    } catch (const std::exception &e) {
        qWarning("RAW decoding of %s failed: %s", qPrintable(path), e.what());
    }
    return {};
}

QImage ImageCache::decodeRawToImage(const QString &path)
{
    return rawImage(path, {}, nullptr);
}

QImage ImageCache::rawImage(const QString &path, const QSize &displayBox, bool *refused)
{
    const LibraryGate::Pass decoding;
    if (!decoding)
        return {};
    try {
        const cv::Mat rgb = decodeRaw(path, displayBox, refused);
        if (rgb.empty())
            return {};
        return QImage(rgb.data, rgb.cols, rgb.rows, int(rgb.step), QImage::Format_RGB888).copy();
    } catch (const std::exception &e) {
        qWarning("RAW decoding of %s failed: %s", qPrintable(path), e.what());
    }
    return {};
}

QString ImageCache::problemText(Problem problem)
{
    switch (problem) {
    case Problem::None:
        break;
    case Problem::Missing:
        return QStringLiteral("no such file");
    case Problem::NotRegularFile:
        return QStringLiteral("not a regular file");
    case Problem::EmptyFile:
        return QStringLiteral("empty file");
    case Problem::FileTooLarge:
        return QStringLiteral("file larger than %1 GiB").arg(ImageProbe::MaxFileBytes >> 30);
    case Problem::NotAnImage:
        return QStringLiteral("not an image");
    case Problem::TooManyPixels:
        return QStringLiteral("larger than %1 megapixels").arg(ImageProbe::MaxPixels / 1000000);
    case Problem::Truncated:
        return QStringLiteral("file is truncated");
    case Problem::Undecodable:
        return QStringLiteral("damaged image data");
    case Problem::NoMemory:
        return QStringLiteral("not enough memory");
    case Problem::RawPreviewOnly:
        return QStringLiteral("camera RAW plugin unavailable; colors from the embedded preview");
    }
    return {};
}

cv::Mat ImageCache::loadForProcessing(const QString &path, Problem *problem)
{
    return load(path, false, problem);
}

cv::Mat ImageCache::sharedForProcessing(const QString &path, Problem *problem)
{
    return load(path, true, problem);
}

cv::Mat ImageCache::load(const QString &path, bool shared, Problem *problem)
{
    Problem found = Problem::None;
    const auto report = qScopeGuard([&] {
        if (problem)
            *problem = found;
    });
    {
        QMutexLocker locker(&m_mutex);
        if (const CachedImage *cached = m_matrices.object(path)) {
            found = cached->warning;
            if (shared)
                return cached->image;
            try {
                return deepCopy(cached->image);
            } catch (const std::exception &e) {
                qWarning("No memory for a copy of %s: %s", qPrintable(path), e.what());
                found = Problem::NoMemory;
                return {};
            }
        }
    }

    callDecodeHook(path);
    cv::Mat image;
    if (isRawFile(path)) {
        bool refused = false;
        image = rawMatrix(path, &refused);
        if (refused) {
            found = unreadable(path);
            if (found == Problem::FileTooLarge
                && QFileInfo(path).size() <= ImageProbe::MaxFileBytes)
                found = Problem::TooManyPixels; // LibRaw refused it on the pixel budget
            return {};
        }
    }
    bool truncated = false;
    if (image.empty()) {
        QFile file;
        found = openDecodable(path, file);
        if (found != Problem::None)
            return {};
        QByteArray bytes;
        try {
            bytes = readWholeFile(file);
            image = decodeBytes(bytes);
            if (image.empty())
                image = decodeBytesWithQt(bytes);
        } catch (const std::exception &e) {
            // Malformed headers make OpenCV throw; to callers that is just a file that cannot
            // be decoded.
            qWarning("Decoding of %s failed: %s", qPrintable(path), e.what());
            image.release();
        }
        truncated = ImageProbe::isTruncated(bytes);
        if (image.empty()) {
            found = truncated ? Problem::Truncated : Problem::Undecodable;
            return {};
        }
        if (truncated)
            found = Problem::Truncated;
        else if (isRawFile(path) && !RawCodec::instance().isLoaded())
            found = Problem::RawPreviewOnly;
    }
    if (image.empty()) {
        found = Problem::Undecodable;
        return {};
    }

    CachedImage *copy = nullptr;
    try {
        copy = new CachedImage {shared ? image : deepCopy(image), found};
    } catch (const std::exception &e) {
        // The caller still gets its image; only the cache goes without.
        qWarning("Not caching %s: %s", qPrintable(path), e.what());
        return image;
    }
    QMutexLocker locker(&m_mutex);
    m_matrices.insert(path, copy);
    return image;
}

QPixmap ImageCache::thumbnail(const QString &path, const QSize &box)
{
    const QPixmap cached = cachedThumbnail(path, box);
    if (!cached.isNull())
        return cached;
    return storeThumbnail(path, box, thumbnailImage(path, box));
}

QPixmap ImageCache::cachedThumbnail(const QString &path, const QSize &box)
{
    if (box.isEmpty())
        return {};
    QMutexLocker locker(&m_mutex);
    if (const QPixmap *cached = m_thumbnails.object(thumbnailKey(path, box)))
        return *cached;
    return {};
}

QImage ImageCache::thumbnailImage(const QString &path, const QSize &box)
{
    if (box.isEmpty())
        return {};
    callDecodeHook(path);
    QImage image;
    if (isRawFile(path)) {
        bool refused = false;
        image = rawImage(path, box, &refused);
        if (refused)
            return {};
    }
    if (image.isNull()) {
        // Vetted once for both readers: what one refuses on size the other never sees.
        QFile file;
        if (openDecodable(path, file) != Problem::None)
            return {};
        const QByteArray bytes = readWholeFile(file);
        image = readWithQt(bytes, box);
        if (image.isNull()) {
            try {
                const cv::Mat bgr = decodeBytes(bytes);
                const LibraryGate::Pass converting;
                if (!bgr.empty() && converting) {
                    cv::Mat rgb;
                    cv::cvtColor(bgr, rgb, cv::COLOR_BGR2RGB);
                    image
                        = QImage(rgb.data, rgb.cols, rgb.rows, int(rgb.step), QImage::Format_RGB888)
                              .copy();
                }
            } catch (const std::exception &e) {
                qWarning("Decoding of %s failed: %s", qPrintable(path), e.what());
            }
        }
    }
    const LibraryGate::Pass scaling;
    if (image.isNull() || !scaling)
        return {};
    return image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QThreadPool *ImageCache::backgroundPool()
{
    static QThreadPool *pool = [] {
        auto *created = new QThreadPool;
        created->setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
        return created;
    }();
    return pool;
}

void ImageCache::setDecodeHook(DecodeHook hook)
{
    QMutexLocker locker(&decodeHookMutex());
    decodeHookSet = bool(hook);
    decodeHook() = std::move(hook);
}

QPixmap ImageCache::storeThumbnail(const QString &path, const QSize &box, const QImage &image)
{
    if (box.isEmpty() || image.isNull())
        return {};
    const QPixmap pixmap = QPixmap::fromImage(image);
    if (pixmap.isNull())
        return {};

    QMutexLocker locker(&m_mutex);
    const QString key = thumbnailKey(path, box);
    m_thumbnails.insert(key, new QPixmap(pixmap));
    m_thumbnailIndex[path].insert(key);
    return pixmap;
}

bool ImageCache::hasProcessingImage(const QString &path)
{
    QMutexLocker locker(&m_mutex);
    return m_matrices.contains(path);
}

void ImageCache::removeImage(const QString &path)
{
    QMutexLocker locker(&m_mutex);
    m_matrices.remove(path);
    const QSet<QString> keys = m_thumbnailIndex.take(path);
    for (const QString &key : keys)
        m_thumbnails.remove(key);
}

void ImageCache::storeProcessingImage(const QString &path, const cv::Mat &image)
{
    if (image.empty())
        return;
    CachedImage *copy = nullptr;
    try {
        copy = new CachedImage {deepCopy(image), Problem::None};
    } catch (const std::exception &e) {
        qWarning("Not caching %s: %s", qPrintable(path), e.what());
        QMutexLocker locker(&m_mutex);
        m_matrices.remove(path); // better no image than the previous one under this key
        return;
    }
    QMutexLocker locker(&m_mutex);
    m_matrices.remove(path);
    m_matrices.insert(path, copy);
}

void ImageCache::clear()
{
    QMutexLocker locker(&m_mutex);
    m_matrices.clear();
    m_thumbnails.clear();
    m_thumbnailIndex.clear();
}

QString ImageCache::thumbnailKey(const QString &path, const QSize &box)
{
    return QStringLiteral("%1|%2x%3").arg(path).arg(box.width()).arg(box.height());
}
