// Mask brush on a 24-megapixel image: stamping, the overlay's per-frame work, and the preview
// render that follows a stroke.
//
//   bench_maskbrush [--benchmark_* flags]
//
// Pointer events arrive at up to 120 Hz, so one move (its stamp plus the overlay refresh of
// the dirty rectangle) has 8.3 ms; an overlay frame must stay under 16 ms.

#include "gradient/GradientMapper.h"
#include "gradient/GradientProfileFile.h"
#include "gradient/MaskOverlay.h"
#include "gradient/MaskStore.h"
#include "gradient/MaskStroke.h"
#include "photo/ImageCache.h"

#include <QGuiApplication>
#include <QImage>

#include <opencv2/imgproc.hpp>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int Width = 6000;
constexpr int Height = 4000;
constexpr int BrushSize = 300;
constexpr int Stamps = 200;
const QString ImageKey = QStringLiteral("__bench_maskbrush__");
const QSize Display(1240, 827); // the preview label on a 1366 x 768 screen, roughly

struct Probe : GradientMapper
{
    using GradientMapper::renderPipeline;
};

QImage g_grey;

QImage makeGrey()
{
    QImage grey(Width, Height, QImage::Format_Grayscale8);
    for (int y = 0; y < Height; ++y) {
        uchar *row = grey.scanLine(y);
        for (int x = 0; x < Width; ++x)
            row[x] = uchar((x / 7 + y / 5 + (x * y) % 13) & 0xff);
    }
    return grey;
}

// An arc through the image whose moves are 36 pixels long: one stamp per move, since the
// brush's spacing is size / 8 = 37.
QPointF pathPoint(int i)
{
    const double radius = 1500.0;
    const double step = 2.0 * std::asin(18.0 / radius);
    const double angle = i * step; // round and round, without a jump
    return {Width / 2.0 + radius * std::cos(angle), Height / 2.0 + radius * std::sin(angle)};
}

