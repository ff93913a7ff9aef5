#pragma once
// Decides whether a periodic step is due.  A late timer never replays the
// steps it missed: one due answer covers every whole period that passed.  It
// also counts due answers per second (the debug overlay's rate) and in all.
#include <cstdint>

class CFrameTimer {
public:
    CFrameTimer() = default;

    // Steps per second; 0 = no pacing (due on every call).  The base stays,
    // so a new rate takes effect from the next boundary.
    void SetFps(uint32_t dwFps);
    // Whether a step is due now.
    bool Tick();

    uint32_t GetRate() const { return m_dwRate; }
    uint32_t GetSteps() const { return m_dwSteps; }
    uint32_t GetPeriod() const { return m_dwPeriod; }
    uint32_t GetFps() const { return m_dwFps; }

private:
    uint32_t m_dwWindowStart = 0;  // start of the current one-second window
    uint32_t m_dwRate = 0;         // due answers in the last completed window
    uint32_t m_dwWindowCount = 0;  // due answers in the current window
    uint32_t m_dwBase = 0;         // last period boundary reached
    uint32_t m_dwPeriod = 0;       // milliseconds per step, 0 = always due
    uint32_t m_dwFps = 0;          // the rate last given to SetFps
    uint32_t m_dwSteps = 0;        // due answers since construction
};
