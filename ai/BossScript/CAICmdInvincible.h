#pragma once
// "invincible": damage is ignored while on. (instant)
#include "ai/BossScript/CAICmdFlag.h"
#include "ai/MirelAIScript/AIScriptType.h"

class CAICmdInvincible : public CAICmdFlag {
    DECLARE_AI_SCRIPT_TYPE(CAICmdInvincible)
public:
    bool Update(CAIScriptHandle* owner) const override;
};
