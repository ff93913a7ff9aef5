/*
 * Keeps the angle's derived values in step: setting the angle also recomputes radians, cosine,
 * sine and scale.
 */
#include "entities/CMotion.h"

#include <cmath>

void CMotion::SetAngle(float degrees)
{
    m_fAngle = degrees;
    m_fRadian = static_cast<float>(static_cast<double>(degrees) * 0.01745328888888889);
    m_fCos = std::cos(m_fRadian);
    m_fSin = std::sin(m_fRadian);
    m_fScale = 80.0f;
}

void CMotion::Reset()
{
    m_fTime = 0;
    m_fSpeed = 0;
    SetAngle(270.0f);
}
