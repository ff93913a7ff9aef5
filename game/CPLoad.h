#pragma once
// The first scene: the loading picture, then the resident sprite sets and
// the logo and opening movies, then the title.
#include <cstdint>

#include "game/CProcess.h"
#include "sprites/CSprAni.h"

class CPLoad : public CProcess {
    DECLARE_RTCLASS(CPLoad)

public:
    bool Init() override;
    void Act() override;
    void Draw(int mode) override;

    // The step on which the loading happens (the 52nd).
    static constexpr int LOAD_STEP = 51;
    // The loading lasts at least this long from that step.
    static constexpr uint32_t MIN_LOAD_MS = 2000;

    CSprAni m_Ani;
    int16_t m_nStep = 0;
};
