#pragma once
// "tam": the target's floor line is greater than the unit's.
#include "ai/MirelAIScript/AIScriptType.h"
#include "ai/MirelAIScript/CAICondition.h"

class CAICondTAM : public CAICondition {
    DECLARE_AI_SCRIPT_TYPE(CAICondTAM)
public:
    bool Evaluate(CAIScriptHandle* owner) const override;
};
