/*
 * Registers the hit spark. Act steps its animation and deletes it once StepAnimation reports the
 * end, and Draw renders in glow mode.
 */
#include "entities/effects/CIFDamage.h"

#include "entities/EntityTypes.h"
#include "sprites/CGSprManager.h"

IMPLEMENT_ENTITY_CLASS(CIFDamage, CIFfect, ETT_EFFECT_DAMAGE)

void CIFDamage::Act()
{
    if (StepAnimation(m_Ani, nullptr, nullptr))
        DeleteSelf();
}

void CIFDamage::Draw(uint32_t)
{
    if (g_pSprManager != nullptr)
        g_pSprManager->DrawSprite(&m_Ani, m_fX, m_fY, SPR_DRAW_GLOW, 0, 0, 0, false);
}
