#pragma once
// Base of the commands taking one on/off argument: stored as one byte, 1
// when the number is not 0.
#include <cstdint>

#include "ai/MirelAIScript/CAICommand.h"

class CAICmdFlag : public CAICommand {
public:
    bool Compile(const char* const* args, int count) override;
    bool Save(CAIWriter& writer) const override;
    bool Load(CAIReader& reader) override;
    void FormatArguments(std::string& out) const override;

    uint8_t m_bFlag = 0;
};
