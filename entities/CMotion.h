#pragma once
// Flight parameters of an entity: speed, direction and flight time of the
// jump and fall parabolas.  At rest: speed 0, angle 270 degrees, t 0.
#include <cstdint>

#include "entities/CMotionBase.h"

class CMotion : public CMotionBase {
public:
    CMotion() { Reset(); }

    // Stores the angle with its radians, cosine and sine; scale 80.
    void SetAngle(float degrees);
    // Back to rest: t 0, speed 0, angle 270, scale 80.
    void Reset();

    float m_fSpeed = 0;
    float m_fAngle = 0;  // degrees
    float m_fRadian = 0;
    float m_fCos = 0;
    float m_fSin = 0;
    float m_fTime = 0;      // flight time; one logic step is 0.04
    int32_t m_nLastDy = 0;  // the last vertical step
    float m_fScale = 80.0f;
};
