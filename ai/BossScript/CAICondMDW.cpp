/*
 * True when the unit's own state equals the knock-down state number 47; no target is needed, and
 * an owner without a unit gives false.
 */
#include "ai/BossScript/CAICondMDW.h"

#include "ai/BossScript/AIScriptUnitOf.h"
#include "ai/BossScript/BossScriptTypes.h"

IMPLEMENT_AI_CONDITION(CAICondMDW)

namespace {
constexpr int kStateDamageD = 47;  // MSG_DAMAGE_D
}

bool CAICondMDW::Evaluate(CAIScriptHandle* owner) const
{
    const IAIScriptUnit* p = AIScriptUnitOf(owner);
    if (p == nullptr)
        return false;
    const IAIScriptUnit& unit = *p;
    return unit.GetState() == kStateDamageD;
}
