#include "app/SurfacePrefault.h"

#include <QBackingStore>
#include <QEvent>
#include <QImage>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cstdint>
#include <utility>

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

#if defined(Q_OS_LINUX) && defined(MADV_POPULATE_WRITE)
// Faults the pages under [first, last) in as if written, without writing: the GUI thread may
// already be painting there. Then reads a byte of every page: on virtual machines that map guest
// pages lazily, the first access to a page through this mapping still costs an exit to the
// hypervisor, even once the page is faulted in, and a read from here takes that cost off the
// painter's first write. Only bytes of the surface are read; the pages at either end may hold
// other data. Works from the end in steps, so that it meets the painter instead of trailing it.
bool populate(std::uintptr_t first, std::uintptr_t last)
{
    constexpr std::uintptr_t Step = 256 << 10;
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t begin = first & ~(page - 1);
    std::uintptr_t end = (last + page - 1) & ~(page - 1);
    while (end > begin) {
        const std::uintptr_t start = end - begin > Step ? end - Step : begin;
        if (madvise(reinterpret_cast<void *>(start), end - start, MADV_POPULATE_WRITE) != 0)
            return false;
        for (std::uintptr_t at = start; at < end; at += page) {
            const std::uintptr_t inside = std::clamp(at, first, last - 1);
            (void)__atomic_load_n(reinterpret_cast<const unsigned char *>(inside),
                                  __ATOMIC_RELAXED);
        }
        end = start;
    }
    return true;
}

// Keeps the surface mapped while the worker reads it: anything that can replace or free the
// window's surface (a resize, hiding, a screen change, destroying the window) first waits for
// the worker, which is done within milliseconds. The first paint itself does not wait.
class SurfaceGuard : public QObject
{
public:
    SurfaceGuard(QWidget *window, QFuture<bool> work)
        : QObject(window)
        , m_work(std::move(work))
    {
        window->installEventFilter(this);
    }
    ~SurfaceGuard() override { m_work.waitForFinished(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Hide:
        case QEvent::Close:
        case QEvent::WinIdChange:
        case QEvent::ScreenChangeInternal:
        case QEvent::PlatformSurface:
            m_work.waitForFinished();
            watched->removeEventFilter(this);
            deleteLater();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QFuture<bool> m_work;
};
#endif

} // namespace

QFuture<bool> SurfacePrefault::prefaultInBackground(QWidget *window)
{
#if defined(Q_OS_LINUX) && defined(MADV_POPULATE_WRITE)
    if (window && window->isWindow()) {
        (void)window->winId(); // creates the platform window and its backing store
        if (QBackingStore *store = window->backingStore()) {
            store->resize(window->size()); // what the first paint would do; a no-op then
            const QPaintDevice *device = store->paintDevice();
            if (device && device->devType() == QInternal::Image) {
                const auto *image = static_cast<const QImage *>(device);
                const auto first = reinterpret_cast<std::uintptr_t>(image->constBits());
                const std::uintptr_t last = first + std::uintptr_t(image->sizeInBytes());
                if (image->sizeInBytes() > 0) {
                    QFuture<bool> work
                        = QtConcurrent::run([first, last] { return populate(first, last); });
                    new SurfaceGuard(window, work);
                    return work;
                }
            }
        }
    }
#else
    (void)window;
#endif
    return QtFuture::makeReadyFuture(false);
}
