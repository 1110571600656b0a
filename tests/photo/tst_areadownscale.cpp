#include "photo/AreaDownscale.h"

#include <QtTest>

#include <opencv2/imgproc.hpp>

Q_DECLARE_METATYPE(cv::Size)

// The reduction must give OpenCV's area-resize bytes exactly: extraction palettes are computed
// from it and must not move by a single level.
class TestAreaDownscale : public QObject
{
    Q_OBJECT

private slots:
    void matchesOpenCv_data();
    void matchesOpenCv();
    void readsRegionsOfLargerImages();
};

void TestAreaDownscale::matchesOpenCv_data()
{
    QTest::addColumn<cv::Size>("source");
    QTest::addColumn<cv::Size>("target");
    QTest::addColumn<int>("type");

    // Photo-sized reductions to the extractor's working size, both orientations.
    QTest::newRow("24 MP landscape") << cv::Size(6000, 4000) << cv::Size(250, 167) << CV_8UC3;
    QTest::newRow("24 MP portrait") << cv::Size(4000, 6000) << cv::Size(167, 250) << CV_8UC3;
    QTest::newRow("half-pixel rounding") << cv::Size(1000, 650) << cv::Size(250, 163) << CV_8UC3;
    // Cells just over one pixel: nearly every cell has two partial taps.
    QTest::newRow("scale near one") << cv::Size(257, 257) << cv::Size(256, 256) << CV_8UC3;
    QTest::newRow("odd primes") << cv::Size(1001, 997) << cv::Size(250, 249) << CV_8UC3;
    // The last column sits in the last cell: read without going past the row.
    QTest::newRow("last column in partial cell")
        << cv::Size(333, 777) << cv::Size(100, 233) << CV_8UC3;
    QTest::newRow("tiny") << cv::Size(7, 5) << cv::Size(3, 2) << CV_8UC3;
    QTest::newRow("single row") << cv::Size(10000, 10) << cv::Size(250, 1) << CV_8UC3;
    QTest::newRow("to one pixel") << cv::Size(300, 2) << cv::Size(1, 1) << CV_8UC3;
    // Cases left to the library: integer ratios, enlarging, other pixel formats.
    QTest::newRow("integer ratio") << cv::Size(500, 400) << cv::Size(250, 200) << CV_8UC3;
    QTest::newRow("enlarging one axis") << cv::Size(100, 50) << cv::Size(60, 80) << CV_8UC3;
    QTest::newRow("same size") << cv::Size(90, 60) << cv::Size(90, 60) << CV_8UC3;
    QTest::newRow("grey") << cv::Size(1000, 650) << cv::Size(250, 163) << CV_8UC1;
    QTest::newRow("with alpha") << cv::Size(1000, 650) << cv::Size(250, 163) << CV_8UC4;
}

void TestAreaDownscale::matchesOpenCv()
{
    QFETCH(cv::Size, source);
    QFETCH(cv::Size, target);
    QFETCH(int, type);

    cv::Mat image(source, type);
    cv::RNG rng(source.area());
    rng.fill(image, cv::RNG::UNIFORM, 0, 256);
    // Saturated areas too: sums at the top of the range must round to 255, not wrap.
    image(cv::Rect(0, 0, source.width / 2 + 1, source.height / 2 + 1)).setTo(cv::Scalar::all(255));

    cv::Mat expected;
    cv::resize(image, expected, target, 0, 0, cv::INTER_AREA);
    const cv::Mat reduced = AreaDownscale::reduce(image, target);
    QCOMPARE(reduced.size(), target);
    QCOMPARE(reduced.type(), type);
    QCOMPARE(cv::norm(reduced, expected, cv::NORM_INF), 0.0);
}

void TestAreaDownscale::readsRegionsOfLargerImages()
{
    // A region's rows are not contiguous and its last column is followed by other pixels:
    // neither may leak into the result.
    cv::Mat whole(900, 1300, CV_8UC3);
    cv::RNG rng(11);
    rng.fill(whole, cv::RNG::UNIFORM, 0, 256);
    const cv::Mat region = whole(cv::Rect(17, 23, 1001, 700));
    cv::Mat expected;
    cv::resize(region, expected, cv::Size(250, 175), 0, 0, cv::INTER_AREA);
    QCOMPARE(cv::norm(AreaDownscale::reduce(region, cv::Size(250, 175)), expected, cv::NORM_INF),
             0.0);
}

QTEST_GUILESS_MAIN(TestAreaDownscale)
#include "tst_areadownscale.moc"
