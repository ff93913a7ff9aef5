/*
 * Registers the floating text effect. Init picks its animation, Act steps and lifts it, and Draw
 * passes its fade.
 */
#include "entities/effects/CIFText.h"

#include "entities/EntityTypes.h"
#include "sprites/CGSprManager.h"

IMPLEMENT_ENTITY_CLASS(CIFText, CIFfect, ETT_EFFECT_TEXT)

void CIFText::Init(uint32_t anim) { m_Ani.SetAction(static_cast<uint16_t>(anim), 0, 0); }

void CIFText::Act()
{
    StepAnimation(m_Ani, nullptr, nullptr);
    // From age 15, at every fifth age, it rises 5 pixels and its fade grows by 3, capped at 32.
    // Age 75 deletes it.
    if (m_nAge > 10 && m_nAge % 5 == 0) {
        m_fY -= 5.0f;
        m_nFade = static_cast<uint16_t>(m_nFade + 3 > 32 ? 32 : m_nFade + 3);
    }
    if (m_nAge >= 75)
        DeleteSelf();
}

void CIFText::Draw(uint32_t)
{
    if (g_pSprManager != nullptr)
        g_pSprManager->DrawSprite(&m_Ani, m_fX, m_fY, SPR_DRAW_NORMAL, m_nFade, 0, 0, false);
}
