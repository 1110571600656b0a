// Buffers the gradient renders keep between renders: results handed out stay as they were, and
// outputs written into reused buffers equal freshly allocated ones.
#include "gradient/GradientMapper.h"
#include "photo/ImageCache.h"

#include <QMutexLocker>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace {

using Stops = QList<ColorStop>;

struct Probe : GradientMapper
{
    using GradientMapper::renderCache;
    using GradientMapper::renderPipeline;

    static QImage render(const QString &path, const Stops &stops, bool isFullRes)
    {
        QList<Stops> channels(8, Stops {{0.0, Qt::black, true}, {1.0, Qt::white, true}});
        channels[2] = {{0.0, QColor(20, 0, 90), true}, {1.0, QColor(255, 200, 40), true}};
        return renderPipeline(path, stops, true, 0.8, channels, 0.5, true, {}, 0.4, 0.3, {},
                              isFullRes, 1.0);
    }
};

Stops twoStops(const QColor &from, const QColor &to)
{
    return {{0.0, from, true}, {1.0, to, true}};
}

// Hues, saturations and grey levels all vary across the picture.
cv::Mat painted(int cols, int rows)
{
    cv::Mat image(rows, cols, CV_8UC3);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x)
            image.at<cv::Vec3b>(y, x) = cv::Vec3b(uchar(x * 255 / cols), uchar(y * 255 / rows),
                                                  uchar((x * 7 + y * 3) % 256));
    return image;
}

} // namespace

class TestRenderBuffers : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void heldResultsStay_data();
    void heldResultsStay();
    void gradientMapIntoBuffer_data();
    void gradientMapIntoBuffer();
    void releaseLetsGo();
    void anotherImageReleasesTheOldOnesBuffers();

private:
    QTemporaryDir m_dir;
    QString m_large; // above the preview threshold, so the preview downscales it
    QString m_small;
};

void TestRenderBuffers::init()
{
    QVERIFY(m_dir.isValid());
    GradientMapper::releaseRenderBuffers();
    ImageCache::instance().clear();
    m_large = m_dir.filePath(QStringLiteral("large.png"));
    m_small = m_dir.filePath(QStringLiteral("small.png"));
    QVERIFY(cv::imwrite(m_large.toStdString(), painted(1800, 1200)));
    QVERIFY(cv::imwrite(m_small.toStdString(), painted(90, 61)));
}

void TestRenderBuffers::heldResultsStay_data()
{
    QTest::addColumn<bool>("isFullRes");
    QTest::addColumn<bool>("large");
    QTest::newRow("full size, large image") << true << true;
    QTest::newRow("preview, large image") << false << true;
    QTest::newRow("full size, small image") << true << false;
}

void TestRenderBuffers::heldResultsStay()
{
    QFETCH(bool, isFullRes);
    QFETCH(bool, large);
    const QString path = large ? m_large : m_small;
    const Stops warm = twoStops(QColor(40, 10, 0), QColor(255, 220, 160));
    const Stops cold = twoStops(QColor(0, 20, 60), QColor(180, 240, 255));

    const QImage first = Probe::render(path, warm, isFullRes);
    QVERIFY(!first.isNull());
    const QImage firstBytes = first.copy();
    // More renders than there are kept buffers, while the first result is still shown.
    QImage second = Probe::render(path, cold, isFullRes);
    QImage third = Probe::render(path, cold, isFullRes);
    QVERIFY(second != first);
    QCOMPARE(third, second);
    QCOMPARE(first, firstBytes);

    // Dropped results free their buffers for the next renders, which come out the same.
    const QImage secondBytes = second.copy();
    second = QImage();
    third = QImage();
    QCOMPARE(Probe::render(path, warm, isFullRes), firstBytes);
    QCOMPARE(Probe::render(path, cold, isFullRes), secondBytes);
    QCOMPARE(first, firstBytes);

    // Another image of another size does not reuse a buffer of the wrong size.
    const QImage other = Probe::render(large ? m_small : m_large, warm, isFullRes);
    QVERIFY(!other.isNull());
    QVERIFY(other.size() != first.size());
    QCOMPARE(first, firstBytes);
}

void TestRenderBuffers::gradientMapIntoBuffer_data()
{
    QTest::addColumn<double>("satInfluence");
    QTest::addColumn<int>("outKind"); // 0 empty, 1 other size, 2 right size, 3 the input itself
    for (const double sat : {0.0, 0.6}) {
        const QByteArray s = sat > 0 ? "weighted" : "plain";
        QTest::newRow(s + ", empty output") << sat << 0;
        QTest::newRow(s + ", output of another size") << sat << 1;
        QTest::newRow(s + ", output of the right size") << sat << 2;
        QTest::newRow(s + ", output is the input") << sat << 3;
    }
}

