/*
 * Recolours images through gradients and schedules the page's renders. The static operations check
 * and convert their input, then run row kernels in parallel. The render chain works under the lock
 * of its render kind, keeps intermediates in that kind's cache and condenses the settings into a
 * setup the kernels read. New parameters start a quick preview and a delayed full-size render for
 * a large image, or the full-size render at once for a small one. Each kind runs one job at a time
 * per mapper; a request made meanwhile is remembered and started once the finished result has been
 * handled.
 */
#include "gradient/GradientMapper.h"

#include "core/LibraryGate.h"
#include "gradient/GradientMapperKernels.h"
#include "gradient/GradientMath.h"
#include "photo/ImageCache.h"
#include "photo/ImageProbe.h"

#include <QCoreApplication>
#include <QFile>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <QtDebug>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

using namespace GradientMath;
using namespace GradientKernels;

namespace {

// Only an image above this count gets a preview: 2000 x 1000 is exactly at the limit and goes
// straight to the full-size render.
constexpr qint64 kPreviewPixelThreshold = 2000000;
constexpr double kPreviewLongSide = 1500.0;

// Brings an image to 8-bit BGR (grey and BGRA inputs are accepted); false for anything else.
bool toBgr8(const cv::Mat &in, cv::Mat &out)
{
    if (in.empty())
        return false;
    // Copies the header only. The conversions below change the type and so write to a new buffer,
    // leaving the caller's pixels alone, but an 8-bit BGR input is handed on still sharing them.
    // The depth conversion clips without scaling: a 16-bit value of 1000 becomes 255.
    cv::Mat m = in;
    if (m.depth() != CV_8U)
        m.convertTo(m, CV_8U);
    switch (m.channels()) {
    case 3:
        out = m;
        return true;
    case 1:
        cv::cvtColor(m, out, cv::COLOR_GRAY2BGR);
        return true;
    case 4:
        cv::cvtColor(m, out, cv::COLOR_BGRA2BGR);
        return true;
    default:
        return false;
    }
}

cv::Mat greyOfImage(const cv::Mat &bgr)
{
    cv::Mat grey;
    cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
    return grey;
}

cv::Mat hsvOfImage(const cv::Mat &bgr)
{
    cv::Mat hsv;
    cv::cvtColor(bgr, hsv, cv::COLOR_BGR2HSV);
    return hsv;
}

cv::Mat blendImages(const cv::Mat &baseIn, const cv::Mat &blendIn, double strength, BlendKind kind)
{
    // Inputs that cannot be blended give back a copy of the base in its own type, not necessarily
    // 8-bit BGR.
    if (baseIn.empty() || blendIn.empty() || baseIn.size() != blendIn.size())
        return baseIn.clone();
    cv::Mat base, blend;
    if (!toBgr8(baseIn, base) || !toBgr8(blendIn, blend))
        return baseIn.clone();
    cv::Mat out(base.size(), CV_8UC3);
    cv::parallel_for_(cv::Range(0, base.rows), [&](const cv::Range &range) {
        blendRows(base, blend, strength, kind, out, range);
    });
    return out;
}

// Pixel count of the image at path, learnt without decoding or copying it: from the matrix the
// image cache holds, else from the size the file's header declares (a rotation by the file's
// orientation keeps the count). 0 when neither tells, as for a camera RAW file that is not
// cached, whose header describes an embedded preview rather than the decoded picture.
qint64 probePixels(const QString &path)
{
    if (path.isEmpty())
        return 0;
    try {
        ImageCache &cache = ImageCache::instance();
        if (cache.hasProcessingImage(path)) {
            const cv::Mat image = cache.sharedForProcessing(path);
            // An empty matrix counts as a miss and falls through to the file header. The cast
            // comes before the product because a large image's count can exceed an int: 50000 x
            // 50000 is 2.5 billion.
            if (!image.empty())
                return qint64(image.rows) * image.cols;
        }
        if (ImageCache::isRawFile(path))
            return 0;
        QFile file;
        if (!ImageProbe::openRegularFile(path, file))
            return 0;
        const QSize size = ImageProbe::declaredSize(file);
        return size.isValid() ? qint64(size.width()) * size.height() : 0;
    } catch (const std::exception &e) {
        qWarning("GradientMapper: cannot read the size of %s: %s", qPrintable(path), e.what());
        // An unknown size is not above the preview threshold, so setParameters renders such an
        // image at full size only and probes again on its next call.
        return 0;
    }
}

} // namespace

