#pragma once
// "settarget": "u", then the policy "w" fewer hit points, "s" more, "r"
// random, "n" nearer, "f" farther, "1" the first hero, "2" the second
// (instant).
#include <cstdint>

#include "ai/MirelAIScript/AIScriptType.h"
#include "ai/MirelAIScript/CAICommand.h"

class CAICmdSetTarget : public CAICommand {
    DECLARE_AI_SCRIPT_TYPE(CAICmdSetTarget)
public:
    bool Compile(const char* const* args, int count) override;
    bool Update(CAIScriptHandle* owner) const override;
    bool Save(CAIWriter& writer) const override;
    bool Load(CAIReader& reader) override;
    void FormatArguments(std::string& out) const override;

    int32_t m_nKind = 0;
    int32_t m_nPolicy = 0;
};
