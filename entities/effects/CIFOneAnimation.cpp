#include "entities/effects/CIFOneAnimation.h"

#include "entities/EntityTypes.h"

IMPLEMENT_RTCLASS_TYPE(CIFOneAnimation, CIFfect, ETT_EFFECT_ONEANIMATION, "ETT_Effect_OneAnimation")

void CIFOneAnimation::Act()
{
    if (StepAnimation(m_Ani, nullptr, nullptr))
        DeleteSelf();
}

void CIFOneAnimation::Draw(uint32_t mode) { CIFfect::Draw(mode); }
