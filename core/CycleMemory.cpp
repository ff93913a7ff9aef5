/*
 * Keeps one tag per unit beside the pool. A block's first tag holds its length and its kind in the
 * top two bits (0 free, 1 used, 2 end), and a used block longer than one unit repeats its length
 * in an end tag on its last unit. Blocks are walked forward by length, and backward from the end
 * tag just before a block. Receive splits the first free block that is large enough, searching
 * from the saved position. CONFER frees a block and joins it to its free neighbours; a bad free
 * appends the block walk and the pool to a text file.
 */
#include "core/CycleMemory.h"

#include <cstdio>

#include "core/Verify.h"
#include "platform/dialog/MessageBox.h"
#include "platform/host/Clock.h"

namespace {

constexpr const char* kNotInUse = "CLmemoryCycle::CONFER(because Free_block is not....) failed...";

inline bool IsFree(uint32_t tag) { return (tag >> 30) == 0; }
inline bool IsUsed(uint32_t tag) { return (tag >> 30) == 1; }
inline bool IsEnd(uint32_t tag) { return (tag >> 30) == 2; }

}  // namespace

void* CycleMemory::Receive(std::size_t bytes)
{
    if (bytes == 0)
        return nullptr;
    uint32_t units = Units();
    uint64_t n64 = UnitsFor(bytes);
    if (m_pTags == nullptr || n64 > units) {
        Box("CLmemoryCycle is not space ");
        return nullptr;
    }
    uint32_t n = static_cast<uint32_t>(n64);

    // Next fit: from the position to the end, then from the start up to the
    // position.  A zero or overlong length (a damaged tag) ends a walk.
    m_dwLastWalk = 0;
    // Each step jumps a whole block by its length and counts one in m_dwLastWalk.
    auto search = [&](uint32_t from, uint32_t to, uint32_t* found) {
        for (uint32_t i = from; i < to; ++m_dwLastWalk) {
            uint32_t tag = m_pTags[i];
            uint32_t len = tag & MEM_TAG_LENGTH;
            if (len == 0 || len > units - i)
                return false;
            if (IsFree(tag) && len >= n) {
                *found = i;
                return true;
            }
            i += len;
        }
        return false;
    };
    uint32_t s = 0;
    bool found = search(m_dwPos, units, &s);
    if (!found && m_dwPos != 0)
        found = search(0, m_dwPos, &s);
    if (!found) {
        Box("CLmemoryCycle is not space ");
        return nullptr;
    }
    uint32_t len = m_pTags[s] & MEM_TAG_LENGTH;
    // Example: a free block of 8 at unit 10 with 3 units wanted leaves 10..12 used, tagged at 10
    // and 12, and 13..17 free as a block of 5.
    if (len != n)
        MarkFree(m_pTags, s + n, len - n);
    m_pTags[s] = n | MEM_TAG_USED;
    if (n > 1)
        m_pTags[s + n - 1] = n | MEM_TAG_END;
    m_dwPos = s + n;
    Take(n);
    return m_pData + (static_cast<std::size_t>(s) << m_dwShift);
}

bool CycleMemory::CONFER(void* address)
{
    uint8_t* a = static_cast<uint8_t*>(address);
    uint32_t units = Units();
    uint8_t* end = m_pData + (static_cast<std::size_t>(units) << m_dwShift);
    // An address equal to the pool's end passes this test and is refused by the index check below.
    if (m_pTags == nullptr || a < m_pData || a > end) {
        Box("CLmemoryCycle::CONFER(Search is`t buf) failed...");
        return false;
    }
    std::size_t offset = static_cast<std::size_t>(a - m_pData);
    if ((offset & (UnitSize() - 1)) != 0) {
        Box("Confer Fail( Because if((dwOffset & m_dwBlockAndOperation) != 0)");
        return false;
    }
    uint32_t i = static_cast<uint32_t>(offset >> m_dwShift);
    if (i >= units) {
        Box(kNotInUse);
        return false;
    }
    uint32_t tag = m_pTags[i];
    uint32_t len = tag & MEM_TAG_LENGTH;
    // Only the start of a block in use whose end tag matches may be freed.
    bool valid =
        IsUsed(tag) && len >= 1 && len <= units - i && (len == 1 || m_pTags[i + len - 1] == (len | MEM_TAG_END));
    if (!valid) {
        WriteStateFile();
        Box(kNotInUse);
        return false;
    }
    MarkFree(m_pTags, i, len);
    Give(len);

    uint32_t next = i + len;
    if (next < units && IsFree(m_pTags[next])) {
        uint32_t nlen = m_pTags[next] & MEM_TAG_LENGTH;
        // Only a free neighbour of at least two units that lies within the pool is joined. The
        // position is pulled back when it pointed at the swallowed block, so the next search
        // starts at the merged one.
        if (nlen >= 2 && nlen <= units - next) {
            len += nlen;
            MarkFree(m_pTags, i, len);
            if (m_dwPos == next)
                m_dwPos = i;
        }
    }
    // The previous block is found through its end tag at i - 1 and is joined only if its start tag
    // is free with the same length. Example: freeing 20..23 while 24..29 and 15..19 are free gives
    // one free block of 15 at unit 15.
    if (i > 0 && IsEnd(m_pTags[i - 1])) {
        uint32_t plen = m_pTags[i - 1] & MEM_TAG_LENGTH;
        if (plen >= 1 && plen <= i) {
            uint32_t p = i - plen;
            if (IsFree(m_pTags[p]) && (m_pTags[p] & MEM_TAG_LENGTH) == plen) {
                MarkFree(m_pTags, p, plen + len);
                if (m_dwPos == i)
                    m_dwPos = p;
            }
        }
    }
    return true;
}

void CycleMemory::WriteStateFile() const
{
    std::FILE* f = std::fopen("WriteBlockDateState_0.txt", "ab");
    if (f == nullptr)
        return;
    plat::LocalTime t = plat::Clock::Now();
    std::fprintf(f, "\r\n==============================================> %d-%d-%d, %d:%d:%d", t.year, t.month, t.day,
                 t.hour, t.minute, t.second);
    uint32_t units = Units();
    int block = 0;
    // Writes one line per block with its start unit, its length and its kind.
    for (uint32_t i = 0; i < units; ++block) {
        uint32_t tag = m_pTags[i];
        uint32_t len = tag & MEM_TAG_LENGTH;
        if (len == 0 || len > units - i) {
            // A damaged length: the rest of the pool is one "End" entry.
            std::fprintf(f, "\r\n %-8d : %-8d", static_cast<int>(i), static_cast<int>(units - i));
            std::fprintf(f, "End   block:%d", block);
            break;
        }
        std::fprintf(f, "\r\n %-8d : %-8d", static_cast<int>(i), static_cast<int>(len));
        const char* kind = IsFree(tag) ? "Free  block:%d" : IsUsed(tag) ? "Used  block:%d" : "End   block:%d";
        std::fprintf(f, kind, block);
        i += len;
    }
    // Every byte of the pool follows as decimal digits with no separators.
    std::size_t bytes = static_cast<std::size_t>(units) << m_dwShift;
    for (std::size_t b = 0; b < bytes; ++b)
        std::fprintf(f, "%d", m_pData[b]);
    std::fclose(f);
}
