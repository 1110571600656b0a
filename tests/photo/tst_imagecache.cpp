/*
 * Checks the image cache by writing small generated pictures to a temporary directory, loading
 * them as matrices or thumbnails, and comparing sizes and pixels with known values. The cache
 * under test is one shared instance, so it is emptied before each test run. Several tests
 * overwrite a file after it has been loaded: the cache goes by path and does not notice the
 * change, so old pixels mean a cache hit and new pixels mean the entry was gone. Other tests cover
 * broken input, RAW decoding and the independence of returned matrices from cached ones.
 */
#include "ImageFixtures.h"
#include "MinimalDng.h"
#include "photo/ImageCache.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace {

// Takes width before height, while the cv::Mat constructor wants rows first, hence the swap
// inside. Colours are in blue, green, red order.
cv::Mat flat(int width, int height, const cv::Scalar &bgr)
{
    return cv::Mat(height, width, CV_8UC3, bgr);
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// test of the same name. Tests share only the directory and the cache singleton.
class tst_ImageCache : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void isRawFile_data();
    void isRawFile();
    void decodesFormats_data();
    void decodesFormats();
    void rejectsBadInput_data();
    void rejectsBadInput();
    void failureIsNotCached();
    void rawDecodesThroughLibRaw_data();
    void rawDecodesThroughLibRaw();
    void rawSuffixFallsBackToOtherReaders();
    void matricesAreDeepCopies_data();
    void matricesAreDeepCopies();
    void matrixCacheEvictsLeastRecentlyUsed();
    void thumbnailFitsBox_data();
    void thumbnailFitsBox();
    void thumbnailCacheEvictsLeastRecentlyUsed();
    void removeImageDropsMatrixAndAllThumbnails();
    void storeProcessingImage();

private:
    // Only builds the name; the file exists once a test has written it.
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Lives as long as the test object, so files stay on disk from one test or row to the next. A
    // test reusing a name must write the file again before loading it.
    QTemporaryDir m_dir;
};

// Qt Test calls this before each test function, and again for each data row.
void tst_ImageCache::init()
{
    QVERIFY(m_dir.isValid());
    // Rows that reuse a path, such as copy.png or fit.jpg, could otherwise get the previous row's
    // pixels if that row failed before its own cleanup.
    ImageCache::instance().clear();
}

// The paths need not exist, because the answers depend on the suffix text alone.
void tst_ImageCache::isRawFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("raw");
    QTest::addColumn<bool>("supported"); // offered and accepted by the pages
    QTest::newRow("nef upper case") << "/photos/IMG_0001.NEF" << true << true;
    QTest::newRow("cr3") << "a.cr3" << true << true;
    QTest::newRow("3fr") << "a.3fr" << true << true;
    QTest::newRow("mixed case dng") << "a.DnG" << true << true;
    QTest::newRow("erf") << "a.erf" << true << true;
    QTest::newRow("last suffix only") << "a.nef.jpg" << false << true;
    QTest::newRow("jpeg") << "a.JPG" << false << true;
    // Here "nef" is the whole file name, not a suffix, so it must not match.
    QTest::newRow("no suffix") << "/photos/nef" << false << false;
    // The short spelling is not supported although "tiff" in the next row is, so the two rows pin
    // down the exact entry in the list.
    QTest::newRow("tiff") << "a.tif" << false << false;
    QTest::newRow("tiff in full") << "a.TIFF" << false << true;
    QTest::newRow("webp") << "a.webp" << false << true;
    QTest::newRow("ico") << "a.ico" << false << true;
    QTest::newRow("svg") << "a.svg" << false << false;
}

void tst_ImageCache::isRawFile()
{
    QFETCH(QString, path);
    QFETCH(bool, raw);
    QFETCH(bool, supported);
    QCOMPARE(ImageCache::isRawFile(path), raw);
    QCOMPARE(ImageCache::isSupportedSuffix(path), supported);
    // Eight raster formats and twenty RAW ones, each once.
    const QStringList all = ImageCache::supportedSuffixes();
    QCOMPARE(all.size(), 28);
    // A set drops duplicates, so an unchanged size proves that no suffix is listed twice.
    QCOMPARE(QSet<QString>(all.cbegin(), all.cend()).size(), 28);
    // Skipping the first eight entries must leave exactly the RAW list in its own order, so RAW
    // suffixes have to stay at the end.
    QCOMPARE(all.mid(8), ImageCache::rawSuffixList());
}

