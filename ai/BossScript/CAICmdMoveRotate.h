#pragma once
// "moverotate": the sideways circling about the goal. (instant)
#include "ai/BossScript/CAICmdValue.h"
#include "ai/MirelAIScript/AIScriptType.h"

class CAICmdMoveRotate : public CAICmdValue {
    DECLARE_AI_SCRIPT_TYPE(CAICmdMoveRotate)
public:
    bool Update(CAIScriptHandle* owner) const override;
};
