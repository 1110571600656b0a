// Gradient engine throughput on a 24-megapixel photograph.
//
//   bench_gradient [image] [--benchmark_* flags] [--default_allocator]
//   bench_gradient [image] --hashes    fingerprints of every case's output, to compare builds
//   bench_gradient [image] --memory    resident size while the page's image comes and goes
//
// Without an image a photo-like 6000 x 4000 picture is synthesised and written to a temporary
// JPEG, so that renders go through the image cache as the page's do.

#include "AllocatorChoice.h"
#include "gradient/GradientMapper.h"
#include "gradient/GradientMath.h"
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
#include <cstring>

#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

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

cv::Mat referenceRamp()
{
    cv::Mat ramp(1, 256, CV_8UC3);
    for (int i = 0; i < 256; ++i)
        ramp.at<cv::Vec3b>(0, i) = cv::Vec3b(uchar(i), uchar(255 - i), uchar(i / 2));
    return ramp;
}

// The library's own chain: grey conversion, one table per channel, merge. With reuse every
// buffer lives across iterations, as in a program that maps one image again and again; without,
// the five buffers are allocated on every run, which shows what fresh memory costs.
void reference(benchmark::State &state, bool reuse)
{
    const cv::Mat &img = input(state.range(0));
    std::vector<cv::Mat> tables;
    cv::split(referenceRamp(), tables);
    cv::Mat grey, out;
    std::vector<cv::Mat> planes(3);
    const double cpu = processCpuMs();
    for (auto _ : state) {
        if (!reuse) {
            grey.release();
            out.release();
            for (cv::Mat &plane : planes)
                plane.release();
        }
        cv::cvtColor(img, grey, cv::COLOR_BGR2GRAY);
        for (int c = 0; c < 3; ++c)
            cv::LUT(grey, tables[c], planes[c]);
        cv::merge(planes, out);
        benchmark::DoNotOptimize(out.data);
    }
    finish(state, img.size(), cpu);
}

void BM_ReferenceCvtColorLut(benchmark::State &state)
{
    reference(state, true);
}

void BM_ReferenceFreshBuffers(benchmark::State &state)
{
    reference(state, false);
}

// The whole-image operation into one output reused across runs.
void globalMap(benchmark::State &state, GradientInterpolation interpolation)
{
    const cv::Mat &img = input(state.range(0));
    const QList<ColorStop> stops = duotone();
    cv::Mat out;
    const double cpu = processCpuMs();
    for (auto _ : state) {
        if (!GradientMapper::applyGradientMap(img, stops, 0.0, out, interpolation)) {
            state.SkipWithError("map failed");
            break;
        }
        benchmark::DoNotOptimize(out.data);
    }
    finish(state, img.size(), cpu);
}

void BM_A_PlainGlobalMap(benchmark::State &state)
{
    globalMap(state, GradientInterpolation::Rgb);
}

void BM_A_PlainGlobalMapOkLab(benchmark::State &state)
{
    globalMap(state, GradientInterpolation::OkLab);
}

// The table alone; a render builds the global gradient's anew every time.
void lutBuild(benchmark::State &state, GradientInterpolation interpolation)
{
    const QList<ColorStop> stops = duotone();
    for (auto _ : state)
        benchmark::DoNotOptimize(GradientMath::buildGradientLut(stops, interpolation).data);
}

void BM_LutBuild(benchmark::State &state)
{
    lutBuild(state, GradientInterpolation::Rgb);
}

void BM_LutBuildOkLab(benchmark::State &state)
{
    lutBuild(state, GradientInterpolation::OkLab);
}

