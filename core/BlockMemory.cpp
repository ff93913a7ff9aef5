/*
 * Runs the pool as a stack. m_dwPos is the first unit of the one free block above everything
 * handed out: Receive cuts blocks from its bottom and moves m_dwPos up, and CONFER drops m_dwPos
 * back to a given address, freeing every block above it at once. Reset returns the whole area to
 * one free block.
 */
#include "core/BlockMemory.h"

#include <cstring>

#include "core/Verify.h"
#include "platform/dialog/MessageBox.h"

void BlockMemory::Reset()
{
    if (m_pTags == nullptr)
        return;
    uint32_t units = Units();
    // Clearing every tag means no pointer from before the reset can pass for
    // the start of a live block.
    std::memset(m_pTags, 0, static_cast<std::size_t>(units) * 4);
    m_dwPos = 0;
    RecordInfo.m_dwCurrentUsed = 0;
    RecordInfo.m_dwCurrentFree = RecordInfo.m_dwTotalSize;
    MMYInfo.m_dwCurrentUsed = 0;
    MMYInfo.m_dwCurrentFree = MMYInfo.m_dwTotalSize;
    MarkFree(m_pTags, 0, units);
}

void* BlockMemory::Receive(std::size_t bytes)
{
    if (m_pTags == nullptr) {
        Box("BlockMemory`s space is shortage");
        return nullptr;
    }
    // Only the head of a free block is accepted, so once a single free unit is left, which
    // MarkFree tags END|1, every request is refused.
    uint32_t tag = m_pTags[m_dwPos];
    if ((tag & (MEM_TAG_USED | MEM_TAG_END)) != 0) {
        Box("BlockMemory`s space is shortage");
        return nullptr;
    }
    uint8_t* address = m_pData + (static_cast<std::size_t>(m_dwPos) << m_dwShift);
    uint64_t n64 = UnitsFor(bytes);
    // A zero-byte request returns the top without taking it, so the next request gets the same
    // address.
    if (n64 == 0)
        return address;
    uint32_t len = tag & MEM_TAG_LENGTH;
    if (n64 >= len) {  // the top can never be filled to its last unit
        Box("Receive failed....");
        return nullptr;
    }
    uint32_t n = static_cast<uint32_t>(n64);
    uint32_t s = m_dwPos;
    // e.g. 100 bytes in 16-byte units on a fresh 63-unit pool: n = 7, unit 0 is tagged 7|USED,
    // unit 6 7|END, and a free block of 56 units starts at unit 7.
    m_pTags[s] = n | MEM_TAG_USED;
    if (n > 1)
        m_pTags[s + n - 1] = n | MEM_TAG_END;
    MarkFree(m_pTags, s + n, len - n);
    m_dwPos = s + n;
    Take(n);
    return address;
}

bool BlockMemory::CONFER(void* address)
{
    uint8_t* a = static_cast<uint8_t*>(address);
    uint32_t units = Units();
    uint8_t* end = m_pData + (static_cast<std::size_t>(units) << m_dwShift);
    if (m_pTags == nullptr || a < m_pData || a > end || static_cast<std::size_t>(a - m_pData) >> m_dwShift > m_dwPos) {
        Box("CONFER(Search is`t buf) failed...");
        return false;
    }
    // An address inside a block is rounded down to its unit and frees from there; the part of that
    // block below it stays counted as used.
    uint32_t index = static_cast<uint32_t>(static_cast<std::size_t>(a - m_pData) >> m_dwShift);
    // Releasing at or above the top is refused.
    if (index >= units || index >= m_dwPos) {
        Box("CLmemoryCycle::CONFER(because Free_block is not....) failed...");
        return false;
    }
    m_dwPos = index;
    MarkFree(m_pTags, index, units - index);
    // Every unit below index counts as used, since the stack keeps no gaps below its top.
    RecordInfo.m_dwCurrentUsed = index;
    RecordInfo.m_dwCurrentFree = units - index;
    MMYInfo.m_dwCurrentUsed = index << m_dwShift;
    MMYInfo.m_dwCurrentFree = (units - index) << m_dwShift;
    return true;
}

// Unlike Receive, zero bytes give null rather than the top address.
void* BlockMemory::ReceiveSafe(std::size_t bytes) { return bytes == 0 ? nullptr : Receive(bytes); }

// A null address fails quietly, without the box CONFER would show.
bool BlockMemory::ConferSafe(void* address) { return address == nullptr ? false : CONFER(address); }
