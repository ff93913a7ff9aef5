#pragma once
// Fixed memory pools: one heap block cut into power-of-two units, with one
// 32-bit tag word per unit.  Tag words: bits 0-29 a length in units, bit 30
// (0x40000000) a block in use, bit 31 (0x80000000) an end tag.
#include <cstddef>
#include <cstdint>

constexpr uint32_t MEM_TAG_USED = 0x40000000u;
constexpr uint32_t MEM_TAG_END = 0x80000000u;
constexpr uint32_t MEM_TAG_LENGTH = 0x3FFFFFFFu;

struct SMemInfo {
    uint32_t m_dwTotalSize;
    uint32_t m_dwCurrentUsed;
    uint32_t m_dwCurrentFree;
};

class BaseMemory {
public:
    constexpr BaseMemory() = default;
    BaseMemory(const BaseMemory&) = delete;
    BaseMemory& operator=(const BaseMemory&) = delete;

    virtual void Reset() {}
    virtual ~BaseMemory();
    virtual void Clear() { Reset(); }
    virtual const char* GetName() const { return "BaseMemory"; }

    // Takes the pool's block from the general heap; null (after a box) when
    // the heap refuses it.  A pool without a block refuses every request.
    uint32_t* Create(std::size_t totalBytes, std::size_t unitBytes);
    void Destroy();
    // Appends the block list to "Memory_0000.txt" (a debugging aid).
    void Dump();

    bool IsCreated() const { return m_pTags != nullptr; }
    uint32_t Units() const { return RecordInfo.m_dwTotalSize; }
    uint32_t UnitShift() const { return m_dwShift; }
    uint32_t UnitSize() const { return 1u << m_dwShift; }
    uint32_t Position() const { return m_dwPos; }
    uint8_t* Data() const { return m_pData; }
    const uint32_t* Tags() const { return m_pTags; }

    // The most bytes in use at once since creation (the cache: the furthest
    // the ring has reached).
    uint32_t PeakBytes() const { return m_dwPeak; }
    void ResetPeak() { m_dwPeak = MMYInfo.m_dwCurrentUsed; }

    SMemInfo MMYInfo{};     // statistics in bytes
    SMemInfo RecordInfo{};  // statistics in units

protected:
    // Units for a request of bytes, computed without overflow.
    uint64_t UnitsFor(std::size_t bytes) const
    {
        return (static_cast<uint64_t>(bytes) + (1ull << m_dwShift) - 1) >> m_dwShift;
    }
    // Writes the tags of a free block of len units at unit i.
    static void MarkFree(uint32_t* tags, uint32_t i, uint32_t len)
    {
        if (len == 1) {
            tags[i] = MEM_TAG_END | 1u;
            return;
        }
        tags[i] = len;
        tags[i + len - 1] = len | MEM_TAG_END;
    }
    // The pools' own YES/NO box.
    static void Box(const char* text);
    void Take(uint32_t units);  // statistics of a block handed out
    void Give(uint32_t units);  // statistics of a block freed

    uint32_t* m_pTags = nullptr;
    uint8_t* m_pData = nullptr;
    uint32_t m_dwShift = 2;
    uint32_t m_dwPos = 0;
    void* m_pBlock = nullptr;  // the heap block (tags, padding, data)
    uint32_t m_dwPeak = 0;
};
