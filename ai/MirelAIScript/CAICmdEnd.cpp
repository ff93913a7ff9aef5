/*
 * Runs "end" by asking the owner's trace to leave the innermost block; without an owner or a trace
 * it does nothing.
 */
#include "ai/MirelAIScript/CAICmdEnd.h"

#include "ai/MirelAIScript/CAICoreTrace.h"
#include "ai/MirelAIScript/CAIScriptHandle.h"

IMPLEMENT_AI_COMMAND(CAICmdEnd)

bool CAICmdEnd::Update(CAIScriptHandle* owner) const
{
    if (CAICoreTrace* trace = owner ? owner->GetTrace() : nullptr)
        trace->LeaveBlock();
    return true;
}
