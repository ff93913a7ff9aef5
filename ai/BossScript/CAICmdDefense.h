#pragma once
// "defense": the guard chance in percent, the stored value
// clamped to 0..100 when it runs. (instant)
#include "ai/BossScript/CAICmdValue.h"
#include "ai/MirelAIScript/AIScriptType.h"

class CAICmdDefense : public CAICmdValue {
    DECLARE_AI_SCRIPT_TYPE(CAICmdDefense)
public:
    bool Update(CAIScriptHandle* owner) const override;
};
