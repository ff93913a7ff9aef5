#pragma once
// The command recogniser: it watches the presses of each player's six
// buttons, reported once per logic step by the in-game interface, and turns
// the latest ones into commands (run, the two special attacks, the combined
// attack).  Pure logic: no input device, no entity.
//
// Use: for every player in play, every logic step, report each of the six
// buttons with PushKey (pressed or not) and send the hero the command it
// returns in place of the plain key message.  The tick counter advances on
// every report, so the time windows below are in reports, six per step.
#include <cstdint>

#include "core/CGObj.h"

// The state of one button as the recogniser saw it.
struct SButtonState {
    uint8_t m_bDown;   // the press was recorded and no release seen since
    uint32_t m_nHeld;  // steps reported pressed since that press
};

// One recorded press.
struct SKeyPress {
    uint8_t m_bState;    // the pressed value reported (non-zero)
    uint32_t m_nTicks;   // ticks since the previous recorded press or command
    uint32_t m_nButton;  // button index 0-5
};

class CGKeyGenerator : public CGObj {
    DECLARE_RTCLASS(CGKeyGenerator)

public:
    static constexpr int PLAYERS = 2;
    static constexpr int BUTTONS = 6;

    // The command messages returned (entity message ids).
    static constexpr uint32_t CMD_NONE = 0;
    static constexpr uint32_t CMD_RUN = 21;
    static constexpr uint32_t CMD_ATTACK_S1 = 27;
    static constexpr uint32_t CMD_ATTACK_S2 = 28;
    static constexpr uint32_t CMD_ATTACK_CA = 32;

    // Longest gap, in ticks, between two presses of a direction for a run,
    // and the bound (exclusive) between down and the second press of a
    // special attack.
    static constexpr uint32_t RUN_TICKS = 30;
    static constexpr uint32_t SPECIAL_TICKS = 35;

    // Reports one button of one player for this step; any non-zero pressed
    // value counts as pressed.  Returns a command id or CMD_NONE.  A player
    // outside 0..1 or a button outside 0..5 is ignored (CMD_NONE).
    uint32_t PushKey(int16_t player, uint32_t button, uint8_t pressed);

    // Forgets every press and button state (a new stage).
    void Clear();

    // Read access for the interface and the tests.
    const SButtonState& Button(int player, int button) const { return m_Button[player][button]; }
    int HistoryCount(int player) const { return m_nCount[player]; }
    // Entry i of the history, 0 the oldest.
    const SKeyPress& History(int player, int i) const { return m_History[player][i]; }
    uint32_t Tick(int player) const { return m_nTick[player]; }

private:
    // Between calls the history keeps its two newest presses; the third
    // place takes the press being recorded before the oldest is dropped.
    static constexpr int HISTORY = 3;

    void ClearHistory(int p) { m_nCount[p] = 0; }
    uint32_t Recognised(int p, uint32_t command);
    void Record(int p, uint32_t button, uint8_t pressed);
    const SKeyPress* Newest(int p) const { return m_nCount[p] > 0 ? &m_History[p][m_nCount[p] - 1] : nullptr; }

    SButtonState m_Button[PLAYERS][BUTTONS] = {};
    SKeyPress m_History[PLAYERS][HISTORY] = {};
    int m_nCount[PLAYERS] = {};
    uint32_t m_nTick[PLAYERS] = {};
};