void tst_ImageCache::decodesFormats_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("colour"); // expected colour of the top-left pixel
    QTest::addColumn<int>("tolerance");

    // The scalar is blue 30, green 100, red 200, which is why the expected QColor reads 200, 100,
    // 30.
    const cv::Mat bgr = flat(40, 30, cv::Scalar(30, 100, 200));
    QTest::newRow("8-bit png") << "a.png" << encode(bgr, ".png") << QSize(40, 30)
                               << QColor(200, 100, 30) << 0;

    // Reducing to 8 bits must keep the high byte: 0xFF00 becomes 0xFF. Dividing by 257 instead
    // would give 254 and fail the zero tolerance. Rows come first here too, so the image is 10
    // wide and 20 high.
    cv::Mat deep(20, 10, CV_16UC3, cv::Scalar(0x1000, 0x8000, 0xFF00));
    QTest::newRow("16-bit png") << "b.png" << encode(deep, ".png") << QSize(10, 20)
                                << QColor(0xFF, 0x80, 0x10) << 0;

    // A single channel must be spread to three equal ones, since callers are promised CV_8UC3.
    cv::Mat grey(16, 24, CV_8UC1, cv::Scalar(77));
    QTest::newRow("grey png") << "c.png" << encode(grey, ".png") << QSize(24, 16)
                              << QColor(77, 77, 77) << 0;

    // Alpha is dropped, not blended: 30, 20, 10 must survive although the pixel is half
    // transparent. Blending over black would roughly halve the values.
    cv::Mat alpha(12, 12, CV_8UC4, cv::Scalar(10, 20, 30, 128));
    QTest::newRow("alpha png") << "d.png" << encode(alpha, ".png") << QSize(12, 12)
                               << QColor(30, 20, 10) << 0;

    // JPEG is lossy, so its rows allow a difference of 4 per channel where the PNG rows allow
    // none.
    QTest::newRow("jpeg") << "e.jpg" << encode(flat(64, 48, cv::Scalar(40, 160, 220)), ".jpg")
                          << QSize(64, 48) << QColor(220, 160, 40) << 4;

    // With no suffix to go by, the format has to be recognised from the bytes.
    QTest::newRow("jpeg without suffix")
        << "photo" << encode(flat(8, 8, cv::Scalar(0, 0, 255)), ".jpg") << QSize(8, 8)
        << QColor(255, 0, 0) << 4;
}

void tst_ImageCache::decodesFormats()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    QFETCH(QColor, colour);
    QFETCH(int, tolerance);
    const QString file = path(name);
    QVERIFY(writeFile(file, bytes));

    const cv::Mat image = ImageCache::instance().loadForProcessing(file);
    QCOMPARE(image.type(), CV_8UC3);
    QCOMPARE(QSize(image.cols, image.rows), size);
    // Vec3b holds blue, green, red, so index 2 is compared with red and index 0 with blue.
    const cv::Vec3b px = image.at<cv::Vec3b>(0, 0);
    QVERIFY2(qAbs(px[2] - colour.red()) <= tolerance && qAbs(px[1] - colour.green()) <= tolerance
                 && qAbs(px[0] - colour.blue()) <= tolerance,
             qPrintable(QStringLiteral("got BGR %1 %2 %3").arg(px[0]).arg(px[1]).arg(px[2])));

    // Doubling both sides keeps the aspect ratio, so the thumbnail fills the box exactly: 40 x 30
    // gives 80 x 60. It also shows that small images are enlarged.
    const QPixmap thumb = ImageCache::instance().thumbnail(file, size * 2);
    QCOMPARE(thumb.size(), size * 2);
    const QColor shown = thumb.toImage().pixelColor(0, 0);
    // One extra step is allowed for rounding while scaling.
    QVERIFY(qAbs(shown.red() - colour.red()) <= tolerance + 1);
    QVERIFY(qAbs(shown.green() - colour.green()) <= tolerance + 1);
    QVERIFY(qAbs(shown.blue() - colour.blue()) <= tolerance + 1);
}

