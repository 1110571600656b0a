// The export's encoder settings change how small and how quickly files are written, never what
// they show: the same export under every PNG setting decodes to the same pixels, and a JPEG export
// does not depend on the PNG setting at all.
#include "PhotoFixtures.h"
#include "core/ColorDataStore.h"
#include "photo/ExportEngine.h"
#include "photo/ImageCache.h"
#include "photo/ImageEncoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The shares add up to 1. The palette is given by hand, so the tests need no colour extraction.
const QList<ColorInfo> Palette
    = {ColorInfo::fromRgb(200, 40, 40, 0.5), ColorInfo::fromRgb(40, 160, 60, 0.3),
       ColorInfo::fromRgb(30, 40, 200, 0.2)};

// A noisy photo, so that every zlib level finds something different to do.
QString writeGrainyPhoto(const QDir &dir, const QString &name)
{
    QImage image(320, 240, QImage::Format_RGB32);
    // A fixed start value gives the same photo on every run. Unsigned overflow in the next state
    // simply wraps.
    quint32 state = 12345;
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            // The top four bits give 0..15, hence grain from -8 to 7. The first state is 87628868,
            // whose top bits are 0, so the grain is -8 and pixel (0, 0) becomes red 0 (clamped
            // from -8), green 8 and blue 104.
            const int grain = int(state >> 28) - 8;
            line[x] = qRgb(qBound(0, x * 255 / image.width() + grain, 255),
                           qBound(0, y * 255 / image.height() - grain, 255),
                           qBound(0, 128 + grain * 3, 255));
        }
    }
    const QString path = dir.filePath(name);
    return image.save(path) ? path : QString();
}

// A file that cannot be opened reads as empty, so a caller must check for that before comparing
// two results.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Both tests export the same photo with the same options and vary only the PNG setting, which is
// shared by the whole process. A test therefore sets it right before each export.
class tst_ImageEncoding : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs after each data row as well as each test, so a setting cannot leak into the next one,
    // even when a check fails halfway.
    void cleanup() { ImageEncoding::setPngQuality(ImageEncoding::DefaultPngQuality); }
    void pngSettingKeepsPixels_data();
    void pngSettingKeepsPixels();
    void jpegIgnoresPngSetting();

private:
    QTemporaryDir m_dir;
    QString m_photo;
    ExportOptions m_options;
};

void tst_ImageEncoding::initTestCase()
{
    registerColorInfoMetaTypes();
    QVERIFY(m_dir.isValid());
    m_photo = writeGrainyPhoto(QDir(m_dir.path()), QStringLiteral("grain.png"));
    QVERIFY(!m_photo.isEmpty());
    // The palette is stored under the photo's path, the same path both tests pass to exportImage.
    ColorDataStore::instance().setColors(m_photo, Palette);
    m_options.barThickness = 30;
}

void tst_ImageEncoding::pngSettingKeepsPixels_data()
{
    QTest::addColumn<int>("quality");
    QTest::newRow("writer's default") << -1;
    QTest::newRow("export default") << ImageEncoding::DefaultPngQuality;
    QTest::newRow("zlib level 3") << 60;
    QTest::newRow("smallest file") << 0;
}

void tst_ImageEncoding::pngSettingKeepsPixels()
{
    QFETCH(int, quality);
    const QDir dir(m_dir.path());
    ExportEngine engine;

    // Uncompressed: the reference for pixels and the upper bound for size.
    ImageEncoding::setPngQuality(100);
    const QString stored = dir.filePath(QStringLiteral("stored.png"));
    QVERIFY(engine.exportImage(m_photo, m_options, stored));

    ImageEncoding::setPngQuality(quality);
    // Adding 1 keeps the minus sign of -1 out of the file name: -1 gives q0.png, 60 gives q61.png.
    const QString out = dir.filePath(QStringLiteral("q%1.png").arg(quality + 1));
    QVERIFY(engine.exportImage(m_photo, m_options, out));

    // Both images are brought to one format, so the comparison is about colours and not about how
    // each file stores them.
    const QImage expected = QImage(stored).convertToFormat(QImage::Format_RGB32);
    const QImage actual = QImage(out).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!expected.isNull());
    QCOMPARE(actual.size(), expected.size());
    QVERIFY(actual == expected);
    // Strictly smaller: a setting that has no effect would produce a file of equal size and fail
    // here.
    QVERIFY2(QFileInfo(out).size() < QFileInfo(stored).size(),
             qPrintable(QStringLiteral("%1 bytes, uncompressed %2")
                            .arg(QFileInfo(out).size())
                            .arg(QFileInfo(stored).size())));
}

void tst_ImageEncoding::jpegIgnoresPngSetting()
{
    const QDir dir(m_dir.path());
    ExportEngine engine;
    QByteArray first;
    // The first pass supplies the reference and compares it with itself; the two later passes are
    // the real checks. Whole files are compared, which is stricter than comparing decoded pixels.
    for (const int quality : {-1, 100, ImageEncoding::DefaultPngQuality}) {
        ImageEncoding::setPngQuality(quality);
        const QString out = dir.filePath(QStringLiteral("j%1.jpg").arg(quality + 1));
        QVERIFY(engine.exportImage(m_photo, m_options, out));
        const QByteArray bytes = readAll(out);
        QVERIFY(!bytes.isEmpty());
        if (first.isEmpty())
            first = bytes;
        QVERIFY2(bytes == first, qPrintable(QStringLiteral("PNG quality %1").arg(quality)));
    }
}

QTEST_MAIN(tst_ImageEncoding)
#include "tst_imageencoding.moc"
