/*
 * Runs "addcount": adds the stored value once to the unit's chosen counter and finishes in the
 * same step; without a unit, or with an out-of-range index, nothing changes.
 */
#include "ai/BossScript/CAICmdAddCount.h"

#include "ai/BossScript/AIScriptUnitOf.h"
#include "ai/BossScript/BossScriptTypes.h"

IMPLEMENT_AI_COMMAND(CAICmdAddCount)

bool CAICmdAddCount::Update(CAIScriptHandle* owner) const
{
    if (IAIScriptUnit* unit = AIScriptUnitOf(owner))
        if (m_nCounter >= 0 && m_nCounter < IAIScriptUnit::kCounters) {
            int& counter = unit->Counter(m_nCounter);
            counter = static_cast<int>(static_cast<unsigned>(counter) + static_cast<unsigned>(m_nValue));
        }
    return true;
}
