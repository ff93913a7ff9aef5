#pragma once
// "tsu": the target plays its "Stand-Up" animation (action 2).
#include "ai/MirelAIScript/AIScriptType.h"
#include "ai/MirelAIScript/CAICondition.h"

class CAICondTSU : public CAICondition {
    DECLARE_AI_SCRIPT_TYPE(CAICondTSU)
public:
    bool Evaluate(CAIScriptHandle* owner) const override;
};