// --- static operations -------------------------------------------------------------------------

cv::Mat GradientMapper::applyGradientMap(const cv::Mat &image, const QList<ColorStop> &stops,
                                         double satInfluence, GradientInterpolation interpolation)
{
    cv::Mat out;
    applyGradientMap(image, stops, satInfluence, out, interpolation);
    return out;
}

bool GradientMapper::applyGradientMap(const cv::Mat &image, const QList<ColorStop> &stops,
                                      double satInfluence, cv::Mat &out,
                                      GradientInterpolation interpolation)
{
    if (image.empty() || stops.size() < 2) {
        out.release();
        return false;
    }
    if (out.data == image.data)
        out.release(); // the result never overwrites its own input
    try {
        // The stops are evaluated once into a table indexed by grey level, so the cost per pixel
        // does not grow with their number.
        const cv::Mat lut = buildGradientLut(stops, interpolation);
        const cv::Vec3b *table = lut.ptr<cv::Vec3b>(0);
        cv::Mat src = image;
        if (src.depth() != CV_8U)
            image.convertTo(src, CV_8U);
        const int cn = src.channels();
        if (cn != 1 && cn != 3 && cn != 4) {
            out.release();
            return false;
        }

        // With next to no saturation influence, or a grey image that has no saturation, the kernel
        // gets no weights and writes the table colour as it is.
        const bool plain = satInfluence < 0.001 || cn < 3;
        std::array<float, 256> weight {};
        if (!plain) {
            const CurveTable curve = saturationCurveTable(satInfluence);
            // Indexed by 8-bit saturation, so the curve costs one lookup per pixel. The kernel
            // mixes the table colour at this weight with the same colour moved to the source
            // pixel's luminosity.
            for (int v = 0; v < 256; ++v)
                weight[v] = curve[curveIndex(unit(v))];
        }
        out.create(src.size(), CV_8UC3);
        cv::parallel_for_(cv::Range(0, src.rows), [&](const cv::Range &range) {
            gradientMapRows(src, table, plain ? nullptr : weight.data(), out, range);
        });
        return true;
    } catch (const std::exception &e) {
        qWarning("GradientMapper: gradient map failed: %s", e.what());
        out.release();
        return false;
    }
}

cv::Mat GradientMapper::applyHueMode(const cv::Mat &sourceIn, const cv::Mat &mappedIn)
{
    // Mismatched sizes give an empty matrix here, unlike the two blends below, which fall back to
    // a copy of the base.
    if (sourceIn.empty() || mappedIn.empty() || sourceIn.size() != mappedIn.size())
        return {};
    try {
        cv::Mat source, mapped;
        if (!toBgr8(sourceIn, source) || !toBgr8(mappedIn, mapped))
            return {};
        cv::Mat out(source.size(), CV_8UC3);
        cv::parallel_for_(cv::Range(0, source.rows),
                          [&](const cv::Range &range) { hueModeRows(source, mapped, out, range); });
        return out;
    } catch (const std::exception &e) {
        qWarning("GradientMapper: hue mode failed: %s", e.what());
        return {};
    }
}

cv::Mat GradientMapper::blendLuminosity(const cv::Mat &base, const cv::Mat &blend, double strength)
{
    try {
        // An empty result therefore means an exception or an empty base; unusable input otherwise
        // comes back as the base.
        return blendImages(base, blend, strength, BlendKind::Luminosity);
    } catch (const std::exception &e) {
        qWarning("GradientMapper: luminosity blend failed: %s", e.what());
        return {};
    }
}

cv::Mat GradientMapper::blendColor(const cv::Mat &base, const cv::Mat &blend, double strength)
{
    try {
        return blendImages(base, blend, strength, BlendKind::Color);
    } catch (const std::exception &e) {
        qWarning("GradientMapper: colour blend failed: %s", e.what());
        return {};
    }
}

