#pragma once

#include "gradient/ColorStop.h"
#include "gradient/GradientInterpolation.h"
#include "gradient/GradientRenderCache.h"

#include <QFutureWatcher>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <opencv2/core.hpp>

#include <functional>

// Re-colours a photograph through gradients (the static operations) and schedules the page's
// renders on the global thread pool (the object).
class QThreadPool;

class GradientMapper : public QObject
{
    Q_OBJECT
public:
    // Intermediates kept between renders of one image; one per render kind.
    using RenderCache = GradientRenderCache;

    // The parameter set of one render, minus the render kind.
    struct RenderParameters
    {
        QString imagePath;
        QList<ColorStop> stops;
        bool hueMode = false;
        double strength = 1.0;
        QList<QList<ColorStop>> channelStops;
        double satInfluence = 1.0;
        bool preserveHue = false;
        QList<double> channelSatInfluence;
        double colorStrength = 0.0;
        double lumStrength = 0.0;
        QList<cv::Mat> masks;
        double channelBlend = 1.0;
        GradientInterpolation interpolation = GradientInterpolation::Rgb;
    };

    explicit GradientMapper(QObject *parent = nullptr);
    ~GradientMapper() override;

    static cv::Mat
    applyGradientMap(const cv::Mat &image, const QList<ColorStop> &stops, double satInfluence,
                     GradientInterpolation interpolation = GradientInterpolation::Rgb);
    // The same into out, whose buffer is reused when it already has the result's size and type.
    // False (and out released) where the other form returns an empty matrix.
    static bool applyGradientMap(const cv::Mat &image, const QList<ColorStop> &stops,
                                 double satInfluence, cv::Mat &out,
                                 GradientInterpolation interpolation = GradientInterpolation::Rgb);
    static cv::Mat applyHueMode(const cv::Mat &source, const cv::Mat &mapped);
    static cv::Mat blendLuminosity(const cv::Mat &base, const cv::Mat &blend, double strength);
    static cv::Mat blendColor(const cv::Mat &base, const cv::Mat &blend, double strength);
    static cv::Mat
    applySelectiveGradientMap(const cv::Mat &image, const QList<ColorStop> &stops,
                              const QList<QList<ColorStop>> &channelStops, double satInfluence,
                              const QList<double> &channelSatInfluence, const QList<cv::Mat> &masks,
                              RenderCache *cache, double channelBlend,
                              GradientInterpolation interpolation = GradientInterpolation::Rgb);

    // Masks are painted in place, so their buffers alone do not show an edit. Whoever changes
    // a mask's pixels in place calls this before asking for the next render; until then the
    // preview keeps its downscaled copy without reading the full-size mask again. A mask handed
    // over in a new buffer, or with a new size, is noticed without it.
    static void noteMasksEdited();
    static quint64 maskEditRevision();

    // Lets go of every buffer the renders keep (working copies, intermediates, results), for
    // when the page's image goes away. Waits for a render in progress.
    static void releaseRenderBuffers();

    void setParameters(const QString &imagePath, const QList<ColorStop> &stops, bool hueMode,
                       double strength, const QList<QList<ColorStop>> &channelStops,
                       double satInfluence, bool preserveHue,
                       const QList<double> &channelSatInfluence, double colorStrength,
                       double lumStrength, const QList<cv::Mat> &masks, double channelBlend,
                       GradientInterpolation interpolation = GradientInterpolation::Rgb);

signals:
    void previewReady(const QImage &preview, bool isFullRes);

protected:
    using RenderFunction = std::function<QImage(const RenderParameters &, bool isFullRes)>;

    // Replaces the function the jobs run (renderPipeline by default), so that the scheduling can
    // be observed and slowed down. Called on pool threads; it must be thread-safe.
    void setRenderFunction(RenderFunction function);

    static QImage renderPipeline(const QString &imagePath, const QList<ColorStop> &stops,
                                 bool hueMode, double strength,
                                 const QList<QList<ColorStop>> &channelStops, double satInfluence,
                                 bool preserveHue, const QList<double> &channelSatInfluence,
                                 double colorStrength, double lumStrength,
                                 const QList<cv::Mat> &masks, bool isFullRes, double channelBlend,
                                 GradientInterpolation interpolation = GradientInterpolation::Rgb);

    // The process-wide cache of one render kind. Only for the thread running that kind.
    static RenderCache &renderCache(bool isFullRes);

private:
    static QThreadPool *renderPool();
    void startPreview(bool isFullRes);
    void onRenderFinished(bool isFullRes);

    QTimer m_fullResTimer;
    QFutureWatcher<QImage> m_previewWatcher;
    QFutureWatcher<QImage> m_fullResWatcher;
    bool m_pendingPreview = false;
    bool m_pendingFullRes = false;
    // A job counts as running until its result has been handled on this thread.
    bool m_previewRunning = false;
    bool m_fullResRunning = false;
    qint64 m_generation = 0;
    qint64 m_fullResGeneration = 0;
    RenderParameters m_params;
    RenderFunction m_render;

    // Pixel count of the last image probed by setParameters (0: unknown). The probe reads a
    // file header or the cached matrix's size, never decodes or copies pixels on this thread,
    // and runs again only for a new path or an unknown size.
    QString m_probedPath;
    qint64 m_probedPixels = 0;
};
