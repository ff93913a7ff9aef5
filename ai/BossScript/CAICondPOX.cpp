/*
 * Measures x from the play area's left bound, so a unit at x 130 with the bound at 100 gives 30.
 */
#include "ai/BossScript/CAICondPOX.h"

#include "ai/BossScript/BossScriptTypes.h"
#include "ai/BossScript/IAIScriptUnit.h"

IMPLEMENT_AI_CONDITION(CAICondPOX)

bool CAICondPOX::Measure(const IAIScriptUnit& unit, double& value) const
{
    value = unit.GetX() - unit.GetAreaLeft();
    return true;
}
