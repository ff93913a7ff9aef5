/*
 * Moves the boss's thrown weapons. Launch sets the start point, floor line, sequence and flight
 * values right after creation, and Act then picks one of two paths. Sequence 5 slides sideways at
 * a fixed minimum speed until it leaves a fixed x band. The other sequences move sideways up to
 * their range while Fly computes height from a parabola over the distance flown. On reaching the
 * floor line they land, freeze on frame 1 and blink in Draw until Act deletes them.
 */
#include "entities/ornaments/CIOQuenWeapon.h"

#include <cmath>

#include "entities/EntityTypes.h"
#include "sprites/CGSprManager.h"

IMPLEMENT_ENTITY_CLASS(CIOQuenWeapon, CIOrnament, ETT_QUEN_WEAPON)

namespace {
constexpr uint16_t SEQ_STRAIGHT = 5;
}

CIOQuenWeapon::CIOQuenWeapon() { m_dwFlags |= EF_DEPTH_SORTED; }

void CIOQuenWeapon::Launch(int, uint16_t seq, float x, float y, float floorY, float angle, uint8_t facing, float range,
                           float speed, float factor)
{
    // Only a slow speed is kept for the straight throw. A faster one leaves m_fSpeed at 0, which
    // Act raises to 20.
    if (speed < 1.0f)
        m_fSpeed = speed;
    m_fFloorY = floorY;
    m_fLaunchX = m_fX = x;
    m_fLaunchY = m_fY = y;
    m_Ani.SetAction(0, seq, 0);
    m_Ani.m_bFlip = m_bLaunchFacing = facing;
    m_fRange = range;
    m_fFactor = factor;
    // The fan restarts its step count and takes its own angle and speed.
    if (seq != SEQ_STRAIGHT) {
        m_nSteps = 0;
        m_fAngle = angle;
        m_fSpeed = speed;
    }
}

void CIOQuenWeapon::Act()
{
    ++m_nSteps;
    const bool right = m_Ani.m_bFlip != 0;
    if (m_Ani.m_nSeq == SEQ_STRAIGHT) {
        // The negated test also catches NaN: the straight throw moves at least 20 pixels a step.
        if (!(m_fSpeed >= 20.0f))
            m_fSpeed = 20.0f;
        m_fX += right ? m_fSpeed : -m_fSpeed;
        // Deleted as soon as x leaves the band from 2000 to 4000, including NaN.
        if (!(m_fX >= 2000.0f && m_fX <= 4000.0f))
            DeleteSelf();
        return;
    }
    if (m_bLanded) {
        // Landing sets the count to 1, so the stuck weapon lasts 11 more Act calls.
        if (++m_nLandedSteps >= 12)
            DeleteSelf();
        return;
    }
    const float d = std::fabs(m_fX - m_fLaunchX);
    // Leaving the camera by 100 pixels on the side it travels ends the throw before it lands.
    if (right ? m_fX > static_cast<float>(g_rcCamera.right + 100) : m_fX < static_cast<float>(g_rcCamera.left - 100)) {
        DeleteSelf();
        return;
    }
    // Past the range, x stops but m_fBeyond grows by the speed, so Fly keeps advancing along the
    // parabola and the weapon keeps falling in place.
    if (d < m_fRange)
        m_fX += right ? m_fSpeed : -m_fSpeed;
    else
        m_fBeyond += std::fabs(m_fSpeed);
    Fly();
}

void CIOQuenWeapon::Fly()
{
    if (m_bLanded)
        return;
    const float c = std::cos(m_fAngle);
    // A throw without speed or straight up has no parabola: it lands.
    const bool flat = !(m_fSpeed > 0.0f) || !(std::fabs(c) >= 1e-6f);
    // A non-finite height also lands the weapon rather than spreading NaN.
    if (m_fY >= m_fFloorY || flat || !std::isfinite(m_fY)) {
        m_bLanded = 1;
        m_nLandedSteps = 1;
        m_fY = m_fFloorY;
        m_Ani.SetFrame(1);
        return;
    }
    const float d = std::fabs(m_fX - m_fLaunchX) + m_fBeyond;
    // The height is tan(a)·d − d²/(2v²cos²a), scaled by the factor and subtracted, because screen
    // y grows downward. At 45 degrees, speed 10 and d = 10, this gives 10 − 100/100 = 9 times the
    // factor above the launch y.
    m_fY = m_fLaunchY - (std::tan(m_fAngle) * d - d * d / (2.0f * m_fSpeed * m_fSpeed * c * c)) * m_fFactor;
}

void CIOQuenWeapon::Draw(uint32_t)
{
    if (g_pSprManager == nullptr)
        return;
    // The count's low two bits give two white-tinted steps, then two normal ones.
    if (m_bLanded && (m_nLandedSteps & 3) >= 2) {
        g_pSprManager->SetTintColor(0xFFFFFF);
        g_pSprManager->DrawSprite(&m_Ani, m_fX, m_fY, SPR_DRAW_TINT, 20, 0, 0, false);
        return;
    }
    g_pSprManager->DrawSprite(&m_Ani, m_fX, m_fY, SPR_DRAW_NORMAL, 0, 0, 0, false);
}
