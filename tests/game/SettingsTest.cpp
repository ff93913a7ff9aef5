/*
 * Checks game-manager and mission-config settings on fresh objects: defaults and key tables after
 * Init, player reset by difficulty, the TAVU_INVINCIBLE switch, stage order, map file names and
 * the program folder taken from a command line. Making either object makes it the global one,
 * g_pGameManager or g_pMissionCfg. So the fixture makes both anew after g_Memory.Init for each
 * test and deletes them afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/CMemory.h"
#include "entities/EntityTypes.h"
#include "game/CGGameManager.h"
#include "game/CGMissionCfg.h"
#include "game/CPMission.h"
#include "game/CShellGameLinks.h"

namespace {

class Settings : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Init comes first, as the objects below are made in its arenas.
        g_Memory.Init();
        gm = new CGGameManager;
        ASSERT_NE(gm, nullptr);
        gm->Init();
        cfg = new CGMissionCfg;
        ASSERT_NE(cfg, nullptr);
    }
    void TearDown() override
    {
        delete cfg;
        delete gm;
    }
    CGGameManager* gm = nullptr;
    CGMissionCfg* cfg = nullptr;
};

TEST_F(Settings, DefaultsAndKeyTables)
{
    EXPECT_EQ(g_pGameManager, gm);
    EXPECT_EQ(g_pMissionCfg, cfg);
    EXPECT_EQ(gm->m_nDifficulty, 1);
    EXPECT_EQ(gm->m_bActive, 1);
    EXPECT_EQ(gm->m_bMusicOff | gm->m_bEffectOff | gm->m_bDebug | gm->m_bInvincible, 0);
    // 25 logic steps a second matches the 40 ms the shell fixture advances per step.
    EXPECT_EQ(gm->m_LogicTimer.GetFps(), 25u);
    EXPECT_EQ(gm->m_DrawTimer.GetPeriod(), 0u);

    // Per player in button order: left, right, up, down, then two more, the last being B; player 1
    // on the keypad, player 2 on letter keys.
    const uint32_t p1[6] = {75, 77, 72, 80, 52, 53};
    const uint32_t p2[6] = {34, 36, 21, 35, 44, 45};
    for (int b = 0; b < BTN_COUNT; ++b) {
        EXPECT_EQ(gm->m_KeyConfig[0].dwKey[b], p1[b]) << b;
        EXPECT_EQ(gm->m_KeyConfig[1].dwKey[b], p2[b]) << b;
    }
    for (const SKeyConfig& k : gm->m_KeyConfig) {
        EXPECT_EQ(k.bKeyboard, 1);
        EXPECT_EQ(k.dwJoyA, 1u);
        EXPECT_EQ(k.dwJoyB, 0u);
    }

    EXPECT_EQ(cfg->m_nStage, 0);
    EXPECT_EQ(cfg->m_bOnePlayer, 1);
    EXPECT_EQ(cfg->m_b565, 1);
    EXPECT_STREQ(cfg->m_szMapName, "");
    EXPECT_EQ(cfg->m_Player[0].m_nLives, 4);
    EXPECT_EQ(cfg->m_Player[0].m_bJoined, 1);
    EXPECT_EQ(cfg->m_Player[1].m_nLives, 0);  // only player 1 is reset at construction
}

TEST_F(Settings, ResetPlayerKeepsTypeAndTakesLivesFromDifficulty)
{
    // Lives for difficulty 0, 1, 2: 5, 4, 3.
    const uint16_t lives[3] = {5, 4, 3};
    for (int d = 0; d < 3; ++d) {
        gm->m_nDifficulty = static_cast<int16_t>(d);
        // The other fields are dirtied first so the reset is seen clearing them while the type
        // stays.
        SPlayerInfo& p = cfg->m_Player[1];
        p.m_nType = ETT_VELMARON;
        p.m_nScore = 1234;
        p.m_nPower = 5;
        p.m_fStartX = 300.0f;
        p.m_bOut = 1;
        cfg->ResetPlayerInfo(1);
        EXPECT_EQ(p.m_nType, ETT_VELMARON);
        EXPECT_EQ(p.m_nLives, lives[d]);
        EXPECT_EQ(p.m_nScore, 0);
        EXPECT_EQ(p.m_nPower, 0);
        EXPECT_EQ(p.m_fStartX, 0.0f);
        EXPECT_EQ(p.m_bOut, 0);
        EXPECT_EQ(p.m_bJoined, 1);
    }
}

// TAVU_INVINCIBLE=1, and only that value, makes the stage report invincible
// heroes (which then ignore every damage message).
TEST_F(Settings, InvincibleOnlyWithOne)
{
    struct Case {
        const char* value;  // null: unset
        int invincible;
    } cases[] = {{nullptr, 0}, {"1", 1}, {"0", 0}, {"yes", 0}, {"11", 0}, {"", 0}};
    for (const Case& c : cases) {
        if (c.value != nullptr)
            ::setenv("TAVU_INVINCIBLE", c.value, 1);
        else
            ::unsetenv("TAVU_INVINCIBLE");
        // Setting 7 first shows that Init writes the flag in each case rather than keeping it.
        gm->m_bInvincible = 7;
        gm->Init();
        EXPECT_EQ(gm->m_bInvincible, c.invincible) << (c.value != nullptr ? c.value : "(unset)");
        CPMission* mission = new CPMission;
        ASSERT_NE(mission, nullptr);
        // The mission reports what the manager's flag says.
        EXPECT_EQ(mission->Invincible(), c.invincible != 0) << (c.value != nullptr ? c.value : "(unset)");
        delete mission;
    }
    ::unsetenv("TAVU_INVINCIBLE");
}

TEST_F(Settings, StageOrder)
{
    struct Case {
        int16_t from, next, prev;
    } cases[] = {{0, 1, 0}, {11, 12, 10}, {12, 19, 11}, {13, 14, 12}, {19, 20, 12}, {21, 22, 20}, {22, 22, 21}};
    // Next skips from 12 to 19 and previous goes from 19 back to 12; 0 has no previous and 22 no
    // next.
    for (const Case& c : cases) {
        cfg->m_nStage = c.from;
        cfg->NextStage();
        EXPECT_EQ(cfg->m_nStage, c.next) << c.from;
        cfg->m_nStage = c.from;
        cfg->PrevStage();
        EXPECT_EQ(cfg->m_nStage, c.prev) << c.from;
    }
}

TEST_F(Settings, MapNames)
{
    struct Case {
        int16_t stage, area, difficulty;
        const char* name;
    } cases[] = {
        {4, 2, 1, "Norrmal-One5-3.syl"},
        {0, 0, 0, "Easy-One1-1.syl"},
        {11, 3, 2, "Hard-One12-4.syl"},
        {12, 1, 1, "13-2.syl"},
        {13, 0, 0, "14-1.syl"},
        {20, 2, 1, "21.syl"},
        {22, 0, 2, "23.syl"},
    };
    // As the cases show: stages 0 to 11 name difficulty, stage + 1 and area + 1; 12 and 13 give
    // stage + 1 and area + 1; 20 and 22 give stage + 1 alone.
    for (const Case& c : cases) {
        cfg->m_nStage = c.stage;
        cfg->m_nArea = c.area;
        gm->m_nDifficulty = c.difficulty;
        cfg->MakeMapName();
        EXPECT_STREQ(cfg->m_szMapName, c.name) << c.stage;
        // The stage world asks through the shell's links, which set the area.
        cfg->m_nArea = 0;
        EXPECT_EQ(ShellGameLinks().MakeMapName(c.area), c.name) << c.stage;
        EXPECT_EQ(cfg->m_nArea, c.area);
    }
    // Is565 follows the config's m_b565.
    cfg->m_b565 = 0;
    EXPECT_FALSE(ShellGameLinks().Is565());
    cfg->m_b565 = 1;
    EXPECT_TRUE(ShellGameLinks().Is565());
    // An unknown difficulty or a stage past the last leaves the name alone.
    cfg->SetMapName("keep.syl");
    cfg->m_nStage = 3;
    gm->m_nDifficulty = 3;
    cfg->MakeMapName();
    EXPECT_STREQ(cfg->m_szMapName, "keep.syl");
    cfg->m_nStage = 23;
    gm->m_nDifficulty = 1;
    cfg->MakeMapName();
    EXPECT_STREQ(cfg->m_szMapName, "keep.syl");
    // A name longer than the buffer is cut, not overrun.
    cfg->SetMapName(std::string(600, 'x').c_str());
    // MAP_NAME_SIZE - 1 characters are kept, leaving room for the terminator.
    EXPECT_EQ(std::string(cfg->m_szMapName).size(), static_cast<size_t>(MAP_NAME_SIZE - 1));
}

TEST(ProgramFolder, FromCommandLine)
{
    // Quotes and arguments are dropped and the folder keeps its trailing separator, backslash or
    // slash; a bare name gives no folder.
    EXPECT_EQ(CGGameManager::FolderOfProgram("\"C:\\Games\\Tavu\\Tavu.exe\" -x"), "C:\\Games\\Tavu\\");
    EXPECT_EQ(CGGameManager::FolderOfProgram("C:\\Tavu.exe"), "C:\\");
    EXPECT_EQ(CGGameManager::FolderOfProgram("/opt/tavu/bin/Tavu"), "/opt/tavu/bin/");
    EXPECT_EQ(CGGameManager::FolderOfProgram("Tavu"), "");

    g_Memory.Init();
    CGGameManager gm;
    // A long install path is kept whole.
    const std::string deep = "/srv/" + std::string(1000, 'd') + "/";
    // SetCommandLine takes the program path and a folder argument; with the folder empty, InitPath
    // uses the program's own folder.
    CGGameManager::SetCommandLine(deep + "Tavu", "");
    gm.InitPath();
    EXPECT_EQ(gm.m_szPath, deep);
    // The folder argument wins and gains its separator.
    CGGameManager::SetCommandLine("/usr/bin/Tavu", "/data/tavu");
    gm.InitPath();
    EXPECT_EQ(gm.m_szPath, "/data/tavu/");
    // Clears the shared command line so later tests see none.
    CGGameManager::SetCommandLine("", "");
}

}  // namespace
