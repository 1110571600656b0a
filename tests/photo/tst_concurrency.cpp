// Worker threads decode and extract the same and different photos while the GUI thread edits
// the colour data store, asks for thumbnails and runs asynchronous extractors. Every result
// must equal the single-threaded one. Meant to be run under a sanitizer build as well
// (-DTINZEL_SANITIZER=thread or address).

#include "core/ColorDataStore.h"
#include "photo/ColorExtractor.h"
#include "photo/ImageCache.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <atomic>
#include <memory>
#include <vector>

namespace {

cv::Mat syntheticPhoto(int width, int height, int seed)
{
    cv::Mat image(height, width, CV_8UC3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.at<cv::Vec3b>(y, x) = cv::Vec3b(uchar((x * 255) / width + seed * 17),
                                                  uchar((y * 255) / height + seed * 31),
                                                  uchar(((x + y) * (seed + 3)) % 256));
    cv::GaussianBlur(image, image, cv::Size(7, 7), 2);
    return image;
}

bool consistent(const QList<ColorInfo> &colors)
{
    for (const ColorInfo &c : colors)
        if (c.hex != QColor(c.r, c.g, c.b).name().toUpper())
            return false;
    return true;
}

} // namespace

class tst_Concurrency : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void workersAndGuiThreadTogether();

private:
    QTemporaryDir m_dir;
    QStringList m_paths;
    QHash<QString, QList<ColorInfo>> m_expected;
};

void tst_Concurrency::initTestCase()
{
#if defined(__SANITIZE_THREAD__)
    // TBB, behind OpenCV's parallel loops, is not instrumented: ThreadSanitizer cannot see its
    // joins and would flag every band. Run the loops inline; their results are checked by
    // tst_colorextractor.
    cv::setNumThreads(0);
#endif
    QVERIFY(m_dir.isValid());
    // More photos than the matrix cache holds, so eviction happens while threads read.
    const int photos = ImageCache::MatrixCapacity + 3;
    for (int i = 0; i < photos; ++i) {
        const QString path
            = m_dir.filePath(QStringLiteral("photo%1.%2").arg(i).arg(i % 2 ? "jpg" : "png"));
        const cv::Mat image = syntheticPhoto(320 + 16 * i, 240 + 8 * i, i);
        QVERIFY(cv::imwrite(QFile::encodeName(path).toStdString(), image));
        m_paths << path;
    }
    // Reference results, one thread, nothing cached.
    for (const QString &path : qAsConst(m_paths)) {
        const cv::Mat image = cv::imread(QFile::encodeName(path).toStdString(), cv::IMREAD_COLOR);
        m_expected.insert(path, ColorExtractor::extractColors(image, 5));
        QVERIFY(!m_expected[path].isEmpty());
    }
}

void tst_Concurrency::workersAndGuiThreadTogether()
{
    ImageCache::instance().clear();
    ColorDataStore &store = ColorDataStore::instance();
    for (const QString &path : qAsConst(m_paths))
        store.setColors(path, m_expected.value(path));

    const int workerCount = 4;
    const int rounds = 2;
    std::atomic<int> running {workerCount};
    std::atomic<int> wrongResults {0};
    std::atomic<int> emptyLoads {0};
    std::atomic<int> tornReads {0};
    std::atomic<int> extractions {0};

    const QStringList &paths = m_paths; // workers only read: no detaching copies
    const QHash<QString, QList<ColorInfo>> &expected = m_expected;
    std::vector<std::unique_ptr<QThread>> workers;
    for (int w = 0; w < workerCount; ++w) {
        workers.emplace_back(QThread::create([&, w] {
            for (int round = 0; round < rounds; ++round) {
                for (int i = 0; i < paths.size(); ++i) {
                    // Half the workers walk the same order, so the same path is often
                    // decoded by several threads at once; the others walk backwards.
                    const QString &path = paths[w % 2 ? paths.size() - 1 - i : i];
                    if ((i + w + round) % 5 == 0)
                        ImageCache::instance().removeImage(path);
                    const cv::Mat image = ImageCache::instance().loadForProcessing(path);
                    if (image.empty()) {
                        ++emptyLoads;
                        continue;
                    }
                    if (ColorExtractor::extractColors(image, 5) != expected.value(path))
                        ++wrongResults;
                    ++extractions;
                    const QList<ColorInfo> stored = ColorDataStore::instance().colors(path);
                    if (stored.size() != 5 || !consistent(stored))
                        ++tornReads;
                    if (i % 4 == 0 && !ColorDataStore::instance().snapshot().isValid())
                        ++tornReads;
                }
            }
            --running;
        }));
        workers.back()->start();
    }

    // Meanwhile on the GUI thread: asynchronous extractors, thumbnails and store edits.
    ColorExtractor first, second;
    QHash<QString, QList<ColorInfo>> asyncResults;
    QStringList asyncFailures;
    for (ColorExtractor *extractor : {&first, &second}) {
        connect(extractor, &ColorExtractor::extractionComplete, this,
                [&](const QString &path, const QList<ColorInfo> &colors) {
                    if (colors != m_expected.value(path))
                        asyncFailures << path;
                    asyncResults.insert(path, colors);
                });
        connect(extractor, &ColorExtractor::extractionFailed, this,
                [&](const QString &path, const QString &error) {
                    asyncFailures << path + ": " + error;
                });
    }
    for (const QString &path : qAsConst(m_paths)) {
        first.extract(path, 5);
        second.extract(path, 5);
    }

    QVariant saved = store.snapshot();
    int edits = 0;
    int thumbnails = 0;
    while (running.load() > 0 || edits < 200) {
        const QString &path = m_paths[edits % m_paths.size()];
        switch (edits % 4) {
        case 0:
            store.setColor(path, edits % 5, QColor::fromHsv(edits % 360, 200, 200));
            break;
        case 1:
            store.resetColor(path, edits % 5);
            break;
        case 2:
            store.setColors(path, m_expected.value(path));
            break;
        default:
            store.restoreSnapshot(saved);
            saved = store.snapshot();
            break;
        }
        if (edits % 10 == 0 && !ImageCache::instance().thumbnail(path, QSize(350, 250)).isNull())
            ++thumbnails;
        ++edits;
        QCoreApplication::processEvents();
    }
    for (auto &worker : workers)
        QVERIFY(worker->wait());

    QTRY_COMPARE_WITH_TIMEOUT(asyncResults.size(), m_paths.size(), 60000);
    QVERIFY2(asyncFailures.isEmpty(), qPrintable(asyncFailures.join('\n')));
    QCOMPARE(emptyLoads.load(), 0);
    QCOMPARE(wrongResults.load(), 0);
    QCOMPARE(tornReads.load(), 0);
    QCOMPARE(extractions.load(), workerCount * rounds * int(m_paths.size()));
    QVERIFY(thumbnails >= 20);
    for (const QString &path : qAsConst(m_paths)) {
        QCOMPARE(store.colors(path).size(), 5);
        QVERIFY(consistent(store.colors(path)));
    }
}

QTEST_MAIN(tst_Concurrency)
#include "tst_concurrency.moc"
