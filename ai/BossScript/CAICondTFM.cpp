/*
 * True when the target has its face toward the unit. At equal x either facing passes, because both
 * tests include equality; with no target the result is false.
 */
#include "ai/BossScript/CAICondTFM.h"

#include "ai/BossScript/AIScriptUnitOf.h"
#include "ai/BossScript/BossScriptTypes.h"

IMPLEMENT_AI_CONDITION(CAICondTFM)

bool CAICondTFM::Evaluate(CAIScriptHandle* owner) const
{
    const IAIScriptUnit* p = AIScriptUnitOf(owner);
    if (p == nullptr || !p->HasTarget())
        return false;
    const IAIScriptUnit& unit = *p;
    return (unit.GetTargetX() >= unit.GetX() && !unit.TargetFacesRight()) ||
           (unit.GetTargetX() <= unit.GetX() && unit.TargetFacesRight());
}
