/*
 * Drives GradientMapper with a render function that records each job instead of drawing, then
 * checks which jobs start, in what order and which results reach previewReady. The mapper's jobs
 * write to a mutex-guarded Journal shared with the test, and a semaphore in it can hold a job so
 * that more changes arrive while it runs. Results travel back as a colour in a 1x1 image, so a
 * test can tell which parameters produced a signal. One test leaves the mapper's own render
 * function in place and checks real output. The source pictures are written to a temporary
 * directory before the other tests use them.
 */
#include "gradient/GradientMapper.h"
#include "photo/ImageCache.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <memory>

namespace {

using Stops = QList<ColorStop>;

Stops twoStops()
{
    return {ColorStop {0.0, QColor(Qt::red), true}, ColorStop {1.0, QColor(Qt::blue), true}};
}

// Eight equal black-to-white ramps, one list of stops for each channel entry that setParameters
// receives.
QList<Stops> identityChannels()
{
    return QList<Stops>(
        8,
        Stops {ColorStop {0.0, QColor(Qt::black), true}, ColorStop {1.0, QColor(Qt::white), true}});
}

// What the jobs saw. Shared with the jobs by pointer, so it outlives any job still running.
struct Journal
{
    struct Call
    {
        double marker; // the satInfluence the job was given
        bool isFullRes;
        qint64 startedMs;
    };
    QMutex mutex;
    QList<Call> calls;
    // Starts with no permits, so with blocking on, a job waits until the test releases one.
    QSemaphore gate;
    // Jobs read this without the mutex, so tests set it before the first change.
    bool blocking = false;
    // Has to be started before the first change, because each job reads elapsed() when it begins.
    QElapsedTimer clock;

    // Returns a copy taken under the lock, so a test can index the calls while later jobs still
    // append.
    QList<Call> snapshot()
    {
        QMutexLocker lock(&mutex);
        return calls;
    }
    int count()
    {
        QMutexLocker lock(&mutex);
        return int(calls.size());
    }
};

// A mapper whose jobs only record their parameters and, when asked to, wait for the test to let
// them finish. The result is a 1x1 image whose red value is the marker x 100; a negative marker
// gives a null image, as an unreadable file does.
class InstrumentedMapper : public GradientMapper
{
public:
    explicit InstrumentedMapper(std::shared_ptr<Journal> journal)
        : m_journal(std::move(journal))
    {
        // The function captures this copy of the pointer rather than the mapper, so a job that is
        // still running keeps its journal alive.
        std::shared_ptr<Journal> j = m_journal;
        setRenderFunction([j](const RenderParameters &p, bool isFullRes) {
            {
                // The lock ends before the gate is reached. Held any longer, count() in the test
                // would block behind a waiting job.
                QMutexLocker lock(&j->mutex);
                j->calls.append({p.satInfluence, isFullRes, j->clock.elapsed()});
            }
            if (j->blocking)
                j->gate.acquire();
            if (p.satInfluence < 0)
                return QImage();
            QImage image(1, 1, QImage::Format_RGB888);
            // Rounding keeps a product just below a whole number from being cut down: marker 0.3
            // gives red 30. Markers must stay at or below 2.55 to fit the 0 to 255 range.
            image.fill(QColor(qRound(p.satInfluence * 100), 0, 0));
            return image;
        });
    }
    // Runs before the base destructor and hands out far more permits than a test has jobs, so none
    // stays stuck at the gate when a test ends early.
    ~InstrumentedMapper() override { m_journal->gate.release(1000); }

    // Fixes every parameter except path, marker and stops; the marker comes back in the job as
    // satInfluence.
    void change(const QString &path, double marker, const Stops &stops = twoStops())
    {
        setParameters(path, stops, false, 1.0, identityChannels(), marker, false, {}, 0.5, 0.0, {},
                      1.0);
    }

private:
    std::shared_ptr<Journal> m_journal;
};

// The first signal argument is the image and the second tells whether it is full resolution. Only
// valid for a non-null image, as pixel (0, 0) must exist.
int markerOf(const QList<QVariant> &signalArgs)
{
    return qvariant_cast<QImage>(signalArgs.at(0)).pixelColor(0, 0).red();
}

} // namespace

