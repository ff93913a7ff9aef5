#include "ai/BossScript/CAICondPOY.h"

#include "ai/BossScript/IAIScriptUnit.h"

IMPLEMENT_AI_CONDITION(CAICondPOY, 12)

bool CAICondPOY::Measure(const IAIScriptUnit& unit, double& value) const
{
    value = unit.GetFloorY();
    return true;
}
