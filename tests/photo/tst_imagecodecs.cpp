/*
 * Feeds encoded image bytes through ImageCodecs::decode and checks the matrix that comes back. The
 * inputs are built in memory from a synthetic gradient, and the expected pixels come from
 * cv::imdecode on the same bytes, so lossy formats can be compared exactly too. Tests of normal
 * decoding and of unusable bytes go through the shared instance. The two module failure tests
 * construct their own ImageCodecs on a temporary directory instead, so they control where the
 * module is looked for.
 */
#include "photo/ImageCodecs.h"

#include "ImageFixtures.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace {

// Fills a test image whose values repeat every 256 steps and differ between channels by 70, so
// swapped channels or shifted rows change the pixels. At x=10, y=20, c=2 the value is
// 50+60+140=250; two columns further it is 260, which wraps to 4. Only 8-bit and 16-bit unsigned
// types fit, as any other depth would be written as bytes.
cv::Mat gradient(int type)
{
    cv::Mat image(37, 53, type);
    const int channels = image.channels();
    // 257 stretches 0..255 over the full 16-bit range: 255 * 257 = 65535.
    const double scale = image.depth() == CV_16U ? 257.0 : 1.0;
    for (int y = 0; y < image.rows; ++y) {
        for (int x = 0; x < image.cols; ++x) {
            for (int c = 0; c < channels; ++c) {
                const double value = ((x * 5 + y * 3 + c * 70) % 256) * scale;
                if (image.depth() == CV_16U)
                    image.ptr<ushort>(y)[x * channels + c] = ushort(value);
                else
                    image.ptr<uchar>(y)[x * channels + c] = uchar(value);
            }
        }
    }
    return image;
}

bool identical(const cv::Mat &a, const cv::Mat &b)
{
    // Size and type must agree before cv::norm is called, because it raises an error on mismatched
    // matrices.
    if (a.size() != b.size() || a.type() != b.type())
        return false;
    // NORM_INF is the largest single difference, so 0 means that no value differs. Two empty
    // matrices of one type count as identical, so callers have to rule out an empty result
    // themselves.
    return a.empty() || cv::norm(a, b, cv::NORM_INF) == 0;
}

} // namespace

class TestImageCodecs : public QObject
{
    Q_OBJECT
private slots:
    // Decoding through the plugin gives OpenCV's own pixels, to the byte.
    void decodesLikeOpenCv_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("type");
        // The enum travels as int, a type that test columns take without a metatype registration.
        const auto colour = int(ImageCodecs::Channels::Colour);
        const auto unchanged = int(ImageCodecs::Channels::Unchanged);
        const QByteArray jpeg = encode(gradient(CV_8UC3), ".jpg");
        const QByteArray rgba = encode(gradient(CV_8UC4), ".png");
        const QByteArray grey16 = encode(gradient(CV_16UC1), ".png");
        QTest::newRow("JPEG as colour") << jpeg << colour << CV_8UC3;
        QTest::newRow("PNG with alpha as colour") << rgba << colour << CV_8UC3;
        QTest::newRow("PNG with alpha unchanged") << rgba << unchanged << CV_8UC4;
        QTest::newRow("16-bit grey unchanged") << grey16 << unchanged << CV_16UC1;
        // Colour decoding also reduces the depth here: one 16-bit channel becomes three 8-bit
        // ones.
        QTest::newRow("16-bit grey as colour") << grey16 << colour << CV_8UC3;
        QTest::newRow("Sun raster") << encode(gradient(CV_8UC3), ".ras") << colour << CV_8UC3;
    }

    void decodesLikeOpenCv()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, channels);
        QFETCH(int, type);
        QVERIFY(!bytes.isEmpty());
        const ImageCodecs &codecs = ImageCodecs::instance();
        QVERIFY2(codecs.isLoaded(), qPrintable(codecs.errorString()));
        QVERIFY(codecs.errorString().isEmpty());

        QString error;
        const cv::Mat decoded = codecs.decode(bytes, ImageCodecs::Channels(channels), &error);
        const int flags = channels == int(ImageCodecs::Channels::Unchanged) ? cv::IMREAD_UNCHANGED
                                                                            : cv::IMREAD_COLOR;
        // The matrix is only a header over the bytes, without a copy. The const_cast is needed by
        // the constructor, and imdecode just reads from it.
        const cv::Mat expected = cv::imdecode(
            cv::Mat(1, int(bytes.size()), CV_8UC1, const_cast<char *>(bytes.constData())), flags);
        QVERIFY(error.isEmpty());
        // This also catches an empty result: a default matrix has type CV_8UC1, which no row
        // expects.
        QCOMPARE(decoded.type(), type);
        QVERIFY(identical(decoded, expected));
    }

    void notImages_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray png = encode(gradient(CV_8UC3), ".png");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("just some words, not a picture");
        // A PNG signature is 8 bytes long. The next row's 20 bytes add the chunk length, the chunk
        // name and the width, and stop before the height.
        QTest::newRow("PNG signature only") << png.left(8);
        QTest::newRow("PNG cut in its header") << png.left(20);
    }

    // Bytes that are no image give an empty matrix and never an exception.
    void notImages()
    {
        QFETCH(QByteArray, bytes);
        QString error;
        const cv::Mat decoded
            = ImageCodecs::instance().decode(bytes, ImageCodecs::Channels::Colour, &error);
        QVERIFY(decoded.empty());
    }

    // Without the plugin nothing decodes, the reason is logged once, and nothing crashes.
    void missingModuleDecodesNothing()
    {
        QTemporaryDir empty;
        QVERIFY(empty.isValid());
        // Has to come before the constructor, which is where the warning is logged. The test also
        // fails if the expected message does not arrive.
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression("Image codecs unavailable.*tinzel_codecs not found"));
        const ImageCodecs codecs({empty.path()});
        QVERIFY(!codecs.isLoaded());
        QVERIFY(codecs.errorString().contains(empty.path()));
        QString error;
        const QByteArray png = encode(gradient(CV_8UC3), ".png");
        QVERIFY(codecs.decode(png, ImageCodecs::Channels::Colour, &error).empty());
        QVERIFY(codecs.decode(png, ImageCodecs::Channels::Unchanged, &error).empty());
        // The per-call error stays empty when there is no module; the reason is found in
        // errorString().
        QVERIFY(error.isEmpty());
    }

    // Here a file with the module's name exists, but its 64 equal bytes are not a loadable
    // library. The expected warning therefore leaves the cause open.
    void brokenModuleDecodesNothing()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(writeFile(dir.filePath("tinzel_codecs.so"), QByteArray(64, '\x7f')));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Image codecs unavailable.*"));
        const ImageCodecs codecs({dir.path()});
        QVERIFY(!codecs.isLoaded());
        QVERIFY(!codecs.errorString().isEmpty());
        QVERIFY(codecs.decode(encode(gradient(CV_8UC3), ".png"), ImageCodecs::Channels::Colour)
                    .empty());
    }
};

QTEST_GUILESS_MAIN(TestImageCodecs)
#include "tst_imagecodecs.moc"
