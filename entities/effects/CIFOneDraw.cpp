/*
 * Registers the effect. Act only counts down, deleting once the old count is negative.
 */
#include "entities/effects/CIFOneDraw.h"

#include "entities/EntityTypes.h"

IMPLEMENT_ENTITY_CLASS(CIFOneDraw, CIFfect, ETT_EFFECT_ONEDRAW)

void CIFOneDraw::Act()
{
    const int32_t c = m_nCountdown;
    m_nCountdown = c - 1;
    // With a count of 2, the fourth Act deletes it.
    if (c < 0)
        DeleteSelf();
}

void CIFOneDraw::Draw(uint32_t mode) { CIFfect::Draw(mode); }
