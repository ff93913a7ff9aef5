#pragma once
// "pox": own x minus the left bound of the play area lies in [a, b].
#include "ai/BossScript/CAICondRange.h"
#include "ai/MirelAIScript/AIScriptType.h"

class CAICondPOX : public CAICondRange {
    DECLARE_AI_SCRIPT_TYPE(CAICondPOX)
protected:
    bool Measure(const IAIScriptUnit& unit, double& value) const override;
};
