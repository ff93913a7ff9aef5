/*
 * Runs "dash": any nonzero flag switches the unit to running, and the command finishes in the same
 * step.
 */
#include "ai/BossScript/CAICmdDash.h"

#include "ai/BossScript/AIScriptUnitOf.h"
#include "ai/BossScript/BossScriptTypes.h"

IMPLEMENT_AI_COMMAND(CAICmdDash)

bool CAICmdDash::Update(CAIScriptHandle* owner) const
{
    if (IAIScriptUnit* unit = AIScriptUnitOf(owner))
        unit->SetRun(m_bFlag != 0);
    return true;
}
