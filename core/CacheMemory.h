#pragma once
#include "core/BaseMemory.h"

// A ring that hands out numbered handles which expire when the ring passes
// them: handle = (generation << 16) + first unit.
class CacheMemory : public BaseMemory {
public:
    constexpr CacheMemory() = default;
    void Reset() override;
    ~CacheMemory() override = default;
    void Clear() override;
    const char* GetName() const override { return "CacheMemory"; }

    void* GetHandle(std::size_t bytes, uint32_t* handle);
    void* Lookup(const uint32_t* handle);
    void GetStats(uint32_t* hits, uint32_t* allocations, uint32_t* generation, uint32_t* position,
                  uint32_t* totalUnits);

    uint32_t Hits() const { return m_dwHits; }
    uint32_t Allocations() const { return m_dwAllocs; }
    uint32_t Generation() const { return m_dwGeneration; }

private:
    uint32_t m_dwHits = 0;
    uint32_t m_dwAllocs = 0;
    uint32_t m_dwGeneration = 3;
    uint32_t m_dwStatPos = 0;
    uint32_t m_dwStatUnits = 0;
};
