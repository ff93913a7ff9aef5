/*
 * Measures the distance to the target with the floor-line gap tripled: dx 30 and a floor gap of 10
 * give sqrt(900 + 900), about 42.4. Without a target there is no value.
 */
#include "ai/BossScript/CAICondTDD.h"

#include <cmath>

#include "ai/BossScript/BossScriptTypes.h"
#include "ai/BossScript/IAIScriptUnit.h"

IMPLEMENT_AI_CONDITION(CAICondTDD)

bool CAICondTDD::Measure(const IAIScriptUnit& unit, double& value) const
{
    if (!unit.HasTarget())
        return false;
    float dx = unit.GetTargetX() - unit.GetX();
    float dz = 3.0f * (unit.GetTargetFloorY() - unit.GetFloorY());
    value = std::sqrt(dx * dx + dz * dz);
    return true;
}
