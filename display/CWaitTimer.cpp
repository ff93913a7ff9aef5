#include "display/CWaitTimer.h"

#include "platform/host/Clock.h"
#include "platform/host/TerminationSignal.h"

void CWaitTimer::Start(uint32_t dwMilliseconds)
{
    m_bActive = 1;
    m_dwDuration = dwMilliseconds;
    m_dwStart = plat::Clock::TimeGetTime();
}

void CWaitTimer::Wait()
{
    const uint32_t now = plat::Clock::TimeGetTime();
    // A clock that wrapped since the start (now < start) does not sleep.
    if (now >= m_dwStart && now - m_dwStart < m_dwDuration)
        plat::TerminationSignal::Sleep(m_dwDuration - (now - m_dwStart));
    m_bActive = 0;
}
