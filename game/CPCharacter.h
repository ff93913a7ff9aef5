#pragma once
// The hero choice: two hero figures playing their moves, the first player
// picks one with left and right and confirms it; the chosen figure (both in
// a two-player game) jumps out and the chapter select follows.  Left alone,
// the scene confirms the current choice by itself.
#include <cstdint>

#include "game/CProcess.h"
#include "sprites/CSprAni.h"

class CIUShow;

class CPCharacter : public CProcess {
    DECLARE_RTCLASS(CPCharacter)

public:
    enum : int16_t { ST_CHOOSING, ST_CONFIRM, ST_LEAVING };
    enum : int16_t { LEFT, RIGHT };
    // The step on which an unattended choice is confirmed (the counter
    // before it is raised), and the step of the jump-out on which the scene
    // leaves.
    static constexpr int16_t LAST_CHOOSING_STEP = 250, LAST_JUMP_STEP = 20;

    ~CPCharacter() override;
    bool Init() override;
    void Act() override;
    void Draw(int mode) override;

    CIUShow* m_pShow[2] = {};  // left and right figure, null when absent
    CSprAni m_Background;
    CSprAni m_Panel[2];
    CSprAni m_Marker[2];
    float m_fMarkerX[2] = {50, 566}, m_fMarkerY[2] = {110, 110};
    float m_fCenterX = 320, m_fCenterY = 240;
    int16_t m_nState = ST_CHOOSING;
    int16_t m_nChoice = LEFT;
    int16_t m_nCounter = 0;
    uint8_t m_bOnePlayer = 1;
    uint8_t m_bDecided = 0;

private:
    // Replaces the figure of a side with a new one (hero type side + 1) at
    // its place, facing the middle.
    void CreateShow(int side);
    void DeleteShow(int side);
    // Whether a side's figure takes part: both in a two-player game, the
    // chosen one otherwise.
    bool InPlay(int side) const { return !m_bOnePlayer || side == m_nChoice; }
    void HandleInput();
    void Choose(int side);
    void Confirm();
    void JumpOut();
    void Leave(const char* next);
};
