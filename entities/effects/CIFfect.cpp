/*
 * Keeps each effect in the stage's effect list for its lifetime, steps its animation every Act,
 * and draws it at its position.
 */
#include "entities/effects/CIFfect.h"

#include "sprites/CGSprManager.h"

IMPLEMENT_RTCLASS_ABSTRACT(CIFfect, CIEntity)

CIFfect::CIFfect()
{
    m_dwFlags |= EF_ACTOR;
    EnterList(&CStage::m_EffectList, false);
}

CIFfect::~CIFfect() { LeaveList(&CStage::m_EffectList); }

void CIFfect::Act() { StepAnimation(m_Ani, nullptr, nullptr); }

void CIFfect::Draw(uint32_t)
{
    if (g_pSprManager != nullptr)
        g_pSprManager->DrawSprite(&m_Ani, m_fX, m_fY, SPR_DRAW_NORMAL, 0, 0, 0, false);
}
