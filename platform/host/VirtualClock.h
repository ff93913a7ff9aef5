#pragma once
#include <atomic>
#include <thread>

#include "platform/host/Clock.h"

namespace plat {

// A clock that only moves when told to, or when the thread that created it
// sleeps (a sleep of n ms advances it by n at once).  Sleeps on other threads
// (the music thread) pause for real for at most a millisecond and do not move
// the clock, so a background loop cannot race the game's time ahead.  With a
// pace, the creating thread's sleeps also wait for real, up to that many
// milliseconds each, so that a loop of its own (a movie's) goes at about the
// speed of time.
class VirtualClock final : public IClock {
public:
    explicit VirtualClock(uint32_t startMs = 1000);
    uint32_t Milliseconds() override;
    void Sleep(uint32_t ms) override;
    LocalTime Now() override;

    void Advance(uint32_t ms);
    void Set(uint32_t ms);
    void SetPace(uint32_t ms) { m_pace = ms; }
    void SetLocalTime(const LocalTime& base) { m_base = base; }

private:
    std::atomic<uint32_t> m_ms;
    std::thread::id m_owner;
    uint32_t m_pace = 0;
    LocalTime m_base;
};

// Installs a VirtualClock for one scope (a test).
class ScopedVirtualClock {
public:
    explicit ScopedVirtualClock(uint32_t startMs = 1000) : m_clock(startMs) { Clock::Install(&m_clock); }
    ~ScopedVirtualClock() { Clock::Install(nullptr); }
    VirtualClock& operator*() { return m_clock; }
    VirtualClock* operator->() { return &m_clock; }

private:
    VirtualClock m_clock;
};

}  // namespace plat
