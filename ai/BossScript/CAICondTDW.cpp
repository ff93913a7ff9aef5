/*
 * True when a target exists and the target's state, not the unit's, equals the knock-down state
 * 47; without a target it is false.
 */
#include "ai/BossScript/CAICondTDW.h"

#include "ai/BossScript/AIScriptUnitOf.h"
#include "ai/BossScript/BossScriptTypes.h"

IMPLEMENT_AI_CONDITION(CAICondTDW)

namespace {
constexpr int kStateDamageD = 47;  // MSG_DAMAGE_D
}

bool CAICondTDW::Evaluate(CAIScriptHandle* owner) const
{
    const IAIScriptUnit* p = AIScriptUnitOf(owner);
    if (p == nullptr || !p->HasTarget())
        return false;
    const IAIScriptUnit& unit = *p;
    return unit.GetTargetState() == kStateDamageD;
}
