/*
 * Registers the one-shot effect. Each Act steps its animation and deletes it when StepAnimation
 * reports the end.
 */
#include "entities/effects/CIFOneAnimation.h"

#include "entities/EntityTypes.h"

IMPLEMENT_ENTITY_CLASS(CIFOneAnimation, CIFfect, ETT_EFFECT_ONEANIMATION)

void CIFOneAnimation::Act()
{
    if (StepAnimation(m_Ani, nullptr, nullptr))
        DeleteSelf();
}

void CIFOneAnimation::Draw(uint32_t mode) { CIFfect::Draw(mode); }
