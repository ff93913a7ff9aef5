/*
 * Holds input events in 50 slots flagged used or free. Push writes to the first free slot after
 * the one last written, and Pop takes the first used slot after the one last read. Both scan
 * forward and wrap round, while the count alone decides whether the queue is full or empty.
 */
#include "display/CMsgQueue.h"

void CMsgQueue::Clear()
{
    m_nRead = 0;
    m_nWrite = 0;
    m_nCount = 0;
    m_nCapacity = kCapacity;
    for (SInputEvent& e : m_Events)
        e = SInputEvent{};
}

// After Clear both indices are 0, so the first event lands in slot 1, and Pop, scanning on from
// read index 0, finds it there.
bool CMsgQueue::Push(const SInputEvent& ev)
{
    if (m_nCount >= m_nCapacity)
        return false;
    const int old = m_nWrite;
    int slot = -1;
    for (int i = (old + 1) % kCapacity; i < kCapacity && slot < 0; ++i)
        if (!m_Events[i].bUsed)
            slot = i;
    for (int i = 0; i <= old && slot < 0; ++i)
        if (!m_Events[i].bUsed)
            slot = i;
    if (slot < 0)
        return false;
    m_Events[slot] = ev;
    m_Events[slot].bUsed = 1;
    m_nWrite = slot;
    ++m_nCount;
    return true;
}

void CMsgQueue::Pop(SInputEvent* pOut)
{
    SInputEvent none;
    if (m_nCount <= 0) {
        if (pOut != nullptr)
            *pOut = none;
        return;
    }
    const int old = m_nRead;
    int slot = -1;
    for (int i = (old + 1) % kCapacity; i < kCapacity && slot < 0; ++i)
        if (m_Events[i].bUsed)
            slot = i;
    for (int i = 0; i <= old && slot < 0; ++i)
        if (m_Events[i].bUsed)
            slot = i;
    if (slot < 0) {
        // A positive count with no used slot behind it is set to 0, so the next Pop answers empty
        // at once.
        m_nCount = 0;
        if (pOut != nullptr)
            *pOut = none;
        return;
    }
    m_nRead = slot;
    --m_nCount;
    if (pOut != nullptr)
        *pOut = m_Events[slot];
    m_Events[slot] = SInputEvent{};
}

void CMsgQueue::RemoveEvents(const SInputEvent& ev, int nMode)
{
    if (nMode < 0 || nMode > 3)
        return;
    for (SInputEvent& e : m_Events) {
        if (!e.bUsed)
            continue;
        bool match = false;
        switch (nMode) {
        case 0:
            match = e.nTag == ev.nTag;
            break;
        case 1:
            match = e.byKind == ev.byKind;
            break;
        case 2:
            match = e.byKind == ev.byKind && e.wCode == ev.wCode;
            break;
        default:
            match = e.byKind == ev.byKind && e.wCode == ev.wCode && e.nValue == ev.nValue;
            break;
        }
        // The indices stay put; the scans in Push and Pop step over the freed slots.
        if (match) {
            e = SInputEvent{};
            --m_nCount;
        }
    }
}
