#pragma once
// "atk": the floor lines of unit and target differ by at most 20.
#include "ai/MirelAIScript/AIScriptType.h"
#include "ai/MirelAIScript/CAICondition.h"

class CAICondATK : public CAICondition {
    DECLARE_AI_SCRIPT_TYPE(CAICondATK)
public:
    bool Evaluate(CAIScriptHandle* owner) const override;
};