cv::Mat GradientMapper::applySelectiveGradientMap(
    const cv::Mat &imageIn, const QList<ColorStop> &stops,
    const QList<QList<ColorStop>> &channelStops, double satInfluence,
    const QList<double> &channelSatInfluence, const QList<cv::Mat> &masks, RenderCache *cache,
    double channelBlend, GradientInterpolation interpolation)
{
    // Without exactly one stop list per hue channel the global gradient is applied instead; an
    // empty image ends there as an empty result.
    if (imageIn.empty() || channelStops.size() != kChannels)
        return applyGradientMap(imageIn, stops, satInfluence, interpolation);
    try {
        cv::Mat image;
        if (!toBgr8(imageIn, image))
            return {};
        bool active = false;
        for (const QList<ColorStop> &list : channelStops)
            active = active || !isIdentityGradient(list);
        // Only the size is compared, since no path is passed in. The caller must hand over a cache
        // that belongs to this very image, or another picture of equal size would lend its grey
        // and HSV planes.
        const bool cacheValid = cache && !cache->imagePath.isEmpty() && cache->rows == image.rows
            && cache->cols == image.cols;

        cv::Mat grey;
        // No separate test for an empty plane is needed: its size is 0 x 0, which the non-empty
        // image cannot have.
        if (cacheValid && cache->grey.size() == image.size())
            grey = cache->grey;
        else {
            grey = greyOfImage(image);
            if (cache)
                cache->grey = grey;
        }
        // When every channel is an identity gradient the result is plain grey in three channels,
        // and the HSV conversion is skipped.
        if (!active) {
            cv::Mat base;
            cv::cvtColor(grey, base, cv::COLOR_GRAY2BGR);
            return base;
        }

        cv::Mat hsv;
        if (cacheValid && !cache->hsv.empty() && cache->hsv.size() == image.size())
            hsv = cache->hsv;
        else {
            hsv = hsvOfImage(image);
            if (cache)
                cache->hsv = hsv;
        }

        SelectiveSetup setup;
        prepareSelective(setup, satInfluence, channelSatInfluence, channelStops, masks,
                         image.size(), channelBlend, interpolation, cache);
        cv::Mat out(image.size(), CV_8UC3);
        cv::parallel_for_(cv::Range(0, image.rows), [&](const cv::Range &range) {
            selectiveRows(setup, grey, hsv, out, range);
        });
        return out;
    } catch (const std::exception &e) {
        qWarning("GradientMapper: hue channel map failed: %s", e.what());
        return {};
    }
}

// --- the render chain --------------------------------------------------------------------------

void GradientMapper::noteMasksEdited()
{
    GradientRenderCache::noteMasksEdited();
}

quint64 GradientMapper::maskEditRevision()
{
    return GradientRenderCache::maskEditRevision();
}

GradientMapper::RenderCache &GradientMapper::renderCache(bool isFullRes)
{
    return GradientRenderCache::forKind(isFullRes);
}

void GradientMapper::releaseRenderBuffers()
{
    GradientRenderCache::releaseAll();
}

