// Photos within the pixel budget whose pixels still do not fit in memory: the address space is
// capped just above what the process uses, so decoding them fails to allocate. Loading, extraction
// and export must end as they do for any undecodable file, with nothing written.
#include "core/AllocatorTuning.h"
#include "core/ColorDataStore.h"
#include "photo/ColorExtractor.h"
#include "photo/ExportEngine.h"
#include "photo/ImageCache.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "SanitizerBuild.h"

namespace {

const QList<ColorInfo> Palette
    = {ColorInfo::fromRgb(200, 40, 40, 0.6), ColorInfo::fromRgb(30, 40, 200, 0.4)};

// 48 megapixels: 144 MB once decoded, far above the room left under the cap.
const cv::Size LargeSize(8000, 6000);
constexpr qint64 HeadroomBytes = 64ll << 20;

#ifdef Q_OS_LINUX
qint64 addressSpaceInUse()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(0).toLongLong() * sysconf(_SC_PAGESIZE);
}
#endif

} // namespace

class tst_AllocationFailure : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void largePhotoFailsCleanly_data();
    void largePhotoFailsCleanly();
    // Runs last: the memory these loads free is kept by the allocator.
    void photosLoadOnceMemoryIsBack();

private:
    // Caps the address space; false where that cannot be done.
    bool capMemory();

    QTemporaryDir m_dir;
    QString m_small;
#ifdef Q_OS_LINUX
    rlimit m_saved {};
    bool m_capped = false;
#endif
};

void tst_AllocationFailure::initTestCase()
{
#ifdef TINZEL_UNDER_ASAN
    QSKIP("the address sanitizer's own allocator aborts on a failed allocation");
#endif
#ifndef Q_OS_LINUX
    QSKIP("needs an address-space limit");
#endif
    QVERIFY(m_dir.isValid());
    const QDir dir(m_dir.path());
    {
        // Bands of colour: small files that decode to the full 144 MB. Written before the
        // allocator keeps freed blocks, so that this matrix's memory goes back to the system.
        cv::Mat large(LargeSize, CV_8UC3, cv::Scalar(30, 160, 40));
        cv::rectangle(large, cv::Rect(0, 0, LargeSize.width / 2, LargeSize.height),
                      cv::Scalar(200, 40, 40), cv::FILLED);
        for (const char *suffix : {".png", ".jpg"}) {
            const QString path = dir.filePath(QStringLiteral("large") + QLatin1String(suffix));
            QVERIFY(cv::imwrite(path.toStdString(), large));
            ColorDataStore::instance().setColors(path, Palette);
        }
    }
    // As the program runs: large freed blocks kept by the allocator must not hide a failure.
    AllocatorTuning::keepLargeFreedBlocks();
    cv::Mat small(60, 80, CV_8UC3, cv::Scalar(40, 40, 200));
    m_small = dir.filePath(QStringLiteral("small.png"));
    QVERIFY(cv::imwrite(m_small.toStdString(), small));
    ColorDataStore::instance().setColors(m_small, Palette);
}

void tst_AllocationFailure::cleanup()
{
#ifdef Q_OS_LINUX
    if (m_capped)
        QVERIFY(setrlimit(RLIMIT_AS, &m_saved) == 0);
    m_capped = false;
#endif
}

bool tst_AllocationFailure::capMemory()
{
#ifdef Q_OS_LINUX
    const qint64 used = addressSpaceInUse();
    if (used <= 0 || getrlimit(RLIMIT_AS, &m_saved) != 0)
        return false;
    rlimit cap = m_saved;
    cap.rlim_cur = rlim_t(used + HeadroomBytes);
    if (m_saved.rlim_cur != RLIM_INFINITY && cap.rlim_cur >= m_saved.rlim_cur)
        return false;
    m_capped = setrlimit(RLIMIT_AS, &cap) == 0;
    return m_capped;
#else
    return false;
#endif
}

void tst_AllocationFailure::largePhotoFailsCleanly_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::newRow("PNG") << QStringLiteral(".png");
    QTest::newRow("JPEG") << QStringLiteral(".jpg");
}

void tst_AllocationFailure::largePhotoFailsCleanly()
{
    QFETCH(QString, suffix);
    const QDir dir(m_dir.path());
    const QString path = dir.filePath(QStringLiteral("large") + suffix);
    const QString outFile = dir.filePath(QStringLiteral("out") + suffix + QStringLiteral(".png"));
    const QString outFolder = dir.filePath(QStringLiteral("batch") + suffix);
    QVERIFY(dir.mkpath(outFolder));

    // Worker threads started before the cap: a new thread's stack must not be what fails.
    ColorExtractor extractor;
    QSignalSpy complete(&extractor, &ColorExtractor::extractionComplete);
    QSignalSpy failed(&extractor, &ColorExtractor::extractionFailed);
    extractor.extract(m_small, 2);
    QTRY_COMPARE(complete.count(), 1);
    ExportEngine engine;
    QSignalSpy batchDone(&engine, &ExportEngine::exportComplete);
    engine.exportBatch({m_small}, ExportOptions(), outFolder);
    QTRY_COMPARE(batchDone.count(), 1);
    QCOMPARE(batchDone.takeFirst().at(0).toInt(), 1);
    QDir(outFolder).removeRecursively();
    QVERIFY(dir.mkpath(outFolder));
    complete.clear();

    ImageCache::instance().removeImage(path);
    if (!capMemory())
        QSKIP("the address space cannot be capped here");

    QVERIFY(ImageCache::instance().loadForProcessing(path).empty());

    extractor.extract(path, 4);
    QTRY_COMPARE(failed.count(), 1);
    QCOMPARE(complete.count(), 0);
    QCOMPARE(failed.at(0).at(0).toString(), path);
    QCOMPARE(failed.at(0).at(1).toString(), QStringLiteral("Failed to load image: %1").arg(path));

    QVERIFY(!engine.exportImage(path, ExportOptions(), outFile));
    QVERIFY(!QFile::exists(outFile));

    engine.exportBatch({path}, ExportOptions(), outFolder);
    QTRY_COMPARE(batchDone.count(), 1);
    QCOMPARE(batchDone.at(0).at(0).toInt(), 0);
    QVERIFY(QDir(outFolder).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
}

void tst_AllocationFailure::photosLoadOnceMemoryIsBack()
{
    // Nothing of the failures was cached: with memory back the same photos load in full.
    const QDir dir(m_dir.path());
    for (const char *suffix : {".png", ".jpg"}) {
        const QString path = dir.filePath(QStringLiteral("large") + QLatin1String(suffix));
        const cv::Mat loaded = ImageCache::instance().loadForProcessing(path);
        QCOMPARE(loaded.cols, LargeSize.width);
        QCOMPARE(loaded.rows, LargeSize.height);
        ImageCache::instance().removeImage(path);
    }
}

QTEST_MAIN(tst_AllocationFailure)
#include "tst_allocationfailure.moc"
