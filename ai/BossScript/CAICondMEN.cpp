#include "ai/BossScript/CAICondMEN.h"

#include "ai/BossScript/IAIScriptUnit.h"

IMPLEMENT_AI_CONDITION(CAICondMEN, 15)

bool CAICondMEN::Measure(const IAIScriptUnit& unit, double& value) const
{
    value = unit.GetHitPoints();
    return true;
}
