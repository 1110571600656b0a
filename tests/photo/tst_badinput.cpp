// Files that are not what their names say, decodes that never end, and exports that race: none
// of it may hang the GUI thread, take unbounded memory, report a failure as a success or
// overwrite a file. Meant to be run under a sanitizer build as well
// (scripts/check-bad-files.sh).

#include "HeldWorkerWatch.h"
#include "ImageFixtures.h"
#include "core/ColorDataStore.h"
#include "photo/ColorExtractor.h"
#include "photo/ExportEngine.h"
#include "photo/ImageCache.h"
#include "photo/ImageCard.h"
#include "photo/ImageProbe.h"
#include "photo/PhotoColorModule.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QtTest>

#include <opencv2/imgcodecs.hpp>

#include <atomic>
#include <functional>
#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Four flat quadrants: every reader must give the same colours.
cv::Mat quadrants(int width, int height)
{
    cv::Mat image(height, width, CV_8UC3, cv::Scalar(40, 40, 200));
    image(cv::Rect(width / 2, 0, width - width / 2, height / 2)).setTo(cv::Scalar(200, 40, 40));
    image(cv::Rect(0, height / 2, width / 2, height - height / 2)).setTo(cv::Scalar(40, 200, 40));
    image(cv::Rect(width / 2, height / 2, width - width / 2, height - height / 2))
        .setTo(cv::Scalar(30, 220, 230));
    return image;
}

const QList<QColor> QuadrantColours
    = {QColor(200, 40, 40), QColor(40, 40, 200), QColor(40, 200, 40), QColor(230, 220, 30)};

QByteArray icoBytes()
{
    QImage image(64, 64, QImage::Format_RGB32);
    QPainter painter(&image);
    for (int i = 0; i < 4; ++i)
        painter.fillRect((i % 2) * 32, (i / 2) * 32, 32, 32, QuadrantColours.at(i));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "ico");
    return writer.write(image) ? bytes : QByteArray();
}

// Makes the file of one table row in dir and returns its path; empty when it cannot be made
// here (the row is then skipped).
using Maker = std::function<QString(const QDir &dir)>;

Maker bytesNamed(const QString &name, const QByteArray &bytes)
{
    return [name, bytes](const QDir &dir) {
        const QString path = dir.filePath(name);
        return !bytes.isEmpty() && writeFile(path, bytes) ? path : QString();
    };
}

} // namespace

Q_DECLARE_METATYPE(Maker)

class tst_BadInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void badFiles_data();
    void badFiles();
    void probeReadsDeclaredSizes_data();
    void probeReadsDeclaredSizes();
    void destroyingWhileDecodingDoesNotWait();
    void concurrentBatchesWriteEveryFileOnce();
    void quitsWhileADecodeHangs();
    void quitsWhileDecodesRun();

private:
    QTemporaryDir m_dir;
};

void tst_BadInput::initTestCase()
{
    QVERIFY(m_dir.isValid());
    registerColorInfoMetaTypes();
}

void tst_BadInput::init()
{
    ImageCache::instance().clear();
}

void tst_BadInput::cleanup()
{
    ImageCache::setDecodeHook({});
}

