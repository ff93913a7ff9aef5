/*
 * Declares the instant command that assigns a value to a unit counter, reusing the
 * counter-and-value base.
 */
#pragma once
// "setcount": counter k := value. (instant)
#include "ai/BossScript/CAICmdCounterValue.h"
#include "ai/MirelAIScript/AIScriptType.h"

class CAICmdSetCount : public CAICmdCounterValue {
    DECLARE_AI_SCRIPT_TYPE(CAICmdSetCount)
public:
    bool Update(CAIScriptHandle* owner) const override;
};
