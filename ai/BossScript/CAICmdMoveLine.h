#pragma once
// "moveline": the walking speed toward the goal. (instant)
#include "ai/BossScript/CAICmdValue.h"
#include "ai/MirelAIScript/AIScriptType.h"

class CAICmdMoveLine : public CAICmdValue {
    DECLARE_AI_SCRIPT_TYPE(CAICmdMoveLine)
public:
    bool Update(CAIScriptHandle* owner) const override;
};
