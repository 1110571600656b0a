#include "core/LibraryGate.h"

#include <QCoreApplication>

#include <condition_variable>
#include <mutex>

namespace {

struct Gate
{
    std::mutex mutex;
    std::condition_variable left;
    int inside = 0;
    bool closed = false;
};

// Never destroyed: work that finds the gate closed still looks at it while the process ends.
Gate &gate()
{
    static auto *instance = new Gate;
    return *instance;
}

// Registered with every application as it is made, not with the first pass: an application may
// end before any work has reached the gate, and work that reaches it later must find it closed.
void closeWithApplication()
{
    qAddPostRoutine(LibraryGate::close);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(closeWithApplication)

namespace LibraryGate {

Pass::Pass()
{
    Gate &g = gate();
    const std::lock_guard<std::mutex> lock(g.mutex);
    m_open = !g.closed;
    if (m_open)
        ++g.inside;
}

Pass::~Pass()
{
    if (!m_open)
        return;
    Gate &g = gate();
    const std::lock_guard<std::mutex> lock(g.mutex);
    if (--g.inside == 0)
        g.left.notify_all();
}

void close()
{
    Gate &g = gate();
    std::unique_lock<std::mutex> lock(g.mutex);
    g.closed = true;
    g.left.wait(lock, [&g] { return g.inside == 0; });
}

bool isClosed()
{
    Gate &g = gate();
    const std::lock_guard<std::mutex> lock(g.mutex);
    return g.closed;
}

} // namespace LibraryGate
