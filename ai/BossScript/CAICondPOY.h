#pragma once
// "poy": own floor line lies in [a, b].
#include "ai/BossScript/CAICondRange.h"
#include "ai/MirelAIScript/AIScriptType.h"

class CAICondPOY : public CAICondRange {
    DECLARE_AI_SCRIPT_TYPE(CAICondPOY)
protected:
    bool Measure(const IAIScriptUnit& unit, double& value) const override;
};
