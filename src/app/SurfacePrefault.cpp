#include "app/SurfacePrefault.h"

#include <QBackingStore>
#include <QImage>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

#include <cstdint>

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

#if defined(Q_OS_LINUX) && defined(MADV_POPULATE_WRITE)
// Faults [begin, end) in as if written, without writing: the GUI thread may already be painting
// there. Works from the end in steps, so that it meets the painter instead of trailing it.
bool populate(std::uintptr_t begin, std::uintptr_t end)
{
    constexpr std::uintptr_t Step = 256 << 10;
    bool ok = true;
    while (end > begin && ok) {
        const std::uintptr_t start = end - begin > Step ? end - Step : begin;
        // An unmapped range (the surface replaced meanwhile) fails harmlessly.
        ok = madvise(reinterpret_cast<void *>(start), end - start, MADV_POPULATE_WRITE) == 0;
        end = start;
    }
    return ok;
}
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
                const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
                const auto bits = reinterpret_cast<std::uintptr_t>(image->constBits());
                const std::uintptr_t begin = bits & ~(page - 1);
                const std::uintptr_t end
                    = (bits + std::uintptr_t(image->sizeInBytes()) + page - 1) & ~(page - 1);
                if (image->sizeInBytes() > 0)
                    return QtConcurrent::run([begin, end] { return populate(begin, end); });
            }
        }
    }
#else
    (void)window;
#endif
    return QtFuture::makeReadyFuture(false);
}
