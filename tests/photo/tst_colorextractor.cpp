#include "photo/ColorExtractor.h"
#include "photo/ImageCache.h"

#include "HeldWorkerWatch.h"

#include <QFile>
#include <QFileInfo>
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
    void opaqueImagesExtractAsBefore_data();
    void opaqueImagesExtractAsBefore();
    void transparentPixelsAreLeftOut_data();
    void transparentPixelsAreLeftOut();
    void transparentFileThroughTheExtractor();
    void regionOfAFile_data();
    void regionOfAFile();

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

    {
        // It returns with the first request still held in its decode.
        HeldWorkerWatch watch([gate] { gate->release.release(); });
        delete extractor;
        QVERIFY(watch.returnedWhileHeld());
    }
    const int answered = answers;

    // The held request goes on to its end, and nobody hears of it.
    gate->release.release();
    QTRY_VERIFY(ImageCache::instance().hasProcessingImage(paths.first()));
    ImageCache::setDecodeHook({});
    QCoreApplication::processEvents();
    QCOMPARE(answers, answered);
}

namespace {

QString paletteText(const QList<ColorInfo> &colors)
{
    QStringList parts;
    for (const ColorInfo &c : colors)
        parts.append(QStringLiteral("%1:%2").arg(c.hex).arg(c.ratio, 0, 'g', 17));
    return parts.join(QLatin1Char(' '));
}

cv::Mat withAlpha(const cv::Mat &bgr, const cv::Mat &alpha)
{
    cv::Mat bgra;
    const cv::Mat planes[] = {bgr, alpha};
    const int fromTo[] = {0, 0, 1, 1, 2, 2, 3, 3};
    bgra.create(bgr.size(), CV_8UC4);
    cv::mixChannels(planes, 2, &bgra, 1, fromTo, 4);
    return bgra;
}

// A photo whose right half is fully transparent over pure green; nothing green is in view.
cv::Mat halfTransparent(int width, int height)
{
    cv::Mat bgr = syntheticPhoto(width, height);
    // Keep the visible half clear of green so that a green result can only come from below.
    std::vector<cv::Mat> channels;
    cv::split(bgr, channels);
    channels[1] = channels[1] * 0.3;
    cv::merge(channels, bgr);
    cv::Mat alpha(height, width, CV_8UC1, cv::Scalar(255));
    bgr.colRange(width / 2, width).setTo(cv::Scalar(0, 255, 0));
    alpha.colRange(width / 2, width).setTo(cv::Scalar(0));
    return withAlpha(bgr, alpha);
}

bool anyGreenish(const QList<ColorInfo> &colors)
{
    for (const ColorInfo &c : colors) {
        if (c.g > 120 && c.g > c.r + 60 && c.g > c.b + 60)
            return true;
    }
    return false;
}

} // namespace

void tst_ColorExtractor::opaqueImagesExtractAsBefore_data()
{
    QTest::addColumn<cv::Mat>("image");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");
    // Palettes recorded before transparency was taken into account; opaque images must keep
    // giving exactly these, shares to the last bit.
    QTest::newRow("photo 640x480, 8")
        << syntheticPhoto(640, 480) << 8
        << QStringLiteral("#9955C8:0.22678723404255319 #713F2A:0.15002127659574468 "
                          "#688357:0.13204255319148936 #91ED3F:0.12521276595744682 "
                          "#9EA1D7:0.11608510638297873 #91EB97:0.098404255319148939 "
                          "#9AE4DC:0.089191489361702125 #40143F:0.062255319148936172");
    QTest::newRow("photo 300x200, 5")
        << syntheticPhoto(300, 200) << 5
        << QStringLiteral("#9955C8:0.25247904191616766 #70402A:0.23796407185628743 "
                          "#91ED3F:0.20174850299401198 #9AE4DB:0.17863473053892215 "
                          "#9FA0D8:0.12917365269461079");
    QTest::newRow("photo 120x90, 12")
        << syntheticPhoto(120, 90) << 12
        << QStringLiteral("#6A8254:0.11398148148148148 #A0A3D4:0.10629629629629629 "
                          "#BE504C:0.10231481481481482 #9958C7:0.098888888888888887 "
                          "#5923C5:0.096388888888888885 #8ABD39:0.093240740740740735 "
                          "#8FE5D9:0.080000000000000002 #6F3375:0.076759259259259263 "
                          "#91EC3B:0.075833333333333336 #98E990:0.073888888888888893 "
                          "#6F412A:0.05064814814814815 #39233F:0.031759259259259258");
}

void tst_ColorExtractor::opaqueImagesExtractAsBefore()
{
    QFETCH(cv::Mat, image);
    QFETCH(int, count);
    QFETCH(QString, expected);
    const QList<ColorInfo> plain = ColorExtractor::extractColors(image, count);
    QCOMPARE(paletteText(plain), expected);
    // The same picture with an alpha channel that hides nothing is the same picture.
    const cv::Mat opaqueAlpha(image.size(), CV_8UC1, cv::Scalar(255));
    QCOMPARE(ColorExtractor::extractColors(withAlpha(image, opaqueAlpha), count), plain);
    // Half-transparent pixels still count: only alpha 0 is left out.
    const cv::Mat faint(image.size(), CV_8UC1, cv::Scalar(1));
    QCOMPARE(ColorExtractor::extractColors(withAlpha(image, faint), count), plain);
}

