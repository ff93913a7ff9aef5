#pragma once
// The soft limit at the end of the mix (16-bit range, stereo frames).
//
// A sum of sounds whose peaks stay under the knee passes as it is, sample for
// sample.  A louder one is turned down as a whole, never clipped: the gain
// falls at once, far enough that the frame lands on a curve rounding off
// toward the ceiling (below full scale), holds while the peaks go on, then
// comes back slowly once they have passed.  So any pile-up of sounds keeps
// its shape -- a blow over the music stays a blow, without the flat tops and
// full-band clicks of a clipped sum -- and no sample reaches full scale.
// Both channels take one gain, so nothing moves across the stereo image.
// After a moment of silence (a sum that rounds to nothing whatever the gain)
// the gain is back at 1 at once, so what plays next starts unchanged.
#include <cstdint>

namespace plat {

class SoftLimiter {
public:
    // Where the rounding starts and what it never reaches (16-bit units).
    static constexpr float kKnee = 0.8f * 32768.0f;
    static constexpr float kCeiling = 0.97f * 32768.0f;
    // How long the gain holds after a peak, and how fast it comes back (it
    // closes the gap to 1 by e every kReleaseMs).
    static constexpr uint32_t kHoldMs = 20;
    static constexpr uint32_t kReleaseMs = 100;
    static constexpr uint32_t kSilenceMs = 10;

    // The frame rate of the mix; the gain keeps what it is.
    void SetRate(uint32_t rate);
    // One frame, in place.
    void Apply(float& left, float& right);
    // What a lone peak of |x| comes out as (x itself up to the knee).
    static float Curve(float x);

private:
    uint32_t m_nRate = 0;
    uint32_t m_nHoldFrames = 0;
    uint32_t m_nHold = 0;
    uint32_t m_nSilenceFrames = 0;
    uint32_t m_nSilence = 0;
    float m_fRelease = 0.0f;
    float m_fGain = 1.0f;
};

}  // namespace plat
