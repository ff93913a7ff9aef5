/*
 * Builds the event from a mutex-guarded flag and a condition variable. Wait tests the flag under
 * the lock, so a Set made before the Wait is not lost.
 */
#include "platform/host/Event.h"

#include <chrono>

namespace plat {

Event::Event(bool manualReset, bool initiallySet) : m_manual(manualReset), m_set(initiallySet) {}

void Event::Set()
{
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_set = true;
    }
    if (m_manual)
        m_cv.notify_all();
    else
        m_cv.notify_one();
}

void Event::Reset()
{
    std::lock_guard<std::mutex> g(m_lock);
    m_set = false;
}

bool Event::Wait(uint32_t timeoutMs)
{
    std::unique_lock<std::mutex> g(m_lock);
    auto ready = [this] { return m_set; };
    if (timeoutMs == kInfinite)
        m_cv.wait(g, ready);
    else if (!m_cv.wait_for(g, std::chrono::milliseconds(timeoutMs), ready))
        return false;
    // An auto-reset event is cleared by the waiter that passed, so later waiters block until the
    // next Set.
    if (!m_manual)
        m_set = false;
    return true;
}

bool Event::IsSet()
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_set;
}

}  // namespace plat