class TestGradientScheduler : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void coalescesAndDropsStale();
    void largeImagePreviewThenFullResolution();
    void changeDuringWaitRestartsTimer();
    void nothingStartsWithoutGradientOrImage();
    void nullResultIsNotEmitted();
    void rendersThroughThePipeline();
    void sizeIsLearntWithoutDecoding_data();
    void sizeIsLearntWithoutDecoding();

private:
    QString writeImage(const QString &name, int cols, int rows);

    QTemporaryDir m_dir;
    QString m_small;
    QString m_large;
};

// Gives each row its own colour, for example 100, 44 and 128 in row 100. Returns an empty path
// when writing fails, which initTestCase checks for.
QString TestGradientScheduler::writeImage(const QString &name, int cols, int rows)
{
    cv::Mat image(rows, cols, CV_8UC3);
    for (int y = 0; y < rows; ++y)
        image.row(y).setTo(cv::Scalar(y % 256, (y * 3) % 256, 128));
    const QString path = m_dir.filePath(name);
    return cv::imwrite(path.toStdString(), image) ? path : QString();
}

void TestGradientScheduler::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // At 64x40 this one is expected to go straight to full resolution, while the 3000x2000 picture
    // gets a preview first.
    m_small = writeImage(QStringLiteral("small.png"), 64, 40);
    m_large = writeImage(QStringLiteral("large.png"), 3000, 2000);
    QVERIFY(!m_small.isEmpty() && !m_large.isEmpty());
    // A RAW suffix on a TIFF-like header that declares a small embedded preview.
    QFile raw(m_dir.filePath(QStringLiteral("shot.dng")));
    QVERIFY(raw.open(QIODevice::WriteOnly));
    // The explicit length 4 keeps the zero byte that ends the literal's text; with the 64 zeros
    // the file is 68 bytes long.
    raw.write(QByteArray("II*\0", 4) + QByteArray(64, '\0'));
}

void TestGradientScheduler::coalescesAndDropsStale()
{
    auto journal = std::make_shared<Journal>();
    journal->blocking = true;
    journal->clock.start();
    InstrumentedMapper mapper(journal);
    QSignalSpy spy(&mapper, &GradientMapper::previewReady);

    // Ten quick changes on a small image while the first render runs.
    mapper.change(m_small, 0.01);
    // The first job must be inside the render function before the other changes are made, or they
    // could replace 0.01 before it ever ran.
    QTRY_COMPARE(journal->count(), 1);
    for (int i = 2; i <= 10; ++i)
        mapper.change(m_small, i / 100.0);
    QCOMPARE(journal->count(), 1); // nothing started beside the running job

    // Two permits serve the held job and its follow-up; the spare ones let the later 0.5 job pass
    // without another release.
    journal->gate.release(10);
    QTRY_COMPARE(spy.count(), 1);
    // The first result was computed for old parameters and dropped; one follow-up ran with the
    // tenth set.
    QCOMPARE(markerOf(spy.at(0)), 10);
    QCOMPARE(spy.at(0).at(1).toBool(), true);
    const auto calls = journal->snapshot();
    QCOMPARE(calls.size(), 2);
    QCOMPARE(calls[0].marker, 0.01);
    QCOMPARE(calls[1].marker, 0.10);
    QVERIFY(calls[0].isFullRes && calls[1].isFullRes);

    // No third job is hiding behind them: the next change is the next job.
    mapper.change(m_small, 0.5);
    QTRY_COMPARE(spy.count(), 2);
    QCOMPARE(markerOf(spy.at(1)), 50);
    QCOMPARE(journal->count(), 3);
}

