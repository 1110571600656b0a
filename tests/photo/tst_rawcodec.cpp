// Camera RAW files decode through the plugin that holds LibRaw, with its size limits and its
// half-size decodes; without the plugin nothing decodes and nothing crashes.
#include "ImageFixtures.h"
#include "MinimalDng.h"
#include "photo/RawCodec.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class TestRawCodec : public QObject
{
    Q_OBJECT
private slots:
    // The DNG is written once for the whole run; the tests that use it only read it.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_dng = m_dir.filePath(QStringLiteral("sensor.dng"));
        QVERIFY(writeFile(m_dng, redOnlyDng(64, 48)));
    }

    void decodes_data()
    {
        QTest::addColumn<QSize>("box");
        QTest::addColumn<qint64>("maxPixels");
        QTest::addColumn<int>("result");
        QTest::addColumn<QSize>("size");
        QTest::newRow("no box: demosaiced in full")
            << QSize() << qint64(10000) << int(RawCodec::Result::Decoded) << QSize(64, 48);
        // Half of 64 x 48 is 32 x 24. That is as wide as the box, but 24 is less than 32, so the
        // full size is decoded.
        QTest::newRow("half would not cover the box")
            << QSize(32, 32) << qint64(10000) << int(RawCodec::Result::Decoded) << QSize(64, 48);
        // Here 32 x 24 covers 16 x 16 in both directions, so the half-size decode with a quarter
        // of the pixels is enough.
        QTest::newRow("half covers the box")
            << QSize(16, 16) << qint64(10000) << int(RawCodec::Result::Decoded) << QSize(32, 24);
        // The limit is 3071, one below the file's 3072 pixels, so the smallest possible excess is
        // already refused. The size column stays empty because decodes() returns before it
        // compares sizes.
        QTest::newRow("more pixels than allowed")
            << QSize() << qint64(64 * 48 - 1) << int(RawCodec::Result::Refused) << QSize();
    }

    void decodes()
    {
        QFETCH(QSize, box);
        QFETCH(qint64, maxPixels);
        QFETCH(int, result);
        QFETCH(QSize, size);
        // Checked first, so that a plugin that did not load is reported with its own error text
        // and not as a wrong decode result.
        QVERIFY2(RawCodec::instance().isLoaded(), qPrintable(RawCodec::instance().errorString()));
        cv::Mat rgb;
        QString error;
        QCOMPARE(int(RawCodec::instance().decode(QFile::encodeName(m_dng), box, maxPixels, &rgb,
                                                 &error)),
                 result);
        if (result == int(RawCodec::Result::Refused)) {
            QVERIFY(rgb.empty());
            QVERIFY2(error.contains(QLatin1String("64 x 48")), qPrintable(error));
            return;
        }
        QCOMPARE(QSize(rgb.cols, rgb.rows), size);
        QCOMPARE(rgb.type(), CV_8UC3);
        // Red photosites come out red, in RGB order.
        const cv::Scalar mean = cv::mean(rgb);
        // The 40 levels of margin keep a nearly grey picture from passing. With the channels in
        // BGR order the high mean would be in mean[2], and the check would fail.
        QVERIFY2(
            mean[0] > mean[1] + 40 && mean[0] > mean[2] + 40,
            qPrintable(QStringLiteral("mean RGB %1 %2 %3").arg(mean[0]).arg(mean[1]).arg(mean[2])));
    }

    void notRawFilesFail_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("text") << QByteArray(4096, 'x');
        QTest::newRow("empty") << QByteArray();
        // The first 200 bytes of a valid DNG: the file starts correctly and ends early, unlike the
        // text row, which is wrong from its first byte.
        QTest::newRow("truncated DNG") << redOnlyDng(64, 48).left(200);
    }

    void notRawFilesFail()
    {
        QFETCH(QByteArray, bytes);
        const QString file = m_dir.filePath(QStringLiteral("broken.dng"));
        QVERIFY(writeFile(file, bytes));
        // Starts with 2 x 2 pixels on purpose: the rgb.empty() check below then shows that a
        // failed decode clears what the caller passed in.
        cv::Mat rgb(2, 2, CV_8UC3);
        QString error;
        QCOMPARE(RawCodec::instance().decode(QFile::encodeName(file), {}, 10000, &rgb, &error),
                 RawCodec::Result::Failed);
        QVERIFY(rgb.empty());
        QVERIFY(!error.isEmpty());
    }

    void missingModuleDecodesNothing()
    {
        QTemporaryDir empty;
        QVERIFY(empty.isValid());
        // Has to be registered before the codec is built. Qt Test also fails the function if the
        // expected warning never comes.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("Camera RAW decoding unavailable.*tinzel_raw"));
        // A codec of its own, given a folder with nothing in it, lets this case be tested while
        // the shared instance keeps its plugin.
        const RawCodec codec({empty.path()});
        QVERIFY(!codec.isLoaded());
        cv::Mat rgb;
        QString error;
        QCOMPARE(codec.decode(QFile::encodeName(m_dng), {}, 10000, &rgb, &error),
                 RawCodec::Result::Failed);
        QVERIFY(rgb.empty());
        QVERIFY2(error.contains(QLatin1String("not available")), qPrintable(error));
    }

private:
    QTemporaryDir m_dir;
    QString m_dng;
};

// The guiless variant creates a core application, which is enough here because the tests work on
// files and matrices and open no window.
QTEST_GUILESS_MAIN(TestRawCodec)
#include "tst_rawcodec.moc"
