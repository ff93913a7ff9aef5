/*
 * Runs "invincible": any nonzero flag makes the unit invincible and zero clears it; the command
 * ends in the same step.
 */
#include "ai/BossScript/CAICmdInvincible.h"

#include "ai/BossScript/AIScriptUnitOf.h"
#include "ai/BossScript/BossScriptTypes.h"

IMPLEMENT_AI_COMMAND(CAICmdInvincible)

bool CAICmdInvincible::Update(CAIScriptHandle* owner) const
{
    if (IAIScriptUnit* unit = AIScriptUnitOf(owner))
        unit->SetInvincible(m_bFlag != 0);
    return true;
}
