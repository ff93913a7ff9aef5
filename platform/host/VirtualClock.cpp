/*
 * A clock that moves only when told to. Sleep on the constructing thread adds the sleep to the
 * count, Advance and Set move it from any thread, and Now puts the count on a fixed base date as
 * the time of day.
 */
#include "platform/host/VirtualClock.h"

#include <chrono>

namespace plat {

VirtualClock::VirtualClock(uint32_t startMs) : m_ms(startMs), m_owner(std::this_thread::get_id())
{
    m_base.year = 2026;
    m_base.month = 1;
    m_base.day = 1;
}

uint32_t VirtualClock::Milliseconds() { return m_ms.load(); }

void VirtualClock::Sleep(uint32_t ms)
{
    if (std::this_thread::get_id() == m_owner) {
        m_ms.fetch_add(ms);
        // m_pace caps the real wait: a 5000 ms sleep with a pace of 10 waits only 10 ms.
        if (m_pace != 0 && ms != 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(ms < m_pace ? ms : m_pace));
        return;
    }
    // Other threads leave the count alone and wait about 1 ms, so their polling loops do not spin.
    std::this_thread::sleep_for(std::chrono::milliseconds(ms > 0 ? 1 : 0));
}

void VirtualClock::Advance(uint32_t ms) { m_ms.fetch_add(ms); }
void VirtualClock::Set(uint32_t ms) { m_ms.store(ms); }

LocalTime VirtualClock::Now()
{
    // The base date plus the clock's milliseconds, within one day.
    uint32_t ms = m_ms.load();
    LocalTime t = m_base;
    // 90061001 ms leaves 3661001 within the day, which gives 01:01:01.001; the date never moves.
    uint32_t inDay = ms % 86400000u;
    t.hour = static_cast<int>(inDay / 3600000u);
    t.minute = static_cast<int>(inDay / 60000u % 60u);
    t.second = static_cast<int>(inDay / 1000u % 60u);
    t.millisecond = static_cast<int>(inDay % 1000u);
    return t;
}

}  // namespace plat
