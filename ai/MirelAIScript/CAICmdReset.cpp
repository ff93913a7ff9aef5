/*
 * Runs "reset" by restarting pattern 0 on the owner's trace, which also drops every frame and
 * interrupt.
 */
#include "ai/MirelAIScript/CAICmdReset.h"

#include "ai/MirelAIScript/CAICoreTrace.h"
#include "ai/MirelAIScript/CAIScriptHandle.h"

IMPLEMENT_AI_COMMAND(CAICmdReset)

bool CAICmdReset::Update(CAIScriptHandle* owner) const
{
    if (CAICoreTrace* trace = owner ? owner->GetTrace() : nullptr)
        trace->SetPattern(0);
    return true;
}
