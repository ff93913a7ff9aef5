/*
 * True when a target exists and the target's state, not the unit's, equals the light-damage state
 * 45; without a target it is false.
 */
#include "ai/BossScript/CAICondTDM.h"

#include "ai/BossScript/AIScriptUnitOf.h"
#include "ai/BossScript/BossScriptTypes.h"

IMPLEMENT_AI_CONDITION(CAICondTDM)

namespace {
constexpr int kStateDamageN1 = 45;  // MSG_DAMAGE_N1
}

bool CAICondTDM::Evaluate(CAIScriptHandle* owner) const
{
    const IAIScriptUnit* p = AIScriptUnitOf(owner);
    if (p == nullptr || !p->HasTarget())
        return false;
    const IAIScriptUnit& unit = *p;
    return unit.GetTargetState() == kStateDamageN1;
}
