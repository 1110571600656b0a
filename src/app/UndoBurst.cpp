/*
 * Tells whether an edit starts a new burst or continues the open one, judged by its context, its
 * index and the time since the previous edit.
 */
#include "app/UndoBurst.h"

#include <QElapsedTimer>

namespace {

qint64 monotonicNow()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

} // namespace

UndoBurst::UndoBurst(Clock clock)
    : m_clock(clock ? std::move(clock) : Clock(monotonicNow))
{ }

bool UndoBurst::edit(const QString &context, int index)
{
    const qint64 now = m_clock();
    const bool expired = isOpen() && now - m_lastEdit >= IntervalMs;
    const bool fresh = !isOpen() || expired || context != m_context || index != m_index;
    m_context = context;
    m_index = index;
    // Each edit restarts the interval, so a steady run may last longer than IntervalMs and remain
    // one burst.
    m_lastEdit = now;
    return fresh;
}

void UndoBurst::close()
{
    m_context.clear();
    m_index = -1;
}

void UndoBurst::setClock(Clock clock)
{
    if (clock)
        m_clock = std::move(clock);
}
