#pragma once
// The players' buttons read once per logic step during a stage: keyboard
// (the DirectInput key state, or the window procedure's key table when the
// device could not be created) or joystick, every button of every player in
// play reported to the command recogniser and then to a sink (the in-game
// interface) as a key message or the command recognised.
//
// The interface owns one of these for the stage, skips ReadInput while the
// mission is paused or frozen, and delivers the sink's reports to the heroes.
#include <cstdint>

#include "game/CGGameManager.h"
#include "game/CGKeyGenerator.h"

struct SInputState;
class IPlayerKeySink;

class CGPlayerInput {
public:
    // The key messages are this plus the button (39 left ... 44 B).
    static constexpr uint32_t MSG_KEY = 39;
    static constexpr int PLAYERS = 2;

    // Keyboard button: with the device's key state (256 bytes, bit 0x80
    // pressed) a keypad direction that is up is stood in for by its arrow
    // key; without it (null) the key table is read as it is.  Scan codes
    // are taken modulo 256.
    static bool KeyboardButton(const SKeyConfig& cfg, int button, const uint8_t* deviceKeys, const SInputState& table);
    // Joystick button of joystick j (0 or 1) from the joystick bits.
    static bool JoystickButton(const SKeyConfig& cfg, int button, int joystick, const SInputState& table);

    // One step: player 0, then player 1 unless onePlayer; each player's six
    // buttons in the order B, A, left, right, up, down.
    void ReadInput(bool onePlayer, const SKeyConfig cfg[PLAYERS], const uint8_t* deviceKeys, const SInputState& table,
                   IPlayerKeySink& sink);
    // One button of one player: the message decided, the recogniser asked,
    // the state kept for the next step, then the sink told.  A player outside
    // 0..1 or a button outside 0..5 is ignored.
    void SendKey(int16_t player, uint32_t button, uint8_t pressed, IPlayerKeySink& sink);

    CGKeyGenerator m_KeyGen;
    // Each button as reported at the previous step.
    uint8_t m_bLastKey[PLAYERS][BTN_COUNT] = {};
};