void tst_BadInput::badFiles_data()
{
    QTest::addColumn<Maker>("make");
    QTest::addColumn<bool>("decodes"); // else every path refuses it
    QTest::addColumn<bool>("offered"); // the photo page takes it on
    QTest::addColumn<QSize>("size"); // of a file that decodes
    QTest::addColumn<bool>("whole"); // all four quadrants are there to be found

    const cv::Mat photo = quadrants(64, 48);
    const QByteArray jpeg = encode(photo, ".jpg");

    QTest::newRow("FIFO nobody writes to") << Maker([](const QDir &dir) {
        const QString path = dir.filePath(QStringLiteral("x.png"));
#ifdef Q_OS_UNIX
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? path : QString();
#else
        return QString();
#endif
    }) << false << false << QSize() << false;
    QTest::newRow("link to /dev/zero") << Maker([](const QDir &dir) {
        const QString path = dir.filePath(QStringLiteral("z.png"));
        return QFile::link(QStringLiteral("/dev/zero"), path) ? path : QString();
    }) << false << false << QSize() << false;
    QTest::newRow("folder named x.jpg") << Maker([](const QDir &dir) {
        return dir.mkdir(QStringLiteral("x.jpg")) ? dir.filePath(QStringLiteral("x.jpg"))
                                                  : QString();
    }) << false << false << QSize() << false;
    QTest::newRow("file without read permission") << Maker([photo](const QDir &dir) {
        const QString path = dir.filePath(QStringLiteral("locked.png"));
        if (!writeFile(path, encode(photo, ".png")))
            return QString();
        QFile::setPermissions(path, QFileDevice::WriteOwner);
        QFile probe(path);
        // Root reads it anyway; the row is skipped rather than testing nothing.
        return probe.open(QIODevice::ReadOnly) ? QString() : path;
    }) << false << true << QSize() << false;
    QTest::newRow("sparse file past the size cap") << Maker([jpeg](const QDir &dir) {
        const QString path = dir.filePath(QStringLiteral("padded.jpg"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(jpeg) != jpeg.size()
            || !file.resize(ImageProbe::MaxFileBytes + 1))
            return QString();
        return path;
    }) << false << true << QSize() << false;
    QTest::newRow("JPEG cut after its headers")
        << bytesNamed(QStringLiteral("headers.jpg"), jpegHeadersOnly(jpeg)) << false << true
        << QSize() << false;
    QTest::newRow("JPEG without its scan header")
        << bytesNamed(QStringLiteral("noscan.jpg"), jpeg.left(jpegMarker(jpeg, 0xDA))) << false
        << true << QSize() << false;
    QTest::newRow("small JPEG declaring 30000 x 30000")
        << bytesNamed(QStringLiteral("huge.jpg"), jpegDeclaring(jpeg, 30000, 30000)) << false
        << true << QSize() << false;
    QTest::newRow("small JPEG declaring 65500 x 16000")
        << bytesNamed(QStringLiteral("wide.jpg"), jpegDeclaring(jpeg, 65500, 16000)) << false
        << true << QSize() << false;
    QTest::newRow("small PNG declaring 30000 x 30000")
        << bytesNamed(QStringLiteral("huge.png"), pngWithHugeHeader(30000, 30000)) << false << true
        << QSize() << false;
    QTest::newRow("TIFF declaring 30000 x 30000")
        << bytesNamed(QStringLiteral("huge.tiff"), tiffDeclaring(30000, 30000)) << false << true
        << QSize() << false;
    QTest::newRow("WebP declaring 16384 x 16384")
        << bytesNamed(QStringLiteral("huge.webp"), webpDeclaring(16384, 16384)) << false << true
        << QSize() << false;
    QTest::newRow("RAW suffix on a huge PNG")
        << bytesNamed(QStringLiteral("huge.nef"), pngWithHugeHeader(30000, 30000)) << false << true
        << QSize() << false;

    // Good files the checks must let through.
    const QSize size(64, 48);
    QTest::newRow("JPEG") << bytesNamed(QStringLiteral("good.jpg"), jpeg) << true << true << size
                          << true;
    QTest::newRow("JPEG truncated mid-scan")
        << bytesNamed(QStringLiteral("partial.jpg"), jpeg.left(jpeg.size() - 40)) << true << true
        << size << false;
    QTest::newRow("TIFF") << bytesNamed(QStringLiteral("good.tiff"), encode(photo, ".tiff")) << true
                          << true << size << true;
    QTest::newRow("WebP") << bytesNamed(QStringLiteral("good.webp"), encode(photo, ".webp")) << true
                          << true << size << true;
    QTest::newRow("GIF, first frame")
        << bytesNamed(QStringLiteral("good.gif"), quadrantGif(size, QuadrantColours)) << true
        << true << size << true;
    QTest::newRow("ICO") << bytesNamed(QStringLiteral("good.ico"), icoBytes()) << true << true
                         << QSize(64, 64) << true;
}

void tst_BadInput::badFiles()
{
    QFETCH(Maker, make);
    QFETCH(bool, decodes);
    QFETCH(bool, offered);
    QFETCH(QSize, size);
    QFETCH(bool, whole);
    const QString path = make(QDir(m_dir.path()));
    if (path.isEmpty())
        QSKIP("this kind of file cannot be made here");

    QCOMPARE(PhotoColorModule::isSupportedFile(path), offered);

    const long before = maxResidentKb();
    QElapsedTimer timer;
    timer.start();
    const cv::Mat image = ImageCache::instance().loadForProcessing(path);
    QCOMPARE(image.empty(), !decodes);
    const QImage thumbnail = ImageCache::thumbnailImage(path, QSize(350, 250));
    QCOMPARE(thumbnail.isNull(), !decodes);

    ImageCache::instance().removeImage(path);
    ColorExtractor extractor;
    QSignalSpy complete(&extractor, &ColorExtractor::extractionComplete);
    QSignalSpy failed(&extractor, &ColorExtractor::extractionFailed);
    extractor.extract(path, 4);
    QTRY_COMPARE_WITH_TIMEOUT(complete.count() + failed.count(), 1, 10000);
    // A few seconds at most, also under a sanitizer; a blind decode of these takes a minute.
    QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
    QVERIFY2(maxResidentKb() - before < 256 * 1024,
             qPrintable(QStringLiteral("peak grew by %1 KB").arg(maxResidentKb() - before)));

    if (!decodes) {
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.at(0).at(1).toString(),
                 QStringLiteral("Failed to load image: %1").arg(path));
        return;
    }
    QCOMPARE(QSize(image.cols, image.rows), size);
    QCOMPARE(image.type(), CV_8UC3);
    QCOMPARE(thumbnail.size(), size.scaled(350, 250, Qt::KeepAspectRatio));
    QCOMPARE(complete.count(), 1);
    const QList<ColorInfo> colors = complete.at(0).at(1).value<QList<ColorInfo>>();
    QVERIFY(!colors.isEmpty());
    if (!whole)
        return;
    // Every reader shows the same four colours (JPEG blurs them a little).
    QCOMPARE(colors.size(), 4);
    for (const QColor &expected : QuadrantColours) {
        const bool found = std::any_of(colors.cbegin(), colors.cend(), [&](const ColorInfo &c) {
            return qAbs(c.r - expected.red()) <= 12 && qAbs(c.g - expected.green()) <= 12
                && qAbs(c.b - expected.blue()) <= 12;
        });
        QVERIFY2(found, qPrintable(expected.name()));
    }
}

