#pragma once
// "return": returns from the current call.
#include "ai/MirelAIScript/AIScriptType.h"
#include "ai/MirelAIScript/CAICommand.h"

class CAICmdReturn : public CAICommand {
    DECLARE_AI_SCRIPT_TYPE(CAICmdReturn)
public:
    bool Update(CAIScriptHandle* owner) const override;
};
