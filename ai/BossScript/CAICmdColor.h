#pragma once
// "color": the draw mode, "normal" or "aurora", and the aurora's phase step
// per logic step (instant).
#include <cstdint>

#include "ai/MirelAIScript/AIScriptType.h"
#include "ai/MirelAIScript/CAICommand.h"

class CAICmdColor : public CAICommand {
    DECLARE_AI_SCRIPT_TYPE(CAICmdColor)
public:
    bool Compile(const char* const* args, int count) override;
    bool Update(CAIScriptHandle* owner) const override;
    bool Save(CAIWriter& writer) const override;
    bool Load(CAIReader& reader) override;
    void FormatArguments(std::string& out) const override;

    int32_t m_nMode = 0;
    int32_t m_nSpeed = 0;
};
