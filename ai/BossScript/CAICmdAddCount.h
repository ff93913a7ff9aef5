#pragma once
// "addcount": counter k += value, wrapping at the 32-bit
// range. (instant)
#include "ai/BossScript/CAICmdCounterValue.h"
#include "ai/MirelAIScript/AIScriptType.h"

class CAICmdAddCount : public CAICmdCounterValue {
    DECLARE_AI_SCRIPT_TYPE(CAICmdAddCount)
public:
    bool Update(CAIScriptHandle* owner) const override;
};
