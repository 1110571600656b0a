#include "photo/ColorExtractor.h"
#include "photo/ImageCache.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <atomic>
#include <memory>

Q_DECLARE_METATYPE(cv::Mat)

namespace {

struct Region
{
    cv::Scalar bgr;
    int rows; // painted as full-width horizontal stripes, top to bottom
};

cv::Mat paint(int width, const QList<Region> &regions)
{
    int height = 0;
    for (const Region &r : regions)
        height += r.rows;
    cv::Mat image(height, width, CV_8UC3);
    int y = 0;
    for (const Region &r : regions) {
        image.rowRange(y, y + r.rows).setTo(r.bgr);
        y += r.rows;
    }
    return image;
}

// A smooth, busy picture: every band gets many distinct colours, as in a photograph.
cv::Mat syntheticPhoto(int width, int height)
{
    cv::Mat image(height, width, CV_8UC3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.at<cv::Vec3b>(y, x) = cv::Vec3b(
                uchar((x * 255) / width), uchar((y * 255) / height), uchar(((x + y) * 7) % 256));
    cv::GaussianBlur(image, image, cv::Size(9, 9), 3);
    return image;
}

bool savePng(const QString &path, const cv::Mat &image)
{
    return cv::imwrite(QFile::encodeName(path).toStdString(), image);
}

// Collects answers on the test's thread, whatever thread emitted them.
class Answers : public QObject
{
public:
    explicit Answers(ColorExtractor *extractor)
    {
        connect(extractor, &ColorExtractor::extractionComplete, this,
                [this](const QString &path, const QList<ColorInfo> &colors) {
                    completed.append({path, colors});
                });
        connect(extractor, &ColorExtractor::extractionFailed, this,
                [this](const QString &path, const QString &error) {
                    failed.append({path, error});
                });
    }
    QList<QPair<QString, QList<ColorInfo>>> completed;
    QList<QPair<QString, QString>> failed;
};

} // namespace

class tst_ColorExtractor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void workingSize_data();
    void workingSize();
    void paintedImages_data();
    void paintedImages();
    void workingSizeRoundsHalfAwayFromZero();
    void emptyResults_data();
    void emptyResults();
    void deterministicAndThreadCountIndependent();
    void reportsSortedSharesSummingToOne();
    void asyncAnswerAndCacheHitIsQueued();
    void failuresAreReportedAndNotCached();
    void extractionErrorIsReported();
    void cacheEvictsOldestOfTwoHundred();
    void destructionNeitherWaitsNorAnswers();

private:
    QTemporaryDir m_dir;
};

void tst_ColorExtractor::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void tst_ColorExtractor::workingSize_data()
{
    QTest::addColumn<QSize>("input");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("half rounds up") << QSize(1000, 650) << QSize(250, 163);
    QTest::newRow("portrait half rounds up") << QSize(650, 1000) << QSize(163, 250);
    QTest::newRow("4000x3000") << QSize(4000, 3000) << QSize(250, 188);
    QTest::newRow("at the limit") << QSize(250, 100) << QSize(250, 100);
    QTest::newRow("just above") << QSize(251, 251) << QSize(250, 250);
    QTest::newRow("thin line keeps one row") << QSize(3000, 1) << QSize(250, 1);
    QTest::newRow("small untouched") << QSize(3, 3) << QSize(3, 3);
}

void tst_ColorExtractor::workingSize()
{
    QFETCH(QSize, input);
    QFETCH(QSize, expected);
    const cv::Size out = ColorExtractor::workingSize(cv::Size(input.width(), input.height()));
    QCOMPARE(QSize(out.width, out.height), expected);
}

