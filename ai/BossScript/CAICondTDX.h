#pragma once
// "tdx": target x minus own x, negated when the unit faces right (a
// target in front gives negative values), lies in [a, b].
#include "ai/BossScript/CAICondRange.h"
#include "ai/MirelAIScript/AIScriptType.h"

class CAICondTDX : public CAICondRange {
    DECLARE_AI_SCRIPT_TYPE(CAICondTDX)
protected:
    bool Measure(const IAIScriptUnit& unit, double& value) const override;
};
