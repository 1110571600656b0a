// Photo page costs a user waits for.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_photo
//
// BM_CardThumbnail24MP: decoding and scaling the thumbnail of a card (cache emptied before every
// run), the work a card hands to a worker thread; BM_PlainThumbnail24MP decodes the same file in
// full and scales it, for comparison. BM_CardStartGuiThread24MP: what the GUI thread itself spends
// when a card of that photo starts (thumbnail and extraction both go to workers; the run then waits
// for them, untimed, so that runs do not pile up). BM_RawThumbnail24MP: a card's thumbnail of a
// 6000 x 4000 DNG written by the benchmark, decoded at half size; BM_RawFullDecode24MP: the same
// file demosaiced in full, as processing does. BM_BatchExport20x12MP: one batch of 20 JPEGs of
// 4000 x 3000 with a bar at the bottom written as generated PNG names, items per second = images
// per second, once with the writer's default PNG compression and once with the export's own.
// BM_EncodePng12MP: time and size of one such PNG per writer quality.
//
// The photographs are synthesised from a real one (a Plasma wallpaper when installed) scaled up
// and written as JPEG at quality 92, so decoders see photographic content.
#include "core/ColorDataStore.h"
#include "photo/ExportEngine.h"
#include "photo/ImageCache.h"
#include "photo/ImageCard.h"
#include "photo/ImageEncoding.h"

#include "../tests/photo/MinimalDng.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace {

const QStringList SourceCandidates = {
    QStringLiteral("/usr/share/wallpapers/Autumn/contents/images/2560x1600.jpg"),
    QStringLiteral("/usr/share/wallpapers/ColorfulCups/contents/images/2560x1600.jpg"),
    QStringLiteral("/usr/share/wallpapers/BytheWater/contents/images/2560x1600.jpg"),
};

cv::Mat sourcePhoto()
{
    for (const QString &path : SourceCandidates) {
        cv::Mat image = cv::imread(QFile::encodeName(path).toStdString(), cv::IMREAD_COLOR);
        if (!image.empty())
            return image;
    }
    // No photograph on this machine: smooth colour fields with grain, still JPEG-like work.
    cv::Mat image(1600, 2560, CV_8UC3);
    for (int y = 0; y < image.rows; ++y)
        for (int x = 0; x < image.cols; ++x)
            image.at<cv::Vec3b>(y, x) = cv::Vec3b(
                uchar(x * 255 / image.cols), uchar(y * 255 / image.rows), uchar((x ^ y) & 255));
    cv::GaussianBlur(image, image, cv::Size(7, 7), 2);
    return image;
}

QString writeJpeg(const QDir &dir, const QString &name, const cv::Size &size, int shift)
{
    static const cv::Mat source = sourcePhoto();
    cv::Mat scaled;
    cv::resize(source, scaled, size, 0, 0, cv::INTER_CUBIC);
    if (shift != 0) // every photo a little different, so no two files decode alike
        scaled += cv::Scalar(shift % 7, shift % 5, shift % 3);
    const QString path = dir.filePath(name);
    cv::imwrite(QFile::encodeName(path).toStdString(), scaled, {cv::IMWRITE_JPEG_QUALITY, 92});
    return path;
}

struct Fixture
{
    QTemporaryDir dir;
    QString photo24;
    QString raw24;
    QStringList photos12;

