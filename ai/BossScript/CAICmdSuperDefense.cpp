/*
 * Applies the stored percentage as the unit's counter rate, clamped at run time, so 150 becomes
 * 100 and -5 becomes 0.
 */
#include "ai/BossScript/CAICmdSuperDefense.h"

#include "ai/BossScript/AIScriptUnitOf.h"
#include "ai/BossScript/BossScriptTypes.h"

IMPLEMENT_AI_COMMAND(CAICmdSuperDefense)

bool CAICmdSuperDefense::Update(CAIScriptHandle* owner) const
{
    if (IAIScriptUnit* unit = AIScriptUnitOf(owner))
        unit->SetCounterRate(m_nValue < 0 ? 0 : m_nValue > 100 ? 100 : m_nValue);
    return true;
}
