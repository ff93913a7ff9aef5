#pragma once
// "run": keep going for n logic steps, the unit's own
// motion untouched; a negative n counts as 0.
#include "ai/BossScript/CAICmdValue.h"
#include "ai/MirelAIScript/AIScriptType.h"

class CAICmdRun : public CAICmdValue {
    DECLARE_AI_SCRIPT_TYPE(CAICmdRun)
public:
    void Begin(CAIScriptHandle* owner) const override;
    bool Update(CAIScriptHandle* owner) const override;
    void End(CAIScriptHandle* owner) const override;
};
