/*
 * Example: a target at 150 and a unit at 100 facing right give -50, facing left they give 50, and
 * no target gives no value.
 */
#include "ai/BossScript/CAICondTDX.h"

#include "ai/BossScript/BossScriptTypes.h"
#include "ai/BossScript/IAIScriptUnit.h"

IMPLEMENT_AI_CONDITION(CAICondTDX)

bool CAICondTDX::Measure(const IAIScriptUnit& unit, double& value) const
{
    if (!unit.HasTarget())
        return false;
    float dx = unit.GetTargetX() - unit.GetX();
    value = unit.FacesRight() ? -dx : dx;
    return true;
}
