#pragma once
// Makes a piece of work last at least a given time: Start remembers the
// clock, Wait sleeps for whatever is left.
#include <cstdint>

class CWaitTimer {
public:
    void Start(uint32_t dwMilliseconds);
    void Wait();
    bool IsActive() const { return m_bActive != 0; }

    uint8_t m_bActive;
    uint32_t m_dwDuration;
    uint32_t m_dwStart;
};
