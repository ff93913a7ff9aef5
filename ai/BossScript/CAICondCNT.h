#pragma once
// "cnt": counter k (0..99) equals v.  A counter number outside 0..99 is
// refused when compiled and when loaded.
#include <cstdint>

#include "ai/MirelAIScript/AIScriptType.h"
#include "ai/MirelAIScript/CAICondition.h"

class CAICondCNT : public CAICondition {
    DECLARE_AI_SCRIPT_TYPE(CAICondCNT)
public:
    bool Compile(const char* const* args, int count) override;
    bool Evaluate(CAIScriptHandle* owner) const override;
    bool Save(CAIWriter& writer) const override;
    bool Load(CAIReader& reader) override;
    void FormatArguments(std::string& out) const override;

    int32_t m_nCounter = 0;
    int32_t m_nValue = 0;
};
