/*
 * Hands out runs of units from a ring, in order, and names each run by a handle of (generation <<
 * 16) + start unit. When a request does not fit before the end, the generation steps by one and
 * handing out restarts at unit 0. Lookup still accepts handles of the previous generation that lie
 * at or past the new position.
 */
#include "core/CacheMemory.h"

#include <cstdio>

#include "core/Verify.h"
#include "platform/dialog/MessageBox.h"

void CacheMemory::Reset()
{
    m_dwHits = 0;
    m_dwAllocs = 0;
    // Stepping by two makes handles of both the current and the previous generation fail Lookup.
    m_dwGeneration += 2;
}

void CacheMemory::Clear()
{
    m_dwPos = 0;
    Reset();
}

void* CacheMemory::GetHandle(std::size_t bytes, uint32_t* handle)
{
    uint32_t units = Units();
    uint64_t n = UnitsFor(bytes);
    uint32_t p = m_dwPos;
    // Example: with 100 units, position 90 and 20 units wanted, the ring moves to generation+1,
    // hands out unit 0 and sets the position to 20.
    if (p >= units || n > units - p) {
        ++m_dwGeneration;
        p = 0;
        if (m_pData == nullptr || n > units) {
            char text[128];
            std::snprintf(text, sizeof text, "Cache Memory GetHandle(size=%d, handle=%d) Fail!",
                          static_cast<int>(bytes), handle != nullptr ? static_cast<int>(*handle) : 0);
            MsgBox(text, "MessageBox", plat::MB_YESNO);
            return nullptr;
        }
    }
    ++m_dwAllocs;
    m_dwPos = p + static_cast<uint32_t>(n);
    if (const uint32_t reached = m_dwPos << m_dwShift; reached > m_dwPeak)
        m_dwPeak = reached;
    if (handle != nullptr)
        *handle = (m_dwGeneration << 16) + p;
    return m_pData + (static_cast<std::size_t>(p) << m_dwShift);
}

void* CacheMemory::Lookup(const uint32_t* handle)
{
    if (handle == nullptr || m_pData == nullptr)
        return nullptr;
    uint32_t g = *handle >> 16;
    uint32_t u = *handle & 0xFFFFu;
    if (g == 0 || u >= Units())
        return nullptr;
    // Units of the older generation that lie below the position have been handed out again.
    bool valid = g == m_dwGeneration || (g + 1 == m_dwGeneration && u >= m_dwPos);
    if (!valid)
        return nullptr;
    ++m_dwHits;
    return m_pData + (static_cast<std::size_t>(u) << m_dwShift);
}

void CacheMemory::GetStats(uint32_t* hits, uint32_t* allocations, uint32_t* generation, uint32_t* position,
                           uint32_t* totalUnits)
{
    m_dwStatPos = m_dwPos;
    m_dwStatUnits = Units();
    if (hits)
        *hits = m_dwHits;
    if (allocations)
        *allocations = m_dwAllocs;
    if (generation)
        *generation = m_dwGeneration;
    if (position)
        *position = m_dwStatPos;
    if (totalUnits)
        *totalUnits = m_dwStatUnits;
}
