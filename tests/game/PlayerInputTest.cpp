#include <gtest/gtest.h>

#include <vector>

#include "display/CGMessage.h"
#include "display/SInputState.h"
#include "game/CGGameManager.h"
#include "game/CGPlayerInput.h"
#include "game/IPlayerKeySink.h"
#include "platform/window/WindowMessages.h"

namespace {

using K = CGKeyGenerator;

struct SReport {
    int player;
    uint32_t button, msg;
    uint8_t pressed;
    bool withheld;
    bool operator==(const SReport&) const = default;
};

class Recorder : public IPlayerKeySink {
public:
    void OnPlayerKey(int player, uint32_t button, uint32_t msg, uint8_t pressed, bool withheld) override
    {
        reports.push_back({player, button, msg, pressed, withheld});
    }
    // What the hero of player p was sent for button b (messages not withheld).
    std::vector<uint32_t> Sent(int p, uint32_t b) const
    {
        std::vector<uint32_t> v;
        for (const SReport& r : reports)
            if (r.player == p && r.button == b && !r.withheld)
                v.push_back(r.msg * 10 + r.pressed);
        return v;
    }
    std::vector<SReport> reports;
};

SKeyConfig Keyboard(uint32_t left, uint32_t right, uint32_t up, uint32_t down, uint32_t a, uint32_t b)
{
    return SKeyConfig{1, {left, right, up, down, a, b}, {}, 1, 0};
}
SKeyConfig Joystick(uint32_t joyA, uint32_t joyB) { return SKeyConfig{0, {}, {}, joyA, joyB}; }

const SKeyConfig kPlayer1 = Keyboard(0x4B, 0x4D, 0x48, 0x50, 0x34, 0x35);

TEST(PlayerInput, KeyboardButtonsOnTheDeviceAndOnTheKeyTable)
{
    uint8_t keys[256] = {};
    SInputState table;
    // Device path: keypad directions also answer to the arrow keys.
    keys[0xCB] = 0x80;  // left arrow
    keys[0xD0] = 0x80;  // down arrow
    keys[0x35] = 0x01;  // without bit 0x80: not pressed
    EXPECT_TRUE(CGPlayerInput::KeyboardButton(kPlayer1, BTN_LEFT, keys, table));
    EXPECT_TRUE(CGPlayerInput::KeyboardButton(kPlayer1, BTN_DOWN, keys, table));
    EXPECT_FALSE(CGPlayerInput::KeyboardButton(kPlayer1, BTN_RIGHT, keys, table));
    EXPECT_FALSE(CGPlayerInput::KeyboardButton(kPlayer1, BTN_B, keys, table));
    // No stand-in for other keys.
    const SKeyConfig letters = Keyboard(0x22, 0x24, 0x15, 0x23, 0x2C, 0x2D);
    keys[0xA2] = 0x80;
    EXPECT_FALSE(CGPlayerInput::KeyboardButton(letters, BTN_LEFT, keys, table));
    // A configured code past 255 is taken modulo 256.
    const SKeyConfig wide = Keyboard(0x1234B, 0, 0, 0, 0, 0xFFFFFF35);
    keys[0x35] = 0x80;
    EXPECT_TRUE(CGPlayerInput::KeyboardButton(wide, BTN_LEFT, keys, table));
    EXPECT_TRUE(CGPlayerInput::KeyboardButton(wide, BTN_B, keys, table));

    // Key-table path (no device): the window procedure keeps the scan code
    // without the extended bit, so the left arrow (E0 4B) marks 0x4B just as
    // keypad 4 does and works for a player configured on keypad 4.
    g_InputState.Reset();
    g_Message.WndProc(nullptr, plat::WM_KEYDOWN, 0, (0x4B << 16) | (1 << 24));
    EXPECT_TRUE(CGPlayerInput::KeyboardButton(kPlayer1, BTN_LEFT, nullptr, g_InputState));
    g_Message.WndProc(nullptr, plat::WM_KEYUP, 0, (0x4B << 16) | (1 << 24));
    EXPECT_FALSE(CGPlayerInput::KeyboardButton(kPlayer1, BTN_LEFT, nullptr, g_InputState));
    // The table has no stand-in: a marked 0xCB is not keypad 4.
    table.SetKey(0xCB, 1);
    EXPECT_FALSE(CGPlayerInput::KeyboardButton(kPlayer1, BTN_LEFT, nullptr, table));
    g_InputState.Reset();
    g_Message.ClearEvents();
}

TEST(PlayerInput, JoysticksGoToJoystickPlayersInTurn)
{
    SInputState table;
    table.SetBits(JOY1_LEFT | (JOY1_BUTTON0 << 2));         // joystick 1: left, button 2
    table.SetBits((JOY1_DOWN << 8) | (JOY1_BUTTON0 << 9));  // joystick 2: down, button 1
    const SKeyConfig cfg[2][2] = {
        {kPlayer1, Joystick(2, 3)},       // keyboard + joystick: player 2 reads joystick 1
        {Joystick(0, 2), Joystick(1, 0)}  // both on joysticks: player 2 reads joystick 2
    };
    struct Case {
        int config, player;
        std::vector<uint32_t> down;  // buttons reported pressed
    };
    for (const Case& c :
         {Case{0, 1, {BTN_A, BTN_LEFT}}, Case{1, 0, {BTN_B, BTN_LEFT}}, Case{1, 1, {BTN_A, BTN_DOWN}}}) {
        CGPlayerInput in;
        Recorder rec;
        in.ReadInput(false, cfg[c.config], nullptr, table, rec);
        std::vector<uint32_t> down;
        for (const SReport& r : rec.reports)
            if (r.player == c.player && r.pressed)
                down.push_back(r.button);
        EXPECT_EQ(down, c.down) << "config " << c.config << " player " << c.player;
    }
    // Button numbers too large for the bits read nothing.
    EXPECT_FALSE(CGPlayerInput::JoystickButton(Joystick(40, 0xFFFFFFFF), BTN_A, 1, table));
    EXPECT_FALSE(CGPlayerInput::JoystickButton(Joystick(40, 0xFFFFFFFF), BTN_B, 0, table));
}

TEST(PlayerInput, EveryButtonIsReportedInOrderAndOnePlayerReadsOnlyPlayerOne)
{
    uint8_t keys[256] = {};
    SInputState table;
    // Player 2's configuration must not be read in a one-player game.
    const SKeyConfig cfg[2] = {kPlayer1, Joystick(0xFFFFFFFF, 0xFFFFFFFF)};
    CGPlayerInput in;
    Recorder rec;
    in.ReadInput(true, cfg, keys, table, rec);
    ASSERT_EQ(rec.reports.size(), 6u);
    const uint32_t order[6] = {BTN_B, BTN_A, BTN_LEFT, BTN_RIGHT, BTN_UP, BTN_DOWN};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(rec.reports[i].player, 0);
        EXPECT_EQ(rec.reports[i].button, order[i]);
        EXPECT_EQ(rec.reports[i].msg, CGPlayerInput::MSG_KEY + order[i]);
    }
}