void tst_BadInput::probeReadsDeclaredSizes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    const cv::Mat photo = quadrants(30, 20);
    QTest::newRow("PNG") << encode(photo, ".png") << QSize(30, 20);
    QTest::newRow("JPEG header") << jpegDeclaring(encode(photo, ".jpg"), 65500, 16000)
                                 << QSize(65500, 16000);
    QTest::newRow("TIFF") << encode(photo, ".tiff") << QSize(30, 20);
    QTest::newRow("TIFF header") << tiffDeclaring(70000, 3) << QSize(70000, 3);
    QTest::newRow("lossy WebP") << encode(photo, ".webp") << QSize(30, 20);
    QTest::newRow("lossless WebP header") << webpDeclaring(16384, 2) << QSize(16384, 2);
    QTest::newRow("GIF") << quadrantGif(QSize(7, 5), QuadrantColours) << QSize(7, 5);
    QTest::newRow("text") << QByteArray("no image here, just words and more words") << QSize();
    QTest::newRow("TIFF with its directory outside the file")
        << QByteArray("II*\0\xff\xff\0\0", 8) + QByteArray(40, '\0') << QSize();
}

void tst_BadInput::probeReadsDeclaredSizes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QVERIFY(buffer.seek(0));
    QCOMPARE(ImageProbe::declaredSize(buffer), size);
    QCOMPARE(buffer.pos(), 0); // left where it was, for the decoder
    QCOMPARE(ImageProbe::withinPixelBudget(size),
             size.isValid() && qint64(size.width()) * size.height() <= ImageProbe::MaxPixels);
}

