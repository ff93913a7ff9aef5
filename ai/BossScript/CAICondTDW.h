#pragma once
// "tdw": the target is in the knock-down state (47).
#include "ai/MirelAIScript/AIScriptType.h"
#include "ai/MirelAIScript/CAICondition.h"

class CAICondTDW : public CAICondition {
    DECLARE_AI_SCRIPT_TYPE(CAICondTDW)
public:
    bool Evaluate(CAIScriptHandle* owner) const override;
};
