#pragma once
// The weapon the last boss throws.  Sequence 5 is the single straight
// throw across the boss's arena; the other sequences are the fan: each
// flies a parabola of its own angle and speed, stops going sideways after
// its range but keeps falling, sticks in the floor and blinks for 12 steps.
#include "entities/CIOrnament.h"

class CIOQuenWeapon : public CIOrnament {
    DECLARE_RTCLASS(CIOQuenWeapon)

public:
    // Depth sorted.
    CIOQuenWeapon();

    // Called right after creation.  A speed below 1.0 is kept at once; the
    // straight throw (sequence 5) takes no angle and speed otherwise.
    void Launch(int unused, uint16_t seq, float x, float y, float floorY, float angle, uint8_t facing, float range,
                float speed, float factor);
    void Act() override;
    // The vertical flight of the fan and its landing.
    void Fly();
    // Blinks white while stuck in the floor.
    void Draw(uint32_t mode) override;

    float m_fLaunchX = 0, m_fLaunchY = 0;
    uint8_t m_bLaunchFacing = 0;  // 1 = right
    uint8_t m_bLanded = 0;
    int32_t m_nLandedSteps = 0;
    float m_fRange = 0;
    float m_fSpeed = 0, m_fAngle = 0, m_fFactor = 0;
    int32_t m_nSteps = 0;
    // The distance flown beyond the range: the fall goes on along it.
    float m_fBeyond = 0;
};
