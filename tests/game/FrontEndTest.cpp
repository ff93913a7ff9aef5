#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>

#include "Keys.h"
#include "ShellFixture.h"
#include "display/CGMessage.h"
#include "display/SInputState.h"
#include "display/SurfaceOps.h"
#include "game/CPCharacter.h"
#include "game/CPLoad.h"
#include "game/CPMainPage.h"
#include "game/CPOption.h"
#include "game/CPQuit.h"
#include "game/GamePacks.h"
#include "game/WinMain.h"
#include "platform/host/Clock.h"
#include "platform/host/TerminationSignal.h"
#include "platform/window/InputTranslator.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/ScriptedInput.h"
#include "platform/window/Window.h"
#include "sprites/CGSprManager.h"
#include "sprites/CGSprManager555.h"
#include "sprites/IGameLinks.h"
#include "tools/lib/pack/CBytesFileManager.h"
#include "tools/lib/sprites/CFrontEndSprites.h"

namespace {

class FrontEnd : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        pack.Put("SPR\\EIF\\Loading.spr", CFrontEndSprites::Loading());
        pack.Put("SPR\\EIF\\Main.spr", CFrontEndSprites::Main());
        pack.Put("SPR\\EIF\\Option.spr", CFrontEndSprites::Option());
        savedPack = g_pPackFile;
        g_pPackFile = &pack;
        ASSERT_NE(new CGSprManager, nullptr);
        g_pSprManager->ResetSprList();
        g_Message.ClearEvents();
    }
    void TearDown() override
    {
        ShellTest::TearDown();
        delete g_pSprManager;
        g_pPackFile = savedPack;
    }
    bool HasEffect(int id) const { return std::count(dev->m_Effects.begin(), dev->m_Effects.end(), id) > 0; }
    // Runs until the title takes input.
    CPMainPage* Title()
    {
        g_GameProc.ChangeProcess(&CPMainPage::classCPMainPage);
        Steps(1);
        auto* t = static_cast<CPMainPage*>(g_GameProc.GetProcess());
        for (int i = 0; i < 100 && t->m_nState == CPMainPage::ST_INTRO; ++i)
            Steps(1);
        return t;
    }

    CBytesFileManager pack;
    IFileManager* savedPack = nullptr;
};

TEST_F(FrontEnd, LoadingLastsAtLeastTwoSecondsFromItsFiftySecondStep)
{
    g_GameProc.ChangeProcess(&CPLoad::classCPLoad);
    Steps(1);
    auto* load = static_cast<CPLoad*>(g_GameProc.GetProcess());
    ASSERT_NE(load, nullptr);
    EXPECT_TRUE(HasEffect(50));
    EXPECT_NE(g_pSprManager->SlotOf(75), 0u);
    EXPECT_EQ(dev->Pixel(320, 240) != 0, true);  // the loading picture is drawn
    PostKey(SCAN_ENTER);                         // input is swallowed
    Steps(50);
    EXPECT_EQ(g_GameProc.GetNextProcess(), nullptr);
    const uint32_t t0 = plat::Clock::TimeGetTime();
    Steps(1);  // the 52nd step
    EXPECT_GE(plat::Clock::TimeGetTime() - t0, CPLoad::MIN_LOAD_MS);
    EXPECT_EQ(g_GameProc.GetNextProcess(), &CPMainPage::classCPMainPage);
    EXPECT_EQ(g_Message.GetInputQueue().GetCount(), 0);
    Steps(1);
    EXPECT_TRUE(g_GameProc.GetProcess()->IsKindOf(&CPMainPage::classCPMainPage));
}

