/*
 * Runs "run": Begin loads the unit's command counter with the value, clamping negatives to 0.
 * Update waits until the counter's Tick reports done, and End resets the counter.
 */
#include "ai/BossScript/CAICmdRun.h"

#include "ai/BossScript/AIScriptUnitOf.h"
#include "ai/BossScript/BossScriptTypes.h"

IMPLEMENT_AI_COMMAND(CAICmdRun)

void CAICmdRun::Begin(CAIScriptHandle* owner) const
{
    if (IAIScriptUnit* unit = AIScriptUnitOf(owner))
        unit->CommandCounter() = SAICommandCounter{m_nValue > 0 ? m_nValue : 0, true};
}

bool CAICmdRun::Update(CAIScriptHandle* owner) const
{
    IAIScriptUnit* unit = AIScriptUnitOf(owner);
    return unit == nullptr || unit->CommandCounter().Tick();
}

void CAICmdRun::End(CAIScriptHandle* owner) const
{
    if (IAIScriptUnit* unit = AIScriptUnitOf(owner))
        unit->CommandCounter() = SAICommandCounter{};
}
