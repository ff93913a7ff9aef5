#include "platform/audio/SoftLimiter.h"

#include <algorithm>
#include <cmath>

namespace plat {

void SoftLimiter::SetRate(uint32_t rate)
{
    if (rate == m_nRate || rate == 0)
        return;
    m_nRate = rate;
    m_nHoldFrames = static_cast<uint32_t>(static_cast<uint64_t>(rate) * kHoldMs / 1000);
    m_nSilenceFrames = static_cast<uint32_t>(static_cast<uint64_t>(rate) * kSilenceMs / 1000);
    m_fRelease = static_cast<float>(std::exp(-1000.0 / (static_cast<double>(kReleaseMs) * rate)));
}

float SoftLimiter::Curve(float x)
{
    if (x <= kKnee)
        return x;
    // Leaves the knee at a slope of 1 and flattens toward the ceiling.
    constexpr float span = kCeiling - kKnee;
    return kKnee + span * std::tanh((x - kKnee) / span);
}

void SoftLimiter::Apply(float& left, float& right)
{
    const float peak = std::max(std::fabs(left), std::fabs(right));
    if (peak >= 1.0f) {
        m_nSilence = 0;
    } else if (m_nSilence < m_nSilenceFrames && ++m_nSilence == m_nSilenceFrames) {
        // Frames under one step of the output, silent at any gain.
        m_fGain = 1.0f;
        m_nHold = 0;
    }
    if (m_nHold > 0) {
        --m_nHold;
    } else if (m_fGain < 1.0f) {
        m_fGain = 1.0f - (1.0f - m_fGain) * m_fRelease;
        if (m_fGain > 0.9999f)
            m_fGain = 1.0f;
    }
    if (peak > kKnee) {
        // The gain that puts this frame on the curve; a peak that needs
        // less than the present gain starts the hold again.
        const float want = Curve(peak) / peak;
        if (want <= m_fGain) {
            m_fGain = want;
            m_nHold = m_nHoldFrames;
        }
    }
    if (m_fGain < 1.0f) {
        left *= m_fGain;
        right *= m_fGain;
    }
}

}  // namespace plat