void TestRenderBuffers::gradientMapIntoBuffer()
{
    QFETCH(double, satInfluence);
    QFETCH(int, outKind);
    const Stops stops = twoStops(QColor(30, 0, 80), QColor(250, 230, 120));
    cv::Mat image = painted(37, 23);
    const cv::Mat expected = GradientMapper::applyGradientMap(image.clone(), stops, satInfluence);

    cv::Mat out;
    if (outKind == 1)
        out = cv::Mat(5, 5, CV_8UC3, cv::Scalar::all(7));
    else if (outKind == 2)
        out = cv::Mat(image.size(), CV_8UC3, cv::Scalar::all(7));
    else if (outKind == 3)
        out = image;
    QVERIFY(GradientMapper::applyGradientMap(image, stops, satInfluence, out));
    QCOMPARE(cv::norm(out, expected, cv::NORM_INF), 0.0);
    QCOMPARE(cv::norm(image, painted(37, 23), cv::NORM_INF), 0.0); // the input is untouched

    // Where the returning form gives nothing, so does this one, and it keeps no stale result.
    QVERIFY(!GradientMapper::applyGradientMap(image, stops.mid(0, 1), satInfluence, out));
    QVERIFY(out.empty());
}

void TestRenderBuffers::releaseLetsGo()
{
    QVERIFY(!Probe::render(m_large, twoStops(Qt::black, Qt::red), true).isNull());
    QVERIFY(!Probe::render(m_large, twoStops(Qt::black, Qt::red), false).isNull());
    GradientMapper::releaseRenderBuffers();
    for (const bool isFullRes : {true, false}) {
        const GradientMapper::RenderCache &cache = Probe::renderCache(isFullRes);
        QVERIFY(cache.imagePath.isEmpty());
        QVERIFY(cache.grey.empty() && cache.hsv.empty() && cache.working.empty());
        QVERIFY(cache.outputs[0].isNull() && cache.outputs[1].isNull());
    }
    // Renders start afresh afterwards.
    QCOMPARE(Probe::render(m_large, twoStops(Qt::black, Qt::red), true).size(), QSize(1800, 1200));
}

void TestRenderBuffers::anotherImageReleasesTheOldOnesBuffers()
{
    GradientMapper mapper;
    QSignalSpy spy(&mapper, &GradientMapper::previewReady);
    QList<Stops> channels(8, twoStops(Qt::black, Qt::white));
    channels[0] = twoStops(QColor(20, 0, 90), QColor(255, 200, 40));
    // A full-size mask, which previews downscale and remember.
    QList<cv::Mat> masks(9);
    masks[1] = cv::Mat(1200, 1800, CV_8UC1, cv::Scalar(128));
    mapper.setParameters(m_large, twoStops(Qt::black, Qt::red), false, 1.0, channels, 0.5, false,
                         {}, 0.0, 0.0, masks, 1.0);
    QTRY_VERIFY_WITH_TIMEOUT(spy.count() >= 1, 60000);
    QCOMPARE(spy.at(0).at(1).toBool(), false);

    // A small image replaces it: it is only rendered at full resolution.
    mapper.setParameters(m_small, twoStops(Qt::black, Qt::red), false, 1.0, channels, 0.5, false,
                         {}, 0.0, 0.0, {}, 1.0);
    QTRY_VERIFY_WITH_TIMEOUT(
        spy.count() >= 2 && qvariant_cast<QImage>(spy.last().at(0)).size() == QSize(90, 61), 60000);

    // Nothing but this test holds the old image's mask any longer, and no cache is keyed to it.
    QTRY_COMPARE_WITH_TIMEOUT(masks[1].u->refcount, 1, 60000);
    for (const bool isFullRes : {false, true}) {
        QMutexLocker lock(&GradientRenderCache::mutexForKind(isFullRes));
        const QString &path = Probe::renderCache(isFullRes).imagePath;
        QVERIFY2(path != m_large, qPrintable(path));
        QVERIFY(Probe::renderCache(isFullRes).scaledMasks.empty() || path == m_small);
    }
}

QTEST_GUILESS_MAIN(TestRenderBuffers)
#include "tst_renderbuffers.moc"
