/*
 * Counts the bytes of decoded images against one limit, under one mutex. reserve() blocks until
 * its bytes fit and returns a Ticket; destroying that or moving another into it gives them back
 * and wakes the waiters. imageBytes() supplies the amount to ask for.
 */
#include "photo/DecodeBudget.h"

#include "photo/ImageProbe.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QWaitCondition>

#include <utility>

namespace {

struct Budget
{
    QMutex mutex;
    QWaitCondition released;
    qint64 limit = DecodeBudget::DefaultBytes;
    qint64 used = 0;
    int waiting = 0;
};

// Never destroyed: a worker may still hand back its reservation while the process ends.
Budget &budget()
{
    static auto *shared = new Budget;
    return *shared;
}

void giveBack(qint64 bytes)
{
    if (bytes <= 0)
        return;
    Budget &b = budget();
    QMutexLocker locker(&b.mutex);
    b.used -= bytes;
    // Waiters want different amounts; waking just one might pick a request that still does not
    // fit.
    b.released.wakeAll();
}

} // namespace

// The source is left at 0, so its destructor gives nothing back twice.
DecodeBudget::Ticket::Ticket(Ticket &&other) noexcept
    : m_bytes(std::exchange(other.m_bytes, 0))
{ }

DecodeBudget::Ticket &DecodeBudget::Ticket::operator=(Ticket &&other) noexcept
{
    if (this != &other) {
        giveBack(m_bytes);
        m_bytes = std::exchange(other.m_bytes, 0);
    }
    return *this;
}

DecodeBudget::Ticket::~Ticket()
{
    giveBack(m_bytes);
}

DecodeBudget::Ticket DecodeBudget::reserve(qint64 bytes)
{
    if (bytes <= 0)
        return Ticket();
    Budget &b = budget();
    QMutexLocker locker(&b.mutex);
    ++b.waiting;
    // With limit 100 and 70 used, 40 waits and 30 passes; with 0 used even 150 passes, or it would
    // wait forever.
    while (b.used > 0 && b.used + bytes > b.limit)
        b.released.wait(&b.mutex);
    --b.waiting;
    b.used += bytes;
    return Ticket(bytes);
}

qint64 DecodeBudget::imageBytes(const QString &path)
{
    QFile file;
    if (!ImageProbe::openRegularFile(path, file))
        return 0;
    const QSize size = ImageProbe::declaredSize(file);
    if (!size.isValid() || !ImageProbe::withinPixelBudget(size))
        return 0;
    // Widened before multiplying: 30000 x 30000 x 3 overflows int.
    return qint64(size.width()) * size.height() * 3;
}

void DecodeBudget::setLimit(qint64 bytes)
{
    Budget &b = budget();
    QMutexLocker locker(&b.mutex);
    b.limit = bytes;
    b.released.wakeAll();
}

int DecodeBudget::waiting()
{
    Budget &b = budget();
    QMutexLocker locker(&b.mutex);
    return b.waiting;
}
