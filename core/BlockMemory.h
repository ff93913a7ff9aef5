#pragma once
#include "core/BaseMemory.h"

// A stack: take at the top, release everything above a mark.
class BlockMemory : public BaseMemory {
public:
    constexpr BlockMemory() = default;
    void Reset() override;
    ~BlockMemory() override = default;
    void Clear() override {}
    const char* GetName() const override { return "BlackMemory"; }
    virtual void* Receive(std::size_t bytes);
    virtual bool CONFER(void* address);
    virtual void* ReceiveSafe(std::size_t bytes);
    virtual bool ConferSafe(void* address);
};
