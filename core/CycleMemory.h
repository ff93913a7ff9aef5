#pragma once
#include "core/BlockMemory.h"

// A general heap with boundary tags, next-fit search and merging of free
// neighbours (its messages call it CLmemoryCycle).
class CycleMemory : public BlockMemory {
public:
    constexpr CycleMemory() = default;
    ~CycleMemory() override = default;
    void Clear() override { Reset(); }
    const char* GetName() const override { return "CycleMemory"; }
    void* Receive(std::size_t bytes) override;
    bool CONFER(void* address) override;
    // Blocks the last Receive stepped over in its search (for measurements).
    uint32_t LastWalk() const { return m_dwLastWalk; }

private:
    uint32_t m_dwLastWalk = 0;
    void WriteStateFile() const;
};
