#pragma once
// A ring of 50 input events.  Both indices advance one slot at a time, so
// events come out in the order they went in; a full queue refuses new ones.
#include <cstdint>

#include "display/SInputEvent.h"

class CMsgQueue {
public:
    static constexpr int kCapacity = 50;

    CMsgQueue() { Clear(); }
    void Clear();
    // False (the event is lost) when the queue is full.
    bool Push(const SInputEvent& ev);
    // The oldest event, or the empty event.
    void Pop(SInputEvent* pOut);
    int GetCount() const { return m_nCount; }
    // Drops every queued event matching ev by tag (mode 0), kind (1), kind
    // and code (2) or kind, code and value (3); other modes do nothing.
    void RemoveEvents(const SInputEvent& ev, int nMode);

private:
    int32_t m_nRead;
    int32_t m_nWrite;
    int32_t m_nCount;
    int32_t m_nCapacity;
    SInputEvent m_Events[kCapacity];
};
