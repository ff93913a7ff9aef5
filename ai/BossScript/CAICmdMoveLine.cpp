/*
 * Runs "moveline": the stored value becomes the unit's speed, and the command ends in the same
 * step.
 */
#include "ai/BossScript/CAICmdMoveLine.h"

#include "ai/BossScript/AIScriptUnitOf.h"
#include "ai/BossScript/BossScriptTypes.h"

IMPLEMENT_AI_COMMAND(CAICmdMoveLine)

bool CAICmdMoveLine::Update(CAIScriptHandle* owner) const
{
    if (IAIScriptUnit* unit = AIScriptUnitOf(owner))
        unit->SetSpeed(m_nValue);
    return true;
}