TEST(PlayerInput, AAndBAreSentOnThePressAndWhileUpDirectionsEveryStep)
{
    uint8_t keys[256] = {};
    SInputState table;
    const SKeyConfig cfg[2] = {kPlayer1, kPlayer1};
    CGPlayerInput in;
    Recorder rec;
    auto step = [&](std::initializer_list<int> down) {
        for (int k : {0x34, 0x35, 0x4B, 0x4D, 0x48, 0x50, 0xCB})
            keys[k] = 0;
        for (int k : down)
            keys[k] = 0x80;
        in.ReadInput(true, cfg, keys, table, rec);
    };
    step({});
    step({0x34});  // A pressed
    step({0x34});  // held
    step({});      // released
    step({});
    const uint32_t A = CGPlayerInput::MSG_KEY + BTN_A;
    EXPECT_EQ(rec.Sent(0, BTN_A), (std::vector<uint32_t>{A * 10, A * 10 + 1, A * 10}));
    const uint32_t L = CGPlayerInput::MSG_KEY + BTN_LEFT;
    EXPECT_EQ(rec.Sent(0, BTN_LEFT), std::vector<uint32_t>(5, L * 10));
    // Every report reaches the sink, withheld or not, with its state.
    EXPECT_EQ(rec.reports.size(), 30u);
    EXPECT_EQ(rec.reports[6 * 2 + 1], (SReport{0, BTN_A, A, 1, true}));
    EXPECT_EQ(rec.reports[6 * 3 + 1], (SReport{0, BTN_A, A, 0, true}));

    // Commands replace the key message; A and B together: B is looked at
    // first, A then makes the combined attack.
    rec.reports.clear();
    step({0x34, 0x35});
    EXPECT_EQ(rec.reports[0], (SReport{0, BTN_B, CGPlayerInput::MSG_KEY + BTN_B, 1, false}));
    EXPECT_EQ(rec.reports[1], (SReport{0, BTN_A, K::CMD_ATTACK_CA, 1, false}));
    // Two taps of the left arrow two steps apart: a run.
    rec.reports.clear();
    step({});
    step({0xCB});
    step({});
    step({0xCB});
    EXPECT_EQ(rec.reports[6 * 3 + 2], (SReport{0, BTN_LEFT, K::CMD_RUN, 1, false}));

    // Out-of-range players and buttons are ignored.
    rec.reports.clear();
    in.SendKey(2, BTN_A, 1, rec);
    in.SendKey(-1, BTN_A, 1, rec);
    in.SendKey(0, 6, 1, rec);
    EXPECT_TRUE(rec.reports.empty());
}

}  // namespace