// One stamp per pointer move and the overlay refresh the page does for it.
void BM_StampWithOverlayUpdate(benchmark::State &state)
{
    MaskStore store;
    store.initMasks(Width, Height);
    QImage overlay = MaskOverlay::render(g_grey, store.masks().at(1));
    MaskStroke stroke;
    stroke.begin(1, false, BrushSize, 50, 60);
    stroke.addPoint(pathPoint(0), store);
    int i = 1;
    for (auto _ : state) {
        const QPointF previous = pathPoint(i - 1);
        const QPointF current = pathPoint(i);
        stroke.addPoint(current, store);
        const QRect dirty = MaskStroke::moveDirtyRect(previous, current, BrushSize, g_grey.size());
        MaskOverlay::update(overlay, g_grey, store.masks().at(1), dirty);
        benchmark::DoNotOptimize(overlay.constBits());
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StampWithOverlayUpdate)->Unit(benchmark::kMillisecond);

// A whole stroke of 200 stamps: the first point copies the mask and allocates the coverage.
void BM_Stroke200Stamps(benchmark::State &state)
{
    MaskStore store;
    store.initMasks(Width, Height);
    QImage overlay = MaskOverlay::render(g_grey, store.masks().at(1));
    MaskStroke stroke;
    for (auto _ : state) {
        stroke.begin(1, (state.iterations() & 1) != 0, BrushSize, 50, 60);
        int stamps = 0;
        for (int i = 0; i < Stamps; ++i) {
            const QList<QRect> rects = stroke.addPoint(pathPoint(i), store);
            stamps += int(rects.size());
            if (i > 0) {
                MaskOverlay::update(overlay, g_grey, store.masks().at(1),
                                    MaskStroke::moveDirtyRect(pathPoint(i - 1), pathPoint(i),
                                                              BrushSize, g_grey.size()));
            }
        }
        stroke.end();
        GradientMapper::noteMasksEdited();
        if (stamps != Stamps)
            state.SkipWithError("the path does not give one stamp per move");
    }
    state.SetItemsProcessed(state.iterations() * Stamps); // items = stamps
}
BENCHMARK(BM_Stroke200Stamps)->Unit(benchmark::kMillisecond);

// One overlay frame during a stroke: the dirty rectangle refreshed, then the whole overlay
// scaled to the preview with the fast transformation.
void BM_OverlayFrame(benchmark::State &state)
{
    MaskStore store;
    store.initMasks(Width, Height);
    QImage overlay = MaskOverlay::render(g_grey, store.masks().at(0));
    const QRect dirty = MaskStroke::moveDirtyRect(QPointF(3000, 2000), QPointF(3037, 2000),
                                                  BrushSize, g_grey.size());
    for (auto _ : state) {
        MaskOverlay::update(overlay, g_grey, store.masks().at(0), dirty);
        const QImage shown = overlay.scaled(Display, Qt::KeepAspectRatio, Qt::FastTransformation);
        benchmark::DoNotOptimize(shown.constBits());
    }
}
BENCHMARK(BM_OverlayFrame)->Unit(benchmark::kMillisecond);

// The same frame zoomed in: only the visible source region is converted and scaled.
void BM_OverlayFrameZoomed(benchmark::State &state)
{
    MaskStore store;
    store.initMasks(Width, Height);
    const QRect visible(2000, 1500, 1500, 1000); // zoom 4 on the 1240-pixel label
    for (auto _ : state) {
        const QImage region = MaskOverlay::renderRegion(g_grey, store.masks().at(0), visible);
        const QImage shown = region.scaled(Display, Qt::KeepAspectRatio, Qt::FastTransformation);
        benchmark::DoNotOptimize(shown.constBits());
    }
}
BENCHMARK(BM_OverlayFrameZoomed)->Unit(benchmark::kMillisecond);

// Entering mask mode builds the whole overlay once.
void BM_OverlayFullBuild(benchmark::State &state)
{
    MaskStore store;
    store.initMasks(Width, Height);
    for (auto _ : state) {
        const QImage overlay = MaskOverlay::render(g_grey, store.masks().at(0));
        benchmark::DoNotOptimize(overlay.constBits());
    }
}
BENCHMARK(BM_OverlayFullBuild)->Unit(benchmark::kMillisecond);

// After a stroke: the preview render with the freshly painted hue-channel mask.
void BM_PreviewAfterStroke(benchmark::State &state)
{
    const auto stop = [](double p, int r, int g, int b, bool endpoint = false) {
        return ColorStop {p, QColor(r, g, b), endpoint};
    };
    const QList<ColorStop> identity {stop(0, 0, 0, 0, true), stop(1, 255, 255, 255, true)};
    QList<QList<ColorStop>> channels(8, identity);
    channels[0] = {stop(0, 40, 0, 60, true), stop(0.5, 220, 80, 40), stop(1, 255, 240, 200, true)};
    channels[4] = {stop(0, 0, 30, 60, true), stop(1, 120, 255, 230, true)};
    MaskStore store;
    store.initMasks(Width, Height);
    MaskStroke stroke;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        stroke.begin(1, (n++ & 1) != 0, BrushSize, 50, 100);
        for (int i = 0; i < Stamps; ++i)
            stroke.addPoint(pathPoint(i), store);
        stroke.end();
        GradientMapper::noteMasksEdited();
        state.ResumeTiming();
        const QImage preview
            = Probe::renderPipeline(ImageKey, identity, false, 1.0, channels, 1.0, false,
                                    QList<double>(8, 1.0), 0.0, 0.0, store.masks(), false, 1.0);
        if (preview.isNull())
            state.SkipWithError("the image left the cache");
        benchmark::DoNotOptimize(preview.constBits());
    }
}
BENCHMARK(BM_PreviewAfterStroke)->Unit(benchmark::kMillisecond);

// A profile of 100,000 stops that still fits the size limit: parsed and refused.
void BM_ReadHugeProfile(benchmark::State &state)
{
    QByteArray bytes = "{\"global\":{\"stops\":[";
    for (int i = 0; i < 100000; ++i)
        bytes += (i ? "," : "") + QByteArray("{\"pos\":0.5,\"r\":1,\"g\":2,\"b\":3}");
    bytes += "]}}";
    for (auto _ : state) {
        const ProfileReadResult result = GradientProfileFile::read(bytes);
        if (result.ok())
            state.SkipWithError("a profile of 100,000 stops was accepted");
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ReadHugeProfile)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    g_grey = makeGrey();
    cv::Mat grey(Height, Width, CV_8UC1, g_grey.bits(), size_t(g_grey.bytesPerLine()));
    cv::Mat photo;
    cv::applyColorMap(grey, photo, cv::COLORMAP_JET); // every hue, so the channels have work
    ImageCache::instance().storeProcessingImage(ImageKey, photo);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
