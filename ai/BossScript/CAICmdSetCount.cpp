/*
 * Writes the command's value into the owning unit's chosen counter, skips counter numbers outside
 * 0..kCounters-1, and finishes in one step.
 */
#include "ai/BossScript/CAICmdSetCount.h"

#include "ai/BossScript/AIScriptUnitOf.h"
#include "ai/BossScript/BossScriptTypes.h"

IMPLEMENT_AI_COMMAND(CAICmdSetCount)

bool CAICmdSetCount::Update(CAIScriptHandle* owner) const
{
    if (IAIScriptUnit* unit = AIScriptUnitOf(owner))
        if (m_nCounter >= 0 && m_nCounter < IAIScriptUnit::kCounters)
            unit->Counter(m_nCounter) = m_nValue;
    return true;
}
