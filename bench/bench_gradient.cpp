// Gradient engine throughput on a 24-megapixel photograph.
//
//   bench_gradient [--benchmark_* flags] [image]
//
// Without an image a photo-like 6000 x 4000 picture is synthesised and written to a temporary
// JPEG, so that renders go through the image cache as the page's do.

#include "gradient/GradientMapper.h"
#include "photo/ImageCache.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>
#include <cstdio>

namespace {

struct Probe : GradientMapper
{
    using GradientMapper::renderPipeline;
};

QString g_imagePath;
cv::Mat g_full; // the decoded photograph
cv::Mat g_preview; // the same, downscaled as a preview render downscales it

ColorStop stop(double p, int r, int g, int b, bool endpoint = false)
{
    return ColorStop {p, QColor(r, g, b), endpoint};
}

QList<ColorStop> identity()
{
    return {stop(0.0, 0, 0, 0, true), stop(1.0, 255, 255, 255, true)};
}

QList<ColorStop> duotone()
{
    return {stop(0.0, 20, 10, 60, true), stop(0.45, 200, 60, 90), stop(1.0, 255, 230, 170, true)};
}

QList<QList<ColorStop>> channels(int activeCount)
{
    QList<QList<ColorStop>> list;
    for (int j = 0; j < 8; ++j) {
        if (j < activeCount)
            list.append({stop(0.0, 10 * j, 0, 40, true), stop(0.5, 200 - 20 * j, 30 * j, 120),
                         stop(1.0, 255, 255 - 10 * j, 200, true)});
        else
            list.append(identity());
    }
    return list;
}

QList<cv::Mat> paintedMasks(const cv::Size &size)
{
    QList<cv::Mat> masks;
    for (int i = 0; i < 9; ++i) {
        cv::Mat m(size, CV_8UC1, cv::Scalar(255));
        cv::circle(m, cv::Point(size.width * (i + 1) / 10, size.height / 2), size.height / 4,
                   cv::Scalar(40 + 20 * i), cv::FILLED);
        masks.append(m);
    }
    return masks;
}

cv::Mat synthesise(int cols, int rows)
{
    // Smooth sky-to-ground gradients, coloured blobs and fine noise, so that every hue range and
    // saturation level occurs.
    cv::Mat img(rows, cols, CV_8UC3);
    cv::parallel_for_(cv::Range(0, rows), [&](const cv::Range &r) {
        for (int y = r.start; y < r.end; ++y) {
            auto *p = img.ptr<cv::Vec3b>(y);
            const double fy = double(y) / rows;
            for (int x = 0; x < cols; ++x) {
                const double fx = double(x) / cols;
                const double a = std::sin(fx * 9.0 + fy * 4.0) * 0.5 + 0.5;
                const double b = std::cos(fx * 5.0 - fy * 7.0) * 0.5 + 0.5;
                const int n = int((x * 2654435761u + y * 40503u) >> 27) - 16;
                p[x] = cv::Vec3b(cv::saturate_cast<uchar>(255 * (0.2 + 0.6 * fy) * a + n),
                                 cv::saturate_cast<uchar>(255 * b * (1.0 - 0.5 * fy) + n),
                                 cv::saturate_cast<uchar>(255 * (1.0 - a) * (0.3 + 0.7 * fx) + n));
            }
        }
    });
    return img;
}

double peakRssMb()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// User plus system time of the whole process (all threads), in milliseconds. On a busy machine
// wall time includes waiting for a core; this shows the work itself.
double processCpuMs()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

void finish(benchmark::State &state, const cv::Size &size, double cpuStartMs)
{
    state.counters["MP/s"] = benchmark::Counter(double(size.area()) / 1e6 * state.iterations(),
                                                benchmark::Counter::kIsRate);
    state.counters["cpu_ms"] = (processCpuMs() - cpuStartMs) / double(state.iterations());
    state.counters["peakRSS_MB"] = peakRssMb();
}

const cv::Mat &input(bool full)
{
    return full ? g_full : g_preview;
}

void BM_ReferenceCvtColorLut(benchmark::State &state)
{
    const cv::Mat &img = input(state.range(0));
    const cv::Mat lut = [] {
        cv::Mat ramp(1, 256, CV_8UC3);
        for (int i = 0; i < 256; ++i)
            ramp.at<cv::Vec3b>(0, i) = cv::Vec3b(uchar(i), uchar(255 - i), uchar(i / 2));
        return ramp;
    }();
    std::vector<cv::Mat> tables;
    cv::split(lut, tables);
    const double cpu = processCpuMs();
    for (auto _ : state) {
        cv::Mat grey, out;
        cv::cvtColor(img, grey, cv::COLOR_BGR2GRAY);
        std::vector<cv::Mat> planes(3);
        for (int c = 0; c < 3; ++c)
            cv::LUT(grey, tables[c], planes[c]);
        cv::merge(planes, out);
        benchmark::DoNotOptimize(out.data);
    }
    finish(state, img.size(), cpu);
}

void BM_A_PlainGlobalMap(benchmark::State &state)
{
    const cv::Mat &img = input(state.range(0));
    const QList<ColorStop> stops = duotone();
    const double cpu = processCpuMs();
    for (auto _ : state) {
        cv::Mat out = GradientMapper::applyGradientMap(img, stops, 0.0);
        benchmark::DoNotOptimize(out.data);
    }
    finish(state, img.size(), cpu);
}

void render(benchmark::State &state, const QList<ColorStop> &stops, bool hueMode,
            const QList<QList<ColorStop>> &channelStops, double satInfluence, bool preserveHue,
            const QList<double> &channelSat, double colorStrength, double lumStrength,
            const QList<cv::Mat> &masks)
{
    const bool full = state.range(0);
    // One untimed render fills the render cache, as the first render after loading does.
    const QImage first = Probe::renderPipeline(g_imagePath, stops, hueMode, 1.0, channelStops,
                                               satInfluence, preserveHue, channelSat, colorStrength,
                                               lumStrength, masks, full, 1.0);
    const cv::Size size(first.width(), first.height());
    const double cpu = processCpuMs();
    for (auto _ : state) {
        QImage out = Probe::renderPipeline(g_imagePath, stops, hueMode, 1.0, channelStops,
                                           satInfluence, preserveHue, channelSat, colorStrength,
                                           lumStrength, masks, full, 1.0);
        if (out.isNull()) {
            state.SkipWithError("render failed");
            break;
        }
        benchmark::DoNotOptimize(out.constBits());
    }
    finish(state, size, cpu);
}

void BM_B_ColorStrength(benchmark::State &state)
{
    render(state, duotone(), false, channels(0), 0.5, false, {}, 1.0, 0.0, {});
}

void BM_C_ColorLumThreeChannels(benchmark::State &state)
{
    const QList<double> sat {0.6, 0.6, 0.3, 0.6, 0.6, 0.9, 0.6, 0.6};
    render(state, duotone(), false, channels(3), 0.5, false, sat, 0.8, 0.5, {});
}

void BM_D_EightChannelsMasksHuePreserve(benchmark::State &state)
{
    const QList<double> sat {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8};
    static const QList<cv::Mat> masks = paintedMasks(g_full.size());
    render(state, duotone(), true, channels(8), 0.5, true, sat, 0.6, 0.4, masks);
}

void registerAll()
{
    auto add = [](const char *name, void (*fn)(benchmark::State &)) {
        for (int full : {1, 0}) {
            const std::string label = std::string(name) + (full ? "/full" : "/preview");
            benchmark::RegisterBenchmark(label.c_str(), fn)
                ->Arg(full)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MinTime(2.0)
                ->Repetitions(5)
                ->ReportAggregatesOnly(true);
        }
    };
    add("Reference_cvtColor_LUT", BM_ReferenceCvtColorLut);
    add("A_plain_global_map", BM_A_PlainGlobalMap);
    add("B_colour_strength", BM_B_ColorStrength);
    add("C_colour_lum_3_channels", BM_C_ColorLumThreeChannels);
    add("D_8_channels_masks_hue_preserve", BM_D_EightChannelsMasksHuePreserve);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    QTemporaryDir tmp;
    if (argc > 1) {
        g_imagePath = QString::fromLocal8Bit(argv[1]);
    } else {
        g_imagePath = QDir(tmp.path()).filePath(QStringLiteral("photo.jpg"));
        if (!cv::imwrite(g_imagePath.toStdString(), synthesise(6000, 4000),
                         {cv::IMWRITE_JPEG_QUALITY, 95})) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(g_imagePath));
            return 1;
        }
    }
    g_full = ImageCache::instance().loadForProcessing(g_imagePath);
    if (g_full.empty()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(g_imagePath));
        return 1;
    }
    const double scale = 1500.0 / std::max(g_full.rows, g_full.cols);
    if (qint64(g_full.rows) * g_full.cols > 2000000 && scale < 1.0)
        cv::resize(g_full, g_preview, cv::Size(), scale, scale, cv::INTER_AREA);
    else
        g_preview = g_full;
    std::printf("image %s: %dx%d, preview %dx%d\n", qPrintable(g_imagePath), g_full.cols,
                g_full.rows, g_preview.cols, g_preview.rows);

    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("peak RSS of the process: %.0f MB\n", peakRssMb());
    return 0;
}
