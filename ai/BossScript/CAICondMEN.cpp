/*
 * Feeds the unit's hit points into the inclusive range test, so "0,50" holds for any value from 0
 * through 50.
 */
#include "ai/BossScript/CAICondMEN.h"

#include "ai/BossScript/BossScriptTypes.h"
#include "ai/BossScript/IAIScriptUnit.h"

IMPLEMENT_AI_CONDITION(CAICondMEN)

bool CAICondMEN::Measure(const IAIScriptUnit& unit, double& value) const
{
    value = unit.GetHitPoints();
    return true;
}
