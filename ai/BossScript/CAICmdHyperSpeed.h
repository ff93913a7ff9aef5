/*
 * Declares the hyperspeed command: one real factor is parsed at compile time, passed to the unit's
 * speed factor on update, and kept as a 32-bit float in saved data.
 */
#pragma once
// "hyperspeed": the unit's speed factor, a real number (instant).
#include "ai/MirelAIScript/AIScriptType.h"
#include "ai/MirelAIScript/CAICommand.h"

class CAICmdHyperSpeed : public CAICommand {
    DECLARE_AI_SCRIPT_TYPE(CAICmdHyperSpeed)
public:
    bool Compile(const char* const* args, int count) override;
    bool Update(CAIScriptHandle* owner) const override;
    bool Save(CAIWriter& writer) const override;
    bool Load(CAIReader& reader) override;
    void FormatArguments(std::string& out) const override;

    float m_fFactor = 0.0f;
};