QImage GradientMapper::renderPipeline(const QString &imagePath, const QList<ColorStop> &stops,
                                      bool hueMode, double strength,
                                      const QList<QList<ColorStop>> &channelStops,
                                      double satInfluence, bool preserveHue,
                                      const QList<double> &channelSatInfluence,
                                      double colorStrength, double lumStrength,
                                      const QList<cv::Mat> &masks, bool isFullRes,
                                      double channelBlend, GradientInterpolation interpolation)
{
    try {
        // Held until the function returns, because the cached planes, the masks and the result
        // buffer are in use up to the last line. Renders of the same kind therefore run one after
        // the other, even when they come from different mappers.
        QMutexLocker cacheLock(&GradientRenderCache::mutexForKind(isFullRes));
        RenderCache &cache = renderCache(isFullRes);

        // Working image and its cache. A preview keeps its downscaled copy while the image
        // behind the path is unchanged.
        cv::Mat image;
        // A full-size render takes the image from the image cache each time; only previews keep a
        // working copy.
        const bool reuse = !isFullRes && cache.imagePath == imagePath && !imagePath.isEmpty()
            && !cache.working.empty()
            && GradientRenderCache::sourceMatches(imagePath, cache.sourceHash);
        quint64 sourceHash = cache.sourceHash;
        cv::Mat loaded;
        if (!reuse) {
            if (imagePath.isEmpty())
                return {};
            loaded = ImageCache::instance().sharedForProcessing(imagePath);
        }
        // Taken after the image is loaded and held until return, so loading runs without it. A
        // refused pass ends the render with a null image.
        const LibraryGate::Pass rendering;
        if (!rendering)
            return {};
        if (reuse) {
            image = cache.working;
        } else {
            // Converting in place does not touch the image cache: a changed type gets a new
            // buffer. An image that is 8-bit BGR already stays shared with the cache, so no later
            // step may write to it.
            if (loaded.empty() || !toBgr8(loaded, loaded))
                return {};
            // Hashed at full size, before any downscaling, so the value describes the source and
            // not the preview copy.
            sourceHash = contentHash(loaded);
            GradientRenderCache::publishSource(imagePath, sourceHash);
            image = loaded;
            if (!isFullRes && qint64(loaded.rows) * loaded.cols > kPreviewPixelThreshold) {
                // A 6000 x 4000 image gets a scale of 0.25 and becomes 1500 x 1000. The scale can
                // also exceed 1: 1420 x 1420 is above the pixel threshold, but 1500 / 1420 is
                // about 1.06, so that image keeps its size rather than being enlarged.
                const double scale = kPreviewLongSide / std::max(loaded.rows, loaded.cols);
                if (scale < 1.0)
                    cv::resize(loaded, image, cv::Size(), scale, scale, cv::INTER_AREA);
            }
        }
        // Has to come before the planes are used: the steps below compute grey and HSV only when
        // they are empty and so rely on the cache being keyed to this image by now.
        cache.rekey(imagePath, image.size(), sourceHash);
        if (!isFullRes)
            cache.working = image;

        // Masks at the working size.
        const QList<cv::Mat> workMasks = cache.workingMasks(masks, image.size(), isFullRes);

        if (cache.grey.empty())
            cache.grey = greyOfImage(image);

        // The setup stores pointers to the local image, the cached planes and the mask list. All
        // of them must stay in place until renderImage returns.
        PipelineSetup p;
        p.image = &image;
        p.grey = &cache.grey;

        // Base: the hue channels on grey when any is active, else grey.
        bool active = false;
        // A wrong number of channel lists leaves the base grey here; it does not fall back to the
        // global gradient as applySelectiveGradientMap does.
        if (channelStops.size() == kChannels) {
            for (const QList<ColorStop> &list : channelStops)
                active = active || !isIdentityGradient(list);
        }
        if (active) {
            if (cache.hsv.empty())
                cache.hsv = hsvOfImage(image);
            p.hsv = &cache.hsv;
            p.selective = true;
            prepareSelective(p.sel, satInfluence, channelSatInfluence, channelStops, workMasks,
                             image.size(), channelBlend, interpolation, &cache);
        }

        p.hueMode = hueMode;

        // Mix with the source: strength and preserve hue.
        p.preserveHue = preserveHue;
        // At full strength without preserve hue there is no mix at all. If hue mode, the channels
        // and the global mask are off too, the kernel can then look up each result by grey level.
        p.scaleByStrength = strength < 0.999999;
        p.mixWithSource = preserveHue || p.scaleByStrength;
        p.strength = static_cast<float>(strength);

        // Global gradient blending. G, Lum(G) and the saturation weight depend only on the
        // grey level of I, so they are tables.
        p.lum = lumStrength > 0.001;
        p.color = colorStrength > 0.001;
        p.global = p.lum || p.color;
        if (p.global) {
            p.lumStrength = static_cast<float>(lumStrength);
            p.colorStrength = static_cast<float>(colorStrength);
            // A ramp of all 256 grey levels goes through the ordinary gradient code, so entry i of
            // the result is the colour for grey i. The influence of 0.0 keeps it a plain lookup;
            // saturation enters through the weight below.
            cv::Mat greyRamp(1, 256, CV_8UC3);
            for (int i = 0; i < 256; ++i)
                greyRamp.at<cv::Vec3b>(0, i) = cv::Vec3b(uchar(i), uchar(i), uchar(i));
            cv::Mat g = applyGradientMap(greyRamp, stops, 0.0, interpolation);
            // Fewer than two stops give no ramp; a black table stands in, so the lookups stay
            // valid.
            if (g.empty())
                g = cv::Mat(1, 256, CV_8UC3, cv::Scalar::all(0));
            cv::Mat gHsv = hsvOfImage(g);
            const float sat = static_cast<float>(satInfluence);
            for (int i = 0; i < 256; ++i) {
                const cv::Vec3b c = g.at<cv::Vec3b>(0, i);
                p.gradient[i] = c;
                p.gradientLum[i] = lumBytes(c.val);
                float f = unit(gHsv.at<cv::Vec3b>(0, i)[1]);
                // Fades the weight from 1 towards the gradient colour's own saturation as the
                // influence grows. With an influence of 0.5 and a saturation of 0.4 it is 1 - 0.5
                // * 0.6 = 0.7; with 0 it is 1 for every level.
                if (satInfluence < 0.999)
                    f = 1.0f - sat * (1.0f - f);
                p.weight[i] = f;
            }
            // The first mask limits the global gradient. If it is unusable the pointer stays null,
            // and the gradient acts everywhere at its full weight.
            if (!workMasks.isEmpty() && isUsableMask(workMasks[0], image.size()))
                p.globalMask = &workMasks[0];
        }

        // RGB result.
        QImage *result = cache.resultBuffer(image.cols, image.rows);
        if (!result)
            return {};
        // The stride is passed along because image lines can be padded: 1001 RGB pixels fill 3003
        // bytes, yet a line aligned to four bytes takes 3004.
        renderImage(p, result->bits(), result->bytesPerLine());
        return *result;
    } catch (const std::exception &e) {
        qWarning("GradientMapper: render of %s failed: %s", qPrintable(imagePath), e.what());
        return {};
    }
}

