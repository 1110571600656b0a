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
// per second, once with the writer's default PNG compression and once with the export's own;
// cpu_s_per_image counts all threads. BM_EncodePng12MP: time and size of one such PNG per writer
// quality. The PhotoLike variants do the same on camera-like photos (below), and
// BM_EncodePngOpenCvPhotoLike12MP sets zlib strategies the Qt writer does not offer. The batches
// run once each; add --benchmark_repetitions=N for medians.
//
// BM_VisionSwitch20Cards: switching the colour-vision simulation with twenty cards loaded and
// repainting them all, against the same repaint without a switch (mode 0).
//
// The photographs are synthesised from a real one (a Plasma wallpaper when installed) scaled up
// and written as JPEG at quality 92, so decoders see photographic content. Without a wallpaper
// they are smooth synthetic pictures, which flatter slow compression.
#include "core/ColorDataStore.h"
#include "core/VisionSimulation.h"
#include "photo/ExportEngine.h"
#include "photo/ImageCache.h"
#include "photo/ImageCard.h"
#include "photo/ImageEncoding.h"

#include "../tests/photo/MinimalDng.h"
#include "SourcePhoto.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <ctime>
#include <vector>

namespace {

QString writeJpeg(const QDir &dir, const QString &name, const cv::Size &size, int shift)
{
    static const cv::Mat source = benchSourcePhoto();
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

// Photo-like 12 MP JPEGs: an ImageMagick plasma fractal (the 1/f detail of natural scenes) made
// at half size and upscaled, as lens and demosaicing soften a camera's pixels, with sensor-like
// grain, written at quality 92. Twenty variants by mirroring and a small tint, so no two files
// encode alike. The synthetic fixture above is smooth and flatters slow compression.
struct PhotoLikeFixture
{
    QTemporaryDir dir;
    QStringList photos12;

    PhotoLikeFixture()
    {
        const QString base = dir.filePath(QStringLiteral("plasma.ppm"));
        const int status = QProcess::execute(QStringLiteral("convert"),
                                             {QStringLiteral("-size"), QStringLiteral("2000x1500"),
                                              QStringLiteral("-seed"), QStringLiteral("11"),
                                              QStringLiteral("plasma:fractal"), base});
        const cv::Mat small = status == 0
            ? cv::imread(QFile::encodeName(base).toStdString(), cv::IMREAD_COLOR)
            : cv::Mat();
        if (small.empty())
            return; // no ImageMagick here: the benchmarks using these photos report it
        cv::Mat upscaled;
        cv::resize(small, upscaled, cv::Size(4000, 3000), 0, 0, cv::INTER_CUBIC);
        cv::Mat grain(upscaled.size(), CV_16SC3);
        cv::setRNGSeed(7);
        cv::randn(grain, 0, 3);
        cv::Mat plasma;
        cv::add(upscaled, grain, plasma, cv::noArray(), CV_8UC3);
        const QList<ColorInfo> palette
            = {ColorInfo::fromRgb(70, 120, 60, 0.30), ColorInfo::fromRgb(150, 60, 80, 0.25),
               ColorInfo::fromRgb(40, 50, 120, 0.20), ColorInfo::fromRgb(200, 170, 90, 0.15),
               ColorInfo::fromRgb(230, 230, 225, 0.10)};
        for (int i = 0; i < 20; ++i) {
            cv::Mat variant;
            if (i % 4 == 0)
                variant = plasma.clone();
            else
                cv::flip(plasma, variant, i % 4 - 2); // -1 both, 0 vertical, 1 horizontal
            variant += cv::Scalar(i % 7, i % 5, i % 3);
            const QString path
                = dir.filePath(QStringLiteral("plasma_%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
            cv::imwrite(QFile::encodeName(path).toStdString(), variant,
                        {cv::IMWRITE_JPEG_QUALITY, 92});
            ColorDataStore::instance().setColors(path, palette);
            photos12.append(path);
        }
        QFile::remove(base);
    }
};

PhotoLikeFixture &photoLikeFixture()
{
    static PhotoLikeFixture f;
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

double processCpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

// One batch of photos with the PNG writer quality given (-1: the writer's default).
void batchExport(benchmark::State &state, const QStringList &photos, int pngQuality)
{
    if (photos.size() != 20) {
        state.SkipWithError("no photos (ImageMagick's convert makes the photo-like ones)");
        return;
    }
    ExportOptions options; // with image, bar at the bottom, hex texts
    options.barThickness = 50;
    ImageEncoding::setPngQuality(pngQuality);
    const QTemporaryDir outRoot;
    int run = 0;
    qint64 bytes = 0;
    double cpuSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString out = outRoot.filePath(QStringLiteral("out%1").arg(run++));
        for (const QString &path : photos)
            ImageCache::instance().removeImage(path);
        int done = -1;
        ExportEngine engine;
        QEventLoop loop; // sleeps until the batch reports, leaving both cores to the export
        QObject::connect(&engine, &ExportEngine::exportComplete, &loop, [&done, &loop](int n) {
            done = n;
            loop.quit();
        });
        const double cpuStart = processCpuSeconds();
        state.ResumeTiming();

        engine.exportBatch(photos, options, out);
        loop.exec();

        state.PauseTiming();
        cpuSeconds += processCpuSeconds() - cpuStart;
        if (done != photos.size())
            state.SkipWithError("some exports failed");
        bytes = 0;
        for (const QFileInfo &file : QDir(out).entryInfoList(QDir::Files))
            bytes += file.size();
        QDir(out).removeRecursively();
        state.ResumeTiming();
    }
    ImageEncoding::setPngQuality(ImageEncoding::DefaultPngQuality);
    state.SetItemsProcessed(state.iterations() * photos.size());
    // CPU of all threads per image: on a busy shared machine it says more than the wall time.
    state.counters["cpu_s_per_image"] = cpuSeconds / double(state.iterations() * photos.size());
    state.counters["MB_per_image"] = double(bytes) / photos.size() / 1e6;
    state.counters["MB_total"] = double(bytes) / 1e6;
}

// Batch of 20 JPEGs of 4000 x 3000 as generated PNG names; the argument is the PNG writer
// quality: -1 the writer's default, then the export's own.
void BM_BatchExport20x12MP(benchmark::State &state)
{
    batchExport(state, fixture().photos12, int(state.range(0)));
}

void BM_BatchExportPhotoLike20x12MP(benchmark::State &state)
{
    batchExport(state, photoLikeFixture().photos12, int(state.range(0)));
}

void batchArgs(benchmark::internal::Benchmark *b)
{
    b->ArgName("png_quality")->Arg(-1)->Arg(ImageEncoding::DefaultPngQuality);
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
}
BENCHMARK(BM_BatchExport20x12MP)->Apply(batchArgs);
BENCHMARK(BM_BatchExportPhotoLike20x12MP)->Apply(batchArgs);

// One exported 12 MP image (photo and its bar) as the export engine composes it.
QImage composedExport(const QString &photoPath)
{
    QImageReader reader(photoPath);
    reader.setAutoTransform(true);
    const QImage photo = reader.read().convertToFormat(QImage::Format_BGR888);
    const QImage bar = ExportEngine::renderColorBar(ColorDataStore::instance().colors(photoPath),
                                                    photo.width(), 50, true, true);
    return ExportEngine::composeWithBar(photo, bar, 1).convertToFormat(QImage::Format_RGB32);
}

// Speed against size of one exported image per PNG writer quality, to choose the export
// setting. The writer maps quality q onto zlib level (100 - q) * 9 / 91: -1 is its default
// (level 6), 50 level 4, 60 level 3, 70 level 2, 80 level 1, 90 stores uncompressed. Levels
// above 6 are left out: slower still, for under 1 % smaller files.
void encodePng(benchmark::State &state, const QImage &composed)
{
    if (composed.isNull()) {
        state.SkipWithError("no photo to encode");
        return;
    }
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

void BM_EncodePng12MP(benchmark::State &state)
{
    static const QImage composed = composedExport(fixture().photos12.first());
    encodePng(state, composed);
}

void BM_EncodePngPhotoLike12MP(benchmark::State &state)
{
    static const QImage composed = photoLikeFixture().photos12.isEmpty()
        ? QImage()
        : composedExport(photoLikeFixture().photos12.first());
    encodePng(state, composed);
}

void encodeArgs(benchmark::internal::Benchmark *b)
{
    b->ArgName("png_quality");
    for (int quality : {-1, 50, 60, 70, 80, 90})
        b->Arg(quality);
    b->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
}
BENCHMARK(BM_EncodePng12MP)->Apply(encodeArgs);
BENCHMARK(BM_EncodePngPhotoLike12MP)->Apply(encodeArgs);

// For comparison, OpenCV's PNG encoder on the photo-like image: its default (Sub filter at zlib
// level 1, argument -1) and zlib levels 1 to 3 with the default, filtered and run-length
// strategies (second argument: 0, 1, 3), which Qt's writer does not offer.
void BM_EncodePngOpenCvPhotoLike12MP(benchmark::State &state)
{
    static const cv::Mat composed = [] {
        if (photoLikeFixture().photos12.isEmpty())
            return cv::Mat();
        const QImage image = composedExport(photoLikeFixture().photos12.first())
                                 .convertToFormat(QImage::Format_BGR888);
        cv::Mat rgb(image.height(), image.width(), CV_8UC3, const_cast<uchar *>(image.bits()),
                    size_t(image.bytesPerLine()));
        cv::Mat bgr;
        cv::cvtColor(rgb, bgr, cv::COLOR_RGB2BGR);
        return bgr;
    }();
    if (composed.empty()) {
        state.SkipWithError("no photo to encode");
        return;
    }
    std::vector<int> params;
    if (state.range(0) >= 0)
        params = {cv::IMWRITE_PNG_COMPRESSION, int(state.range(0)), cv::IMWRITE_PNG_STRATEGY,
                  int(state.range(1))};
    size_t bytes = 0;
    for (auto _ : state) {
        std::vector<uchar> data;
        if (!cv::imencode(".png", composed, data, params))
            state.SkipWithError("encoding failed");
        bytes = data.size();
    }
    state.counters["MB"] = double(bytes) / 1e6;
}
// Twenty finished cards of the 12 MP photos in one column, as the photo page holds them.
struct CardColumn
{
    QWidget column;
    std::vector<ImageCard *> cards;

    CardColumn()
    {
        auto *layout = new QVBoxLayout(&column);
        layout->setContentsMargins(0, 0, 0, 0);
        for (const QString &path : fixture().photos12) {
            auto *card = new ImageCard(&column);
            card->setFixedSize(1000, ImageCard::CardHeight);
            card->setImage(path, 5);
            card->startExtraction();
            layout->addWidget(card);
            cards.push_back(card);
        }
        column.resize(1000, ImageCard::CardHeight * int(cards.size()));
        QElapsedTimer waited;
        waited.start();
        while (!ready() && waited.elapsed() < 120000) {
            QEventLoop pause;
            QTimer::singleShot(5, &pause, &QEventLoop::quit);
            pause.exec();
        }
    }

    bool ready() const
    {
        for (const ImageCard *card : cards)
            if (card->thumbnailPending() || !card->hasThumbnail() || card->colors().isEmpty())
                return false;
        return true;
    }
};

// One switch of the colour-vision simulation and the repaint of all twenty cards that follows.
// mode 0: typical vision only (the repaint alone, the baseline); 1: back and forth between
// typical vision and deuteranopia 60 %, the simulated thumbnails already cached; 2: every switch
// to a severity not seen before, so every thumbnail is simulated afresh.
void BM_VisionSwitch20Cards(benchmark::State &state)
{
    // Left to the process's end: widgets must not outlive the application object.
    static CardColumn &cards = *new CardColumn;
    if (!cards.ready()) {
        state.SkipWithError("cards did not finish");
        return;
    }
    QImage target(cards.column.size(), QImage::Format_ARGB32_Premultiplied);
    VisionSimulation &simulation = VisionSimulation::instance();
    simulation.set(Vision::Normal);
    const int mode = int(state.range(0));
    // Counted across repetitions too, so that no repetition meets severities seen before.
    static qint64 switches = 0;
    for (auto _ : state) {
        ++switches;
        if (mode == 1)
            simulation.set(switches % 2 ? Vision::Deutan : Vision::Normal, 0.6);
        else if (mode == 2)
            simulation.set(Vision::Deutan, 0.3 + 0.6 * double(switches % 1000) / 1000.0);
        cards.column.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    simulation.set(Vision::Normal);
}
BENCHMARK(BM_VisionSwitch20Cards)
    ->ArgName("mode")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(BM_EncodePngOpenCvPhotoLike12MP)
    ->ArgNames({"level", "strategy"})
    ->Args({-1, 0})
    ->ArgsProduct({{1, 2, 3}, {0, 1, 3}})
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
