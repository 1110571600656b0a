/*
 * Decodes image files into BGR matrices for processing and into scaled thumbnails, and caches
 * both. A request looks in the cache under m_mutex, decodes without holding it, and locks again to
 * store, so a slow decode does not block other threads, though two of them may decode the same
 * file at once. RAW files go to the RAW decoder first and on to the ordinary ones if it yields
 * nothing without refusing the file. Thumbnails are decoded as QImage, and only the storing step
 * makes a QPixmap.
 */
#include "photo/ImageCache.h"

#include "core/LibraryGate.h"
#include "photo/ImageDecoding.h"
#include "photo/ImageProbe.h"
#include "photo/RawCodec.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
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
    // The flag spares decodes the mutex while no hook is set. The copy is tested again below,
    // since the hook may be cleared between the two reads.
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
    // Entries are inserted without a cost and so count as one each: both capacities are numbers of
    // images, not bytes.
    m_thumbnails.setMaxCost(ThumbnailCapacity);
    m_matrices.setMaxCost(MatrixCapacity);
    // Qt runs this routine while the application object is being destroyed; the cache object
    // itself lives on.
    qAddPostRoutine(dropThumbnailsAtExit);
}

ImageCache::~ImageCache() = default;

const QStringList &ImageCache::rawSuffixList()
{
    // Entries are lower case and have no dot, because lookups lower the path's suffix first:
    // "A.CR2" is looked up as "cr2".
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
    // Only the name is judged, not the content, so load() and thumbnailImage() still try the
    // ordinary decoders on a file that merely looks like RAW.
    return rawSuffixes().contains(QFileInfo(path).suffix().toLower());
}

cv::Mat ImageCache::decodeRawToMat(const QString &path)
{
    return rawMatrix(path, nullptr);
}

