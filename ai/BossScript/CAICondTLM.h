#pragma once
// "tlm": the target's x is greater than the unit's.
#include "ai/MirelAIScript/AIScriptType.h"
#include "ai/MirelAIScript/CAICondition.h"

class CAICondTLM : public CAICondition {
    DECLARE_AI_SCRIPT_TYPE(CAICondTLM)
public:
    bool Evaluate(CAIScriptHandle* owner) const override;
};
