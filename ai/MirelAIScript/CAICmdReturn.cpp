/*
 * Runs "return" by asking the owner's trace to resume its caller; at the outermost frame this
 * restarts pattern 0.
 */
#include "ai/MirelAIScript/CAICmdReturn.h"

#include "ai/MirelAIScript/CAICoreTrace.h"
#include "ai/MirelAIScript/CAIScriptHandle.h"

IMPLEMENT_AI_COMMAND(CAICmdReturn)

bool CAICmdReturn::Update(CAIScriptHandle* owner) const
{
    if (CAICoreTrace* trace = owner ? owner->GetTrace() : nullptr)
        trace->ReturnFromCall();
    return true;
}
