#include "ai/BossScript/CAICmdMoveLine.h"

#include "ai/BossScript/AIScriptUnitOf.h"

IMPLEMENT_AI_COMMAND(CAICmdMoveLine, 1)

bool CAICmdMoveLine::Update(CAIScriptHandle* owner) const
{
    if (IAIScriptUnit* unit = AIScriptUnitOf(owner))
        unit->SetSpeed(m_nValue);
    return true;
}
