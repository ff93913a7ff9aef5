#pragma once
// Milliseconds, sleeping and local time.  Real by default; tests install a
// VirtualClock so that fades, waits and timers run instantly and
// deterministically.
#include <cstdint>

namespace plat {

struct LocalTime {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};

class IClock {
public:
    virtual ~IClock() = default;
    virtual uint32_t Milliseconds() = 0;  // wraps like timeGetTime
    virtual void Sleep(uint32_t ms) = 0;
    virtual LocalTime Now() = 0;
};

class Clock {
public:
    static uint32_t TimeGetTime();
    static void Sleep(uint32_t ms);
    static LocalTime Now();
    // Installs a clock for the whole process (null: back to the real one).
    static void Install(IClock* clock);
    static IClock* Installed();
};

}  // namespace plat
