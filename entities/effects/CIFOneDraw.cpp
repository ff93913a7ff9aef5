#include "entities/effects/CIFOneDraw.h"

#include "entities/EntityTypes.h"

IMPLEMENT_RTCLASS_TYPE(CIFOneDraw, CIFfect, ETT_EFFECT_ONEDRAW, "ETT_Effect_OneDraw")

void CIFOneDraw::Act()
{
    const int32_t c = m_nCountdown;
    m_nCountdown = c - 1;
    if (c < 0)
        DeleteSelf();
}

void CIFOneDraw::Draw(uint32_t mode) { CIFfect::Draw(mode); }