void tst_ColorExtractor::paintedImages_data()
{
    QTest::addColumn<cv::Mat>("image");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<QColor>>("colours"); // expected, in result order
    QTest::addColumn<QList<double>>("ratios");

    const cv::Scalar red(30, 30, 200), blue(200, 30, 30), green(30, 180, 30);
    const cv::Mat three = paint(100, {{red, 60}, {blue, 30}, {green, 10}});
    const QList<QColor> threeColours
        = {QColor(200, 30, 30), QColor(30, 30, 200), QColor(30, 180, 30)};
    QTest::newRow("three regions") << three << 3 << threeColours << QList<double> {0.6, 0.3, 0.1};
    QTest::newRow("count above candidates")
        << three << 12 << threeColours << QList<double> {0.6, 0.3, 0.1};
    // One colour takes every sample, however far away the others are.
    QTest::newRow("count one") << three << 1 << QList<QColor> {QColor(200, 30, 30)}
                               << QList<double> {1.0};
    QTest::newRow("two of three") << three << 2
                                  << QList<QColor> {QColor(200, 30, 30), QColor(30, 30, 200)}
                                  << QList<double> {0.7, 0.3};

    QTest::newRow("flat colour") << paint(40, {{cv::Scalar(90, 140, 60), 30}}) << 5
                                 << QList<QColor> {QColor(60, 140, 90)} << QList<double> {1.0};

    // Pure white has L = 100, outside every band: it never forms a colour but its samples
    // still count and go to the nearest chosen colour.
    QTest::newRow("white outside bands")
        << paint(50, {{cv::Scalar(255, 255, 255), 45}, {red, 5}}) << 5
        << QList<QColor> {QColor(200, 30, 30)} << QList<double> {1.0};
}

void tst_ColorExtractor::paintedImages()
{
    QFETCH(cv::Mat, image);
    QFETCH(int, count);
    QFETCH(QList<QColor>, colours);
    QFETCH(QList<double>, ratios);

    const QList<ColorInfo> result = ColorExtractor::extractColors(image, count);
    QCOMPARE(result.size(), colours.size());
    for (int i = 0; i < result.size(); ++i) {
        const ColorInfo &c = result[i];
        // The Lab round trip of a cluster centre may move a channel by one step.
        QVERIFY2(qAbs(c.r - colours[i].red()) <= 1 && qAbs(c.g - colours[i].green()) <= 1
                     && qAbs(c.b - colours[i].blue()) <= 1,
                 qPrintable(c.hex));
        QCOMPARE(c.hex, QColor(c.r, c.g, c.b).name().toUpper());
        QCOMPARE(c.ratio, ratios[i]);
    }
}

void tst_ColorExtractor::workingSizeRoundsHalfAwayFromZero()
{
    // 1000 x 650 works at 250 x 163 (40750 samples). The stripes meet in the middle of a
    // working row, whose mixed grey goes to the nearer (light) colour: 82 rows against 81.
    // Rounding 162.5 down would give 162 rows and two exact halves.
    const cv::Mat image
        = paint(1000, {{cv::Scalar(20, 20, 20), 325}, {cv::Scalar(240, 240, 240), 325}});
    const QList<ColorInfo> result = ColorExtractor::extractColors(image, 2);
    QCOMPARE(result.size(), 2);
    QCOMPARE(result[0].hex, QStringLiteral("#F0F0F0"));
    QCOMPARE(result[0].ratio, 82 * 250 / 40750.0);
    QCOMPARE(result[1].hex, QStringLiteral("#141414"));
    QCOMPARE(result[1].ratio, 81 * 250 / 40750.0);
}

void tst_ColorExtractor::emptyResults_data()
{
    QTest::addColumn<cv::Mat>("image");
    QTest::addColumn<int>("count");
    cv::Mat tiny(3, 3, CV_8UC3);
    cv::randu(tiny, 0, 255);
    QTest::newRow("empty image") << cv::Mat() << 5;
    QTest::newRow("count zero") << syntheticPhoto(40, 30) << 0;
    QTest::newRow("negative count") << syntheticPhoto(40, 30) << -3;
    QTest::newRow("3x3 image") << tiny << 5;
    QTest::newRow("only white") << cv::Mat(20, 20, CV_8UC3, cv::Scalar(255, 255, 255)) << 5;
    QTest::newRow("16-bit matrix") << cv::Mat(20, 20, CV_16UC3, cv::Scalar(1, 2, 3)) << 5;
}

