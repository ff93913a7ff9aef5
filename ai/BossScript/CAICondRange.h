#pragma once
// Base of the conditions "a value lies in [a, b]" (both ends included): the
// derived class measures the value, or answers that it has none (no
// target).
#include <cstdint>

#include "ai/MirelAIScript/CAICondition.h"

class IAIScriptUnit;

class CAICondRange : public CAICondition {
public:
    // Exactly 2 arguments: a, b.
    bool Compile(const char* const* args, int count) override;
    bool Evaluate(CAIScriptHandle* owner) const override;
    bool Save(CAIWriter& writer) const override;
    bool Load(CAIReader& reader) override;
    void FormatArguments(std::string& out) const override;

    int32_t m_nA = 0;
    int32_t m_nB = 0;

protected:
    virtual bool Measure(const IAIScriptUnit& unit, double& value) const = 0;
};