void tst_ImageCache::rejectsBadInput_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray png = encode(flat(200, 200, cv::Scalar(1, 2, 3)), ".png");
    cv::Mat noise(300, 300, CV_8UC3);
    // Random pixels hardly compress, so cutting the PNG in half lands well inside the pixel data,
    // after a valid header.
    cv::randu(noise, 0, 255);
    const QByteArray noisyPng = encode(noise, ".png");
    const QByteArray jpeg = encode(noise, ".jpg");

    QTest::newRow("empty") << "empty.png" << QByteArray();
    QTest::newRow("text") << "notes.png" << QByteArray("this is not an image\n");
    QTest::newRow("truncated png") << "cut.png" << noisyPng.left(noisyPng.size() / 2);
    // The first eight bytes of a PNG are its signature, so the header chunk is absent.
    QTest::newRow("png signature only") << "sig.png" << png.left(8);
    QTest::newRow("jpeg cut in header") << "cut.jpg" << jpeg.left(120);
    // At three bytes per pixel this size would need 1.2 GB, which the memory check in the test
    // would notice.
    QTest::newRow("20000x20000 header on a tiny file")
        << "huge.png" << pngWithHugeHeader(20000, 20000);
    // 4.9 billion pixels exceed OpenCV's default limit of 2^30, while the 400 million of the row
    // above do not, so the two rows fail at different stages.
    QTest::newRow("beyond decoder limits") << "giant.png" << pngWithHugeHeader(70000, 70000);
    // The suffix sends this to the RAW decoder first, and the other readers must then refuse it as
    // well.
    QTest::newRow("text named as raw") << "fake.NEF" << QByteArray(4096, 'x');
}

void tst_ImageCache::rejectsBadInput()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const QString file = path(name);
    QVERIFY(writeFile(file, bytes));

    // Read after the file is written, so that the growth measured below comes from the two load
    // attempts. As a peak value, it also counts memory that was already released.
    const long before = maxResidentKb();
    QVERIFY(ImageCache::instance().loadForProcessing(file).empty());
    QVERIFY(ImageCache::instance().thumbnail(file, QSize(350, 250)).isNull());
    // Headers may claim gigabytes; none of it may actually be committed.
    QVERIFY2(maxResidentKb() - before < 256 * 1024,
             qPrintable(QStringLiteral("peak grew by %1 KB").arg(maxResidentKb() - before)));
}

// A failed load must leave nothing behind for its path, or a file that was still being written
// would stay broken after it is complete.
void tst_ImageCache::failureIsNotCached()
{
    const QString file = path("later.png");
    QVERIFY(writeFile(file, "not yet"));
    QVERIFY(ImageCache::instance().loadForProcessing(file).empty());
    QVERIFY(ImageCache::instance().thumbnail(file, QSize(20, 20)).isNull());
    QVERIFY(ImageCache::instance().loadForProcessing(path("missing.png")).empty());

    // Same path as the failed attempts, now with a valid 5 x 5 image; a remembered failure would
    // show up here as an empty result.
    QVERIFY(writeFile(file, encode(flat(5, 5, cv::Scalar(9, 9, 9)), ".png")));
    QCOMPARE(ImageCache::instance().loadForProcessing(file).cols, 5);
    QCOMPARE(ImageCache::instance().thumbnail(file, QSize(20, 20)).size(), QSize(20, 20));
}

// Both spellings of the suffix must lead to the RAW decoder.
void tst_ImageCache::rawDecodesThroughLibRaw_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("upper-case suffix") << "SENSOR.DNG";
    QTest::newRow("lower-case suffix") << "sensor.dng";
}

