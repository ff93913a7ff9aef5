#include "ai/BossScript/CAICmdInvincible.h"

#include "ai/BossScript/AIScriptUnitOf.h"

IMPLEMENT_AI_COMMAND(CAICmdInvincible, 11)

bool CAICmdInvincible::Update(CAIScriptHandle* owner) const
{
    if (IAIScriptUnit* unit = AIScriptUnitOf(owner))
        unit->SetInvincible(m_bFlag != 0);
    return true;
}