void render(benchmark::State &state, const QList<ColorStop> &stops, bool hueMode,
            const QList<QList<ColorStop>> &channelStops, double satInfluence, bool preserveHue,
            const QList<double> &channelSat, double colorStrength, double lumStrength,
            const QList<cv::Mat> &masks,
            GradientInterpolation interpolation = GradientInterpolation::Rgb)
{
    const bool full = state.range(0);
    // One untimed render fills the render cache, as the first render after loading does.
    const QImage first = Probe::renderPipeline(g_imagePath, stops, hueMode, 1.0, channelStops,
                                               satInfluence, preserveHue, channelSat, colorStrength,
                                               lumStrength, masks, full, 1.0, interpolation);
    const cv::Size size(first.width(), first.height());
    const double cpu = processCpuMs();
    for (auto _ : state) {
        QImage out = Probe::renderPipeline(g_imagePath, stops, hueMode, 1.0, channelStops,
                                           satInfluence, preserveHue, channelSat, colorStrength,
                                           lumStrength, masks, full, 1.0, interpolation);
        if (out.isNull()) {
            state.SkipWithError("render failed");
            break;
        }
        benchmark::DoNotOptimize(out.constBits());
    }
    finish(state, size, cpu);
}

// Plain mapping as the page renders it: grey levels through the gradient, nothing else.
void BM_A_PlainRender(benchmark::State &state)
{
    render(state, duotone(), false, channels(0), 0.0, false, {}, 0.0, 0.0, {});
}

void BM_B_ColorStrength(benchmark::State &state)
{
    render(state, duotone(), false, channels(0), 0.5, false, {}, 1.0, 0.0, {});
}

void BM_B_ColorStrengthOkLab(benchmark::State &state)
{
    render(state, duotone(), false, channels(0), 0.5, false, {}, 1.0, 0.0, {},
           GradientInterpolation::OkLab);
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

void BM_D_EightChannelsMasksHuePreserveOkLab(benchmark::State &state)
{
    const QList<double> sat {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8};
    static const QList<cv::Mat> masks = paintedMasks(g_full.size());
    render(state, duotone(), true, channels(8), 0.5, true, sat, 0.6, 0.4, masks,
           GradientInterpolation::OkLab);
}

// 64-bit FNV-1a of an image's pixel bytes, row by row, without the padding.
quint64 pixelHash(const uchar *data, int rows, size_t rowBytes, size_t stride)
{
    quint64 h = 1469598103934665603ull;
    for (int y = 0; y < rows; ++y) {
        const uchar *p = data + y * stride;
        for (size_t i = 0; i < rowBytes; ++i)
            h = (h ^ p[i]) * 1099511628211ull;
    }
    return h;
}

// --hashes: one fingerprint per case and render kind, to compare two builds' outputs.
void printHashes()
{
    const QList<double> satC {0.6, 0.6, 0.3, 0.6, 0.6, 0.9, 0.6, 0.6};
    const QList<double> satD {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8};
    const QList<cv::Mat> masks = paintedMasks(g_full.size());
    for (const bool full : {true, false}) {
        const cv::Mat &img = input(full);
        for (const double sat : {0.0, 0.5}) {
            const cv::Mat m = GradientMapper::applyGradientMap(img, duotone(), sat);
            std::printf("hash map sat=%.1f %s %016llx\n", sat, full ? "full" : "preview",
                        (unsigned long long)pixelHash(m.data, m.rows, m.cols * 3, m.step));
        }
        struct Case
        {
            const char *name;
            QImage image;
        };
        // Twice each, so that a second render from reused buffers is checked as well.
        for (int pass = 0; pass < 2; ++pass) {
            const Case cases[] = {
                {"A",
                 Probe::renderPipeline(g_imagePath, duotone(), false, 1.0, channels(0), 0.0, false,
                                       {}, 0.0, 0.0, {}, full, 1.0)},
                {"B",
                 Probe::renderPipeline(g_imagePath, duotone(), false, 1.0, channels(0), 0.5, false,
                                       {}, 1.0, 0.0, {}, full, 1.0)},
                {"C",
                 Probe::renderPipeline(g_imagePath, duotone(), false, 1.0, channels(3), 0.5, false,
                                       satC, 0.8, 0.5, {}, full, 1.0)},
                {"D",
                 Probe::renderPipeline(g_imagePath, duotone(), true, 1.0, channels(8), 0.5, true,
                                       satD, 0.6, 0.4, masks, full, 1.0)},
            };
            for (const Case &c : cases)
                std::printf("hash render %s %s pass %d %016llx\n", c.name,
                            full ? "full" : "preview", pass,
                            (unsigned long long)pixelHash(c.image.constBits(), c.image.height(),
                                                          size_t(c.image.width()) * 3,
                                                          c.image.bytesPerLine()));
        }
    }
}

double residentMb()
{
    long pages = 0, resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1048576.0);
}

