#pragma once
// "men": own hit points lie in [a, b].
#include "ai/BossScript/CAICondRange.h"
#include "ai/MirelAIScript/AIScriptType.h"

class CAICondMEN : public CAICondRange {
    DECLARE_AI_SCRIPT_TYPE(CAICondMEN)
protected:
    bool Measure(const IAIScriptUnit& unit, double& value) const override;
};
