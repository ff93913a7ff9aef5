#pragma once
// The options: difficulty, music, sound effects and each player's input.
// Nothing but the music switch takes effect before the exit row is
// confirmed.
#include <cstdint>

#include "game/CProcess.h"
#include "sprites/CSprAni.h"

class CPOption : public CProcess {
    DECLARE_RTCLASS(CPOption)

public:
    enum : int16_t { ROW_DIFFICULTY, ROW_MUSIC, ROW_EFFECTS, ROW_PLAYER1, ROW_PLAYER2, ROW_EXIT };

    bool Init() override;
    void Act() override;
    void Draw(int mode) override;

    int16_t m_nRow = ROW_DIFFICULTY;
    int16_t m_nDifficulty = 1;
    uint8_t m_bEffectOff = 0;
    uint8_t m_bMusicOff = 0;
    uint8_t m_bJoystick[2] = {0, 0};
    bool m_bLeaving = false;  // the exit row was confirmed

private:
    void OnCommand(int button);
    void Leave();
};