// Runs during static initialisation, and the constructor calls the same function again, so it has
// to tolerate repeated calls.
Q_CONSTRUCTOR_FUNCTION(registerColorStopMetaTypes)

// --- scheduling --------------------------------------------------------------------------------

GradientMapper::GradientMapper(QObject *parent)
    : QObject(parent)
    , m_fullResTimer(this)
{
    registerColorStopMetaTypes();
    m_fullResTimer.setObjectName(QStringLiteral("fullResTimer"));
    m_fullResTimer.setSingleShot(true);
    // Each change of parameters on a large image restarts this delay, so the full-size render
    // begins only after half a second without changes.
    m_fullResTimer.setInterval(500);
    m_fullResTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_fullResTimer, &QTimer::timeout, this, [this] { startPreview(true); });
    // The watchers report on the mapper's own thread, which is why the running and pending flags
    // need no lock.
    connect(&m_previewWatcher, &QFutureWatcherBase::finished, this,
            [this] { onRenderFinished(false); });
    connect(&m_fullResWatcher, &QFutureWatcherBase::finished, this,
            [this] { onRenderFinished(true); });
    setRenderFunction({});
}

GradientMapper::~GradientMapper()
{
    // Jobs use the process-wide caches; a successor mapper must not start on them while one of
    // ours still runs.
    m_fullResTimer.stop();
    m_previewWatcher.waitForFinished();
    m_fullResWatcher.waitForFinished();
}

void GradientMapper::setRenderFunction(RenderFunction function)
{
    // An empty function restores the default. Jobs already started keep the copy they were given.
    if (function) {
        m_render = std::move(function);
        return;
    }
    m_render = [](const RenderParameters &p, bool isFullRes) {
        return renderPipeline(p.imagePath, p.stops, p.hueMode, p.strength, p.channelStops,
                              p.satInfluence, p.preserveHue, p.channelSatInfluence, p.colorStrength,
                              p.lumStrength, p.masks, isFullRes, p.channelBlend, p.interpolation);
    };
}

