/*
 * True when a target exists and stands strictly right of the unit by x, so equal x gives false.
 */
#include "ai/BossScript/CAICondTLM.h"

#include "ai/BossScript/AIScriptUnitOf.h"
#include "ai/BossScript/BossScriptTypes.h"

IMPLEMENT_AI_CONDITION(CAICondTLM)

bool CAICondTLM::Evaluate(CAIScriptHandle* owner) const
{
    const IAIScriptUnit* p = AIScriptUnitOf(owner);
    if (p == nullptr || !p->HasTarget())
        return false;
    const IAIScriptUnit& unit = *p;
    return unit.GetTargetX() > unit.GetX();
}
