/*
 * Runs "moverotate": the stored value becomes the unit's orbit, and the command ends in the same
 * step.
 */
#include "ai/BossScript/CAICmdMoveRotate.h"

#include "ai/BossScript/AIScriptUnitOf.h"
#include "ai/BossScript/BossScriptTypes.h"

IMPLEMENT_AI_COMMAND(CAICmdMoveRotate)

bool CAICmdMoveRotate::Update(CAIScriptHandle* owner) const
{
    if (IAIScriptUnit* unit = AIScriptUnitOf(owner))
        unit->SetOrbit(m_nValue);
    return true;
}
