#pragma once
// "rnd": a draw of the C library generator (StdRand), modulo 100, is below p.
#include <cstdint>

#include "ai/MirelAIScript/AIScriptType.h"
#include "ai/MirelAIScript/CAICondition.h"

class CAICondRND : public CAICondition {
    DECLARE_AI_SCRIPT_TYPE(CAICondRND)
public:
    bool Compile(const char* const* args, int count) override;
    bool Evaluate(CAIScriptHandle* owner) const override;
    bool Save(CAIWriter& writer) const override;
    bool Load(CAIReader& reader) override;
    void FormatArguments(std::string& out) const override;

    int32_t m_nPercent = 0;
};
