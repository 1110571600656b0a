#include "photo/ImageCache.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMutexLocker>
#include <QtDebug>

#include <libraw/libraw.h>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <exception>
#include <memory>

namespace {

const QSet<QString> &rawSuffixes()
{
    static const QSet<QString> suffixes = {
        QStringLiteral("cr2"), QStringLiteral("cr3"), QStringLiteral("nef"), QStringLiteral("nrw"),
        QStringLiteral("arw"), QStringLiteral("srf"), QStringLiteral("orf"), QStringLiteral("raf"),
        QStringLiteral("rw2"), QStringLiteral("pef"), QStringLiteral("dng"), QStringLiteral("raw"),
        QStringLiteral("srw"), QStringLiteral("x3f"), QStringLiteral("3fr"), QStringLiteral("iiq"),
        QStringLiteral("rwl"), QStringLiteral("kdc"), QStringLiteral("dcr"), QStringLiteral("erf"),
    };
    return suffixes;
}

// Owns one processed LibRaw image and hands out its pixels as an RGB 8-8-8 view.
// The LibRaw object is large (hundreds of KB), so it lives on the heap.
class RawDecode
{
public:
    // With a display box, a photo whose half size still covers the box is decoded at half size:
    // each 2 x 2 block of photosites becomes one pixel instead of being demosaiced, which gives
    // the same colours several times faster.
    explicit RawDecode(const QString &path, const QSize &displayBox = {})
        : m_raw(std::make_unique<LibRaw>())
    {
        const QByteArray localPath = path.toLocal8Bit();
        if (m_raw->open_file(localPath.constData()) != LIBRAW_SUCCESS)
            return;
        if (displayBox.isValid()) {
            const int shorter = std::min(m_raw->imgdata.sizes.width, m_raw->imgdata.sizes.height);
            const int longestBoxSide = std::max(displayBox.width(), displayBox.height());
            m_raw->imgdata.params.half_size = shorter / 2 >= longestBoxSide ? 1 : 0;
        }
        if (m_raw->unpack() != LIBRAW_SUCCESS)
            return;
        m_raw->imgdata.params.use_camera_wb = 1;
        m_raw->imgdata.params.output_color = 1; // sRGB
        m_raw->imgdata.params.output_bps = 8;
        if (m_raw->dcraw_process() != LIBRAW_SUCCESS)
            return;
        int error = LIBRAW_SUCCESS;
        m_image = m_raw->dcraw_make_mem_image(&error);
        if (error != LIBRAW_SUCCESS && m_image) {
            LibRaw::dcraw_clear_mem(m_image);
            m_image = nullptr;
        }
    }

    ~RawDecode()
    {
        if (m_image)
            LibRaw::dcraw_clear_mem(m_image);
        m_raw->recycle();
    }

    RawDecode(const RawDecode &) = delete;
    RawDecode &operator=(const RawDecode &) = delete;

    // A three-channel RGB view of the decoder's buffer (valid while this object lives),
    // or an empty matrix when decoding failed or produced something other than 8-bit colour.
    cv::Mat rgbView() const
    {
        if (!m_image || m_image->type != LIBRAW_IMAGE_BITMAP || m_image->bits != 8
            || m_image->width == 0 || m_image->height == 0)
            return {};
        const size_t expected = size_t(m_image->width) * m_image->height * m_image->colors;
        if (m_image->data_size < expected)
            return {};
        if (m_image->colors == 3)
            return cv::Mat(m_image->height, m_image->width, CV_8UC3, m_image->data,
                           size_t(m_image->width) * 3);
        if (m_image->colors == 1) {
            // Monochrome sensors come out with one channel; widen them like any grey image.
            cv::Mat grey(m_image->height, m_image->width, CV_8UC1, m_image->data,
                         size_t(m_image->width));
            cv::Mat rgb;
            cv::cvtColor(grey, rgb, cv::COLOR_GRAY2RGB);
            return rgb;
        }
        return {};
    }

private:
    std::unique_ptr<LibRaw> m_raw;
    libraw_processed_image_t *m_image = nullptr;
};

QByteArray readWholeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    file.close();
    return bytes;
}

// Decodes an in-memory file to 8-bit BGR; empty when the bytes are not an image it knows.
cv::Mat decodeBytes(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    const cv::Mat buffer(1, int(bytes.size()), CV_8UC1, const_cast<char *>(bytes.constData()));
    return cv::imdecode(buffer, cv::IMREAD_COLOR);
}

