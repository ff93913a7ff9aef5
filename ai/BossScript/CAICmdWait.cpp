/*
 * Halts the unit and waits through its shared command counter. Begin stops movement and loads
 * m_nValue with the flag set, Update ticks the counter and finishes at once when there is no unit,
 * and End resets the counter so the next command starts clean.
 */
#include "ai/BossScript/CAICmdWait.h"

#include "ai/BossScript/AIScriptUnitOf.h"
#include "ai/BossScript/BossScriptTypes.h"

IMPLEMENT_AI_COMMAND(CAICmdWait)

void CAICmdWait::Begin(CAIScriptHandle* owner) const
{
    if (IAIScriptUnit* unit = AIScriptUnitOf(owner)) {
        unit->Stand();
        unit->SetSpeed(0);
        unit->SetOrbit(0);
        unit->CommandCounter() = SAICommandCounter{m_nValue, true};
    }
}

bool CAICmdWait::Update(CAIScriptHandle* owner) const
{
    IAIScriptUnit* unit = AIScriptUnitOf(owner);
    return unit == nullptr || unit->CommandCounter().Tick();
}

void CAICmdWait::End(CAIScriptHandle* owner) const
{
    if (IAIScriptUnit* unit = AIScriptUnitOf(owner))
        unit->CommandCounter() = SAICommandCounter{};
}
