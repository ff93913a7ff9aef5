#pragma once
// "faceto": the turning rule, "t" toward the target, "d" toward the goal,
// "l" left, "r" right, "!" turn around, "n" no turning; applied at once
// (instant).
#include <cstdint>

#include "ai/MirelAIScript/AIScriptType.h"
#include "ai/MirelAIScript/CAICommand.h"

class CAICmdFaceTo : public CAICommand {
    DECLARE_AI_SCRIPT_TYPE(CAICmdFaceTo)
public:
    bool Compile(const char* const* args, int count) override;
    bool Update(CAIScriptHandle* owner) const override;
    bool Save(CAIWriter& writer) const override;
    bool Load(CAIReader& reader) override;
    void FormatArguments(std::string& out) const override;

    int32_t m_nMode = 0;
};
