#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "core/CMemory.h"
#include "display/CGMessage.h"
#include "game/CProcess.h"
#include "platform/host/Clock.h"

namespace {

class CPaintScene : public CProcess {
    DECLARE_RTCLASS(CPaintScene)

public:
    void Draw(int) override
    {
        // A pattern that depends on both coordinates, through the canvas globals.
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(g_pCanvas) + y * g_nCanvasPitch)[x] =
                    static_cast<uint16_t>(x * 7 + y * 13);
    }
};
IMPLEMENT_RTCLASS(CPaintScene, CProcess)

class Process : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        scene = new CPaintScene;
        ASSERT_NE(scene, nullptr);
        for (int16_t& c : g_nJoyRepeat)
            c = 0;
    }
    void TearDown() override
    {
        delete scene;
        ShellTest::TearDown();
    }
    CPaintScene* scene = nullptr;
};

TEST_F(Process, SceneAndPictureComeFromTheStackArenaAndGoBackWhole)
{
    const uint32_t before = g_BlockMemory.MMYInfo.m_dwCurrentUsed;
    CProcess* p = new CPaintScene;
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->m_Image.pBits, nullptr);
    EXPECT_EQ(p->m_Image.nPitch, 1280);
    // A file the scene reads lies above it and goes with it.
    ASSERT_NE(g_BlockMemory.ReceiveSafe(100000), nullptr);
    delete p;
    EXPECT_EQ(g_BlockMemory.MMYInfo.m_dwCurrentUsed, before);
}

TEST_F(Process, CaptureCopiesRowByRowWithTheCanvasPitch)
{
    dev->SetPitch(1536);
    g_GameProc.SetScreenMode(true);
    ASSERT_TRUE(scene->CaptureScene(true));
    const uint16_t* pic = static_cast<const uint16_t*>(scene->m_Image.pBits);
    for (int y : {0, 1, 240, 479})
        for (int x : {0, 1, 333, 639})
            EXPECT_EQ(pic[y * 640 + x], static_cast<uint16_t>(x * 7 + y * 13)) << x << "," << y;
    EXPECT_EQ(g_pCanvas, nullptr);
    dev->FailLocks(true);
    EXPECT_FALSE(scene->CaptureScene(true));
    dev->FailLocks(false);
}

TEST_F(Process, FadesPresentOneFramePerLevelAndTakeTheirTime)
{
    struct Case {
        int from, to, presents, last;
    } cases[] = {{16, 0, 17, 0}, {20, -5, 17, 0}, {3, 8, 1, 3}};
    for (const Case& c : cases) {
        const int presents = dev->m_nPresents;
        const uint32_t t0 = plat::Clock::TimeGetTime();
        EXPECT_EQ(scene->FadeOut(100, c.from, c.to), c.last);
        EXPECT_EQ(dev->m_nPresents - presents, c.presents) << c.from;
        EXPECT_GE(plat::Clock::TimeGetTime() - t0, static_cast<uint32_t>(100 * c.presents));
    }
    // Level 0 leaves black; the picture itself is untouched.
    scene->CaptureScene(true);
    scene->FadeOut(100, 16, 0);
    EXPECT_EQ(dev->Pixel(100, 100), 0);
    EXPECT_EQ(static_cast<uint16_t*>(scene->m_Image.pBits)[100 * 640 + 100], static_cast<uint16_t>(100 * 20));
    // The fade starts with one sound step.
    const int acts = dev->m_nWaveActs;
    scene->FadeIn(10, 0, 16);
    EXPECT_EQ(dev->m_nWaveActs, acts + 1);
    EXPECT_EQ(dev->Pixel(100, 100), static_cast<uint16_t>(100 * 20));  // level 16: the picture
}

SInputEvent Key(int scan)
{
    SInputEvent e{};
    e.byKind = IE_KEYBOARD;
    e.wCode = 1;
    e.nValue = scan;
    return e;
}
SInputEvent Joy(int code, int x, int y, int value = 0)
{
    SInputEvent e{};
    e.byKind = IE_JOYSTICK;
    e.wCode = static_cast<uint16_t>(code);
    e.nX = x;
    e.nY = y;
    e.nValue = value;
    return e;
}

