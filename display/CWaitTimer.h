#pragma once
// Makes a piece of work last at least a given time: Start remembers the
// clock, Wait sleeps for whatever is left.  A request to end the program
// (Ctrl-C, SIGTERM) ends the wait at once: the loading scene's two seconds
// and a fade's steps do not hold up the end.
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
