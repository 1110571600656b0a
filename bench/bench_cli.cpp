// The command line as a user runs it: whole processes, start-up included.
//
//   build/bench/bench_cli [benchmark flags] [--tinzel=PATH]
//
// BM_BareProcess: /bin/true, what any process costs here. BM_BareQtCoreProcess: "bare_qt_core
// --version", a program linking only Qt Core, the baseline of BM_TinzelVersion: "tinzel
// --version", the command line's start-up. BM_CliExtract20Photos: "tinzel extract --count 5" over
// 20 JPEGs of 4000 x 3000 made as bench_photo makes them; items per second = photos per second.
// BM_LoadExtractPerPhoto: in this process, loadForProcessing + extractColors of one of the same
// photos, one after another (bench_extraction's load_extract figure), for comparison.
#include "photo/ColorExtractor.h"
#include "photo/ImageCache.h"

#include "SourcePhoto.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <thread>

namespace {

QString tinzelPath;

struct Photos
{
    QTemporaryDir dir;
    QStringList paths;
    Photos()
    {
        const cv::Mat source = benchSourcePhoto();
        for (int i = 0; i < 20; ++i) {
            cv::Mat scaled;
            cv::resize(source, scaled, cv::Size(4000, 3000), 0, 0, cv::INTER_CUBIC);
            scaled += cv::Scalar((i + 1) % 7, (i + 1) % 5, (i + 1) % 3);
            const QString path = QDir(dir.path()).filePath(QStringLiteral("p12_%1.jpg").arg(i));
            cv::imwrite(QFile::encodeName(path).toStdString(), scaled,
                        {cv::IMWRITE_JPEG_QUALITY, 92});
            paths.append(path);
        }
    }
};

Photos &photos()
{
    static Photos p;
    return p;
}

void runProcess(benchmark::State &state, const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        state.SkipWithError("the process failed");
}

void BM_BareProcess(benchmark::State &state)
{
    for (auto _ : state)
        runProcess(state, QStringLiteral("/bin/true"), {});
}
BENCHMARK(BM_BareProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareQtCoreProcess(benchmark::State &state)
{
    const QString bare = QCoreApplication::applicationDirPath() + QStringLiteral("/bare_qt_core");
    for (auto _ : state)
        runProcess(state, bare, {QStringLiteral("--version")});
}
BENCHMARK(BM_BareQtCoreProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TinzelVersion(benchmark::State &state)
{
    for (auto _ : state)
        runProcess(state, tinzelPath, {QStringLiteral("--version")});
}
BENCHMARK(BM_TinzelVersion)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CliExtract20Photos(benchmark::State &state)
{
    const QStringList args
        = QStringList {QStringLiteral("extract"), QStringLiteral("--count"), QStringLiteral("5")}
        + photos().paths;
    for (auto _ : state)
        runProcess(state, tinzelPath, args);
    state.SetItemsProcessed(state.iterations() * photos().paths.size());
}
BENCHMARK(BM_CliExtract20Photos)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_LoadExtractPerPhoto(benchmark::State &state)
{
    const QStringList &paths = photos().paths;
    int i = 0;
    for (auto _ : state) {
        const QString &path = paths.at(i++ % paths.size());
        const cv::Mat image = ImageCache::instance().loadForProcessing(path);
        ImageCache::instance().removeImage(path);
        benchmark::DoNotOptimize(ColorExtractor::extractColors(image, 5));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LoadExtractPerPhoto)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    cv::setNumThreads(int(std::thread::hardware_concurrency()));
    QCoreApplication app(argc, argv);
    tinzelPath = QCoreApplication::applicationDirPath() + QStringLiteral("/../tinzel");
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith(QLatin1String("--tinzel=")))
            tinzelPath = arg.mid(9);
    }
    photos(); // made before any timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
