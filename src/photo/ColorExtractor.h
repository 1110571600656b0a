#pragma once

#include "core/ColorInfo.h"
#include "photo/ImageCache.h"

#include <QList>
#include <QObject>
#include <QRect>
#include <QString>

#include <opencv2/core.hpp>

#include <memory>

class QThreadPool;

// Finds the dominant colours of a photograph. extractColors() is the plain algorithm, safe on
// any thread; an instance serves requests by path on its own thread pool, caches the answers
// and reports them through extractionComplete / extractionFailed.
class ColorExtractor : public QObject
{
    Q_OBJECT
public:
    static constexpr int CacheCapacity = 200;
    static constexpr int MaxWorkingSide = 250;

    explicit ColorExtractor(QObject *parent = nullptr);
    // Returns at once: queued requests are dropped, running ones finish on their own and their
    // answers go nowhere. A stuck decode must not freeze the thread that owns the extractor.
    ~ColorExtractor() override;

    // Returns at once; the answer arrives later through one of the two signals. With a valid
    // region, only that part of the image (in its pixels) counts.
    void extract(const QString &imagePath, int colorCount, const QRect &region = QRect());

    // Palette of an 8-bit BGR image, or of a BGRA one without its fully transparent pixels,
    // largest share first; empty for an empty or wholly transparent image or a count below 1.
    // Deterministic: every k-means run is seeded afresh.
    static QList<ColorInfo> extractColors(const cv::Mat &image, int colorCount);

    // The palette of the image file at path as an image card shows it: the image cache's pixels
    // (read only, so perhaps the cache's own), with the file's transparent pixels left out. Sets
    // decoded to whether the file could be read and decoded, and problem (when given) to what
    // kept it from being read whole. With a valid region, the palette of that part of the image
    // only (an empty palette when it lies outside). Call from any thread.
    static QList<ColorInfo> extractFromFile(const QString &path, int colorCount, bool *decoded,
                                            ImageCache::Problem *problem = nullptr,
                                            const QRect &region = QRect());

    // Size the algorithm clusters: the longer side capped at 250, rounding half away from zero.
    static cv::Size workingSize(const cv::Size &size);

signals:
    // Comes before the answer when the image could not be read, or only in part (truncated).
    void imageProblem(const QString &imagePath, ImageCache::Problem problem);
    void extractionComplete(const QString &imagePath, const QList<ColorInfo> &colors);
    void extractionFailed(const QString &imagePath, const QString &error);

private:
    friend class ExtractionRunnable;
    // What requests share with their extractor; it outlives the extractor while they run.
    struct State;
    static void runRequest(const std::shared_ptr<State> &state, const QString &imagePath,
                           int colorCount, const QRect &region);
    static QString cacheKey(const QString &imagePath, int colorCount, const QRect &region);

    QThreadPool *m_pool; // handed over to retirement, not deleted, by the destructor
    std::shared_ptr<State> m_state;
};
