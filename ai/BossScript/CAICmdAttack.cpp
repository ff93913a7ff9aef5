#include "ai/BossScript/CAICmdAttack.h"

#include "ai/BossScript/AIScriptUnitOf.h"

IMPLEMENT_AI_COMMAND(CAICmdAttack, 5)

void CAICmdAttack::Begin(CAIScriptHandle* owner) const
{
    if (IAIScriptUnit* unit = AIScriptUnitOf(owner))
        unit->AttackStart(m_nValue);
}

bool CAICmdAttack::Update(CAIScriptHandle* owner) const
{
    IAIScriptUnit* unit = AIScriptUnitOf(owner);
    return unit == nullptr || unit->IsAttackEnd();
}

void CAICmdAttack::End(CAIScriptHandle* owner) const
{
    if (IAIScriptUnit* unit = AIScriptUnitOf(owner))
        unit->AttackEnd();
}
