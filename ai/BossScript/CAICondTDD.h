#pragma once
// "tdd": the distance to the target, with the floor-line difference
// weighted 3, lies in [a, b].
#include "ai/BossScript/CAICondRange.h"
#include "ai/MirelAIScript/AIScriptType.h"

class CAICondTDD : public CAICondRange {
    DECLARE_AI_SCRIPT_TYPE(CAICondTDD)
protected:
    bool Measure(const IAIScriptUnit& unit, double& value) const override;
};
