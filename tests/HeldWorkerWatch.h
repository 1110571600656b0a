#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Tells a call that returns while a worker is held from one that waits for the worker, without
// timing a healthy run. Start it with the worker held and a way to let the worker go; if the
// call under test has not returned within the deadline, the watch lets the worker go itself, so
// that a call which waits for it ends and fails instead of hanging the test.
class HeldWorkerWatch
{
public:
    explicit HeldWorkerWatch(std::function<void()> release,
                             std::chrono::seconds deadline = std::chrono::seconds(20))
        : m_release(std::move(release))
        , m_thread([this, deadline] {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (!m_done.wait_for(lock, deadline, [this] { return m_returned; })) {
                m_rescued = true;
                lock.unlock();
                m_release();
            }
        })
    { }

    ~HeldWorkerWatch()
    {
        if (m_thread.joinable())
            returnedWhileHeld();
    }

    HeldWorkerWatch(const HeldWorkerWatch &) = delete;
    HeldWorkerWatch &operator=(const HeldWorkerWatch &) = delete;

    // Call once, right after the call under test: whether it returned with the worker still
    // held, that is without the watch having to let the worker go.
    bool returnedWhileHeld()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_returned = true;
        }
        m_done.notify_one();
        m_thread.join();
        return !m_rescued;
    }

private:
    std::function<void()> m_release;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_returned = false;
    bool m_rescued = false;
    std::thread m_thread; // last: it runs with the members above
};