    Fixture()
    {
        const QDir d(dir.path());
        photo24 = writeJpeg(d, QStringLiteral("p24.jpg"), cv::Size(6000, 4000), 0);
        raw24 = d.filePath(QStringLiteral("r24.dng"));
        QFile raw(raw24);
        if (!raw.open(QIODevice::WriteOnly) || raw.write(redOnlyDng(6000, 4000)) < 0)
            raw24.clear();
        const QList<ColorInfo> palette
            = {ColorInfo::fromRgb(182, 96, 40, 0.34), ColorInfo::fromRgb(60, 52, 38, 0.24),
               ColorInfo::fromRgb(220, 190, 120, 0.18), ColorInfo::fromRgb(120, 140, 70, 0.14),
               ColorInfo::fromRgb(240, 236, 228, 0.10)};
        for (int i = 0; i < 20; ++i) {
            const QString path
                = writeJpeg(d, QStringLiteral("p12_%1.jpg").arg(i, 2, 10, QLatin1Char('0')),
                            cv::Size(4000, 3000), i + 1);
            ColorDataStore::instance().setColors(path, palette);
            photos12.append(path);
        }
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_CardThumbnail24MP(benchmark::State &state)
{
    const QString path = fixture().photo24;
    for (auto _ : state) {
        state.PauseTiming();
        ImageCache::instance().removeImage(path);
        state.ResumeTiming();
        const QPixmap pixmap = ImageCache::instance().thumbnail(path, QSize(350, 250));
        if (pixmap.isNull())
            state.SkipWithError("thumbnail failed");
        benchmark::DoNotOptimize(pixmap);
    }
}
BENCHMARK(BM_CardThumbnail24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CardStartGuiThread24MP(benchmark::State &state)
{
    const QString path = fixture().photo24;
    for (auto _ : state) {
        state.PauseTiming();
        ImageCache::instance().removeImage(path);
        ImageCard card;
        card.setImage(path, 5);
        state.ResumeTiming();
        card.startExtraction();
        state.PauseTiming();
        QElapsedTimer waited;
        waited.start();
        while ((card.thumbnailPending() || card.colors().isEmpty()) && waited.elapsed() < 30000) {
            QEventLoop pause; // sleep between checks rather than spin beside the workers
            QTimer::singleShot(5, &pause, &QEventLoop::quit);
            pause.exec();
        }
        if (!card.hasThumbnail() || card.colors().isEmpty())
            state.SkipWithError("card did not finish");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CardStartGuiThread24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawThumbnail24MP(benchmark::State &state)
{
    const QString path = fixture().raw24;
    for (auto _ : state) {
        const QImage image = ImageCache::thumbnailImage(path, QSize(350, 250));
        if (image.isNull())
            state.SkipWithError("RAW thumbnail failed");
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_RawThumbnail24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawFullDecode24MP(benchmark::State &state)
{
    const QString path = fixture().raw24;
    for (auto _ : state) {
        const QImage image = ImageCache::decodeRawToImage(path);
        if (image.isNull())
            state.SkipWithError("RAW decode failed");
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_RawFullDecode24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainThumbnail24MP(benchmark::State &state)
{
    const QString path = fixture().photo24;
    for (auto _ : state) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QImage full = reader.read();
        const QPixmap pixmap = QPixmap::fromImage(
            full.scaled(QSize(350, 250), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        if (pixmap.isNull())
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(pixmap);
    }
}
BENCHMARK(BM_PlainThumbnail24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

// One batch with the PNG writer quality given as the argument (-1: the writer's default, the
// setting exports used before).
void BM_BatchExport20x12MP(benchmark::State &state)
{
    Fixture &f = fixture();
    ExportOptions options; // with image, bar at the bottom, 40 px, hex texts
    options.barThickness = 50;
    ImageEncoding::setPngQuality(int(state.range(0)));
    int run = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString out = f.dir.filePath(QStringLiteral("out%1").arg(run++));
        for (const QString &path : f.photos12)
            ImageCache::instance().removeImage(path);
        int done = -1;
        ExportEngine engine;
        QEventLoop loop; // sleeps until the batch reports, leaving both cores to the export
        QObject::connect(&engine, &ExportEngine::exportComplete, &loop, [&done, &loop](int n) {
            done = n;
            loop.quit();
        });
        state.ResumeTiming();

        engine.exportBatch(f.photos12, options, out);
        loop.exec();

        state.PauseTiming();
        if (done != f.photos12.size())
            state.SkipWithError("some exports failed");
        bytes = 0;
        for (const QFileInfo &file : QDir(out).entryInfoList(QDir::Files))
            bytes += file.size();
        QDir(out).removeRecursively();
        state.ResumeTiming();
    }
    ImageEncoding::setPngQuality(ImageEncoding::DefaultPngQuality);
    state.SetItemsProcessed(state.iterations() * f.photos12.size());
    state.counters["MB_per_image"] = double(bytes) / f.photos12.size() / 1e6;
}
BENCHMARK(BM_BatchExport20x12MP)
    ->ArgName("png_quality")
    ->Arg(-1)
    ->Arg(ImageEncoding::DefaultPngQuality)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// Speed against size of one exported 12 MP image (photo and bar) per PNG writer quality, to
// choose the export setting: -1 is the writer's default, 100 stores without compression.
void BM_EncodePng12MP(benchmark::State &state)
{
    static const QImage composed = [] {
        QImageReader reader(fixture().photos12.first());
        reader.setAutoTransform(true);
        const QImage photo = reader.read().convertToFormat(QImage::Format_BGR888);
        const QImage bar = ExportEngine::renderColorBar(
            ColorDataStore::instance().colors(fixture().photos12.first()), photo.width(), 50, true,
            true);
        return ExportEngine::composeWithBar(photo, bar, 1).convertToFormat(QImage::Format_RGB32);
    }();
    qint64 bytes = 0;
    for (auto _ : state) {
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        writer.setQuality(int(state.range(0)));
        if (!writer.write(composed))
            state.SkipWithError("encoding failed");
        bytes = data.size();
    }
    state.counters["MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_EncodePng12MP)
    ->ArgName("png_quality")
    ->Arg(-1)
    ->Arg(0)
    ->Arg(50)
    ->Arg(70)
    ->Arg(80)
    ->Arg(90)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    registerColorInfoMetaTypes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
