#pragma once
// "tjp": the target is in the air.
#include "ai/MirelAIScript/AIScriptType.h"
#include "ai/MirelAIScript/CAICondition.h"

class CAICondTJP : public CAICondition {
    DECLARE_AI_SCRIPT_TYPE(CAICondTJP)
public:
    bool Evaluate(CAIScriptHandle* owner) const override;
};
