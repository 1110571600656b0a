// A window's surface is made and faulted in ahead of its first paint, which then paints into
// that same surface.
#include "app/SurfacePrefault.h"

#include <QBackingStore>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

// Whether this system faults pages in ahead on request (Linux 5.14 and later).
bool canFaultAhead()
{
#if defined(Q_OS_LINUX) && defined(MADV_POPULATE_WRITE)
    // The constant in the headers says nothing about the running kernel, so the request is tried
    // on one throwaway page. A kernel that does not know it refuses, and the tests that need it
    // skip.
    const long page = sysconf(_SC_PAGESIZE);
    void *probe
        = mmap(nullptr, size_t(page), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (probe == MAP_FAILED)
        return false;
    const bool ok = madvise(probe, size_t(page), MADV_POPULATE_WRITE) == 0;
    munmap(probe, size_t(page));
    return ok;
#else
    return false;
#endif
}

// How many of the pages under image are not in memory; -1 when that cannot be told.
long pagesMissing(const QImage &image)
{
#ifdef Q_OS_LINUX
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto bits = reinterpret_cast<std::uintptr_t>(image.constBits());
    // mincore() takes a page-aligned start, so begin is rounded down and end up; the mask works
    // because a page size is a power of two. With 4096-byte pages, 100 bytes at 0x1010 give 0x1000
    // to 0x2000, one page.
    const std::uintptr_t begin = bits & ~(page - 1);
    const std::uintptr_t end
        = (bits + std::uintptr_t(image.sizeInBytes()) + page - 1) & ~(page - 1);
    std::vector<unsigned char> resident((end - begin) / page);
    if (mincore(reinterpret_cast<void *>(begin), end - begin, resident.data()) != 0)
        return -1;
    long missing = 0;
    // Only the lowest bit of a state byte tells whether the page is resident; the other bits are
    // reserved.
    for (unsigned char state : resident)
        missing += (state & 1) ? 0 : 1;
    return missing;
#else
    Q_UNUSED(image);
    return -1;
#endif
}

} // namespace

class TestSurfacePrefault : public QObject
{
    Q_OBJECT
private slots:
    void faultsInTheSurfaceTheFirstPaintUses()
    {
        if (!canFaultAhead())
            QSKIP("this system cannot fault pages in ahead");
        QWidget window;
        window.resize(1600, 1000);
        // The window has not been shown yet, so the store found below was not made by a paint.
        QFuture<bool> done = SurfacePrefault::prefaultInBackground(&window);
        done.waitForFinished();
        QVERIFY(done.result());

        QBackingStore *store = window.backingStore();
        QVERIFY(store);
        QCOMPARE(store->size(), window.size());
        // The cast to QImage below holds only for a raster store, so the device type is checked
        // first.
        QCOMPARE(store->paintDevice()->devType(), int(QInternal::Image));
        const auto *surface = static_cast<const QImage *>(store->paintDevice());
        QCOMPARE(pagesMissing(*surface), 0L);

        // The same pixel address after the first paint shows that the surface was kept.
        // constBits() is used because it never detaches the image.
        const uchar *bits = surface->constBits();
        window.setStyleSheet(QStringLiteral("background: #123456"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto *painted = static_cast<const QImage *>(store->paintDevice());
        QCOMPARE(painted->constBits(), bits);
        QTRY_COMPARE(painted->pixelColor(800, 500), QColor(0x12, 0x34, 0x56));
    }

    void surfaceOutlivesTheWorker_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("destroyed") << QStringLiteral("destroy");
        QTest::newRow("resized and shown") << QStringLiteral("resize");
        QTest::newRow("hidden and destroyed") << QStringLiteral("hide");
    }

    void surfaceOutlivesTheWorker()
    {
        // A surface large enough that the worker is still reading it when the window changes:
        // the change must wait for the worker, or the worker reads unmapped memory and crashes.
        if (!canFaultAhead())
            QSKIP("this system cannot fault pages in ahead");
        QFETCH(QString, change);
        auto window = std::make_unique<QWidget>();
        window->resize(4000, 3000);
        QFuture<bool> done = SurfacePrefault::prefaultInBackground(window.get());
        // The "destroy" row matches neither branch and goes straight to window.reset(), with the
        // worker possibly still running.
        if (change == QLatin1String("resize")) {
            window->resize(640, 480);
            window->setStyleSheet(QStringLiteral("background: #123456"));
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
            QVERIFY(done.isFinished());
            QTRY_COMPARE(static_cast<const QImage *>(window->backingStore()->paintDevice())
                             ->pixelColor(320, 240),
                         QColor(0x12, 0x34, 0x56));
        } else if (change == QLatin1String("hide")) {
            window->show();
            window->hide();
            QVERIFY(done.isFinished());
        }
        window.reset();
        // This test never waits on the future itself, so a finished one here means that the change
        // to the window did the waiting. The result must still be true although the window is
        // gone.
        QVERIFY(done.isFinished());
        QVERIFY(done.result());
    }

    void onlyWindowsHaveSurfaces()
    {
        QWidget window;
        auto *child = new QWidget(&window);
        // A child widget has no surface of its own: the request must report false, and must not
        // create its parent's native window as a side effect.
        QFuture<bool> done = SurfacePrefault::prefaultInBackground(child);
        done.waitForFinished();
        QVERIFY(!done.result());
        QVERIFY(!window.testAttribute(Qt::WA_WState_Created));
    }
};

QTEST_MAIN(TestSurfacePrefault)
#include "tst_surfaceprefault.moc"
