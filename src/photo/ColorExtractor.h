#pragma once

#include "core/ColorInfo.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>

#include <opencv2/core.hpp>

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
    // Waits for every queued and running request, which still use this object.
    ~ColorExtractor() override;

    // Returns at once; the answer arrives later through one of the two signals.
    void extract(const QString &imagePath, int colorCount);

    // Palette of an 8-bit BGR image, or of a BGRA one without its fully transparent pixels,
    // largest share first; empty for an empty or wholly transparent image or a count below 1.
    // Deterministic: every k-means run is seeded afresh.
    static QList<ColorInfo> extractColors(const cv::Mat &image, int colorCount);

    // Size the algorithm clusters: the longer side capped at 250, rounding half away from zero.
    static cv::Size workingSize(const cv::Size &size);

signals:
    void extractionComplete(const QString &imagePath, const QList<ColorInfo> &colors);
    void extractionFailed(const QString &imagePath, const QString &error);

private:
    friend class ExtractionRunnable;
    void runRequest(const QString &imagePath, int colorCount);
    static QString cacheKey(const QString &imagePath, int colorCount);

    QThreadPool *m_pool;
    QMutex m_cacheMutex;
    QHash<QString, QList<ColorInfo>> m_cache;
    QList<QString> m_cacheOrder; // insertion order, oldest first
};
