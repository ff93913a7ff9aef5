#pragma once
// "wait": stand still for n logic steps.  A negative n never
// finishes (the unit waits until something restarts its script).
#include "ai/BossScript/CAICmdValue.h"
#include "ai/MirelAIScript/AIScriptType.h"

class CAICmdWait : public CAICmdValue {
    DECLARE_AI_SCRIPT_TYPE(CAICmdWait)
public:
    void Begin(CAIScriptHandle* owner) const override;
    bool Update(CAIScriptHandle* owner) const override;
    void End(CAIScriptHandle* owner) const override;
};
