/*
 * Helpers for the boss classes. They map an action to an animation of the unit's sprite set, send
 * a knock-down straight to a victim's handler, play stage sounds, and truncate positions to whole
 * pixels with non-finite values kept in range.
 */
#include "entities/bosses/CIEBossClass.h"

#include <cmath>

#include "entities/CStage.h"
#include "sprites/CGSprManager.h"

int CIEBossClass::AnimOfAction(uint16_t action) const
{
    const uint16_t mapped = GetActionAnim(action);
    // A mapped action past the map's size returns -1 before actionMap is indexed.
    if (g_pSprManager == nullptr || mapped >= SPR_ACTION_COUNT)
        return -1;
    const SSprSet* set = g_pSprManager->SetOf(m_Ani.m_nSet);
    return set != nullptr ? set->actionMap[mapped] : -1;
}

void CIEBossClass::KnockDown(CIUnit* victim, int16_t power)
{
    victim->m_nState = 0;
    SMessage m{};
    m.m_nMsg = MSG_DAMAGE_D;
    m.m_nValue = power;
    m.m_wArg = m_Ani.m_bFlip;
    m.m_pSender = this;
    victim->OnMessage(&m);
}

void CIEBossClass::Sound(int id)
{
    if (g_pStage != nullptr)
        g_pStage->PlayEffect(id);
}

float CIEBossClass::Whole(float v)
{
    constexpr float kFar = 1073741824.0f;
    if (!(v > -kFar && v < kFar))
        return std::isnan(v) ? 0.0f : (v < 0 ? -kFar : kFar);
    return std::trunc(v);
}
