#pragma once
// "end": leaves the innermost block (or returns, or restarts pattern 0).
#include "ai/MirelAIScript/AIScriptType.h"
#include "ai/MirelAIScript/CAICommand.h"

class CAICmdEnd : public CAICommand {
    DECLARE_AI_SCRIPT_TYPE(CAICmdEnd)
public:
    bool Update(CAIScriptHandle* owner) const override;
};
