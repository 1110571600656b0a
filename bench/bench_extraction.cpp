// Colour extraction and image loading on real photographs.
//
//   bench_extraction [benchmark flags] [--default_allocator] [--large=PHOTO_24MP.jpg] PHOTO...
//
// Families, one run per photo:
//   extract_working/<photo>   extractColors on the photo already reduced to its working size
//   load_extract/<photo>      loadForProcessing (cache emptied first) + extractColors
//   decode_24mp               reading and decoding a 24-megapixel JPEG alone, the yardstick
//   load_extract_24mp         sharedForProcessing (cache emptied first) + extractColors on it,
//                             as an image card's extraction does
//   load_copy_extract_24mp    the same through loadForProcessing, which copies the pixels
//   thumbnail_24mp            thumbnail of that JPEG in a 350 x 250 box (cache emptied first)
//   decode_24mp_after_render, load_extract_24mp_after_render
//                             the yardstick and a card's read again, each after a full-size
//                             gradient render of another 24 MP photo (untimed), as in a window
//                             that also renders gradient maps: the heap those renders leave
//                             behind is what the read then lives with
// Without --large the 24-megapixel JPEG is made from the largest photo (upscaled to 6000 x 4000,
// with grain) in a temporary folder. With --benchmark_repetitions the summary at the end gives, per
// family, the median over photos of each photo's median.

#include "AllocatorChoice.h"
#include "gradient/GradientMapper.h"
#include "photo/ColorExtractor.h"
#include "photo/ImageCache.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int ColourCount = 5; // what an image card asks for

double processCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// CPU time of all threads per iteration: on a busy shared machine the wall time says more
// about the neighbours than about this code.
struct CpuCounter
{
    explicit CpuCounter(benchmark::State &state)
        : state(state)
        , start(processCpuMs())
    { }
    ~CpuCounter()
    {
        state.counters["cpu_ms"]
            = benchmark::Counter(processCpuMs() - start, benchmark::Counter::kAvgIterations);
    }
    benchmark::State &state;
    double start;
};

class MedianSummary : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (!median && !single)
                continue;
            const std::string name = run.run_name.function_name;
            const std::string family = name.substr(0, name.find('/'));
            m_times[family].push_back(run.GetAdjustedRealTime());
            const auto cpu = run.counters.find("cpu_ms");
            if (cpu != run.counters.end())
                m_cpu[family].push_back(cpu->second.value);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nMedian over photos (ms): wall time, and CPU time of all threads\n");
        for (auto &[family, times] : m_times) {
            const size_t n = times.size();
            const double wall = median(times); // sorts, so min and max come after
            const double cpu = median(m_cpu[family]);
            std::printf("  %-18s %8.2f  cpu %8.2f   (%zu photo%s, wall min %.2f, max %.2f)\n",
                        family.c_str(), wall, cpu, n, n == 1 ? "" : "s", times.front(),
                        times.back());
        }
    }

private:
    static double median(std::vector<double> &values)
    {
        if (values.empty())
            return 0;
        std::sort(values.begin(), values.end());
        const size_t n = values.size();
        return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    }

    std::map<std::string, std::vector<double>> m_times;
    std::map<std::string, std::vector<double>> m_cpu;
};

struct Renderer : GradientMapper
{
    using GradientMapper::renderPipeline;
};