// An empty result has two meanings: with refused set the file must not be tried further, otherwise
// another decoder may have a go. Exceptions end here as an empty result.
cv::Mat ImageCache::rawMatrix(const QString &path, bool *refused)
{
    // The pass is held until the function returns, so it covers the colour conversion as well as
    // the decode. Without one, nothing is decoded and refused is left untouched.
    const LibraryGate::Pass decoding;
    if (!decoding)
        return {};
    try {
        const cv::Mat rgb = ImageDecoding::decodeRaw(path, {}, refused);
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
        const cv::Mat rgb = ImageDecoding::decodeRaw(path, displayBox, refused);
        if (rgb.empty())
            return {};
        // No channel swap is needed, unlike in rawMatrix(), as Format_RGB888 has the decoder's own
        // order. copy() is needed because the QImage only borrows the pixels of rgb, which are
        // released on return.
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
        // The shift turns bytes into whole GiB, for example 2147483648 into 2. The pixel limit
        // below is likewise divided down to whole megapixels.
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

// The result is the caller's own: writing to it does not reach the cached matrix.
cv::Mat ImageCache::loadForProcessing(const QString &path, Problem *problem)
{
    return load(path, false, problem);
}

// The result shares its pixels with the cache entry, so it must be treated as read-only; a write
// would show up for everyone who gets this path later.
cv::Mat ImageCache::sharedForProcessing(const QString &path, Problem *problem)
{
    return load(path, true, problem);
}

cv::Mat ImageCache::load(const QString &path, bool shared, Problem *problem)
{
    Problem found = Problem::None;
    // The guard reports on every way out, early returns included. A problem does not imply an
    // empty result: Truncated and RawPreviewOnly can accompany a usable image.
    const auto report = qScopeGuard([&] {
        if (problem)
            *problem = found;
    });
    {
        QMutexLocker locker(&m_mutex);
        if (const CachedImage *cached = m_matrices.object(path)) {
            // The warning is stored with the image, so a cache hit reports the same problem as the
            // first decode did.
            found = cached->warning;
            // cv::Mat counts its references, so this matrix stays valid even if the cache drops
            // the entry while the caller still uses it.
            if (shared)
                return cached->image;
            try {
                return ImageDecoding::deepCopy(cached->image);
            } catch (const std::exception &e) {
                qWarning("No memory for a copy of %s: %s", qPrintable(path), e.what());
                found = Problem::NoMemory;
                return {};
            }
        }
    }

    // The lock is released by now, so a hook that blocks holds up this decode but not the cache.
    callDecodeHook(path);
    cv::Mat image;
    if (isRawFile(path)) {
        bool refused = false;
        image = rawMatrix(path, &refused);
        if (refused) {
            // The reason has to be worked out afterwards. FileTooLarge for a file whose length is
            // within MaxFileBytes means that another limit was hit, so the length is compared
            // before that answer is passed on.
            found = ImageDecoding::unreadable(path);
            if (found == Problem::FileTooLarge
                && QFileInfo(path).size() <= ImageProbe::MaxFileBytes)
                found = Problem::TooManyPixels; // LibRaw refused it on the pixel budget
            return {};
        }
    }
    bool truncated = false;
    // Ordinary files arrive here, and so do RAW files that the RAW decoder gave nothing for but
    // did not refuse.
    if (image.empty()) {
        QFile file;
        found = ImageDecoding::openDecodable(path, file);
        if (found != Problem::None)
            return {};
        QByteArray bytes;
        try {
            bytes = ImageDecoding::readWholeFile(file);
            image = ImageDecoding::decodeBytes(bytes);
            if (image.empty())
                image = ImageDecoding::decodeBytesWithQt(bytes);
        } catch (const std::exception &e) {
            // Malformed headers make OpenCV throw; to callers that is just a file that cannot
            // be decoded.
            qWarning("Decoding of %s failed: %s", qPrintable(path), e.what());
            image.release();
        }
        // Checked even after a successful decode, because a decoder may deliver the part of a
        // cut-off file that it could read. Such an image is returned and cached with Truncated as
        // its warning.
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
        // In the shared case the cache and the caller hold the same pixels. Otherwise the cache
        // takes its own copy, so that the caller may change the image it gets.
        copy = new CachedImage {shared ? image : ImageDecoding::deepCopy(image), found};
    } catch (const std::exception &e) {
        // The caller still gets its image; only the cache goes without.
        qWarning("Not caching %s: %s", qPrintable(path), e.what());
        return image;
    }
    QMutexLocker locker(&m_mutex);
    // The cache takes ownership of copy. If another thread stored the same path in the meantime,
    // its entry is replaced.
    m_matrices.insert(path, copy);
    return image;
}

// Does all three steps at once, and needs the GUI thread because it makes pixmaps. To keep a slow
// decode off that thread, call cachedThumbnail() there, thumbnailImage() in the background, and
// storeThumbnail() back on the GUI thread.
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

// Neither reads nor fills the cache and makes no pixmap, so it can run on a background thread.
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
        if (ImageDecoding::openDecodable(path, file) != Problem::None)
            return {};
        const QByteArray bytes = ImageDecoding::readWholeFile(file);
        // The order is the reverse of load(): Qt comes first because it is told the box, and
        // OpenCV, which gets only the bytes, is the fallback.
        image = ImageDecoding::readWithQt(bytes, box);
        if (image.isNull()) {
            try {
                const cv::Mat bgr = ImageDecoding::decodeBytes(bytes);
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
    // The picture fits inside the box with its proportions kept: 6000x3000 in a 200x200 box
    // becomes 200x100. A picture smaller than the box is enlarged.
    return image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QThreadPool *ImageCache::backgroundPool()
{
    static QThreadPool *pool = [] {
        auto *created = new QThreadPool;
        // At least two threads, so one long decode does not hold up the rest even where the ideal
        // count is 1.
        created->setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
        return created;
    }();
    return pool;
}

void ImageCache::setDecodeHook(DecodeHook hook)
{
    QMutexLocker locker(&decodeHookMutex());
    // The flag is taken from hook before the move, which leaves hook in an unspecified state. An
    // empty function switches the hook off.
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
    // The index remembers the keys of each path, since the same file may have thumbnails for
    // several boxes. It can keep keys the cache has already evicted; removing such a key later
    // does nothing.
    m_thumbnailIndex[path].insert(key);
    return pixmap;
}

bool ImageCache::hasProcessingImage(const QString &path)
{
    QMutexLocker locker(&m_mutex);
    // The answer can be outdated once the lock is released, so a caller must still be ready for a
    // fresh decode.
    return m_matrices.contains(path);
}

// Drops the matrix and the thumbnails of all sizes under one lock, so no other thread sees just
// one of them gone. Matrices already handed out stay valid.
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
        // The copy is made before locking, so other threads do not wait for it. It carries no
        // warning, so later hits on this path report None.
        copy = new CachedImage {ImageDecoding::deepCopy(image), Problem::None};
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
    // The box is part of the key, so each size is cached separately: "a.png" in a 160x120 box
    // gives "a.png|160x120".
    return QStringLiteral("%1|%2x%3").arg(path).arg(box.width()).arg(box.height());
}
