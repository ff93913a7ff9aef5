#pragma once
// Plays the animation given to Init, rises and fades, gone after 75 steps.
#include <cstdint>

#include "entities/effects/CIFfect.h"

class CIFText : public CIFfect {
    DECLARE_RTCLASS(CIFText)

public:
    // The body plays animation anim, sequence 0, frame 0.
    void Init(uint32_t anim) override;
    void Act() override;
    // Normal mode with the fade level (0 opaque, 32 invisible).
    void Draw(uint32_t mode) override;

    uint16_t m_nFade = 0;
    uint32_t m_dwUnused[2] = {};
};