// Bytes the allocator has handed out and not had back: unlike the resident size, this does not
// count freed memory the allocator keeps for reuse.
double heapInUseMb()
{
#if defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / 1048576.0;
#else
    return -1.0;
#endif
}

// --memory: resident size around the life of the page's image, full-size renders of the
// heaviest case: renders of the 24 MP photo, the page deleting it, the photo again, and a much
// smaller image replacing it.
void printMemory(const cv::Size &fullSize)
{
    const QList<double> sat {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8};
    QList<cv::Mat> masks;
    auto heavy = [&](const QString &path) {
        if (Probe::renderPipeline(path, duotone(), true, 1.0, channels(8), 0.5, true, sat, 0.6, 0.4,
                                  masks, true, 1.0)
                .isNull())
            std::printf("render failed\n");
    };
    auto renderLarge = [&](const char *when) {
        masks = paintedMasks(fullSize);
        for (int i = 0; i < 3; ++i)
            heavy(g_imagePath);
        std::printf("memory: after 3 renders of the 24 MP image%s %.0f MB (heap in use %.0f MB)\n",
                    when, residentMb(), heapInUseMb());
    };
    std::printf("memory: before rendering %.0f MB (heap in use %.0f MB)\n", residentMb(),
                heapInUseMb());
    renderLarge("");

    // What the page lets go of when its image is deleted: its masks, the decoded image and the
    // renders' buffers.
    masks.clear();
    ImageCache::instance().removeImage(g_imagePath);
    GradientMapper::releaseRenderBuffers();
    std::printf("memory: after the page deletes the image %.0f MB (heap in use %.0f MB)\n",
                residentMb(), heapInUseMb());

    renderLarge(" again");
    QTemporaryDir dir;
    const QString small = QDir(dir.path()).filePath(QStringLiteral("small.png"));
    cv::imwrite(small.toStdString(), synthesise(800, 533));
    masks.clear();
    ImageCache::instance().removeImage(g_imagePath);
    heavy(small);
    std::printf(
        "memory: after an 800 x 533 image replaces it (one render) %.0f MB (heap in use %.0f "
        "MB)\n",
        residentMb(), heapInUseMb());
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
    add("Reference_fresh_buffers", BM_ReferenceFreshBuffers);
    add("A_plain_global_map", BM_A_PlainGlobalMap);
    add("A_plain_global_map_oklab", BM_A_PlainGlobalMapOkLab);
    add("A_plain_render", BM_A_PlainRender);
    add("B_colour_strength", BM_B_ColorStrength);
    add("B_colour_strength_oklab", BM_B_ColorStrengthOkLab);
    add("C_colour_lum_3_channels", BM_C_ColorLumThreeChannels);
    add("D_8_channels_masks_hue_preserve", BM_D_EightChannelsMasksHuePreserve);
    add("D_8_channels_masks_hue_preserve_oklab", BM_D_EightChannelsMasksHuePreserveOkLab);
    for (const auto &[name, fn] : {std::pair {"Lut_build/rgb", BM_LutBuild},
                                   std::pair {"Lut_build/oklab", BM_LutBuildOkLab}})
        benchmark::RegisterBenchmark(name, fn)
            ->Unit(benchmark::kMicrosecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
}

} // namespace

int main(int argc, char **argv)
{
    applyAllocatorChoice(argc, argv);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    QTemporaryDir tmp;
    if (argc > 1 && argv[1][0] != '-') {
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

    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--hashes") == 0) {
            printHashes();
            return 0;
        }
        if (std::strcmp(argv[i], "--memory") == 0) {
            const cv::Size size = g_full.size();
            g_full.release(); // only the renders' own buffers should count
            g_preview.release();
            printMemory(size);
            return 0;
        }
    }
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("peak RSS of the process: %.0f MB\n", peakRssMb());
    return 0;
}
