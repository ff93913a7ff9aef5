// The players' keys and joysticks through the real window and message
// loop: which buttons reach which hero, the real hero's moves from the
// keyboard, and when the buttons are not read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InterfaceFixture.h"
#include "entities/heroes/CIPlayer.h"
#include "platform/window/InputTranslator.h"
#include "platform/window/Joystick.h"
#include "platform/window/KeyboardDevice.h"
#include "platform/window/ScriptedInput.h"

namespace {

// Each player's six buttons, pressed one after another (400 ms apart, held
// 200 ms) by scripted input through the real window and message loop: player
// 0 in order, player 1 in reverse order at the same time.  Each hero gets
// its own buttons, in its own order, as key messages with the pressed flag
// and in its held-key bytes.
TEST_F(Interface, BothPlayersButtonsReachTheirHeroesOnKeyboardAndJoystick)
{
    const char* p0Keys[6] = {"0x4B", "0x4D", "0x48", "0x50", "0x34", "0x35"};  // keypad, full stop, slash
    const char* p0Arrows[6] = {"LEFT", "RIGHT", "UP", "DOWN", "0x34", "0x35"};
    const char* p1Keys[6] = {"G", "J", "Y", "H", "Z", "X"};
    struct Case {
        const char* name;
        const char* const* keys0;  // null: joystick
        const char* const* keys1;
        bool device;
    } cases[] = {
        {"keyboard device", p0Keys, p1Keys, true},
        {"arrows stand in for the keypad", p0Arrows, p1Keys, true},
        {"window key table", p0Keys, p1Keys, false},
        {"arrows on the key table", p0Arrows, p1Keys, false},
        {"player 0 on joystick 1", nullptr, p1Keys, true},
        {"player 1 alone on a joystick reads joystick 1", p0Keys, nullptr, true},
        {"both on joysticks", nullptr, nullptr, true},
    };
    const char* stick[4] = {"left", "right", "up", "down"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_told[0].clear();
        g_told[1].clear();
        g_pGameManager->SetDefaultKey();
        g_pGameManager->m_KeyConfig[0].bKeyboard = c.keys0 != nullptr;
        g_pGameManager->m_KeyConfig[1].bKeyboard = c.keys1 != nullptr;
        plat::KeyboardDevice::ClearFailures();
        if (!c.device)
            plat::KeyboardDevice::InjectFailure(plat::KeyboardCall::CreateInput, plat::E_FAIL);
        CPMission* m = Start(3, false);
        ASSERT_NE(m, nullptr);
        CGInterface* hud = m->Interface();
        EXPECT_EQ(hud->m_bKeyDevice, c.device ? 1 : 0);
        Listen(hud, 2);
        m->m_bFreeze = 0;
        std::string script;
        int joystick = 0;
        for (int p = 0; p < 2; ++p) {
            const char* const* keys = p == 0 ? c.keys0 : c.keys1;
            const int joy = keys == nullptr ? ++joystick : 0;
            if (joy != 0) {
                plat::Joystick::Attach(joy - 1, true);
                ASSERT_TRUE(plat::Joystick::SetCapture(hwnd, joy - 1, 10, false));
            }
            for (int i = 0; i < 6; ++i) {
                const int b = p == 0 ? i : 5 - i;
                const std::string at = std::to_string(i * 400 + 100), up = std::to_string(i * 400 + 300);
                const std::string j = std::to_string(joy);
                if (keys != nullptr) {
                    script += at + " key " + keys[b] + " down\n" + up + " key " + keys[b] + " up\n";
                } else if (b < 4) {
                    script += at + " joy " + j + " stick " + stick[b] + "\n" + up + " joy " + j + " stick centre\n";
                } else {
                    const std::string n = b == BTN_A ? "1" : "0";  // the default A 1, B 0
                    script +=
                        at + " joy " + j + " button " + n + " down\n" + up + " joy " + j + " button " + n + " up\n";
                }
            }
        }
        std::vector<plat::ScriptedEvent> events;
        std::string error;
        ASSERT_TRUE(plat::ScriptedInput::Parse(script, events, error)) << error;
        plat::ScriptedInput::Install(std::move(events));
        std::vector<int> held[2];
        for (int step = 0; step < 70; ++step) {
            Steps(1);
            ASSERT_EQ(g_pMission, m);
            for (int p = 0; p < 2; ++p) {
                auto* h = static_cast<CIUnit*>(g_pEntityManager->GetEntity(hud->m_hPlayer[p]));
                for (int b = 0; b < 6; ++b)
                    if (h->m_bKeyDown[b] && (held[p].empty() || held[p].back() != b))
                        held[p].push_back(b);
            }
        }
        EXPECT_EQ(plat::ScriptedInput::Pending(), 0u);
        for (int p = 0; p < 2; ++p) {
            SCOPED_TRACE(p);
            std::vector<int> pressed;
            for (const SMessage& msg : g_told[p]) {
                EXPECT_GE(msg.m_nMsg, MSG_KEY_LEFT);  // no command from these presses
                EXPECT_LE(msg.m_nMsg, MSG_KEY_B);
                const int b = msg.m_nMsg - MSG_KEY;
                if (msg.m_wArg == 1 && (pressed.empty() || pressed.back() != b))
                    pressed.push_back(b);
            }
            const std::vector<int> order =
                p == 0 ? std::vector<int>{0, 1, 2, 3, 4, 5} : std::vector<int>{5, 4, 3, 2, 1, 0};
            EXPECT_EQ(pressed, order);
            EXPECT_EQ(held[p], order);
        }
        g_GameProc.ReleaseProcess();
        plat::Joystick::Reset();
        g_InputState.Reset();
    }
}

// The real hero under scripted keys through the window and message loop:
// it drops in, walks right on keypad 6, runs on a double tap, jumps on A,
// attacks on B and pays the command attack on A and B together.
TEST_F(Interface, TheHeroWalksRunsJumpsAndAttacksFromTheKeyboard)
{
    CPMission* m = Start(3, true);
    ASSERT_NE(m, nullptr);
    m->m_bFreeze = 0;
    CGInterface* hud = m->Interface();
    auto hero = [&] { return static_cast<CIPlayer*>(g_pEntityManager->GetEntity(hud->m_hPlayer[0])); };
    ASSERT_NE(hero(), nullptr);
    ASSERT_TRUE(hero()->GetClass()->IsKindOf(&CIPlayer::classCIPlayer));
    const char* script =
        "1000 key 0x4D down\n1400 key 0x4D up\n"                                         // walk
        "2000 key 0x4D down\n2080 key 0x4D up\n2160 key 0x4D down\n2600 key 0x4D up\n"   // run
        "3000 key 0x34 down\n3080 key 0x34 up\n"                                         // jump
        "4500 key 0x35 down\n4580 key 0x35 up\n"                                         // attack
        "5500 key 0x34 down\n5500 key 0x35 down\n5600 key 0x34 up\n5600 key 0x35 up\n";  // command attack
    std::vector<plat::ScriptedEvent> events;
    std::string error;
    ASSERT_TRUE(plat::ScriptedInput::Parse(script, events, error)) << error;
    plat::ScriptedInput::Install(std::move(events));
    std::vector<int> states;
    float walkedTo = 0, ranTo = 0;
    bool ran = false;
    for (int step = 0; step < 170; ++step) {
        Steps(1);
        CIPlayer* h = hero();
        ASSERT_NE(h, nullptr);
        if (states.empty() || states.back() != h->m_nState)
            states.push_back(h->m_nState);
        ran |= h->m_bRunning != 0;
        if (step == 45)
            walkedTo = h->m_fX;
        if (step == 72)
            ranTo = h->m_fX;
    }
    EXPECT_EQ(plat::ScriptedInput::Pending(), 0u);
    const std::vector<int> expected = {MSG_APPEAR, MSG_STAND,                            // drops in
                                       MSG_MOVE,   MSG_STAND,                            // walks
                                       MSG_MOVE,   MSG_STAND, MSG_MOVE,      MSG_STAND,  // taps, then runs
                                       MSG_JUMP,   MSG_STAND, MSG_ATTACK_N1, MSG_STAND, MSG_ATTACK_CA, MSG_STAND};
    EXPECT_EQ(states, expected);
    EXPECT_TRUE(ran);
    EXPECT_GT(walkedTo, 50.0f);
    EXPECT_GT(ranTo - walkedTo, walkedTo - 50.0f);  // running covers more ground
    EXPECT_EQ(g_pMissionCfg->m_Player[0].m_nLife, 300 - 30);
    EXPECT_EQ(hero()->m_Param.m_nHP, 300 - 30);
}

// Held A is sent once; a paused or frozen stage reads no buttons at all; a
// hero that is gone gets nothing while the recogniser still runs.
TEST_F(Interface, HeldButtonsPauseFreezeAndAbsentHeroes)
{
    CPMission* m = Start(3, true);
    CGInterface* hud = m->Interface();
    Listen(hud, 1);
    m->m_bFreeze = 0;
    plat::HostEvent k;
    k.kind = plat::HostEvent::Key;
    k.key = plat::InputTranslator::FindKeyByDik(0x34)->hid;  // player 0's A
    k.down = true;
    plat::InputTranslator::Deliver(k);
    Steps(5);
    auto a = [] {
        int n = 0;
        for (const SMessage& msg : g_told[0])
            n += msg.m_nMsg == MSG_KEY_A && msg.m_wArg == 1;
        return n;
    };
    EXPECT_EQ(a(), 1);
    g_told[0].clear();
    for (uint8_t* flag : {&m->m_bFreeze, &m->m_bPause}) {
        *flag = 1;
        m->Act();
        EXPECT_TRUE(g_told[0].empty());
        *flag = 0;
    }
    hud->m_hPlayer[0] = 0;
    m->Act();
    EXPECT_TRUE(g_told[0].empty());
    EXPECT_EQ(hud->m_Input.m_bLastKey[0][BTN_A], 1);
}

}  // namespace