QImage readWithQt(const QString &path, const QSize &box)
{
    QImageReader reader(path);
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
    constexpr size_t ParallelBytes = 8 << 20;
    if (source.total() * source.elemSize() < ParallelBytes)
        return source.clone();
    cv::Mat copy(source.size(), source.type());
    cv::parallel_for_(cv::Range(0, source.rows), [&](const cv::Range &rows) {
        source.rowRange(rows.start, rows.end).copyTo(copy.rowRange(rows.start, rows.end));
    });
    return copy;
}

void dropThumbnailsAtExit()
{
    // Pixmaps must not outlive the GUI application that made them.
    ImageCache::instance().clear();
}

} // namespace

ImageCache &ImageCache::instance()
{
    static ImageCache cache;
    return cache;
}

ImageCache::ImageCache()
{
    m_thumbnails.setMaxCost(ThumbnailCapacity);
    m_matrices.setMaxCost(MatrixCapacity);
    qAddPostRoutine(dropThumbnailsAtExit);
}

ImageCache::~ImageCache() = default;

bool ImageCache::isRawFile(const QString &path)
{
    return rawSuffixes().contains(QFileInfo(path).suffix().toLower());
}

cv::Mat ImageCache::decodeRawToMat(const QString &path)
{
    try {
        const RawDecode decode(path);
        const cv::Mat rgb = decode.rgbView();
        if (rgb.empty())
            return {};
        cv::Mat bgr;
        cv::cvtColor(rgb, bgr, cv::COLOR_RGB2BGR); // a new buffer, independent of LibRaw's
        return bgr;
    } catch (const std::exception &e) {
        qWarning("RAW decoding of %s failed: %s", qPrintable(path), e.what());
    } catch (...) {
        qWarning("RAW decoding of %s failed", qPrintable(path));
    }
    return {};
}

QImage ImageCache::decodeRawToImage(const QString &path)
{
    return rawImage(path, {});
}

QImage ImageCache::rawImage(const QString &path, const QSize &displayBox)
{
    try {
        const RawDecode decode(path, displayBox);
        const cv::Mat rgb = decode.rgbView();
        if (rgb.empty())
            return {};
        return QImage(rgb.data, rgb.cols, rgb.rows, int(rgb.step), QImage::Format_RGB888).copy();
    } catch (const std::exception &e) {
        qWarning("RAW decoding of %s failed: %s", qPrintable(path), e.what());
    } catch (...) {
        qWarning("RAW decoding of %s failed", qPrintable(path));
    }
    return {};
}

cv::Mat ImageCache::loadForProcessing(const QString &path)
{
    return load(path, false);
}

cv::Mat ImageCache::sharedForProcessing(const QString &path)
{
    return load(path, true);
}

cv::Mat ImageCache::load(const QString &path, bool shared)
{
    {
        QMutexLocker locker(&m_mutex);
        if (const cv::Mat *cached = m_matrices.object(path)) {
            if (shared)
                return *cached;
            try {
                return deepCopy(*cached);
            } catch (const std::exception &e) {
                qWarning("No memory for a copy of %s: %s", qPrintable(path), e.what());
                return {};
            }
        }
    }

    cv::Mat image;
    if (isRawFile(path))
        image = decodeRawToMat(path);
    if (image.empty()) {
        try {
            image = decodeBytes(readWholeFile(path));
        } catch (const std::exception &e) {
            // Oversized or malformed headers make OpenCV throw; to callers that is just a
            // file that cannot be decoded.
            qWarning("Decoding of %s failed: %s", qPrintable(path), e.what());
            image.release();
        }
    }
    if (image.empty())
        return {};

    cv::Mat *copy = nullptr;
    try {
        copy = new cv::Mat(shared ? image : deepCopy(image));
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
    QImage image;
    if (isRawFile(path))
        image = rawImage(path, box);
    if (image.isNull())
        image = readWithQt(path, box);
    if (image.isNull()) {
        try {
            cv::Mat bgr = decodeBytes(readWholeFile(path));
            if (!bgr.empty()) {
                cv::Mat rgb;
                cv::cvtColor(bgr, rgb, cv::COLOR_BGR2RGB);
                image = QImage(rgb.data, rgb.cols, rgb.rows, int(rgb.step), QImage::Format_RGB888)
                            .copy();
            }
        } catch (const std::exception &e) {
            qWarning("Decoding of %s failed: %s", qPrintable(path), e.what());
        }
    }
    if (image.isNull())
        return {};
    return image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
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
    cv::Mat *copy = nullptr;
    try {
        copy = new cv::Mat(deepCopy(image));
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
