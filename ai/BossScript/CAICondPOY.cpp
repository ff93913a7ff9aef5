/*
 * Measures the unit's own floor line for the range test and always supplies a value.
 */
#include "ai/BossScript/CAICondPOY.h"

#include "ai/BossScript/BossScriptTypes.h"
#include "ai/BossScript/IAIScriptUnit.h"

IMPLEMENT_AI_CONDITION(CAICondPOY)

bool CAICondPOY::Measure(const IAIScriptUnit& unit, double& value) const
{
    value = unit.GetFloorY();
    return true;
}
