#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QPixmap>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>

#include <opencv2/core.hpp>

#include <functional>

// The one place where image files are decoded. Serves full-resolution 8-bit BGR matrices for
// processing (any thread) and display thumbnails (GUI thread), each behind a least-recently-used
// cache. Decoding never happens under the lock, so a slow file does not block other callers.
class QThreadPool;

class ImageCache : public QObject
{
    Q_OBJECT
public:
    static constexpr int MatrixCapacity = 10;
    static constexpr int ThumbnailCapacity = 100;

    static ImageCache &instance();

    // The files the pages offer and accept, compared in lower case: eight raster formats, then
    // the camera RAW suffixes.
    static const QStringList &supportedSuffixes();
    static const QStringList &rawSuffixList();
    static bool isSupportedSuffix(const QString &path);
    static bool isRawFile(const QString &path);
    // Camera RAW decode to sRGB, 8 bits; empty / null on any failure.
    static cv::Mat decodeRawToMat(const QString &path);
    static QImage decodeRawToImage(const QString &path);

    // Why a file gave no image, or (Truncated with an image) that it gave only part of one.
    enum class Problem {
        None,
        Missing,
        NotRegularFile,
        EmptyFile,
        FileTooLarge,
        NotAnImage,
        TooManyPixels,
        Truncated,
        Undecodable,
        NoMemory,
        // A camera RAW file decoded without the RAW plugin: its colours are those of the
        // embedded preview or of a generic reader, not of the sensor data.
        RawPreviewOnly
    };
    Q_ENUM(Problem)
    // The problem in a few words of English, for logs and the command line.
    static QString problemText(Problem problem);

    // Full-resolution 8-bit three-channel BGR copy of the image, empty if it cannot be decoded.
    // Only regular files are read, and only images within ImageProbe's pixel budget decoded.
    // problem, when given, says why the image is empty, or what is wrong with the image it gives
    // (Truncated, RawPreviewOnly).
    cv::Mat loadForProcessing(const QString &path, Problem *problem = nullptr);
    // The same pixels without the copy: the matrix may be the cache's own, so callers only
    // read it. Copying a large photo costs about as much as a third of decoding it.
    cv::Mat sharedForProcessing(const QString &path, Problem *problem = nullptr);
    // The image scaled into box keeping its aspect ratio, null if it cannot be decoded.
    // GUI thread: decodes on a miss and caches the pixmap.
    QPixmap thumbnail(const QString &path, const QSize &box);
    // The two halves of thumbnail, so that a card can decode on a worker thread:
    // cachedThumbnail looks up (GUI thread, null on a miss), thumbnailImage decodes and scales
    // (any thread, caches nothing) and storeThumbnail caches the result as a pixmap (GUI thread).
    QPixmap cachedThumbnail(const QString &path, const QSize &box);
    static QImage thumbnailImage(const QString &path, const QSize &box);
    QPixmap storeThumbnail(const QString &path, const QSize &box, const QImage &image);

    // Where background decodes run (card thumbnails, export batches). Never destroyed and never
    // waited for: a slow decode must not hold up closing a page or quitting the program.
    static QThreadPool *backgroundPool();

    // Whether a decoded matrix of path is cached.
    bool hasProcessingImage(const QString &path);

    void removeImage(const QString &path);
    // Puts a copy of image in the matrix cache under key (which need not be a file path).
    void storeProcessingImage(const QString &path, const cv::Mat &image);

    // Drops every cached matrix and thumbnail.
    void clear();

    // Called with the path before every decode of a file, on the decoding thread. Lets tests
    // hold a decode in progress. A decode calls the hook it found when it started.
    using DecodeHook = std::function<void(const QString &path)>;
    static void setDecodeHook(DecodeHook hook);

private:
    ImageCache();
    ~ImageCache() override;

    static QString thumbnailKey(const QString &path, const QSize &box);
    // shared: hand out (and cache) the decoded matrix itself rather than copies of it.
    cv::Mat load(const QString &path, bool shared, Problem *problem);
    // RAW decodes; refused is set when the file must not go to any other decoder either.
    static cv::Mat rawMatrix(const QString &path, bool *refused);
    // To RGB 8-8-8; given a display box, at half size when that still covers it.
    static QImage rawImage(const QString &path, const QSize &displayBox, bool *refused);

    QMutex m_mutex;
    QCache<QString, QPixmap> m_thumbnails;
    struct CachedImage
    {
        cv::Mat image;
        Problem warning = Problem::None; // what a decode of the file reports with the image
    };
    QCache<QString, CachedImage> m_matrices;
    QHash<QString, QSet<QString>> m_thumbnailIndex;
};
