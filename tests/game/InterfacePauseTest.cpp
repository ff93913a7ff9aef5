// The interface's hold on the stage: the pause menu, the dialogue skip,
// the power-up message, and the lives, respawn, continue countdown and game
// over.
#include <gtest/gtest.h>

#include <vector>

#include "InterfaceFixture.h"
#include "game/CPGameOver.h"
#include "game/CPMainPage.h"

namespace {

// ---------------------------------------------------------------------------
// Pause menu.

TEST_F(Interface, PauseMenuFreezesTheStageAndReturnsToTheTitle)
{
    CPMission* m = Start(3, true);
    CGInterface* hud = m->Interface();
    Listen(hud, 1);
    m->m_bFreeze = 0;
    Key(80);  // player 0's down during play: the menu will open on item 1
    Key(1);
    m->Act();
    EXPECT_TRUE(hud->m_bMenu);
    EXPECT_TRUE(m->m_bPause);
    EXPECT_EQ(hud->m_nMenuItem, 1);
    EXPECT_EQ(Count(1), 0);  // no sound while closed
    EXPECT_EQ(Count(2), 1);
    int steps = 1;  // the step that opened it plays the first frame
    const int heroSteps = g_heroSteps;
    while (!hud->m_bMenuReady && steps < 100) {
        m->Act();
        ++steps;
    }
    EXPECT_EQ(steps, MENU_OPENING_FRAMES);
    EXPECT_EQ(g_heroSteps, heroSteps);  // frozen while paused
    g_drawn.clear();
    hud->DrawMenu();
    EXPECT_EQ(Drawn(40).size(), 1u);
    ASSERT_EQ(Drawn(38).size(), 1u);
    EXPECT_EQ(Drawn(38)[0].seq, 2);
    EXPECT_EQ(Drawn(39)[0].seq, 6);
    Key(72);  // up
    m->Act();
    EXPECT_EQ(Count(1), 1);
    EXPECT_EQ(hud->m_Slot[38].m_Ani.m_nSeq, 3);
    Key(80);
    Key(28);  // Enter confirms item 1
    m->Act();
    EXPECT_EQ(g_GameProc.GetNextProcess(), &CPMainPage::classCPMainPage);
}

// The picture darkens one level a step from the step that opens the pause,
// each level shown once, down to 10; a second pause starts again at 15.
TEST_F(Interface, PausedPictureDimsOneLevelAStep)
{
    CPMission* m = Start(3, true);
    CGInterface* hud = m->Interface();
    Listen(hud, 1);
    m->m_bFreeze = 0;
    for (int pause = 0; pause < 2; ++pause) {
        SCOPED_TRACE(pause);
        m->m_nDim = 12;  // whatever an earlier pause left
        Key(1);
        std::vector<int> dims;
        for (int i = 0; i < 8; ++i) {
            m->Act();
            dims.push_back(m->m_nDim);
        }
        EXPECT_TRUE(m->m_bPause);
        EXPECT_EQ(dims, (std::vector<int>{15, 14, 13, 12, 11, 10, 10, 10}));
        Key(1);  // closed again
        for (int i = 0; i < 100 && m->m_bPause; ++i)
            m->Act();
        ASSERT_FALSE(m->m_bPause);
    }
}

TEST_F(Interface, ClosingTheMenuResumesTheStage)
{
    CPMission* m = Start(3, true);
    CGInterface* hud = m->Interface();
    Listen(hud, 1);
    m->m_bFreeze = 0;
    // Esc twice before the opening ends: closed without a sound, and the
    // stage goes on at once.
    Key(1);
    Key(1);
    m->Act();
    EXPECT_FALSE(hud->m_bMenu);
    EXPECT_FALSE(m->m_bPause);
    EXPECT_EQ(Count(2), 1);
    const int heroSteps = g_heroSteps;
    m->Act();
    EXPECT_EQ(g_heroSteps, heroSteps + 1);
    // Confirming item 0 while still opening does the same.
    Key(1);
    m->Act();
    Key(52);
    m->Act();
    EXPECT_FALSE(hud->m_bMenu);
    EXPECT_FALSE(m->m_bPause);
    // Opened in full, then item 0: the closing animation plays, then the
    // pause ends; the next opening plays from its start.
    Key(1);
    int opening = 0;
    do {
        m->Act();
        ++opening;
    } while (!hud->m_bMenuReady && opening < 100);
    EXPECT_EQ(opening, MENU_OPENING_FRAMES);
    Key(53);  // player 0's B
    m->Act();
    EXPECT_FALSE(hud->m_bMenu);
    int steps = 1;
    while (m->m_bPause && steps < 100) {
        g_drawn.clear();
        hud->DrawMenu();
        EXPECT_EQ(Drawn(40).size(), 1u);
        m->Act();
        ++steps;
    }
    EXPECT_EQ(steps, MENU_CLOSING_FRAMES);
    EXPECT_FALSE(hud->m_bMenuClosing);
    EXPECT_EQ(hud->m_Slot[36].m_Ani.m_nFrame, 0);
    EXPECT_EQ(g_GameProc.GetNextProcess(), nullptr);
}

// Space skips a dialogue page while the stage is frozen; Enter arrives as
// player 0's A command and never skips.
TEST_F(Interface, DialogueSkipWhileFrozen)
{
    g_skips = 0;
    CPMission::SetEventMaker(&MakeSkipEvent);
    CPMission* m = Start(3, true, true);
    ASSERT_NE(m->Event(), nullptr);
    m->m_bFreeze = 1;
    Key(57);
    Key(28);
    m->Act();
    EXPECT_EQ(Count(48), 1);
    EXPECT_EQ(g_skips, 1);
    m->m_bStarting = 0;
    m->m_bFreeze = 0;
    Key(57);
    m->Act();
    EXPECT_EQ(Count(48), 1);
    EXPECT_EQ(g_skips, 1);
    CPMission::SetEventMaker(nullptr);
}

// Message 37 raises a player's power up to 5; another index is ignored.
TEST_F(Interface, PowerUpStopsAtFive)
{
    CPMission* m = Start(3, false);
    SMessage msg{};
    msg.m_nMsg = 37;
    g_pMissionCfg->m_Player[0].m_nPower = 2;
    g_pMissionCfg->m_Player[1].m_nPower = 3;
    for (uint16_t arg : {1, 1, 1, 2, 0xFFFF}) {
        msg.m_wArg = arg;
        m->Interface()->OnMessage(&msg);
    }
    EXPECT_EQ(g_pMissionCfg->m_Player[1].m_nPower, 5);
    EXPECT_EQ(g_pMissionCfg->m_Player[0].m_nPower, 2);
}

// ---------------------------------------------------------------------------
// Lives, respawn, the continue countdown and the game over.

TEST_F(Interface, LostLifeRespawnsAndTheLastOneStartsTheCountdown)
{
    CPMission* m = Start(3, true);
    CGInterface* hud = m->Interface();
    SPlayerInfo& p = g_pMissionCfg->m_Player[0];
    p.m_nLives = 1;
    p.m_bBoost = 1;
    auto lose = [&] {
        const HENTITY old = hud->m_hPlayer[0];
        g_pEntityManager->GetEntity(old)->DeleteSelf();
        g_pEntityManager->FlushDeleted();
        SMessage msg{};
        msg.m_nMsg = MSG_REMOVE;
        hud->OnMessage(&msg);
        return old;
    };
    lose();
    EXPECT_EQ(p.m_nLives, 0);
    EXPECT_FALSE(p.m_bBoost);
    EXPECT_FALSE(p.m_bAbsent);
    EXPECT_NE(hud->m_hPlayer[0], 0u);
    EXPECT_NE(g_pEntityManager->GetEntity(hud->m_hPlayer[0]), nullptr);
    lose();
    EXPECT_TRUE(p.m_bAbsent);
    EXPECT_EQ(hud->m_hPlayer[0], 0u);
    g_drawn.clear();
    hud->Draw(0);
    EXPECT_EQ(Drawn(32).size(), 1u);
    EXPECT_TRUE(Drawn(2).empty());
    // Out after 234 steps, the fade to the game over 27 steps later.
    int out = -1, leave = -1;
    for (int step = 1; step <= 400 && leave < 0; ++step) {
        m->Act();
        if (out < 0 && p.m_bOut)
            out = step;
        if (g_GameProc.GetNextProcess() != nullptr)
            leave = step;
    }
    EXPECT_EQ(out, 234);
    EXPECT_EQ(leave, 234 + 27);
    EXPECT_EQ(g_GameProc.GetNextProcess(), &CPGameOver::classCPGameOver);
}

TEST_F(Interface, TwoPlayersCountFasterAndTheGameEndsWhenBothAreOut)
{
    CPMission* m = Start(3, false);
    CGInterface* hud = m->Interface();
    g_pMissionCfg->m_Player[0].m_bAbsent = 1;
    int out = -1;
    for (int step = 1; step <= 300; ++step) {
        m->Act();
        if (out < 0 && g_pMissionCfg->m_Player[0].m_bOut)
            out = step;
    }
    EXPECT_EQ(out, 99);
    EXPECT_FALSE(hud->m_bGameOver);
    EXPECT_EQ(g_GameProc.GetNextProcess(), nullptr);
    g_pMissionCfg->m_Player[1].m_bAbsent = 1;
    for (int step = 1; step <= 99 + 27; ++step)
        m->Act();
    EXPECT_EQ(g_GameProc.GetNextProcess(), &CPGameOver::classCPGameOver);
}

}  // namespace
