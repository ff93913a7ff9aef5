#pragma once
// "superdefense": the chance in percent to shrug a hit off,
// the stored value clamped to 0..100 when it runs. (instant)
#include "ai/BossScript/CAICmdValue.h"
#include "ai/MirelAIScript/AIScriptType.h"

class CAICmdSuperDefense : public CAICmdValue {
    DECLARE_AI_SCRIPT_TYPE(CAICmdSuperDefense)
public:
    bool Update(CAIScriptHandle* owner) const override;
};