void tst_ColorExtractor::emptyResults()
{
    QFETCH(cv::Mat, image);
    QFETCH(int, count);
    QVERIFY(ColorExtractor::extractColors(image, count).isEmpty());
}

void tst_ColorExtractor::deterministicAndThreadCountIndependent()
{
    const cv::Mat photo = syntheticPhoto(640, 480);
    const QList<ColorInfo> first = ColorExtractor::extractColors(photo, 8);
    QVERIFY(first.size() >= 5);
    QCOMPARE(ColorExtractor::extractColors(photo, 8), first);

    const int threads = cv::getNumThreads();
    cv::setNumThreads(1); // bands then run one after another on this thread
    const QList<ColorInfo> serial = ColorExtractor::extractColors(photo, 8);
    cv::setNumThreads(threads);
    QCOMPARE(serial, first);

    // A different seed state on this thread before the call must not matter either.
    cv::setRNGSeed(12345);
    cv::theRNG().next();
    QCOMPARE(ColorExtractor::extractColors(photo, 8), first);
}

void tst_ColorExtractor::reportsSortedSharesSummingToOne()
{
    const cv::Mat photo = syntheticPhoto(300, 200);
    const int samples = 250 * 167;
    for (int count : {3, 5, 12, 20}) {
        const QList<ColorInfo> result = ColorExtractor::extractColors(photo, count);
        QVERIFY(!result.isEmpty());
        QVERIFY(result.size() <= qMin(count, 15));
        double sum = 0;
        for (int i = 0; i < result.size(); ++i) {
            sum += result[i].ratio;
            if (i > 0)
                QVERIFY(result[i - 1].ratio >= result[i].ratio);
            const double assigned = result[i].ratio * samples;
            QVERIFY(qAbs(assigned - qRound(assigned)) < 1e-6); // shares are counts of samples
            QVERIFY(QRegularExpression("^#[0-9A-F]{6}$").match(result[i].hex).hasMatch());
        }
        QVERIFY(qAbs(sum - 1.0) < 1e-9);
    }
}

void tst_ColorExtractor::asyncAnswerAndCacheHitIsQueued()
{
    const QString path = m_dir.filePath("async.png");
    const cv::Mat image = paint(60, {{cv::Scalar(30, 30, 200), 30}, {cv::Scalar(200, 30, 30), 10}});
    QVERIFY(savePng(path, image));

    ColorExtractor extractor;
    Answers answers(&extractor);
    extractor.extract(path, 4);
    QTRY_COMPARE(answers.completed.size(), 1);
    QCOMPARE(answers.completed[0].first, path);
    QCOMPARE(answers.completed[0].second, ColorExtractor::extractColors(image, 4));

    // Second request: answered from the result cache, even with the file and decoded
    // matrix gone, and only after extract() has returned.
    QVERIFY(QFile::remove(path));
    ImageCache::instance().removeImage(path);
    extractor.extract(path, 4);
    QCOMPARE(answers.completed.size(), 1);
    QTRY_COMPARE(answers.completed.size(), 2);
    QCOMPARE(answers.completed[1], answers.completed[0]);
    QVERIFY(answers.failed.isEmpty());

    // Another count for the same path is a different request.
    extractor.extract(path, 3);
    QTRY_COMPARE(answers.failed.size(), 1);
}

void tst_ColorExtractor::failuresAreReportedAndNotCached()
{
    const QString path = m_dir.filePath("appears-later.png");
    ColorExtractor extractor;
    Answers answers(&extractor);
    extractor.extract(path, 5);
    QTRY_COMPARE(answers.failed.size(), 1);
    QCOMPARE(answers.failed[0].first, path);
    QCOMPARE(answers.failed[0].second, QStringLiteral("Failed to load image: %1").arg(path));

    QVERIFY(savePng(path, syntheticPhoto(50, 40)));
    extractor.extract(path, 5);
    QTRY_COMPARE(answers.completed.size(), 1);
    QVERIFY(!answers.completed[0].second.isEmpty());
    QCOMPARE(answers.failed.size(), 1);
}