// A full-size render of the heavy kind the gradient page runs: three hue channels with their
// saturation weights, colour and luminosity blending. The result replaces the last one, as the
// page's preview does.
bool renderGradientMap(const QString &path, QImage *last)
{
    const auto stop = [](double p, int r, int g, int b, bool endpoint = false) {
        return ColorStop {p, QColor(r, g, b), endpoint};
    };
    const QList<ColorStop> duotone
        = {stop(0.0, 20, 10, 60, true), stop(0.45, 200, 60, 90), stop(1.0, 255, 230, 170, true)};
    QList<QList<ColorStop>> channels;
    for (int j = 0; j < 8; ++j) {
        if (j < 3)
            channels.append({stop(0.0, 10 * j, 0, 40, true), stop(0.5, 200 - 20 * j, 30 * j, 120),
                             stop(1.0, 255, 255 - 10 * j, 200, true)});
        else
            channels.append({stop(0.0, 0, 0, 0, true), stop(1.0, 255, 255, 255, true)});
    }
    const QList<double> sat = {0.4, 0.7, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
    *last = Renderer::renderPipeline(path, duotone, false, 1.0, channels, 0.5, false, sat, 0.8, 0.5,
                                     {}, true, 1.0);
    return !last->isNull();
}

cv::Mat readPhoto(const QString &path)
{
    const cv::Mat image = ImageCache::instance().loadForProcessing(path);
    ImageCache::instance().removeImage(path);
    return image;
}

void registerPhoto(const QString &path)
{
    const cv::Mat full = readPhoto(path);
    if (full.empty()) {
        std::fprintf(stderr, "skipped, cannot decode: %s\n", qPrintable(path));
        return;
    }
    const std::string label = QFileInfo(path).fileName().toStdString() + "("
        + std::to_string(full.cols) + "x" + std::to_string(full.rows) + ")";

    cv::Mat working;
    cv::resize(full, working, ColorExtractor::workingSize(full.size()), 0, 0, cv::INTER_AREA);
    benchmark::RegisterBenchmark(("extract_working/" + label).c_str(),
                                 [working](benchmark::State &state) {
                                     CpuCounter cpu(state);
                                     for (auto _ : state)
                                         benchmark::DoNotOptimize(
                                             ColorExtractor::extractColors(working, ColourCount));
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();

    benchmark::RegisterBenchmark(
        ("load_extract/" + label).c_str(),
        [path](benchmark::State &state) {
            CpuCounter cpu(state);
            for (auto _ : state) {
                state.PauseTiming();
                ImageCache::instance().removeImage(path);
                state.ResumeTiming();
                const cv::Mat image = ImageCache::instance().loadForProcessing(path);
                benchmark::DoNotOptimize(ColorExtractor::extractColors(image, ColourCount));
            }
        })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

// The yardstick: reading and decoding the file, nothing kept.
void decodeOnly(const QString &path, benchmark::State &state)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        state.SkipWithError("cannot read the large photo");
    const QByteArray bytes = file.readAll();
    const cv::Mat image = cv::imdecode(
        cv::Mat(1, int(bytes.size()), CV_8UC1, const_cast<char *>(bytes.constData())),
        cv::IMREAD_COLOR);
    if (image.empty())
        state.SkipWithError("cannot decode the large photo");
    benchmark::DoNotOptimize(image.data);
}

void registerLarge(const QString &path)
{
    benchmark::RegisterBenchmark("decode_24mp",
                                 [path](benchmark::State &state) {
                                     CpuCounter cpu(state);
                                     for (auto _ : state) {
                                         decodeOnly(path, state);
                                     }
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();

    // shared: what an image card's extraction reads; otherwise a private copy of the pixels.
    for (const bool shared : {true, false}) {
        benchmark::RegisterBenchmark(
            shared ? "load_extract_24mp" : "load_copy_extract_24mp",
            [path, shared](benchmark::State &state) {
                CpuCounter cpu(state);
                for (auto _ : state) {
                    state.PauseTiming();
                    ImageCache::instance().removeImage(path);
                    state.ResumeTiming();
                    const cv::Mat image = shared ? ImageCache::instance().sharedForProcessing(path)
                                                 : ImageCache::instance().loadForProcessing(path);
                    if (image.empty())
                        state.SkipWithError("cannot decode the large photo");
                    benchmark::DoNotOptimize(ColorExtractor::extractColors(image, ColourCount));
                }
            })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }

    // The same two, each after a render of another photo of that size.
    static QTemporaryDir renderDir;
    const QString other = renderDir.filePath(QStringLiteral("render-24mp.jpg"));
    if (!QFile::copy(path, other))
        std::fprintf(stderr, "cannot copy the large photo for the renders\n");
    for (const bool extract : {false, true}) {
        benchmark::RegisterBenchmark(
            extract ? "load_extract_24mp_after_render" : "decode_24mp_after_render",
            [path, other, extract](benchmark::State &state) {
                QImage rendered;
                // CPU time of the timed part only: the renders would swamp it.
                double cpuMs = 0;
                for (auto _ : state) {
                    state.PauseTiming();
                    ImageCache::instance().removeImage(path);
                    const bool renderedOk = renderGradientMap(other, &rendered);
                    cpuMs -= processCpuMs();
                    state.ResumeTiming();
                    if (!renderedOk) {
                        state.SkipWithError("the render failed");
                        break;
                    }
                    if (extract) {
                        const cv::Mat image = ImageCache::instance().sharedForProcessing(path);
                        if (image.empty())
                            state.SkipWithError("cannot decode the large photo");
                        benchmark::DoNotOptimize(ColorExtractor::extractColors(image, ColourCount));
                    } else {
                        decodeOnly(path, state);
                    }
                    cpuMs += processCpuMs();
                }
                state.counters["cpu_ms"]
                    = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
                ImageCache::instance().removeImage(other);
            })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }

    benchmark::RegisterBenchmark("thumbnail_24mp",
                                 [path](benchmark::State &state) {
                                     CpuCounter cpu(state);
                                     for (auto _ : state) {
                                         state.PauseTiming();
                                         ImageCache::instance().removeImage(path);
                                         state.ResumeTiming();
                                         const QPixmap thumb = ImageCache::instance().thumbnail(
                                             path, QSize(350, 250));
                                         if (thumb.isNull())
                                             state.SkipWithError("no thumbnail");
                                         benchmark::DoNotOptimize(thumb);
                                     }
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

// A 24-megapixel camera-like JPEG: the largest photo given, upscaled, with a little sensor
// grain so that it carries the detail (and the file size, about 10 MB) of a real one.
QString makeLargeJpeg(const QStringList &photos, const QTemporaryDir &dir)
{
    cv::Mat photo;
    for (const QString &path : photos) {
        const cv::Mat image = readPhoto(path);
        if (image.total() > photo.total())
            photo = image;
    }
    if (photo.empty())
        return {};
    cv::Mat large;
    const bool portrait = photo.rows > photo.cols;
    cv::resize(photo, large, portrait ? cv::Size(4000, 6000) : cv::Size(6000, 4000), 0, 0,
               cv::INTER_CUBIC);
    cv::Mat grain(large.size(), CV_16SC3);
    cv::setRNGSeed(7);
    cv::randn(grain, 0, 4);
    cv::Mat noisy;
    cv::add(large, grain, noisy, cv::noArray(), CV_8UC3);
    const QString path = dir.filePath(QStringLiteral("large-24mp.jpg"));
    if (!cv::imwrite(QFile::encodeName(path).toStdString(), noisy, {cv::IMWRITE_JPEG_QUALITY, 92}))
        return {};
    std::fprintf(stderr, "24-megapixel JPEG: %s, %lld bytes\n", qPrintable(path),
                 QFileInfo(path).size());
    return path;
}

} // namespace

int main(int argc, char **argv)
{
    applyAllocatorChoice(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    // As at program start-up: OpenCV may use every hardware thread.
    cv::setNumThreads(int(std::thread::hardware_concurrency()));
    QGuiApplication app(argc, argv); // thumbnails are pixmaps

    QString large;
    QStringList photos;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith(QLatin1String("--large=")))
            large = arg.mid(8);
        else
            photos << arg;
    }
    if (photos.isEmpty()) {
        std::fprintf(stderr, "usage: %s [benchmark flags] [--large=24MP.jpg] PHOTO...\n", argv[0]);
        return 2;
    }

    for (const QString &photo : photos)
        registerPhoto(photo);
    QTemporaryDir dir;
    if (large.isEmpty())
        large = makeLargeJpeg(photos, dir);
    if (!large.isEmpty())
        registerLarge(large);

    MedianSummary reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
