#pragma once
// "ddd": the unweighted distance from (own x, own floor line) to the goal
// point lies in [a, b].
#include "ai/BossScript/CAICondRange.h"
#include "ai/MirelAIScript/AIScriptType.h"

class CAICondDDD : public CAICondRange {
    DECLARE_AI_SCRIPT_TYPE(CAICondDDD)
protected:
    bool Measure(const IAIScriptUnit& unit, double& value) const override;
};
