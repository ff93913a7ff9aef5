#pragma once
// Base of the commands taking one integer argument.
#include <cstdint>

#include "ai/MirelAIScript/CAICommand.h"

class CAICmdValue : public CAICommand {
public:
    // Exactly 1 argument, read as a decimal integer.
    bool Compile(const char* const* args, int count) override;
    // Own data: the 32-bit value.
    bool Save(CAIWriter& writer) const override;
    bool Load(CAIReader& reader) override;
    void FormatArguments(std::string& out) const override;

    int32_t m_nValue = 0;
};
