#pragma once
// "tdm": the target is in the light-damage state (45).
#include "ai/MirelAIScript/AIScriptType.h"
#include "ai/MirelAIScript/CAICondition.h"

class CAICondTDM : public CAICondition {
    DECLARE_AI_SCRIPT_TYPE(CAICondTDM)
public:
    bool Evaluate(CAIScriptHandle* owner) const override;
};
