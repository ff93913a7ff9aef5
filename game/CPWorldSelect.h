#pragma once
// The chapter select: the chapters unlocked at the current difficulty, read
// from the progress file, as buttons; the players move between them, confirm
// one, and the first stage of that chapter starts.
#include <cstdint>

#include "game/CProcess.h"
#include "sprites/CSprAni.h"

class CPWorldSelect : public CProcess {
    DECLARE_RTCLASS(CPWorldSelect)

public:
    enum : int32_t { ST_CHOOSING, ST_CURSOR, ST_CURSOR_CONFIRM, ST_CONFIRM, ST_LEAVE, ST_LEFT };
    static constexpr int CHAPTERS = 9;
    static constexpr int CURSOR_POSITIONS = 10;
    // Steps each confirmation picture is held before the next one.
    static constexpr int32_t CURSOR_HOLD = 8, CONFIRM_HOLD = 12;

    bool Init() override;
    void Act() override;
    void Draw(int mode) override;

    // The stage index a chapter starts with (0..8; others start stage 0).
    static int16_t FirstStage(int chapter);

    int32_t m_nState = ST_CHOOSING;
    int32_t m_nSelect = 0;
    CSprAni m_Background;
    CSprAni m_Button[CHAPTERS];
    CSprAni m_Cursor;
    CSprAni m_Confirm;
    float m_fCursorX[CURSOR_POSITIONS] = {};
    float m_fCursorY[CURSOR_POSITIONS] = {};
    int32_t m_nCounter = 0;

private:
    // The highest chapter that can be chosen, 0..CHAPTERS - 1.
    int LastChapter() const;
    void Choose();
    void Move(int by);
    // One step of a picture played once and then held on its last frame:
    // true (and the counter back at 0) on the hold-th step after the one on
    // which it passed its end.
    bool PlayThenHold(CSprAni& ani, int32_t hold);
    void Leave(const char* next);
};
