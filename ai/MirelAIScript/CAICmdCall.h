#pragma once
// "call": calls a pattern like a subroutine.
#include <cstdint>

#include "ai/MirelAIScript/AIScriptType.h"
#include "ai/MirelAIScript/CAICommand.h"

class CAICmdCall : public CAICommand {
    DECLARE_AI_SCRIPT_TYPE(CAICmdCall)
public:
    // Exactly 1 argument: the pattern number, kept as unsigned 16-bit.
    bool Compile(const char* const* args, int count) override;
    bool Update(CAIScriptHandle* owner) const override;
    bool Save(CAIWriter& writer) const override;
    bool Load(CAIReader& reader) override;
    void FormatArguments(std::string& out) const override;

    uint16_t m_nPattern = 0;
};