void tst_BadInput::destroyingWhileDecodingDoesNotWait()
{
    const QString slow = m_dir.filePath(QStringLiteral("slow.png"));
    const QString quick = m_dir.filePath(QStringLiteral("quick.png"));
    QVERIFY(writeFile(slow, encode(quadrants(64, 48), ".png")));
    QVERIFY(writeFile(quick, encode(quadrants(40, 40), ".png")));

    // Every decode of the slow file stays in progress until the test lets it go.
    struct Gate
    {
        QSemaphore release;
        std::atomic<int> held {0};
    };
    const auto gate = std::make_shared<Gate>();
    ImageCache::setDecodeHook([gate, slow](const QString &path) {
        if (path != slow)
            return;
        ++gate->held;
        gate->release.acquire();
    });

    auto *page = new PhotoColorModule;
    page->resize(1200, 900);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    QCOMPARE(page->addFiles({slow, quick}), 2);
    QTRY_VERIFY(page->cards().at(0)->extractionStarted());
    QTRY_COMPARE(gate->held.load(), 2); // the thumbnail and the extraction
    QPointer<ImageCard> card = page->cards().at(0);

    {
        // Both return with the decodes still held: neither waits for them.
        HeldWorkerWatch watch([gate] { gate->release.release(2); });
        card->setSelected(true);
        page->deleteSelected();
        QVERIFY(card.isNull());
        QVERIFY(watch.returnedWhileHeld());
    }
    {
        HeldWorkerWatch watch([gate] { gate->release.release(2); });
        delete page;
        QVERIFY(watch.returnedWhileHeld());
    }

    // The decodes finish after all, with nobody left to tell; a sanitizer build sees any use
    // of the card or the extractor they might make.
    gate->release.release(2);
    QVERIFY(ImageCache::backgroundPool()->waitForDone(10000));
    QTRY_VERIFY(ImageCache::instance().hasProcessingImage(slow));
    QVERIFY(ColorDataStore::instance().colors(slow).isEmpty());
}

void tst_BadInput::concurrentBatchesWriteEveryFileOnce()
{
    QTemporaryDir dir;
    const QDir source(dir.path());
    ExportEngine::setClock([] { return QDateTime(QDate(2026, 5, 1), QTime(9, 0)); });
    constexpr int PerBatch = 24;
    QList<QStringList> batches(2);
    for (int b = 0; b < 2; ++b) {
        for (int i = 0; i < PerBatch; ++i) {
            // A grey level per image: each output must show exactly one of them.
            const int level = 10 + 2 * (b * PerBatch + i);
            const QString path = source.filePath(QStringLiteral("in%1_%2.png").arg(b).arg(i));
            QVERIFY(
                writeFile(path, encode(cv::Mat(8, 8, CV_8UC3, cv::Scalar::all(level)), ".png")));
            ColorDataStore::instance().setColors(path, {ColorInfo::fromRgb(0, 0, 0, 1.0)});
            batches[b] << path;
        }
    }
    const QString target = source.filePath(QStringLiteral("out"));
    ExportEngine first;
    ExportEngine second;
    QSignalSpy firstDone(&first, &ExportEngine::exportComplete);
    QSignalSpy secondDone(&second, &ExportEngine::exportComplete);
    first.exportBatch(batches.at(0), ExportOptions(), target);
    second.exportBatch(batches.at(1), ExportOptions(), target);
    QTRY_COMPARE_WITH_TIMEOUT(firstDone.count() + secondDone.count(), 2, 60000);
    ExportEngine::setClock({});
    QCOMPARE(firstDone.at(0).at(0).toInt(), PerBatch);
    QCOMPARE(secondDone.at(0).at(0).toInt(), PerBatch);

    const QStringList written = QDir(target).entryList(QDir::Files, QDir::Name);
    QCOMPARE(written.size(), 2 * PerBatch);
    QSet<int> levels;
    for (const QString &name : written) {
        QVERIFY2(name.startsWith(QLatin1String("TNZ_M1_2026050109_")), qPrintable(name));
        const QImage image(QDir(target).filePath(name));
        QCOMPARE(image.size(), QSize(8, 8 + ExportOptions().barThickness));
        levels.insert(image.pixelColor(4, 4).red());
        QVERIFY(QFileInfo(QDir(target).filePath(name)).permissions() & QFileDevice::ReadOther);
    }
    QCOMPARE(levels.size(), 2 * PerBatch); // no image written twice, none lost
}

