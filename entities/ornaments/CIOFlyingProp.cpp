/*
 * Runs the step shared by the post box and the signboard: fly off after being struck, otherwise
 * take the ordinary breakable step.
 */
#include "entities/ornaments/CIOFlyingProp.h"

#include "entities/units/CIUnit.h"
#include "sprites/CGSprManager.h"

CIOFlyingProp::CIOFlyingProp() { m_dwFlags |= EF_DEPTH_SORTED; }

void CIOFlyingProp::Init(uint32_t param)
{
    CIOrnament::Init(param);
    m_nDurability = 1;
}

void CIOFlyingProp::Act()
{
    if (m_nFlight == FLIGHT_RIGHT) {
        if (m_fX > static_cast<float>(g_rcCamera.right + 100)) {
            m_nFlight = FLIGHT_NONE;
            DeleteSelf();
        }
        m_fX += 40.0f;
        return;
    }
    if (m_nFlight == FLIGHT_LEFT) {
        if (m_fX < static_cast<float>(g_rcCamera.left - 100)) {
            m_nFlight = FLIGHT_NONE;
            DeleteSelf();
        }
        m_fX -= 40.0f;
        return;
    }
    // With no striker this step, the prop behaves like any breakable ornament.
    CIUnit* hero = FindStriker();
    if (hero == nullptr) {
        BreakableStep();
        return;
    }
    DropOnBlow();
    // A hero whose flip is set sends it right. The flight value also serves as the sequence of the
    // flying animation.
    m_nFlight = hero->m_Ani.m_bFlip ? FLIGHT_RIGHT : FLIGHT_LEFT;
    m_Ani.SetAction(0, static_cast<uint16_t>(m_nFlight), 0);
    // Zero durability once struck; the flight branches above run from then on.
    m_nDurability = 0;
}
