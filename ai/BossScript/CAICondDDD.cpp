/*
 * Measures the straight distance from the unit's x and floor line to its goal point; e.g. offsets
 * of 3 and 4 give 5.
 */
#include "ai/BossScript/CAICondDDD.h"

#include <cmath>

#include "ai/BossScript/BossScriptTypes.h"
#include "ai/BossScript/IAIScriptUnit.h"

IMPLEMENT_AI_CONDITION(CAICondDDD)

bool CAICondDDD::Measure(const IAIScriptUnit& unit, double& value) const
{
    float dx = unit.GetGoalX() - unit.GetX();
    float dz = unit.GetGoalY() - unit.GetFloorY();
    value = std::sqrt(dx * dx + dz * dz);
    return true;
}