void tst_ColorExtractor::transparentPixelsAreLeftOut_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("working size: pixels as they are") << QSize(200, 120);
    QTest::newRow("reduced: only visible pixels averaged") << QSize(1000, 600);
    QTest::newRow("reduced, odd edge") << QSize(777, 333);
}

void tst_ColorExtractor::transparentPixelsAreLeftOut()
{
    QFETCH(QSize, size);
    const cv::Mat image = halfTransparent(size.width(), size.height());
    const QList<ColorInfo> colors = ColorExtractor::extractColors(image, 8);
    QVERIFY(!colors.isEmpty());
    QVERIFY2(!anyGreenish(colors), qPrintable(paletteText(colors)));
    double sum = 0;
    for (const ColorInfo &c : colors)
        sum += c.ratio;
    QVERIFY(qAbs(sum - 1.0) < 1e-9);

    // Without the alpha channel the green half is a big part of the palette.
    cv::Mat bgr;
    cv::cvtColor(image, bgr, cv::COLOR_BGRA2BGR);
    QVERIFY(anyGreenish(ColorExtractor::extractColors(bgr, 8)));

    if (ColorExtractor::workingSize(bgr.size()) == bgr.size()) {
        // Unreduced, the visible pixels are exactly the left half's, in the same order.
        const cv::Mat left = bgr.colRange(0, size.width() / 2).clone();
        QCOMPARE(colors, ColorExtractor::extractColors(left, 8));
    }

    // Nothing visible at all: no colours.
    cv::Mat hidden = image.clone();
    hidden.forEach<cv::Vec4b>([](cv::Vec4b &p, const int *) { p[3] = 0; });
    QVERIFY(ColorExtractor::extractColors(hidden, 8).isEmpty());
}

void tst_ColorExtractor::transparentFileThroughTheExtractor()
{
    // A cut-out saved as PNG: the card's extractor reads the transparency from the file.
    const QString path = m_dir.filePath(QStringLiteral("cutout.png"));
    const cv::Mat image = halfTransparent(400, 300);
    QVERIFY(savePng(path, image));
    ColorExtractor extractor;
    Answers answers(&extractor);
    extractor.extract(path, 6);
    QTRY_COMPARE(answers.completed.size(), 1);
    const QList<ColorInfo> colors = answers.completed[0].second;
    QCOMPARE(colors, ColorExtractor::extractColors(image, 6));
    QVERIFY(!anyGreenish(colors));

    // An RGBA file whose alpha hides nothing extracts like its colours alone.
    const QString opaquePath = m_dir.filePath(QStringLiteral("opaque-rgba.png"));
    const cv::Mat photo = syntheticPhoto(120, 90);
    QVERIFY(savePng(opaquePath, withAlpha(photo, cv::Mat(photo.size(), CV_8UC1, 255))));
    extractor.extract(opaquePath, 6);
    QTRY_COMPARE(answers.completed.size(), 2);
    QCOMPARE(answers.completed[1].second, ColorExtractor::extractColors(photo, 6));
}

void tst_ColorExtractor::regionOfAFile_data()
{
    QTest::addColumn<QRect>("region");
    QTest::addColumn<QRect>(
        "expected"); // the part of the image the palette must equal; none: empty

    QTest::newRow("whole photo") << QRect() << QRect(0, 0, 120, 90);
    QTest::newRow("left part") << QRect(0, 0, 50, 90) << QRect(0, 0, 50, 90);
    QTest::newRow("reaching past the edge") << QRect(100, 60, 100, 100) << QRect(100, 60, 20, 30);
    QTest::newRow("outside") << QRect(200, 0, 10, 10) << QRect();
}

void tst_ColorExtractor::regionOfAFile()
{
    QFETCH(QRect, region);
    QFETCH(QRect, expected);
    const QString path = m_dir.filePath(QStringLiteral("region.png"));
    const cv::Mat photo = syntheticPhoto(120, 90);
    QVERIFY(QFileInfo::exists(path) || savePng(path, photo));

    const QList<ColorInfo> want = expected.isValid()
        ? ColorExtractor::extractColors(
            photo(cv::Rect(expected.x(), expected.y(), expected.width(), expected.height())), 5)
        : QList<ColorInfo>();
    bool decoded = false;
    QCOMPARE(ColorExtractor::extractFromFile(path, 5, &decoded, nullptr, region), want);
    QVERIFY(decoded);

    // Through an extractor, whose cache keeps each region's answer apart.
    ColorExtractor extractor;
    Answers answers(&extractor);
    extractor.extract(path, 5);
    QTRY_COMPARE(answers.completed.size(), 1);
    extractor.extract(path, 5, region);
    QTRY_COMPARE(answers.completed.size(), 2);
    QCOMPARE(answers.completed[1].second, want);
}

QTEST_MAIN(tst_ColorExtractor)
#include "tst_colorextractor.moc"
