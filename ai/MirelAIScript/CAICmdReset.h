/*
 * Declares "reset", a command with no stored data that overrides only Update.
 */
#pragma once
// "reset": restarts pattern 0.
#include "ai/MirelAIScript/AIScriptType.h"
#include "ai/MirelAIScript/CAICommand.h"

class CAICmdReset : public CAICommand {
    DECLARE_AI_SCRIPT_TYPE(CAICmdReset)
public:
    bool Update(CAIScriptHandle* owner) const override;
};