void tst_ImageCache::rawDecodesThroughLibRaw()
{
    QFETCH(QString, name);
    const QString file = path(name);
    QVERIFY(writeFile(file, redOnlyDng(64, 48)));

    const cv::Mat direct = ImageCache::decodeRawToMat(file);
    // Stops here on an empty matrix, because the pixel reads further down need real data.
    QVERIFY2(!direct.empty(), "LibRaw rejected the DNG");
    QCOMPARE(direct.type(), CV_8UC3);
    QCOMPARE(QSize(direct.cols, direct.rows), QSize(64, 48));
    // Only a demosaic with colour conversion turns red photosites into red pixels.
    const cv::Scalar mean = cv::mean(direct);
    QVERIFY2(
        mean[2] > mean[1] + 40 && mean[2] > mean[0] + 40,
        qPrintable(QStringLiteral("mean BGR %1 %2 %3").arg(mean[0]).arg(mean[1]).arg(mean[2])));

    const cv::Mat loaded = ImageCache::instance().loadForProcessing(file);
    QCOMPARE(loaded.size(), direct.size());
    // The largest difference over all channels is zero, so the normal load gives the same pixels
    // as decoding RAW directly. Sizes are compared first because cv::norm needs equal ones.
    QCOMPARE(cv::norm(loaded, direct, cv::NORM_INF), 0.0);

    const QImage image = ImageCache::decodeRawToImage(file);
    QCOMPARE(image.format(), QImage::Format_RGB888);
    QCOMPARE(image.size(), QSize(64, 48));
    const cv::Vec3b px = direct.at<cv::Vec3b>(10, 10);
    // The QImage is in red, green, blue order and the matrix in the reverse, so the indices are
    // swapped.
    QCOMPARE(image.pixelColor(10, 10), QColor(px[2], px[1], px[0]));

    // Thumbnails: demosaiced in full when half the size would not cover the box (32 x 32),
    // at half size when it would (16 x 16, from the worker-thread half as well); red either way.
    const QPixmap thumb = ImageCache::instance().thumbnail(file, QSize(32, 32));
    QCOMPARE(thumb.size(), QSize(32, 24));
    const QColor shown = thumb.toImage().pixelColor(16, 12);
    QVERIFY(shown.red() > shown.green() + 40);
    // Returns a QImage rather than a QPixmap, as pixmaps belong to the GUI thread.
    const QImage small = ImageCache::thumbnailImage(file, QSize(16, 16));
    QCOMPARE(small.size(), QSize(16, 12));
    const QColor smallShown = small.pixelColor(8, 6);
    QVERIFY2(smallShown.red() > smallShown.green() + 40
                 && smallShown.red() > smallShown.blue() + 40,
             qPrintable(smallShown.name()));
}

// A PNG under a RAW suffix: the two direct RAW functions report failure, while loading and
// thumbnails go on to the other readers.
void tst_ImageCache::rawSuffixFallsBackToOtherReaders()
{
    const QString file = path("renamed.cr2");
    QVERIFY(writeFile(file, encode(flat(30, 20, cv::Scalar(0, 200, 0)), ".png")));
    QVERIFY(ImageCache::decodeRawToMat(file).empty());
    QVERIFY(ImageCache::decodeRawToImage(file).isNull());

    const cv::Mat image = ImageCache::instance().loadForProcessing(file);
    QCOMPARE(QSize(image.cols, image.rows), QSize(30, 20));
    QCOMPARE(image.at<cv::Vec3b>(5, 5), cv::Vec3b(0, 200, 0));
    const QPixmap thumb = ImageCache::instance().thumbnail(file, QSize(60, 60));
    // The box allows a factor of 2 across and 3 down; the smaller one wins, so 30 x 20 becomes 60
    // x 40.
    QCOMPARE(thumb.size(), QSize(60, 40));
    QCOMPARE(thumb.toImage().pixelColor(30, 20), QColor(0, 200, 0));
}

void tst_ImageCache::matricesAreDeepCopies_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("small") << QSize(4, 4);
    QTest::newRow("large, copied in parallel") << QSize(2400, 1600);
}

// Copying a cv::Mat shares its pixels, so the cache must clone both when storing and when
// returning. Each step overwrites one matrix and checks that the next load is unaffected.
void tst_ImageCache::matricesAreDeepCopies()
{
    QFETCH(QSize, size);
    cv::Mat original(size.height(), size.width(), CV_8UC3);
    // The upper bound is exclusive, so bytes cover 0 to 255. PNG is lossless, which allows an
    // exact comparison.
    cv::randu(original, 0, 256);
    const QString file = path("copy.png");
    QVERIFY(writeFile(file, encode(original, ".png")));
    ImageCache &cache = ImageCache::instance();

    cv::Mat first = cache.loadForProcessing(file); // decoded and stored
    QCOMPARE(cv::norm(first, original, cv::NORM_INF), 0.0);
    // If the first load had handed out the stored buffer itself, the second would come back white.
    first.setTo(cv::Scalar(255, 255, 255));
    cv::Mat second = cache.loadForProcessing(file); // from the cache
    QCOMPARE(cv::norm(second, original, cv::NORM_INF), 0.0);
    second.setTo(cv::Scalar(0, 0, 0));
    QCOMPARE(cv::norm(cache.loadForProcessing(file), original, cv::NORM_INF), 0.0);

    // The other direction: changing the caller's matrix after storing it must not reach the cache.
    cv::Mat stored = original.clone();
    cache.storeProcessingImage(file, stored);
    stored.setTo(cv::Scalar(7, 7, 7));
    QCOMPARE(cv::norm(cache.loadForProcessing(file), original, cv::NORM_INF), 0.0);
    cache.removeImage(file);
}

