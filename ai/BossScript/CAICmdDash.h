#pragma once
// "dash": run instead of walk while on. (instant)
#include "ai/BossScript/CAICmdFlag.h"
#include "ai/MirelAIScript/AIScriptType.h"

class CAICmdDash : public CAICmdFlag {
    DECLARE_AI_SCRIPT_TYPE(CAICmdDash)
public:
    bool Update(CAIScriptHandle* owner) const override;
};
