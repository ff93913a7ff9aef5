/*
 * True when a target exists and TargetAnimationIsAction reports action 2; an owner with no unit or
 * no target gives false.
 */
#include "ai/BossScript/CAICondTSU.h"

#include "ai/BossScript/AIScriptUnitOf.h"
#include "ai/BossScript/BossScriptTypes.h"

IMPLEMENT_AI_CONDITION(CAICondTSU)

bool CAICondTSU::Evaluate(CAIScriptHandle* owner) const
{
    const IAIScriptUnit* p = AIScriptUnitOf(owner);
    if (p == nullptr || !p->HasTarget())
        return false;
    const IAIScriptUnit& unit = *p;
    return unit.TargetAnimationIsAction(2);
}
