#pragma once
// "tds": the target plays its "Move-D" animation (action 4).
#include "ai/MirelAIScript/AIScriptType.h"
#include "ai/MirelAIScript/CAICondition.h"

class CAICondTDS : public CAICondition {
    DECLARE_AI_SCRIPT_TYPE(CAICondTDS)
public:
    bool Evaluate(CAIScriptHandle* owner) const override;
};