// Ctrl-C or SIGTERM during the movies: the loading scene's minimum wait
// ends at once, so the program ends without sleeping out the two seconds.
// (In a child process: the request cannot be taken back.)
TEST_F(FrontEnd, ARequestToEndCutsTheLoadingWaitShort)
{
    EXPECT_EXIT(
        {
            g_GameProc.ChangeProcess(&CPLoad::classCPLoad);
            Steps(CPLoad::LOAD_STEP);
            if (g_GameProc.GetNextProcess() != nullptr)
                std::exit(2);
            plat::TerminationSignal::Raise(SIGTERM);
            const uint32_t t0 = plat::Clock::TimeGetTime();
            Steps(1);  // the 52nd step: sets, movies, the wait
            const uint32_t waited = plat::Clock::TimeGetTime() - t0;
            std::exit(waited < CPLoad::MIN_LOAD_MS && g_GameProc.GetNextProcess() == &CPMainPage::classCPMainPage ? 0
                                                                                                                  : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The shell tells the sprite code the screen's format: the same frame of
// the loading scene on a 555 screen is the 565 frame converted, pixel for
// pixel.
TEST_F(FrontEnd, ScenePicturesAreDrawnInTheScreensFormat)
{
    std::vector<uint16_t> frames[2];
    for (int is555 = 0; is555 < 2; ++is555) {
        delete g_pSprManager;
        dev->Set555(is555 != 0);
        CGameProc::SetFirstProcess(&CPLoad::classCPLoad);
        g_GameProc.Start();
        CGameProc::SetFirstProcess(nullptr);
        Steps(30);
        ASSERT_TRUE(g_GameProc.GetProcess()->IsKindOf(&CPLoad::classCPLoad));
        EXPECT_EQ(g_pSprManager->IsKindOf(&CGSprManager555::classCGSprManager555), is555 != 0);
        frames[is555] = dev->LastFrame();
        g_GameProc.ReleaseProcess();
    }
    ASSERT_EQ(frames[0].size(), frames[1].size());
    int converted = 0, wrong = 0;
    for (size_t i = 0; i < frames[0].size(); ++i) {
        converted += frames[0][i] != frames[1][i];
        wrong += Convert565To555(frames[0][i]) != frames[1][i];
    }
    EXPECT_GT(converted, 100000);  // a picture, not a black screen
    EXPECT_EQ(wrong, 0);
    SetGameLinks(nullptr);
}

// A damaged scene sprite file is reported once, in a box named after the
// file (as the pack reports a missing one), and the scene goes on; damage
// that shows only when a picture is first drawn gives the same one box.
TEST_F(FrontEnd, DamagedSceneSpritesAreReportedOnce)
{
    struct Scene {
        const char* path;
        SClassRecord* record;
        std::vector<uint8_t> good;
    } scenes[] = {{"SPR\\EIF\\Loading.spr", &CPLoad::classCPLoad, CFrontEndSprites::Loading()},
                  {"SPR\\EIF\\Main.spr", &CPMainPage::classCPMainPage, CFrontEndSprites::Main()},
                  {"SPR\\EIF\\Option.spr", &CPOption::classCPOption, CFrontEndSprites::Option()}};
    for (const Scene& sc : scenes) {
        std::vector<uint8_t> shortFile(sc.good.begin(), sc.good.begin() + 6);
        std::vector<uint8_t> hugeCount = sc.good;
        hugeCount[3] = 0x7F;  // the image count claims more than the file holds
        std::vector<uint8_t> cut(sc.good.begin(), sc.good.begin() + sc.good.size() / 3);
        // Sound tables, but every picture claims more rows than its data
        // holds: found only when a picture is first drawn.
        std::vector<uint8_t> rows = sc.good;
        const auto u32 = [&](size_t at) {
            return uint32_t(rows[at]) | uint32_t(rows[at + 1]) << 8 | uint32_t(rows[at + 2]) << 16 |
                   uint32_t(rows[at + 3]) << 24;
        };
        for (uint32_t i = 0, at = 8, n = u32(0); i < n; ++i, at += 16 + u32(at + 8))
            rows[at] = rows[at + 1] = 0xFF;
        for (const std::vector<uint8_t>* bytes : {&shortFile, &hugeCount, &cut, &rows}) {
            SCOPED_TRACE(std::string(sc.path) + " of " + std::to_string(bytes->size()) + " bytes");
            pack.Put(sc.path, *bytes);
            plat::MessageBoxService::ClearRecord();
            CGSprManager::ForgetReports();  // each damage as in a run of its own
            g_GameProc.ChangeProcess(sc.record);
            Steps(5);
            auto boxes = plat::MessageBoxService::Record();
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].caption, sc.path);
            EXPECT_NE(boxes[0].text.find("손상"), std::string::npos);
            ASSERT_NE(g_GameProc.GetProcess(), nullptr);
            g_GameProc.ReleaseProcess();
        }
        pack.Put(sc.path, sc.good);
    }
}

TEST_F(FrontEnd, TitleMenuLeadsToOptionsWithFlashAndFade)
{
    g_pMissionCfg->m_nStage = 7;
    CPMainPage* t = Title();
    ASSERT_EQ(t->m_nState, CPMainPage::ST_CHOOSING);
    EXPECT_EQ(g_pMissionCfg->m_nStage, 0);
    EXPECT_EQ(dev->m_Music.front(), "Bgm\\b-1.mp3");
    EXPECT_EQ(t->m_Title.m_nFrame, CFrontEndSprites::TITLE_FRAMES - 1);  // stays on the last frame

    PostKey(SCAN_UP);  // already at the top
    PostKey(SCAN_DOWN);
    PostKey(SCAN_DOWN);
    PostKey(SCAN_DOWN);
    PostKey(SCAN_UP);
    Steps(1);
    EXPECT_EQ(t->m_nItem, 2);
    EXPECT_EQ(std::count(dev->m_Effects.begin(), dev->m_Effects.end(), 46), 5);
    PostKey(SCAN_ENTER);
    Steps(1);
    EXPECT_EQ(t->m_nState, CPMainPage::ST_REACTION);
    EXPECT_EQ(t->m_Figure[0].m_nAnim, 8);
    EXPECT_TRUE(HasEffect(3));

    // The fade runs inside the step that leaves: 17 levels, 100 ms each;
    // ordinary frames of the earlier steps do not count.
    int presents = dev->m_nPresents;
    uint32_t start = plat::Clock::TimeGetTime();
    for (int i = 0; i < 200 && g_GameProc.GetNextProcess() == nullptr; ++i) {
        presents = dev->m_nPresents;
        start = plat::Clock::TimeGetTime();
        g_GameProc.OnIdle();
        if (g_GameProc.GetNextProcess() == nullptr)
            clock->Advance(40);
    }
    EXPECT_TRUE(HasEffect(47));
    EXPECT_TRUE(HasEffect(2));
    EXPECT_EQ(g_GameProc.GetNextProcess(), &CPOption::classCPOption);
    EXPECT_EQ(dev->m_nPresents - presents, 17);
    EXPECT_GE(plat::Clock::TimeGetTime() - start, 1600u);
}

TEST_F(FrontEnd, StartItemsLeadToTheHeroChoice)
{
    for (int item : {0, 1}) {
        CPMainPage* t = Title();
        if (item == 1)
            PostKey(SCAN_DOWN);
        PostKey(SCAN_ENTER);
        for (int i = 0; i < 200 && g_GameProc.GetNextProcess() == nullptr; ++i)
            Steps(1);
        EXPECT_EQ(t->m_nItem, item);
        EXPECT_EQ(g_GameProc.GetNextProcess(), &CPCharacter::classCPCharacter) << "item " << item;
        EXPECT_EQ(g_pMissionCfg->m_bOnePlayer, item == 0 ? 1 : 0);
        g_GameProc.ReleaseProcess();
    }
}

TEST_F(FrontEnd, QuitItemLeavesAtOnce)
{
    CPMainPage* t = Title();
    PostKey(SCAN_DOWN);
    PostKey(SCAN_DOWN);
    PostKey(SCAN_DOWN);
    PostKey(SCAN_ENTER);
    for (int i = 0; i < 200 && g_GameProc.GetNextProcess() == nullptr; ++i)
        Steps(1);
    EXPECT_EQ(t->m_nItem, 3);
    EXPECT_EQ(g_GameProc.GetNextProcess(), &CPQuit::classCPQuit);
    EXPECT_EQ(t->m_Figure[1].m_nAnim, 11);  // back to idle before leaving
}

TEST_F(FrontEnd, OptionsTakeEffectOnlyAtTheExitRowExceptMusic)
{
    g_GameProc.ChangeProcess(&CPOption::classCPOption);
    Steps(1);
    auto* o = static_cast<CPOption*>(g_GameProc.GetProcess());
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(dev->m_Music.back(), "Bgm\\B-3.mp3");
    PostKey(SCAN_RIGHT);  // difficulty 2
    PostKey(SCAN_RIGHT);  // stays 2
    PostKey(SCAN_DOWN);
    PostKey(SCAN_RIGHT);  // music off at once
    PostKey(SCAN_DOWN);
    PostKey(SCAN_RIGHT);  // effects off
    PostKey(SCAN_DOWN);
    PostKey(SCAN_RIGHT);  // player 1 on a joystick
    Steps(1);
    EXPECT_EQ(o->m_nDifficulty, 2);
    EXPECT_EQ(o->m_nRow, CPOption::ROW_PLAYER1);
    EXPECT_EQ(dev->m_Music.back(), "<off>");
    EXPECT_EQ(g_pGameManager->m_nDifficulty, 1);
    EXPECT_EQ(g_pGameManager->m_bEffectOff, 0);
    EXPECT_EQ(g_pGameManager->m_KeyConfig[0].bKeyboard, 1);

    PostKey(SCAN_ENTER);  // not the exit row: nothing happens
    PostKey(SCAN_DOWN);
    PostKey(SCAN_DOWN);
    PostKey(SCAN_DOWN);  // stays on the exit row
    Steps(1);
    EXPECT_EQ(g_GameProc.GetNextProcess(), nullptr);
    EXPECT_EQ(o->m_nRow, CPOption::ROW_EXIT);
    PostKey(SCAN_ENTER);
    Steps(1);
    EXPECT_EQ(g_GameProc.GetNextProcess(), &CPMainPage::classCPMainPage);
    EXPECT_EQ(g_pGameManager->m_nDifficulty, 2);
    EXPECT_EQ(g_pGameManager->m_bMusicOff, 1);
    EXPECT_EQ(g_pGameManager->m_bEffectOff, 1);
    EXPECT_EQ(g_pGameManager->m_KeyConfig[0].bKeyboard, 0);
    EXPECT_EQ(g_pGameManager->m_KeyConfig[1].bKeyboard, 1);
}

}  // namespace

namespace {

TEST_F(FrontEnd, ClosingTheWindowAsksForTheQuitSceneAndActivationIsKept)
{
    InstallMessageHooks();
    g_Message.WndProc(nullptr, plat::WM_CLOSE, 0, 0);
    EXPECT_EQ(g_GameProc.GetNextProcess(), &CPQuit::classCPQuit);
    g_Message.WndProc(nullptr, plat::WM_ACTIVATE, plat::WA_INACTIVE, 0);
    EXPECT_EQ(g_pGameManager->m_bActive, 0);
    g_Message.WndProc(nullptr, plat::WM_ACTIVATE, plat::WA_ACTIVE, 0);
    EXPECT_EQ(g_pGameManager->m_bActive, 1);
    CGMessage::SetHooks(SMessageHooks{});
}

}  // namespace

namespace {

// The title driven through the real message loop by scripted keys: DOWN,
// DOWN, then the last line of the case.  Alt+Enter is the accelerator's
// command and is ignored; only a plain Enter opens the options.
TEST_F(FrontEnd, AltEnterIsACommandNotAnEnterKey)
{
    struct Case {
        const char* confirm;
        bool opensOptions;
    } cases[] = {
        {"500 key RETURN tap", true},
        {"500 key LALT down\n550 key RETURN tap\n800 key LALT up", false},
        {"500 key RALT down\n550 key KP_ENTER tap\n800 key RALT up", false},
        {"500 key LCTRL down\n550 key RETURN tap\n800 key LCTRL up", true},  // only Alt+Enter is taken
    };
    plat::WindowHandle hwnd = plat::Window::Create("Tavu", plat::WS_CAPTION, 0, 0, 640, 480, &WndProc);
    ASSERT_NE(hwnd, nullptr);
    g_GameProc.SetHwnd(hwnd);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.confirm);
        CPMainPage* t = Title();
        ASSERT_EQ(t->m_nState, CPMainPage::ST_CHOOSING);
        std::vector<plat::ScriptedEvent> events;
        std::string error;
        ASSERT_TRUE(
            plat::ScriptedInput::Parse(std::string("0 key DOWN tap\n200 key DOWN tap\n") + c.confirm, events, error))
            << error;
        plat::ScriptedInput::Install(std::move(events));
        int code = 0;
        bool confirmed = false;
        for (int i = 0; i < 40 && !confirmed; ++i) {  // 1.6 s
            while (plat::MessageQueue::Peek(nullptr, false))
                ASSERT_TRUE(MessageLoopStep(code));
            Steps(1);
            ASSERT_EQ(g_GameProc.GetProcess(), t);
            EXPECT_EQ(g_GameProc.GetNextProcess(), nullptr);
            confirmed = t->m_nState != CPMainPage::ST_CHOOSING;
        }
        EXPECT_EQ(t->m_nItem, 2);
        EXPECT_EQ(confirmed, c.opensOptions);
        EXPECT_EQ(t->m_nState, confirmed ? CPMainPage::ST_REACTION : CPMainPage::ST_CHOOSING);
        if (!confirmed) {
            EXPECT_EQ(plat::ScriptedInput::Pending(), 0u);
        }
        plat::ScriptedInput::Reset();
        plat::InputTranslator::ReleaseAllKeys();
        g_InputState.Reset();  // a confirmed case leaves before Enter's key-up
        g_GameProc.ReleaseProcess();
        g_Message.ClearEvents();
    }
    g_GameProc.SetHwnd(nullptr);
    plat::Window::Destroy(hwnd);
    plat::MessageQueue::Clear();
}

}  // namespace
