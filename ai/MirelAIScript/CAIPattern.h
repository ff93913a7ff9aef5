#pragma once
// One numbered pattern of a compiled code: its number and its block.
#include <cstdint>
#include <memory>

#include "ai/MirelAIScript/CAICommandBlock.h"

class CAIReader;
class CAIWriter;

class CAIPattern {
public:
    CAIPattern() = default;
    explicit CAIPattern(uint16_t number) : m_nNumber(number) {}

    // The number, then the block; a pattern without a block fails.
    bool Save(CAIWriter& writer) const;
    bool Load(CAIReader& reader);

    uint16_t m_nNumber = 0;
    std::unique_ptr<CAICommandBlock> pCommandBlock;
};