void tst_ImageCache::matrixCacheEvictsLeastRecentlyUsed()
{
    // The file on disk changes after loading: a cached path still shows the old pixels,
    // an evicted one shows the new.
    const int count = ImageCache::MatrixCapacity + 1;
    auto name = [this](int i) {
        return path(QStringLiteral("m%1.png").arg(i));
    };
    // The blue value is the file's index, which tells the files apart and differs from the 200
    // written later.
    for (int i = 0; i < count; ++i)
        QVERIFY(writeFile(name(i), encode(flat(2, 2, cv::Scalar(i, 0, 0)), ".png")));
    for (int i = 0; i < count - 1; ++i)
        ImageCache::instance().loadForProcessing(name(i));
    // With a capacity of three, say, m0, m1 and m2 are loaded and m0 is touched again. That leaves
    // m1 as the oldest, and loading m3 pushes it out.
    ImageCache::instance().loadForProcessing(name(0)); // now most recently used
    ImageCache::instance().loadForProcessing(name(count - 1));
    for (int i = 0; i < count; ++i)
        QVERIFY(writeFile(name(i), encode(flat(2, 2, cv::Scalar(200, 0, 0)), ".png")));

    for (int i = 0; i < count; ++i) {
        // The evicted entry is checked last, because loading it again stores it and would evict
        // another one that is still to be checked.
        if (i == 1)
            continue;
        QCOMPARE(ImageCache::instance().loadForProcessing(name(i)).at<cv::Vec3b>(0, 0)[0], i);
    }
    QCOMPARE(ImageCache::instance().loadForProcessing(name(1)).at<cv::Vec3b>(0, 0)[0], 200);
}

void tst_ImageCache::thumbnailFitsBox_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QSize>("expected");
    // The height limits the scale: 250 / 3000 is about 0.0833, and 4000 times that is 333.3, cut
    // to 333.
    QTest::newRow("landscape into card") << QSize(4000, 3000) << QSize(350, 250) << QSize(333, 250);
    QTest::newRow("portrait into card") << QSize(1000, 2000) << QSize(350, 250) << QSize(125, 250);
    // Here the width limits: 500 * 350 / 3000 is 58.3, giving 58.
    QTest::newRow("wide panorama") << QSize(3000, 500) << QSize(350, 250) << QSize(350, 58);
    QTest::newRow("small image grows") << QSize(70, 50) << QSize(350, 250) << QSize(350, 250);
    // A box without area gives a null pixmap, whose size is 0 x 0.
    QTest::newRow("empty box") << QSize(70, 50) << QSize(0, 0) << QSize(0, 0);
}

void tst_ImageCache::thumbnailFitsBox()
{
    QFETCH(QSize, image);
    QFETCH(QSize, box);
    QFETCH(QSize, expected);
    const QString file = path("fit.jpg");
    QVERIFY(writeFile(
        file, encode(flat(image.width(), image.height(), cv::Scalar(50, 90, 130)), ".jpg")));
    const QPixmap thumb = ImageCache::instance().thumbnail(file, box);
    QCOMPARE(thumb.size(), expected);
    // The empty box row has no pixels to read.
    if (!thumb.isNull()) {
        const QColor centre
            = thumb.toImage().pixelColor(expected.width() / 2, expected.height() / 2);
        QVERIFY(qAbs(centre.red() - 130) <= 5 && qAbs(centre.blue() - 50) <= 5);
    }
    ImageCache::instance().removeImage(file);
}

void tst_ImageCache::thumbnailCacheEvictsLeastRecentlyUsed()
{
    const QString file = path("thumbs.png");
    QVERIFY(writeFile(file, encode(flat(10, 10, cv::Scalar(0, 0, 10)), ".png")));
    // Different boxes make separate entries for one file. The 10 x 10 image comes out as 20 x 20
    // in each of them, so entries must be told apart by the requested box, not by the resulting
    // size.
    auto box = [](int i) {
        return QSize(20 + i, 20);
    };
    const int count = ImageCache::ThumbnailCapacity + 1;
    for (int i = 0; i < count - 1; ++i)
        QVERIFY(!ImageCache::instance().thumbnail(file, box(i)).isNull());
    // Refreshes box 0, so box 1 is the oldest when the next call goes over the capacity.
    ImageCache::instance().thumbnail(file, box(0));
    ImageCache::instance().thumbnail(file, box(count - 1));
    QVERIFY(writeFile(file, encode(flat(10, 10, cv::Scalar(0, 0, 250)), ".png")));

    // Reads through the cache itself, so a miss decodes the new file and may evict another entry.
    // Box 1, the expected miss, is therefore asked for last.
    auto red = [&](int i) {
        const QPixmap p = ImageCache::instance().thumbnail(file, box(i));
        return p.toImage().pixelColor(5, 5).red();
    };
    QCOMPARE(red(0), 10);
    QCOMPARE(red(2), 10);
    QCOMPARE(red(count - 1), 10);
    QCOMPARE(red(1), 250);
}