void tst_ColorExtractor::extractionErrorIsReported()
{
    // A matrix the algorithm cannot work on, handed over under a non-file key.
    const QString key = QStringLiteral("render://sixteen-bit");
    ImageCache::instance().storeProcessingImage(key, cv::Mat(10, 10, CV_16UC3, cv::Scalar(1)));
    ColorExtractor extractor;
    Answers answers(&extractor);
    extractor.extract(key, 5);
    QTRY_COMPARE(answers.failed.size(), 1);
    QCOMPARE(answers.failed[0].first, key);
    QVERIFY2(answers.failed[0].second.startsWith(QStringLiteral("Extraction error: ")),
             qPrintable(answers.failed[0].second));
    QVERIFY(answers.completed.isEmpty());
    ImageCache::instance().removeImage(key);
}

void tst_ColorExtractor::cacheEvictsOldestOfTwoHundred()
{
    const QString path = m_dir.filePath("evict.png");
    QVERIFY(savePng(path, syntheticPhoto(24, 16)));
    ColorExtractor extractor;
    Answers answers(&extractor);
    const int requests = ColorExtractor::CacheCapacity + 1;
    extractor.extract(path, 1); // finished before the others start, so surely the oldest
    QTRY_COMPARE(answers.completed.size(), 1);
    for (int count = 2; count <= requests; ++count)
        extractor.extract(path, count);
    QTRY_COMPARE_WITH_TIMEOUT(answers.completed.size(), requests, 30000);

    // Without the file only cached answers can succeed: count 1 was the oldest and went.
    QVERIFY(QFile::remove(path));
    ImageCache::instance().removeImage(path);
    extractor.extract(path, 2);
    extractor.extract(path, requests);
    QTRY_COMPARE(answers.completed.size(), requests + 2);
    extractor.extract(path, 1);
    QTRY_COMPARE(answers.failed.size(), 1);
}

void tst_ColorExtractor::destructionNeitherWaitsNorAnswers()
{
    // The first request is held in its decode; the others queue behind it or run beside it.
    const int requests = 6;
    QStringList paths;
    for (int i = 0; i < requests; ++i) {
        paths << m_dir.filePath(QStringLiteral("wait%1.png").arg(i));
        QVERIFY(savePng(paths.last(), syntheticPhoto(400, 300)));
    }
    struct Gate
    {
        QSemaphore release;
        std::atomic<int> held {0};
    };
    const auto gate = std::make_shared<Gate>();
    ImageCache::setDecodeHook([gate, first = paths.first()](const QString &path) {
        if (path != first)
            return;
        ++gate->held;
        gate->release.acquire();
    });
    auto *extractor = new ColorExtractor;
    int answers = 0;
    connect(extractor, &ColorExtractor::extractionComplete, this,
            [&answers](const QString &, const QList<ColorInfo> &) { ++answers; });
    connect(extractor, &ColorExtractor::extractionFailed, this,
            [&answers](const QString &, const QString &) { ++answers; });
    for (const QString &path : paths)
        extractor->extract(path, 5);
    QTRY_COMPARE(gate->held.load(), 1);

    QElapsedTimer timer;
    timer.start();
    delete extractor;
    QVERIFY2(timer.elapsed() < 100, qPrintable(QString::number(timer.elapsed())));
    const int answered = answers;

    // The held request goes on to its end, and nobody hears of it.
    gate->release.release();
    QTRY_VERIFY(ImageCache::instance().hasProcessingImage(paths.first()));
    ImageCache::setDecodeHook({});
    QCoreApplication::processEvents();
    QCOMPARE(answers, answered);
}

QTEST_MAIN(tst_ColorExtractor)
#include "tst_colorextractor.moc"
