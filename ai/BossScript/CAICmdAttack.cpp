/*
 * Runs "attack": Begin starts the numbered attack on the unit and Update keeps the command going
 * until IsAttackEnd is true. End then calls AttackEnd. With no unit the command ends at once.
 */
#include "ai/BossScript/CAICmdAttack.h"

#include "ai/BossScript/AIScriptUnitOf.h"
#include "ai/BossScript/BossScriptTypes.h"

IMPLEMENT_AI_COMMAND(CAICmdAttack)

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
