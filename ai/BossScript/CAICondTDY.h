#pragma once
// "tdy": target floor line minus own floor line, negated when the unit is
// drawn higher up than the target (smaller y), lies in [a, b].
#include "ai/BossScript/CAICondRange.h"
#include "ai/MirelAIScript/AIScriptType.h"

class CAICondTDY : public CAICondRange {
    DECLARE_AI_SCRIPT_TYPE(CAICondTDY)
protected:
    bool Measure(const IAIScriptUnit& unit, double& value) const override;
};
