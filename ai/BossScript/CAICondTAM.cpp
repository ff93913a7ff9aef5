/*
 * True when a target exists and its floor line is strictly greater than the unit's, so equal floor
 * lines give false.
 */
#include "ai/BossScript/CAICondTAM.h"

#include "ai/BossScript/AIScriptUnitOf.h"
#include "ai/BossScript/BossScriptTypes.h"

IMPLEMENT_AI_CONDITION(CAICondTAM)

bool CAICondTAM::Evaluate(CAIScriptHandle* owner) const
{
    const IAIScriptUnit* p = AIScriptUnitOf(owner);
    if (p == nullptr || !p->HasTarget())
        return false;
    const IAIScriptUnit& unit = *p;
    return unit.GetTargetFloorY() > unit.GetFloorY();
}