TEST_F(Process, KeysBecomeCommandsOfTheirPlayer)
{
    struct Case {
        SInputEvent in;
        bool enter;
        uint8_t kind;
        uint16_t code;
        int value;
    } cases[] = {
        {Key(75), false, IE_COMMAND, 0, BTN_LEFT},                                          // player 1 left
        {Key(53), false, IE_COMMAND, 0, BTN_B},    {Key(44), false, IE_COMMAND, 2, BTN_A},  // player 2 A
        {Key(21), false, IE_COMMAND, 2, BTN_UP},   {Key(28), true, IE_COMMAND, 0, BTN_A},   // Enter confirms
        {Key(28), false, IE_KEYBOARD, 1, 28},                                               // otherwise a plain key
        {Key(99), false, IE_KEYBOARD, 1, 99},
    };
    for (const Case& c : cases) {
        SInputEvent out = CProcess::TranslateInput(c.in, c.enter);
        EXPECT_EQ(out.byKind, c.kind) << c.in.nValue;
        EXPECT_EQ(out.wCode, c.code) << c.in.nValue;
        EXPECT_EQ(out.nValue, c.value) << c.in.nValue;
    }
    // A released key is no command.
    SInputEvent up = Key(75);
    up.wCode = 2;
    EXPECT_EQ(CProcess::TranslateInput(up, false).byKind, IE_KEYBOARD);

    // Events come from the queue in order; an empty queue gives an empty event.
    g_Message.ClearEvents();
    g_Message.PostEvent(Key(77));
    g_Message.PostEvent(Key(45));
    SInputEvent e;
    CProcess::GetInputCommand(e, true, true);
    EXPECT_EQ(e.wCode * 10 + e.nValue, 0 * 10 + BTN_RIGHT);
    CProcess::GetInputCommand(e, false, true);
    EXPECT_EQ(e.byKind, IE_KEYBOARD);
    CProcess::GetInputCommand(e, true, true);
    EXPECT_EQ(e.byKind, IE_NONE);
}

TEST_F(Process, JoystickMovesRepeatEveryFifthStep)
{
    // Player 1 on the keyboard, player 2 on a joystick: joystick 1 is his.
    g_pGameManager->m_KeyConfig[1].bKeyboard = 0;
    SInputEvent out = CProcess::TranslateInput(Joy(0, -1, 1), false);
    EXPECT_EQ(out.byKind, IE_NONE);  // counter below 5: dropped
    for (int i = 0; i < 5; ++i)
        scene->CProcess::Act();
    out = CProcess::TranslateInput(Joy(0, -1, 1), false);
    EXPECT_EQ(out.byKind, IE_COMMAND);
    EXPECT_EQ(out.wCode, 2);
    EXPECT_EQ(out.nValue, BTN_DOWN);  // y overrides x
    EXPECT_EQ(g_nJoyRepeat[1], 0);
    EXPECT_EQ(CProcess::TranslateInput(Joy(0, 1, 0), false).byKind, IE_NONE);
    // Joystick 2 belongs to no one here.
    EXPECT_EQ(CProcess::TranslateInput(Joy(4, 0, 0, 1), false).byKind, IE_JOYSTICK);

    // Hours without a move do not wrap the counters.
    for (int i = 0; i < 40000; ++i)
        scene->CProcess::Act();
    EXPECT_GE(g_nJoyRepeat[1], 5);
    out = CProcess::TranslateInput(Joy(0, 1, 0), false);
    EXPECT_EQ(out.byKind, IE_COMMAND);
    EXPECT_EQ(out.nValue, BTN_RIGHT);
}

TEST_F(Process, JoystickButtonsOfBothJoystickPlayers)
{
    g_pGameManager->m_KeyConfig[0].bKeyboard = 0;
    g_pGameManager->m_KeyConfig[1].bKeyboard = 0;
    g_pGameManager->m_KeyConfig[1].dwJoyB = 3;
    SInputEvent out = CProcess::TranslateInput(Joy(4, 0, 0, 3), false);
    EXPECT_EQ(out.byKind, IE_COMMAND);
    EXPECT_EQ(out.wCode, 2);
    EXPECT_EQ(out.nValue, BTN_B);
    out = CProcess::TranslateInput(Joy(1, 0, 0, 1), false);  // joystick 1, A of player 1
    EXPECT_EQ(out.wCode * 10 + out.nValue, BTN_A);
    EXPECT_EQ(CProcess::TranslateInput(Joy(1, 0, 0, 2), false).byKind, IE_JOYSTICK);  // no bound button
    // Enter confirms as player 1 even for a joystick player.
    out = CProcess::TranslateInput(Key(28), true);
    EXPECT_EQ(out.byKind, IE_COMMAND);
    EXPECT_EQ(out.wCode, 0);
    EXPECT_EQ(out.nValue, BTN_A);
    // Keys of keyboard players are not looked at for joystick players.
    EXPECT_EQ(CProcess::TranslateInput(Key(75), false).byKind, IE_KEYBOARD);
}

}  // namespace
