/*
 * Keeps one step record in g_PatternStep: Start refills an active record, Step advances its
 * progress toward the total, and Countdown hands out the remaining count.
 */
#include "ai/CPatternStep.h"

CPatternStep g_PatternStep;

void CPatternStep::Start(int id, int extra, int count, int type)
{
    if (m_nId == 0)
        return;
    m_nId = id;
    m_nExtra = extra;
    m_nRemaining = count;
    m_nTotal = count;
    m_nType = type;
    m_nProgress = 0;
}

void CPatternStep::Clear()
{
    if (m_nId != 0)
        Reset();
}

void CPatternStep::Reset() { *this = CPatternStep(); }

void CPatternStep::Step()
{
    if (m_nProgress >= m_nTotal)
        return;
    ++m_nProgress;
    if (m_nProgress >= m_nTotal && m_nType == 3)
        Clear();
}

int CPatternStep::Countdown()
{
    if (m_nId == 0)
        return 0;
    if (m_nRemaining <= 0)
        return -2;
    // This returns the count before taking one off, so a count of 2 gives 2, then 1, then -2.
    return m_nRemaining--;
}
