/*
 * Serves milliseconds, sleeps and local time from whichever clock is installed, falling back to a
 * real clock built on the steady and system clocks. Every Clock call loads the installed pointer
 * with acquire order, pairing with the release store in Install, so calls see the clock that was
 * installed. Installing null sends calls back to the real clock.
 */
#include "platform/host/Clock.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

namespace plat {

namespace {

class RealClock final : public IClock {
public:
    uint32_t Milliseconds() override
    {
        using namespace std::chrono;
        auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
        // Keeps only the low 32 bits, so the count wraps after 2^32 ms (about 49.7 days).
        return static_cast<uint32_t>(ms);
    }
    void Sleep(uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
    LocalTime Now() override
    {
        using namespace std::chrono;
        auto now = system_clock::now();
        std::time_t t = system_clock::to_time_t(now);
        std::tm tm{};
        localtime_r(&t, &tm);
        LocalTime lt;
        lt.year = tm.tm_year + 1900;
        lt.month = tm.tm_mon + 1;
        lt.day = tm.tm_mday;
        lt.hour = tm.tm_hour;
        lt.minute = tm.tm_min;
        lt.second = tm.tm_sec;
        // The sub-second part is taken from the same instant as the calendar fields, so 12345 ms
        // past the epoch gives 345.
        lt.millisecond = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
        return lt;
    }
};

RealClock& Real()
{
    static RealClock clock;
    return clock;
}

constinit std::atomic<IClock*> g_installed{nullptr};

IClock& Active()
{
    IClock* c = g_installed.load(std::memory_order_acquire);
    return c != nullptr ? *c : Real();
}

}  // namespace

uint32_t Clock::TimeGetTime() { return Active().Milliseconds(); }
void Clock::Sleep(uint32_t ms) { Active().Sleep(ms); }
LocalTime Clock::Now() { return Active().Now(); }
void Clock::Install(IClock* clock) { g_installed.store(clock, std::memory_order_release); }
IClock* Clock::Installed() { return g_installed.load(std::memory_order_acquire); }

}  // namespace plat
