/*
 * True when the unit's own state equals the light-damage state number 45; no target is needed, and
 * an owner without a unit gives false.
 */
#include "ai/BossScript/CAICondMDM.h"

#include "ai/BossScript/AIScriptUnitOf.h"
#include "ai/BossScript/BossScriptTypes.h"

IMPLEMENT_AI_CONDITION(CAICondMDM)

namespace {
constexpr int kStateDamageN1 = 45;  // MSG_DAMAGE_N1
}

bool CAICondMDM::Evaluate(CAIScriptHandle* owner) const
{
    const IAIScriptUnit* p = AIScriptUnitOf(owner);
    if (p == nullptr)
        return false;
    const IAIScriptUnit& unit = *p;
    return unit.GetState() == kStateDamageN1;
}
