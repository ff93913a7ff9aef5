#pragma once
// "attack": start a numbered attack and wait for its end.
#include "ai/BossScript/CAICmdValue.h"
#include "ai/MirelAIScript/AIScriptType.h"

class CAICmdAttack : public CAICmdValue {
    DECLARE_AI_SCRIPT_TYPE(CAICmdAttack)
public:
    void Begin(CAIScriptHandle* owner) const override;
    bool Update(CAIScriptHandle* owner) const override;
    void End(CAIScriptHandle* owner) const override;
};