void tst_BadInput::quitsWhileADecodeHangs()
{
    const QString path = m_dir.filePath(QStringLiteral("hangs.png"));
    QVERIFY(writeFile(path, encode(quadrants(64, 48), ".png")));
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hang-and-quit"), path});
    QVERIFY(child.waitForStarted());
    QVERIFY2(child.waitForFinished(20000), "the program did not end");
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
}

void tst_BadInput::quitsWhileDecodesRun()
{
    // Noise compresses badly, so that each decode and extraction takes a while.
    cv::Mat noise(900, 1200, CV_8UC3);
    QStringList arguments {QStringLiteral("--quit-while-decoding")};
    for (int i = 0; i < 6; ++i) {
        cv::randu(noise, cv::Scalar::all(0), cv::Scalar::all(256));
        const QString path = m_dir.filePath(QStringLiteral("busy%1.png").arg(i));
        QVERIFY(writeFile(path, encode(noise, ".png")));
        arguments << path;
    }
    // A thread left inside a library as the process unloads it does not crash every time: a
    // few endings make a miss unlikely.
    for (int run = 0; run < 3; ++run) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), arguments);
        QVERIFY(child.waitForStarted());
        QVERIFY2(child.waitForFinished(60000), "the program did not end");
        QCOMPARE(child.exitStatus(), QProcess::NormalExit); // no signal on the way out
        QCOMPARE(child.exitCode(), 0);
    }
}

namespace {

// The program's ending while the cards of a page are still decoding and extracting: the
// application goes as soon as the first decode begins, and the process must end cleanly.
int quitWhileDecoding(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStringList paths;
    for (int i = 2; i < argc; ++i)
        paths << QString::fromLocal8Bit(argv[i]);
    static std::atomic<int> begun {0};
    ImageCache::setDecodeHook([](const QString &) {
        if (begun++ == 0) // the application is there for the first decode
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    auto *page = new PhotoColorModule;
    page->resize(1200, 900);
    page->show();
    page->addFiles(paths);
    app.exec();
    delete page;
    return begun.load() > 0 ? 0 : 1;
}

// The program's ending, in a process of its own: a page whose card decodes a file that never
// finishes decoding, then the page and the application go as when the window is closed.
int hangAndQuit(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString path = QString::fromLocal8Bit(argv[2]);
    // Never released, and never destroyed: the decode is still waiting when the process ends.
    static auto *never = new QSemaphore;
    static std::atomic<int> held {0};
    ImageCache::setDecodeHook([path](const QString &decoded) {
        if (decoded != path)
            return;
        ++held;
        never->acquire();
    });
    auto *page = new PhotoColorModule;
    page->resize(1200, 900);
    page->show();
    page->addFiles({path});
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&app] {
        if (held.load() == 2) // the thumbnail and the extraction
            app.quit();
    });
    poll.start(10);
    app.exec();
    delete page;
    return held.load() == 2 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--hang-and-quit") == 0)
        return hangAndQuit(argc, argv);
    if (argc > 2 && qstrcmp(argv[1], "--quit-while-decoding") == 0)
        return quitWhileDecoding(argc, argv);
    QApplication app(argc, argv);
    tst_BadInput test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_badinput.moc"
