// The game's commands of counters and flags (BossCommands.h).
#include "ai/BossScript/BossCommands.h"
#include "ai/MirelAIScript/AIScriptNumber.h"
#include "ai/MirelAIScript/CAIReader.h"
#include "ai/MirelAIScript/CAIWriter.h"

IMPLEMENT_AI_COMMAND(CAICmdSetCount)

bool CAICmdSetCount::Update(CAIScriptHandle* owner) const
{
    // Without a unit nothing changes, and an index outside 0 to kCounters-1 is skipped too; either
    // way the command reports done in the same step.
    if (IAIScriptUnit* unit = AIScriptUnitOf(owner))
        if (m_nCounter >= 0 && m_nCounter < IAIScriptUnit::kCounters)
            unit->Counter(m_nCounter) = m_nValue;
    return true;
}

IMPLEMENT_AI_COMMAND(CAICmdAddCount)

bool CAICmdAddCount::Update(CAIScriptHandle* owner) const
{
    if (IAIScriptUnit* unit = AIScriptUnitOf(owner))
        if (m_nCounter >= 0 && m_nCounter < IAIScriptUnit::kCounters) {
            int& counter = unit->Counter(m_nCounter);
            // Adding through unsigned makes overflow wrap instead of being signed overflow. For
            // example, a counter of 2147483647 plus 1 becomes -2147483648.
            counter = static_cast<int>(static_cast<unsigned>(counter) + static_cast<unsigned>(m_nValue));
        }
    return true;
}

IMPLEMENT_AI_COMMAND(CAICmdInvincible)

bool CAICmdInvincible::Update(CAIScriptHandle* owner) const
{
    // Any nonzero flag turns invincibility on and zero turns it off; this and dash below finish in
    // the same step.
    if (IAIScriptUnit* unit = AIScriptUnitOf(owner))
        unit->SetInvincible(m_bFlag != 0);
    return true;
}

IMPLEMENT_AI_COMMAND(CAICmdDash)

bool CAICmdDash::Update(CAIScriptHandle* owner) const
{
    if (IAIScriptUnit* unit = AIScriptUnitOf(owner))
        unit->SetRun(m_bFlag != 0);
    return true;
}