void GradientMapper::setParameters(const QString &imagePath, const QList<ColorStop> &stops,
                                   bool hueMode, double strength,
                                   const QList<QList<ColorStop>> &channelStops, double satInfluence,
                                   bool preserveHue, const QList<double> &channelSatInfluence,
                                   double colorStrength, double lumStrength,
                                   const QList<cv::Mat> &masks, double channelBlend,
                                   GradientInterpolation interpolation)
{
    m_params.imagePath = imagePath;
    m_params.stops = stops;
    m_params.hueMode = hueMode;
    m_params.strength = strength;
    m_params.channelStops = channelStops;
    m_params.satInfluence = satInfluence;
    m_params.preserveHue = preserveHue;
    m_params.channelSatInfluence = channelSatInfluence;
    m_params.colorStrength = colorStrength;
    m_params.lumStrength = lumStrength;
    // Copies matrix headers only. The pixels stay shared with the caller, so strokes painted in
    // place reach renders that read the mask later.
    m_params.masks = masks;
    m_params.channelBlend = channelBlend;
    m_params.interpolation = interpolation;
    // Lets onRenderFinished recognise a full-size result that was made from older parameters.
    ++m_generation;

    // Must be tested before the probed path is updated below, or the change of image would go
    // unnoticed.
    if (imagePath != m_probedPath && !m_probedPath.isEmpty()) {
        // Another image, or none: the buffers kept for the old one go, off the GUI thread since
        // a render may still be using them. Without this a small image, which is never
        // previewed, would leave the previews' entries behind, downscaled masks together with
        // the full-size masks they came from.
        QThreadPool::globalInstance()->start(
            [keep = imagePath] { GradientRenderCache::releaseAllBut(keep); });
    }

    if (imagePath != m_probedPath || m_probedPixels <= 0) {
        m_probedPath = imagePath;
        m_probedPixels = probePixels(imagePath);
    }

    // The preview starts at once and the full-size render waits for the timer.
    if (m_probedPixels > kPreviewPixelThreshold) {
        startPreview(false);
        m_fullResTimer.start();
    } else {
        // A timer still running from an earlier large image would otherwise start a second
        // full-size render.
        m_fullResTimer.stop();
        startPreview(true);
    }
}

QThreadPool *GradientMapper::renderPool()
{
    // Renders get threads of their own: in the shared pool a preview would wait behind
    // whatever else holds its threads (a result's screen copy and colour extraction, photo
    // cards' thumbnails) and a drag would stall for hundreds of milliseconds. One thread per
    // kind of render. Tasks hold no pointer to a mapper, so a mapper never waits for one; the
    // pool is never destroyed, so that neither does the end of the process, and renders not
    // started by then are dropped.
    static QThreadPool *pool = [] {
        auto *created = new QThreadPool;
        created->setMaxThreadCount(2);
        qAddPostRoutine([] { renderPool()->clear(); });
        return created;
    }();
    return pool;
}

void GradientMapper::startPreview(bool isFullRes)
{
    if (m_params.imagePath.isEmpty() || m_params.stops.size() < 2)
        return;
    bool &running = isFullRes ? m_fullResRunning : m_previewRunning;
    bool &pending = isFullRes ? m_pendingFullRes : m_pendingPreview;
    // Requests made during a render collapse into one flag: after ten changes a single further job
    // runs, with the newest parameters.
    if (running) {
        pending = true;
        return;
    }
    pending = false;
    if (isFullRes)
        m_fullResGeneration = m_generation;
    running = true;

    // The job works on its own copies, so setParameters may change the members while it runs.
    const RenderParameters params = m_params;
    const RenderFunction render = m_render;
    QFuture<QImage> future
        = QtConcurrent::run(renderPool(), [params, render, isFullRes]() -> QImage {
              // A failed render becomes a null image, so reading the result later does not rethrow
              // on the mapper's thread.
              try {
                  return render(params, isFullRes);
              } catch (...) {
                  return {};
              }
          });
    (isFullRes ? m_fullResWatcher : m_previewWatcher).setFuture(future);
}

void GradientMapper::onRenderFinished(bool isFullRes)
{
    // The running flag is cleared before anything else; otherwise the restart at the end would
    // only mark itself pending again.
    QFutureWatcher<QImage> &watcher = isFullRes ? m_fullResWatcher : m_previewWatcher;
    (isFullRes ? m_fullResRunning : m_previewRunning) = false;
    const QFuture<QImage> future = watcher.future();
    const QImage image = future.resultCount() > 0 ? future.result() : QImage();

    // A full-size result started at generation 7 is dropped once the parameters are at 8. An
    // outdated preview is still shown, so the picture keeps moving during a drag.
    const bool stale = isFullRes && m_generation != m_fullResGeneration;
    if (!image.isNull() && !stale)
        emit previewReady(image, isFullRes);

    // Read after the signal on purpose of order: a directly connected slot may call setParameters
    // and start a new job, which clears this flag and so prevents a second start here.
    bool &pending = isFullRes ? m_pendingFullRes : m_pendingPreview;
    if (pending) {
        pending = false;
        startPreview(isFullRes);
    }
}
