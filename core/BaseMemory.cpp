/*
 * Creates, tears down and keeps the statistics of a fixed pool. Create sizes the pool in
 * power-of-two units, takes one heap block holding the tag words, padding and the data area, then
 * calls the virtual Reset so the derived pool lays out its tags. Take and Give keep the unit
 * counts, byte counts and peak in step as derived pools hand blocks out and take them back. Dump
 * walks the tags from unit 0 by their lengths. Destroy is both the teardown and the first step of
 * Create, so a pool can be created again without leaking its old block.
 */
#include "core/BaseMemory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/CDumpGuard.h"
#include "core/Verify.h"
#include "platform/dialog/MessageBox.h"
#include "platform/host/Clock.h"

BaseMemory::~BaseMemory() { Destroy(); }

uint32_t* BaseMemory::Create(std::size_t totalBytes, std::size_t unitBytes)
{
    Destroy();
    uint32_t shift = 0;
    // The unit is the largest power of two not above unitBytes, at least 4 bytes: 16 gives shift
    // 4, 24 also gives 16-byte units, and 0 or 3 give 4.
    while (shift < 31 && (std::size_t{2} << shift) <= unitBytes)
        ++shift;
    if (shift < 2)
        shift = 2;
    // Rounds the size up to whole units, e.g. 1000 bytes in 16-byte units makes 63 units and 1008
    // data bytes.
    uint64_t units = (static_cast<uint64_t>(totalBytes) + (1ull << shift) - 1) >> shift;
    uint64_t dataBytes = units << shift;
    // Lengths live in 30 bits and the statistics in 32.
    bool fits = units > 0 && units <= MEM_TAG_LENGTH && dataBytes <= 0xFFFFFFFFull;
    // The 16 spare bytes cover the round-up of the data start below.
    void* block = fits ? std::malloc(units * 4 + 16 + dataBytes) : nullptr;
    if (block == nullptr) {
        char text[128];
        std::snprintf(text, sizeof text, "%s Create failed (%llu bytes)", GetName(),
                      static_cast<unsigned long long>(totalBytes));
        // The previous block was already freed by Destroy, so a failed Create leaves the pool
        // empty.
        MsgBox(text, "MessageBox", plat::MB_YESNO);
        return nullptr;
    }
    m_pBlock = block;
    m_dwShift = shift;
    m_pTags = static_cast<uint32_t*>(block);
    // The data area starts on a 16-byte boundary so that objects placed in
    // 16-byte units are aligned like heap objects.
    uintptr_t d = reinterpret_cast<uintptr_t>(m_pTags + units);
    d = (d + 15) & ~uintptr_t{15};
    m_pData = reinterpret_cast<uint8_t*>(d);
    uint32_t u = static_cast<uint32_t>(units);
    uint32_t bytes = static_cast<uint32_t>(dataBytes);
    MMYInfo = {bytes, 0, bytes};
    RecordInfo = {u, 0, u};
    m_dwPos = 0;
    // Reset is virtual, so the derived pool's version lays out the initial tags.
    Reset();
    return m_pTags;
}

void BaseMemory::Destroy()
{
    std::free(m_pBlock);
    m_pBlock = nullptr;
    m_pTags = nullptr;
    m_pData = nullptr;
    MMYInfo = {0, 0, 0};
    RecordInfo = {0, 0, 0};
    m_dwPos = 0;
    m_dwPeak = 0;
}

void BaseMemory::Take(uint32_t units)
{
    RecordInfo.m_dwCurrentUsed += units;
    // Over-use only raises a box; the counters still change.
    if (RecordInfo.m_dwCurrentUsed > RecordInfo.m_dwTotalSize)
        MsgBox("RecordInfo.m_dwTotalSize is overhead", "MessageBox", plat::MB_YESNO);
    RecordInfo.m_dwCurrentFree = RecordInfo.m_dwTotalSize - RecordInfo.m_dwCurrentUsed;
    MMYInfo.m_dwCurrentUsed += units << m_dwShift;
    if (MMYInfo.m_dwCurrentUsed > MMYInfo.m_dwTotalSize)
        MsgBox("MMYInfo.m_dwTotalSize is overhead", "MessageBox", plat::MB_YESNO);
    // Only Take raises the peak; Give never lowers it.
    if (MMYInfo.m_dwCurrentUsed > m_dwPeak)
        m_dwPeak = MMYInfo.m_dwCurrentUsed;
    MMYInfo.m_dwCurrentFree = MMYInfo.m_dwTotalSize - MMYInfo.m_dwCurrentUsed;
}

void BaseMemory::Give(uint32_t units)
{
    RecordInfo.m_dwCurrentUsed -= units;
    // The counters are unsigned, so giving back more than was taken wraps them above the total and
    // this check fires.
    if (RecordInfo.m_dwCurrentUsed > RecordInfo.m_dwTotalSize)
        MsgBox("RecordInfo.m_dwTotalSize is overhead", "MessageBox", plat::MB_YESNO);
    RecordInfo.m_dwCurrentFree += units;
    MMYInfo.m_dwCurrentUsed -= units << m_dwShift;
    if (MMYInfo.m_dwCurrentUsed > MMYInfo.m_dwTotalSize)
        MsgBox("MMYInfo.m_dwTotalSize is overhead", "MessageBox", plat::MB_YESNO);
    MMYInfo.m_dwCurrentFree += units << m_dwShift;
}

void BaseMemory::Dump()
{
    CDumpGuard guard;
    std::FILE* f = std::fopen("Memory_0000.txt", "ab");
    if (f == nullptr)
        return;
    plat::LocalTime t = plat::Clock::Now();
    std::fprintf(f, "\r\n==============================================> %d-%d-%d, %d:%d:%d", t.year, t.month, t.day,
                 t.hour, t.minute, t.second);
    std::fprintf(f, "\r\n --------------------------------------------------------------->");
    std::fprintf(f, "\r\nMemory    Total       : %d", static_cast<int>(MMYInfo.m_dwTotalSize));
    std::fprintf(f, "\r\n          CurrentUsed : %d", static_cast<int>(MMYInfo.m_dwCurrentUsed));
    std::fprintf(f, "\r\n          CurrentFree : %d", static_cast<int>(MMYInfo.m_dwCurrentFree));
    std::fprintf(f, "\r\nRecord    Total       : %d", static_cast<int>(RecordInfo.m_dwTotalSize));
    std::fprintf(f, "\r\n          CurrentUsed : %d", static_cast<int>(RecordInfo.m_dwCurrentUsed));
    std::fprintf(f, "\r\n          CurrentFree : %d", static_cast<int>(RecordInfo.m_dwCurrentFree));
    uint32_t units = Units();
    uint32_t i = 0;
    while (m_pTags != nullptr && i < units) {
        uint32_t tag = m_pTags[i];
        uint32_t len = tag & MEM_TAG_LENGTH;
        // A zero length or one running past the end would stall or overrun the walk, so the rest
        // is printed as one End entry and the loop stops.
        bool bad = len == 0 || len > units - i;
        if (bad)
            len = units - i;
        std::fprintf(f, "\r\n %-8d : %-8d", static_cast<int>(i), static_cast<int>(len));
        if (bad)
            std::fputs("End   ", f);
        else
            std::fputs((tag >> 30) == 0 ? "Free " : (tag >> 30) == 1 ? "Used " : "End   ", f);
        i += len;
    }
    std::fclose(f);
}

void BaseMemory::Box(const char* text) { MsgBox(text, "MessageBox", plat::MB_YESNO); }
