#pragma once
// "tfm": the target faces the unit: it stands at or right of the unit
// facing left, or at or left of it facing right.
#include "ai/MirelAIScript/AIScriptType.h"
#include "ai/MirelAIScript/CAICondition.h"

class CAICondTFM : public CAICondition {
    DECLARE_AI_SCRIPT_TYPE(CAICondTFM)
public:
    bool Evaluate(CAIScriptHandle* owner) const override;
};
