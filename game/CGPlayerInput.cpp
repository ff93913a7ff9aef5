/*
 * Reads every button of every player in play from the keyboard or a joystick and passes it through
 * SendKey, which asks the recogniser for a command and then tells the sink. Each button is
 * reported every step, pressed or not, so releases also reach the recogniser.
 */
#include "game/CGPlayerInput.h"

#include "display/SInputState.h"
#include "game/IPlayerKeySink.h"

namespace {

// Keypad 8, 4, 6 and 2 and the arrow keys that stand in for them.
constexpr uint8_t kKeypad[4] = {0x48, 0x4B, 0x4D, 0x50};
constexpr uint8_t kArrow[4] = {0xC8, 0xCB, 0xCD, 0xD0};

// B comes before A so that the recogniser, on A's press, sees a B pressed in the same step while
// its m_nHeld is still 0.
constexpr int kReportOrder[BTN_COUNT] = {BTN_B, BTN_A, BTN_LEFT, BTN_RIGHT, BTN_UP, BTN_DOWN};

// 0x10 << shift kept to the 16 joystick bits (a large button number shifts
// everything out).
uint16_t ButtonBit(uint64_t shift) { return shift >= 16 ? 0 : static_cast<uint16_t>(0x10u << shift); }

}  // namespace

bool CGPlayerInput::KeyboardButton(const SKeyConfig& cfg, int button, const uint8_t* deviceKeys,
                                   const SInputState& table)
{
    if (button < 0 || button >= BTN_COUNT)
        return false;
    // Only the low byte of the configured key is used, so it always indexes within the 256-byte
    // key state.
    const uint8_t code = static_cast<uint8_t>(cfg.dwKey[button] & 0xFF);
    if (deviceKeys == nullptr)
        return table.IsKeyDown(code);
    if (deviceKeys[code] & 0x80)
        return true;
    for (int i = 0; i < 4; ++i)
        if (code == kKeypad[i])
            return (deviceKeys[kArrow[i]] & 0x80) != 0;
    return false;
}

bool CGPlayerInput::JoystickButton(const SKeyConfig& cfg, int button, int joystick, const SInputState& table)
{
    // Joystick 1's bits sit 8 above joystick 0's. For example, dwJoyA 2 on joystick 1 tests 0x10
    // << 10 = 0x4000.
    const unsigned shift = joystick == 1 ? 8 : 0;
    switch (button) {
    case BTN_LEFT:
        return table.TestBits(static_cast<uint16_t>(JOY1_LEFT << shift));
    case BTN_RIGHT:
        return table.TestBits(static_cast<uint16_t>(JOY1_RIGHT << shift));
    case BTN_UP:
        return table.TestBits(static_cast<uint16_t>(JOY1_UP << shift));
    case BTN_DOWN:
        return table.TestBits(static_cast<uint16_t>(JOY1_DOWN << shift));
    case BTN_A:
        return table.TestBits(ButtonBit(uint64_t{cfg.dwJoyA} + shift));
    case BTN_B:
        return table.TestBits(ButtonBit(uint64_t{cfg.dwJoyB} + shift));
    default:
        return false;
    }
}

void CGPlayerInput::ReadInput(bool onePlayer, const SKeyConfig cfg[PLAYERS], const uint8_t* deviceKeys,
                              const SInputState& table, IPlayerKeySink& sink)
{
    int joysticks = 0;
    for (int p = 0; p < (onePlayer ? 1 : PLAYERS); ++p) {
        const SKeyConfig& c = cfg[p];
        const bool keyboard = c.bKeyboard != 0;
        // Joysticks are handed to non-keyboard players in order, so a joystick player 1 behind a
        // keyboard player 0 reads joystick 0.
        const int joystick = keyboard ? -1 : joysticks++;
        for (int b : kReportOrder) {
            bool down = false;
            if (keyboard)
                down = KeyboardButton(c, b, deviceKeys, table);
            else if (joystick < 2)
                down = JoystickButton(c, b, joystick, table);
            SendKey(static_cast<int16_t>(p), static_cast<uint32_t>(b), down ? 1 : 0, sink);
        }
    }
}

void CGPlayerInput::SendKey(int16_t player, uint32_t button, uint8_t pressed, IPlayerKeySink& sink)
{
    if (player < 0 || player >= PLAYERS || button >= BTN_COUNT)
        return;
    // A and B are sent on the step of the press and while up, not while held.
    const bool withheld = (button == BTN_A || button == BTN_B) && m_bLastKey[player][button] != 0;
    uint32_t msg = MSG_KEY + button;
    if (const uint32_t command = m_KeyGen.PushKey(player, button, pressed))
        msg = command;
    m_bLastKey[player][button] = pressed;
    sink.OnPlayerKey(player, button, msg, pressed, withheld);
}
