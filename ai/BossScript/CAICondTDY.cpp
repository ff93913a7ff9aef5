/*
 * Example: floor lines of 120 for the target and 100 for the unit give 20, or -20 when the unit's
 * y is below the target's; no target gives no value.
 */
#include "ai/BossScript/CAICondTDY.h"

#include "ai/BossScript/BossScriptTypes.h"
#include "ai/BossScript/IAIScriptUnit.h"

IMPLEMENT_AI_CONDITION(CAICondTDY)

bool CAICondTDY::Measure(const IAIScriptUnit& unit, double& value) const
{
    if (!unit.HasTarget())
        return false;
    float dz = unit.GetTargetFloorY() - unit.GetFloorY();
    value = unit.GetY() < unit.GetTargetY() ? -dz : dz;
    return true;
}