void TestGradientScheduler::largeImagePreviewThenFullResolution()
{
    auto journal = std::make_shared<Journal>();
    InstrumentedMapper mapper(journal);
    QSignalSpy spy(&mapper, &GradientMapper::previewReady);
    // The timer is private to the mapper, so it is looked up by object name; renaming it there
    // makes the next check fail.
    auto *timer = mapper.findChild<QTimer *>(QStringLiteral("fullResTimer"));
    QVERIFY(timer);

    journal->clock.start();
    mapper.change(m_large, 0.3);
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(1).toBool(), false);
    QCOMPARE(markerOf(spy.at(0)), 30);
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, 5000);
    QCOMPARE(spy.at(1).at(1).toBool(), true);
    QCOMPARE(markerOf(spy.at(1)), 30);

    const auto calls = journal->snapshot();
    QCOMPARE(calls.size(), 2);
    QCOMPARE(calls[0].isFullRes, false);
    QCOMPARE(calls[1].isFullRes, true);
    // The clock started just before the change, so a full-resolution job that waited out the 500
    // ms delay cannot show a smaller value.
    QVERIFY2(calls[1].startedMs >= 500, qPrintable(QString::number(calls[1].startedMs)));
    QVERIFY(!timer->isActive());
}

void TestGradientScheduler::changeDuringWaitRestartsTimer()
{
    auto journal = std::make_shared<Journal>();
    InstrumentedMapper mapper(journal);
    QSignalSpy spy(&mapper, &GradientMapper::previewReady);
    auto *timer = mapper.findChild<QTimer *>(QStringLiteral("fullResTimer"));
    QVERIFY(timer);

    journal->clock.start();
    mapper.change(m_large, 0.1);
    QTRY_COMPARE(spy.count(), 1); // the first preview
    QVERIFY(timer->isActive());
    // Read before the call, so the gap checked below is never shorter than the time since the
    // second change.
    const qint64 secondChange = journal->clock.elapsed();
    mapper.change(m_large, 0.2);

    // The three jobs are the preview for 0.1, the preview for 0.2 and the full render for 0.2. A
    // job is counted when it begins, so the signals need their own wait.
    QTRY_COMPARE_WITH_TIMEOUT(journal->count(), 3, 5000);
    QTRY_COMPARE(spy.count(), 3);
    QCOMPARE(spy.at(1).at(1).toBool(), false);
    QCOMPARE(spy.at(2).at(1).toBool(), true);
    QCOMPARE(markerOf(spy.at(2)), 20);
    const auto calls = journal->snapshot();
    QCOMPARE(calls[2].isFullRes, true);
    QVERIFY(calls[2].startedMs - secondChange >= 500);
    QVERIFY(!timer->isActive()); // one full-resolution render, no other queued
    QCOMPARE(journal->count(), 3);
}

void TestGradientScheduler::nothingStartsWithoutGradientOrImage()
{
    auto journal = std::make_shared<Journal>();
    journal->clock.start();
    InstrumentedMapper mapper(journal);
    QSignalSpy spy(&mapper, &GradientMapper::previewReady);

    // Three requests that must not start a job: a single stop whose flag is false, an empty path
    // and an empty stop list.
    mapper.change(m_small, 0.07, {ColorStop {0.5, QColor(Qt::red), false}});
    mapper.change(QString(), 0.08);
    mapper.change(m_small, 0.09, {});
    QCOMPARE(journal->count(), 0);

    mapper.change(m_small, 0.11);
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(markerOf(spy.at(0)), 11);
    // Checked again after a valid request has finished, so a job started late by one of the three
    // rejected requests would show up here.
    QCOMPARE(journal->count(), 1);
}

void TestGradientScheduler::nullResultIsNotEmitted()
{
    auto journal = std::make_shared<Journal>();
    journal->blocking = true;
    journal->clock.start();
    InstrumentedMapper mapper(journal);
    QSignalSpy spy(&mapper, &GradientMapper::previewReady);

    // A preview whose file cannot be read, with a follow-up requested meanwhile.
    mapper.change(m_large, -1.0);
    QTRY_VERIFY(journal->count() >= 1);
    mapper.change(m_large, -1.0);
    mapper.change(m_large, 0.4);
    // One permit lets the null job end and the other lets the 0.4 preview through. The
    // full-resolution job then has to wait at the gate, so the signal count stays at 1 during the
    // checks.
    journal->gate.release(2);
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(1).toBool(), false);
    QCOMPARE(markerOf(spy.at(0)), 40);
    journal->gate.release(10);
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, 5000);
    QCOMPARE(spy.at(1).at(1).toBool(), true);
    QCOMPARE(markerOf(spy.at(1)), 40);
}