void tst_ImageCache::removeImageDropsMatrixAndAllThumbnails()
{
    const QString file = path("remove.png");
    const QString other = path("keep.png");
    QVERIFY(writeFile(file, encode(flat(8, 8, cv::Scalar(0, 0, 10)), ".png")));
    QVERIFY(writeFile(other, encode(flat(8, 8, cv::Scalar(0, 0, 10)), ".png")));
    ImageCache &cache = ImageCache::instance();
    cache.loadForProcessing(file);
    cache.loadForProcessing(other);
    cache.thumbnail(file, QSize(16, 16));
    cache.thumbnail(file, QSize(32, 32));
    cache.thumbnail(other, QSize(16, 16));
    QVERIFY(writeFile(file, encode(flat(8, 8, cv::Scalar(0, 0, 240)), ".png")));
    QVERIFY(writeFile(other, encode(flat(8, 8, cv::Scalar(0, 0, 240)), ".png")));

    // Confirms that the old thumbnail is still served after the rewrite, so the new colour seen
    // below can only come from the removal.
    QCOMPARE(cache.thumbnail(file, QSize(16, 16)).toImage().pixelColor(1, 1).red(), 10);
    cache.removeImage(file);
    // Removing an unknown path must leave the other entries alone.
    cache.removeImage(path("never-seen.png"));

    QCOMPARE(cache.loadForProcessing(file).at<cv::Vec3b>(0, 0)[2], 240);
    QCOMPARE(cache.thumbnail(file, QSize(16, 16)).toImage().pixelColor(1, 1).red(), 240);
    QCOMPARE(cache.thumbnail(file, QSize(32, 32)).toImage().pixelColor(1, 1).red(), 240);
    // The other file was rewritten too, so its old colour proves that its entries survived.
    QCOMPARE(cache.loadForProcessing(other).at<cv::Vec3b>(0, 0)[2], 10);
    QCOMPARE(cache.thumbnail(other, QSize(16, 16)).toImage().pixelColor(1, 1).red(), 10);
}

void tst_ImageCache::storeProcessingImage()
{
    ImageCache &cache = ImageCache::instance();
    // Not a file on disk: the cache accepts any string as a key, and loading it works only while
    // the entry is held.
    const QString key = QStringLiteral("gradient-export://render");
    cv::Mat rendered = flat(6, 3, cv::Scalar(5, 6, 7));
    cache.storeProcessingImage(key, rendered);
    rendered.setTo(cv::Scalar(0, 0, 0)); // the cache kept its own copy
    cache.storeProcessingImage(key, cv::Mat()); // ignored

    cv::Mat out = cache.loadForProcessing(key);
    QCOMPARE(QSize(out.cols, out.rows), QSize(6, 3));
    // Row 2, column 5 is the last pixel of the 6 x 3 image.
    QCOMPARE(out.at<cv::Vec3b>(2, 5), cv::Vec3b(5, 6, 7));

    // Replacing an entry that came from a real file.
    const QString file = path("store.png");
    QVERIFY(writeFile(file, encode(flat(2, 2, cv::Scalar(1, 1, 1)), ".png")));
    cache.loadForProcessing(file);
    cache.storeProcessingImage(file, flat(3, 3, cv::Scalar(9, 9, 9)));
    // Pixel (2, 2) does not exist in the 2 x 2 file, so reading 9 there shows that the stored
    // matrix replaced the loaded one.
    QCOMPARE(cache.loadForProcessing(file).at<cv::Vec3b>(2, 2), cv::Vec3b(9, 9, 9));

    cache.removeImage(key);
    // With the entry gone, the key is tried as a file name and the load comes back empty.
    QVERIFY(cache.loadForProcessing(key).empty());
}

// Creates the GUI application object that QPixmap needs, then runs the slots. The include after it
// brings in the moc code, required because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(tst_ImageCache)
#include "tst_imagecache.moc"
