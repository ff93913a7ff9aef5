#pragma once
// "shadow": the after-image trail length, a real number truncated toward
// zero (instant).
#include <cstdint>

#include "ai/MirelAIScript/AIScriptType.h"
#include "ai/MirelAIScript/CAICommand.h"

class CAICmdShadow : public CAICommand {
    DECLARE_AI_SCRIPT_TYPE(CAICmdShadow)
public:
    // Numbers beyond the 32-bit range saturate; "nan" gives 0.
    bool Compile(const char* const* args, int count) override;
    bool Update(CAIScriptHandle* owner) const override;
    bool Save(CAIWriter& writer) const override;
    bool Load(CAIReader& reader) override;
    void FormatArguments(std::string& out) const override;

    int32_t m_nLength = 0;
};
