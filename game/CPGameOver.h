#pragma once
// Game over: one picture for the hero (or both players), then the ranking,
// after a command of either player or about ten seconds.
#include <cstdint>

#include "game/CProcess.h"
#include "sprites/CSprAni.h"

class CPGameOver : public CProcess {
    DECLARE_RTCLASS(CPGameOver)

public:
    // The step on which the scene leaves by itself (the counter before it
    // is raised).
    static constexpr uint16_t LAST_STEP = 251;

    bool Init() override;
    void Act() override;
    void Draw(int mode) override;

    CSprAni m_Picture;
    float m_fX = 320, m_fY = 240;
    uint16_t m_nCounter = 0;

private:
    void Leave();
};
