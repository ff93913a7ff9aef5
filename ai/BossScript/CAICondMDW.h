#pragma once
// "mdw": the unit is in the knock-down state (47).
#include "ai/MirelAIScript/AIScriptType.h"
#include "ai/MirelAIScript/CAICondition.h"

class CAICondMDW : public CAICondition {
    DECLARE_AI_SCRIPT_TYPE(CAICondMDW)
public:
    bool Evaluate(CAIScriptHandle* owner) const override;
};
