#pragma once
// "mdm": the unit is in the light-damage state (45).
#include "ai/MirelAIScript/AIScriptType.h"
#include "ai/MirelAIScript/CAICondition.h"

class CAICondMDM : public CAICondition {
    DECLARE_AI_SCRIPT_TYPE(CAICondMDM)
public:
    bool Evaluate(CAIScriptHandle* owner) const override;
};