void TestGradientScheduler::rendersThroughThePipeline()
{
    GradientMapper mapper;
    QSignalSpy spy(&mapper, &GradientMapper::previewReady);
    const QList<ColorStop> stops = twoStops();

    // Replaced at once by a readable picture, so a single signal is expected, and its 64x40 size
    // shows which request it belongs to.
    mapper.setParameters(m_dir.filePath(QStringLiteral("missing.png")), stops, false, 1.0,
                         identityChannels(), 0.0, false, {}, 1.0, 0.0, {}, 1.0);
    mapper.setParameters(m_small, stops, false, 1.0, identityChannels(), 0.0, false, {}, 1.0, 0.0,
                         {}, 1.0);
    QTRY_COMPARE(spy.count(), 1);
    const QImage image = qvariant_cast<QImage>(spy.at(0).at(0));
    QCOMPARE(image.size(), QSize(64, 40));
    QCOMPARE(image.format(), QImage::Format_RGB888);
    QCOMPARE(spy.at(0).at(1).toBool(), true);

    // An image that cannot be read renders nothing at all.
    mapper.setParameters(m_dir.filePath(QStringLiteral("missing.png")), stops, false, 1.0,
                         identityChannels(), 0.0, false, {}, 1.0, 0.0, {}, 1.0);
    mapper.setParameters(m_small, stops, true, 1.0, identityChannels(), 0.0, false, {}, 1.0, 0.0,
                         {}, 1.0);
    QTRY_COMPARE(spy.count(), 2);
    QVERIFY(!qvariant_cast<QImage>(spy.at(1).at(0)).isNull());
}

void TestGradientScheduler::sizeIsLearntWithoutDecoding_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("onlyInCache");
    // True when the first job should be a preview, which requires a size that is known and large.
    QTest::addColumn<bool>("previewFirst");

    QTest::newRow("large file, not cached") << m_large << false << true;
    QTest::newRow("small file, not cached") << m_small << false << false;
    QTest::newRow("large picture known only to the cache")
        << QStringLiteral("pasted:large") << true << true;
    // With no known size the mapper is expected to start at full resolution, as it does for a
    // small picture.
    QTest::newRow("camera RAW file, not cached: size unknown")
        << m_dir.filePath(QStringLiteral("shot.dng")) << false << false;
    QTest::newRow("missing file") << m_dir.filePath(QStringLiteral("missing.png")) << false
                                  << false;
}

void TestGradientScheduler::sizeIsLearntWithoutDecoding()
{
    QFETCH(QString, path);
    QFETCH(bool, onlyInCache);
    QFETCH(bool, previewFirst);

    ImageCache &cache = ImageCache::instance();
    // The cache is shared by the whole process, so an entry left by an earlier test could supply
    // the size and hide a decode.
    cache.removeImage(path);
    if (onlyInCache)
        cache.storeProcessingImage(path, cv::Mat(2000, 3000, CV_8UC3, cv::Scalar::all(90)));
    // Shared ownership keeps the counter valid for as long as the hook exists, and the atomic
    // allows decodes on worker threads.
    auto decodes = std::make_shared<QAtomicInt>(0);
    ImageCache::setDecodeHook([decodes](const QString &) { decodes->fetchAndAddRelaxed(1); });
    // A failed check returns from the function early, and the guard still resets the global hook.
    // Declared before the mapper, it runs after the mapper is destroyed.
    const auto restore = qScopeGuard([&] {
        ImageCache::setDecodeHook({});
        cache.removeImage(path);
    });

    auto journal = std::make_shared<Journal>();
    journal->clock.start();
    InstrumentedMapper mapper(journal);
    mapper.change(path, 0.3);
    // At least one, not exactly one, since a large picture may already have its full-resolution
    // job recorded too.
    QTRY_VERIFY(journal->count() >= 1);
    QCOMPARE(journal->snapshot().at(0).isFullRes, !previewFirst);
    // The jobs here read no pixels, so any decode came from learning the size.
    QCOMPARE(decodes->loadRelaxed(), 0);
}

QTEST_MAIN(TestGradientScheduler)
#include "tst_gradientscheduler.moc"
