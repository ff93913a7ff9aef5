#include "ai/BossScript/CAICondATK.h"

#include <cmath>

#include "ai/BossScript/AIScriptUnitOf.h"
#include "ai/BossScript/BossScriptTypes.h"

IMPLEMENT_AI_CONDITION(CAICondATK)

bool CAICondATK::Evaluate(CAIScriptHandle* owner) const
{
    const IAIScriptUnit* p = AIScriptUnitOf(owner);
    if (p == nullptr || !p->HasTarget())
        return false;
    const IAIScriptUnit& unit = *p;
    return std::fabs(unit.GetTargetFloorY() - unit.GetFloorY()) <= 20.0f;
}
