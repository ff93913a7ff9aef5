/*
 * Answers whether a paced step is due and keeps the rate and step counts.
 */
#include "display/CFrameTimer.h"

#include "platform/host/Clock.h"

void CFrameTimer::SetFps(uint32_t dwFps)
{
    m_dwFps = dwFps;
    m_dwPeriod = dwFps != 0 ? 1000 / dwFps : 0;
}

bool CFrameTimer::Tick()
{
    const uint32_t now = plat::Clock::TimeGetTime();
    if (m_dwPeriod != 0) {
        // At 60 fps the period is 16 ms; with base 0 and now 50, the step is due and the base
        // moves to 48, not 16.
        const uint32_t elapsed = now - m_dwBase;
        if (elapsed < m_dwPeriod)
            return false;
        // Every whole period that passed is covered by this one step.
        m_dwBase += (elapsed / m_dwPeriod) * m_dwPeriod;
    } else {
        m_dwBase = now;
    }
    ++m_dwWindowCount;
    if (now - m_dwWindowStart > 1000) {
        m_dwWindowStart = now;
        m_dwRate = m_dwWindowCount;
        m_dwWindowCount = 0;
    }
    ++m_dwSteps;
    return true;
}
