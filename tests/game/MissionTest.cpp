/*
 * Exercises the mission scene from start to finish, against a byte-backed pack and fixed player
 * settings that the fixture installs before each test. Each test starts a stage through the
 * process switcher, then drives it by calling Act directly, sending MSG_REMOVE, or running idle
 * steps on the fake clock. It checks the entities, the config and the progress file Ovlt.ssv in
 * the scratch folder. Two logging classes share g_log, so one mission step shows whether the
 * enemies or the stage script acted, and in which order. Start must run before Player, Clear or
 * StepsToLeave, which read g_pMission.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "core/CUnitParam.h"
#include "core/GamePackFiles.h"
#include "display/CGMessage.h"
#include "entities/CGEntityManager.h"
#include "entities/EntityTypes.h"
#include "entities/heroes/CIPBrask.h"
#include "entities/heroes/CIPVelmaron.h"
#include "entities/units/CIUnit.h"
#include "game/CGEvent.h"
#include "game/CGInterface.h"
#include "game/CPMission.h"
#include "sprites/CGSprManager.h"
#include "tests/support/ScratchDir.h"
#include "tools/lib/dataset-texts/ParamDataModule.h"
#include "tools/lib/pack/CBytesFileManager.h"
#include "tools/lib/sprites/CTestFighterSet.h"

namespace {

// Filled by CTestEvent::Act and CLogEnemy::Act and emptied in SetUp, so its order shows what one
// mission step ran first.
std::vector<std::string> g_log;

// A stage script that logs its steps.
class CTestEvent : public CGEvent {
    DECLARE_RTCLASS(CTestEvent)

public:
    void Act() override { g_log.push_back("event"); }
};
IMPLEMENT_RTCLASS(CTestEvent, CGEvent)

CGEvent* MakeTestEvent(int) { return static_cast<CGEvent*>(CTestEvent::classCTestEvent.CreateObject()); }

// An enemy that logs its steps and what it is told.
class CLogEnemy : public CIUnit {
    DECLARE_RTCLASS(CLogEnemy)

public:
    // The EF_ENEMY flag and the place in CStage::m_EnemyList are what let the mission's enemy-wide
    // calls (clear, knock-down, IsEnemyAllDead) reach this unit.
    CLogEnemy()
    {
        m_dwFlags |= EF_ENEMY;
        EnterList(&CStage::m_EnemyList, true);
    }
    // Leaving the list here keeps CStage::m_EnemyList free of a deleted unit.
    ~CLogEnemy() override { LeaveList(&CStage::m_EnemyList); }
    void Act() override
    {
        g_log.push_back("entity");
        CIUnit::Act();
    }
    // A copy of each message is kept before the base class handles it, so tests can check its kind
    // and sender afterwards.
    void OnMessage(SMessage* m) override
    {
        received.push_back(*m);
        CIUnit::OnMessage(m);
    }
    std::vector<SMessage> received;
};
IMPLEMENT_RTCLASS(CLogEnemy, CIUnit)

class Mission : public ShellTest {
protected:
    // Stores the parameter text and three fighter sets in the in-memory pack, then points the
    // stage services at it.
    void SetUp() override
    {
        ShellTest::SetUp();
        const std::string params = MakeParamText(1);
        pack.Put("Param2.txt", std::vector<uint8_t>(params.begin(), params.end()));
        // Resident sets (they outlive the scene changes).
        for (const char* f : {"Spr\\Player\\Brask.spr", "Spr\\Player\\Velmaron.spr", "Spr\\Common Unit\\KnifeAE.spr"})
            pack.Put(f, CTestFighterSet{}.Build());
        // The pack manager that was in place is kept and put back in TearDown.
        savedPack = MakeStageServices(&pack);
        // The trailing slash matters because the progress file is read back as folder /
        // "Ovlt.ssv".
        g_pGameManager->m_szPath = folder.string() + "/";
        g_pGameManager->m_nDifficulty = 1;
        for (int i = 0; i < 2; ++i) {
            g_pMissionCfg->m_Player[i].m_nType = i == 0 ? ETT_BRASK : ETT_VELMARON;
            g_pMissionCfg->ResetPlayerInfo(i);
            // Life 77 against a maximum of 500 lets the tests tell a refill (500) from no refill
            // (77).
            g_pMissionCfg->m_Player[i].m_nLife = 77;
            g_pMissionCfg->m_Player[i].m_nMaxLife = 500;
        }
        g_log.clear();
        // The stages run without their scripts unless a test sets one.
        CPMission::SetEventMaker(&NoStageScript);
    }
    // Log enemies are destroyed first, while the entity manager and mission still exist; the pack
    // and unit parameters are restored last.
    void TearDown() override
    {
        // The test enemies hold heap memory: destroyed before the scene ends.
        DeleteLogEnemies();
        CPMission::SetEventMaker(nullptr);
        ShellTest::TearDown();
        g_pPackFile = savedPack;
        ResetUnitParams();
    }
    void DeleteLogEnemies()
    {
        if (g_pEntityManager == nullptr || g_pMission == nullptr)
            return;
        // Handle 0 is skipped and each handle up to MAX_ENTITY - 1 is checked by class, so only
        // the test enemies are deleted.
        for (HENTITY h = 1; h < MAX_ENTITY; ++h)
            if (CIEntity* e = g_pEntityManager->GetEntity(h);
                e != nullptr && e->GetClass() == &CLogEnemy::classCLogEnemy)
                e->DeleteSelf();
        // Flushing runs the deletions now, so the destructors leave the enemy list before the
        // scene goes away.
        g_pEntityManager->FlushDeleted();
    }
    // Each step runs one idle pass and then advances the fake clock by 40 ms; Steps(1) is enough
    // for a pending process switch to take effect.
    void Steps(int n)
    {
        for (int i = 0; i < n; ++i) {
            g_GameProc.OnIdle();
            clock->Advance(40);
        }
    }
    // Stage and player count must be in the mission config before the switch, because the new
    // mission reads them while it is built.
    CPMission* Start(int stage, bool onePlayer = true)
    {
        g_pMissionCfg->m_nStage = static_cast<int16_t>(stage);
        g_pMissionCfg->m_bOnePlayer = onePlayer ? 1 : 0;
        g_GameProc.ChangeProcess(&CPMission::classCPMission);
        g_GameProc.SwitchProcess();
        return g_pMission;
    }
    // Sends MSG_REMOVE straight to the mission, bypassing the script; freeze asks for the entities
    // to stop once cleared.
    void Clear(CPMission* m, uint8_t freeze = 0)
    {
        SMessage msg{};
        msg.m_nMsg = MSG_REMOVE;
        msg.m_bFreeze = freeze;
        m->OnMessage(&msg);
    }
    // Walks i nodes along the player list; returns null if the list is shorter.
    CIEntity* Player(int i)
    {
        CHandleNode* n = g_pMission->m_PlayerList.Head();
        for (; n != nullptr && i > 0; --i)
            n = n->next;
        return n != nullptr ? g_pEntityManager->GetEntity(n->value) : nullptr;
    }
    // Logic steps until the mission asks for its successor (at most limit).
    int StepsToLeave(int limit)
    {
        for (int i = 1; i <= limit; ++i) {
            g_pMission->Act();
            if (g_GameProc.GetNextProcess() != nullptr)
                return i;
        }
        return -1;
    }
    // Reads the whole file as raw bytes; false means it does not exist.
    bool ProgressFile(std::string* text)
    {
        std::ifstream in(folder / "Ovlt.ssv", std::ios::binary);
        if (!in)
            return false;
        text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return true;
    }
    // Counts how many times the given effect id appears in the device's record of played effects.
    int Count(int effect) const
    {
        return static_cast<int>(std::count(dev->m_Effects.begin(), dev->m_Effects.end(), effect));
    }

    CBytesFileManager pack;
    IFileManager* savedPack = nullptr;
    ScratchDir scratch{"mission-"};
    const std::filesystem::path folder = scratch.path;
};

TEST_F(Mission, SetsUpWorldInterfaceAndPlayers)
{
    CPMission* m = Start(3, false);
    ASSERT_NE(m, nullptr);
    EXPECT_NE(m->World(), nullptr);
    ASSERT_NE(m->Interface(), nullptr);
    EXPECT_EQ(m->m_nPlayerCount, 2);
    ASSERT_EQ(m->m_PlayerList.Count(), 2u);
    EXPECT_FLOAT_EQ(Player(0)->m_fY, 120.0f);
    EXPECT_FLOAT_EQ(Player(1)->m_fY, 230.0f);
    EXPECT_FLOAT_EQ(Player(0)->m_fX, 50.0f);
    EXPECT_EQ(Player(0)->Type(), static_cast<uint32_t>(ETT_BRASK));  // the first hero
    EXPECT_TRUE(Player(0)->GetClass()->IsKindOf(&CIPBrask::classCIPBrask));
    EXPECT_TRUE(Player(1)->GetClass()->IsKindOf(&CIPVelmaron::classCIPVelmaron));
    EXPECT_EQ(m->Interface()->m_hPlayer[1], Player(1)->m_nId);
    EXPECT_EQ(m->Event(), nullptr);      // no script class: the stage runs without one
    EXPECT_GT(g_UnitParam[3].m_nHP, 0);  // the difficulty's parameters were read
}

// Each of the first 16 steps logs "entity" then "event", which gives 2 × 16 = 32 entries; the
// enemy is created after Start, so every step includes it.
TEST_F(Mission, StepOrderStartFreezeAndPause)
{
    CPMission::SetEventMaker(&MakeTestEvent);
    CPMission* m = Start(3);
    ASSERT_NE(m->Event(), nullptr);
    EXPECT_TRUE(m->m_bStarting);
    auto* e = static_cast<CLogEnemy*>(g_pEntityManager->CreateEntity(&CLogEnemy::classCLogEnemy, 0));
    ASSERT_NE(e, nullptr);
    e->SetType(ETT_KNIFE_A);
    for (int i = 1; i <= 16; ++i)
        m->Act();
    EXPECT_EQ(g_log.size(), 32u);
    EXPECT_EQ(g_log[0], "entity");
    EXPECT_EQ(g_log[1], "event");
    EXPECT_FALSE(m->m_bFreeze);
    g_log.clear();
    m->Act();  // the 17th step freezes the entities; the script goes on
    EXPECT_TRUE(m->m_bFreeze);
    EXPECT_FALSE(m->m_bStarting);
    EXPECT_EQ(g_log, (std::vector<std::string>{"event"}));

    // With the pause set, neither entities nor script act, and m_nDim rises by one per paused step
    // (10 after 10).
    m->m_bFreeze = 0;
    m->m_bPause = 1;
    g_log.clear();
    for (int i = 0; i < 10; ++i)
        m->Act();
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(m->m_nDim, 10);
}

// Stage 3 honours a freeze request and stage 20 ignores it; without freeze neither stage freezes.
TEST_F(Mission, ClearKillsTheEnemiesOnceAndFreezesAsAsked)
{
    struct Case {
        int stage;
        uint8_t freeze, frozen;
    } cases[] = {{3, 1, 1}, {20, 1, 0}, {3, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        CPMission* m = Start(c.stage);
        auto* e = static_cast<CLogEnemy*>(g_pEntityManager->CreateEntity(&CLogEnemy::classCLogEnemy, 0));
        ASSERT_NE(e, nullptr);
        EXPECT_FALSE(m->IsEnemyAllDead());
        Clear(m, c.freeze);
        EXPECT_TRUE(m->m_bClear);
        EXPECT_EQ(m->m_bFreeze, c.frozen);
        ASSERT_EQ(e->received.size(), 1u);
        EXPECT_EQ(e->received[0].m_nMsg, MSG_DYING);
        EXPECT_EQ(e->received[0].m_pSender, nullptr);
        // The second clear sends no second MSG_DYING and leaves the freeze state as the first
        // clear set it.
        Clear(m, 0);  // a second clear changes nothing
        EXPECT_EQ(e->received.size(), 1u);
        EXPECT_EQ(m->m_bFreeze, c.frozen);
        DeleteLogEnemies();
        // Releasing the process between cases makes the next Start build a fresh scene.
        g_GameProc.ReleaseProcess();
    }
}

// The frozen end waits for the script to release the entities.
TEST_F(Mission, PausedPictureIsDimmedAndKnockDownsReachEveryEnemy)
{
    CPMission* m = Start(3);
    auto* e = static_cast<CLogEnemy*>(g_pEntityManager->CreateEntity(&CLogEnemy::classCLogEnemy, 0));
    e->SetType(ETT_KNIFE_A);
    // The knock-down message also sets the enemy's state, because CLogEnemy passes it on to
    // CIUnit.
    m->KnockDownEnemies();
    ASSERT_EQ(e->received.size(), 1u);
    EXPECT_EQ(e->received[0].m_nMsg, MSG_DAMAGE_D);
    EXPECT_EQ(e->m_nState, MSG_DAMAGE_D);

    // 640 × 480 pixels of 16 bits; the 1280-byte pitch is 640 × 2, so the rows are packed.
    std::vector<uint16_t> canvas(640 * 480, 0xFFFF);
    g_pCanvas = canvas.data();
    g_nCanvasPitch = 1280;
    m->m_bPause = 1;
    for (int i = 0; i < 10; ++i)
        m->Act();
    m->Draw(0);
    // The globals are cleared before the vector goes out of scope, so later draws cannot reach
    // freed memory.
    g_pCanvas = nullptr;
    g_nCanvasPitch = 0;
    EXPECT_EQ(m->m_nDim, 10);
    // Every pixel is darker than white (whatever the world drew there).
    EXPECT_EQ(std::count(canvas.begin(), canvas.end(), uint16_t{0xFFFF}), 0);
}

// On stage 0 the clear starts a walk-out on the 26th step: no clipping, input locked and moving
// right, until the player passes x 4050.
TEST_F(Mission, WalkOutGoesOnWithoutSavingOrRefilling)
{
    CPMission* m = Start(0);
    Clear(m);
    for (int i = 0; i < 25; ++i)
        m->Act();
    CIUnit* p = static_cast<CIUnit*>(Player(0));
    EXPECT_FALSE(p->m_bNoClip);
    m->Act();
    EXPECT_TRUE(p->m_bNoClip);
    EXPECT_TRUE(p->m_bInputLock);
    EXPECT_EQ(p->m_nState, MSG_MOVE_RIGHT);
    // Placing the player at 4040 brings the exit within the ten-step limit.
    p->m_fX = 4040;
    const int steps = StepsToLeave(10);
    EXPECT_GT(steps, 0);
    EXPECT_GT(p->m_fX, 4050.0f);
    EXPECT_EQ(g_GameProc.GetNextProcess(), &CPMission::classCPMission);
    EXPECT_EQ(g_pMissionCfg->m_nStage, 1);
    EXPECT_EQ(g_pMissionCfg->m_Player[0].m_nLife, 77);
    std::string text;
    EXPECT_FALSE(ProgressFile(&text));
    Steps(1);  // the next stage starts
    ASSERT_NE(g_pMission, nullptr);
    EXPECT_EQ(g_GameProc.GetNextProcess(), nullptr);
    EXPECT_FALSE(g_pMission->m_bClear);  // a fresh scene
    EXPECT_EQ(g_pMission->StageIndex(), 1);
}

// Cases without a file leave the chapter as it was; in a saved case, 256 = 1 << 8, which is
// chapter 1 in the byte for difficulty 1.
TEST_F(Mission, PoseSavesRefillsAndGoesOnOnce)
{
    struct Case {
        int stage;
        bool onePlayer;
        int chapter;
        int steps;  // after the clear
        int next;   // stage index
        int chapterAfter;
        const char* file;  // null: no save
    } cases[] = {
        {1, true, 0, 52, 2, 1, "256"},    {1, false, 0, 39, 2, 1, "256"},  // two players count twice a step; one end
        {1, true, 3, 52, 2, 3, nullptr},  {12, true, 7, 52, 19, 7, nullptr},
        {12, true, 6, 52, 19, 7, "1792"}, {21, true, 7, 52, 22, 8, "2048"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage * 100 + c.chapter);
        std::filesystem::remove(folder / "Ovlt.ssv");
        g_pMissionCfg->m_nChapter = c.chapter;
        g_pMissionCfg->m_dwProgress = 0;
        for (SPlayerInfo& p : g_pMissionCfg->m_Player)
            p.m_nLife = 77;
        dev->m_Effects.clear();
        CPMission* m = Start(c.stage, c.onePlayer);
        Clear(m);
        EXPECT_EQ(StepsToLeave(100), c.steps);
        EXPECT_EQ(Count(49), 1);
        EXPECT_EQ(g_pMissionCfg->m_nStage, c.next);
        EXPECT_EQ(g_pMissionCfg->m_nChapter, c.chapterAfter);
        EXPECT_EQ(g_pMissionCfg->m_Player[0].m_nLife, 500);
        EXPECT_EQ(g_GameProc.GetNextProcess(), &CPMission::classCPMission);
        std::string text;
        EXPECT_EQ(ProgressFile(&text), c.file != nullptr);
        if (c.file != nullptr) {
            EXPECT_EQ(text, c.file);
        }
        // A save leaves no Ovlt.ssv.tmp behind it.
        EXPECT_FALSE(std::filesystem::exists(folder / "Ovlt.ssv.tmp"));
        g_GameProc.ReleaseProcess();
    }
}

// Stage 22 hands over to some process other than a mission and leaves the stage number at 22.
TEST_F(Mission, ClearingTheFinalStageLeavesTheStages)
{
    CPMission* m = Start(22);
    Clear(m);
    EXPECT_GT(StepsToLeave(100), 0);
    ASSERT_NE(g_GameProc.GetNextProcess(), nullptr);
    EXPECT_NE(g_GameProc.GetNextProcess(), &CPMission::classCPMission);
    EXPECT_EQ(g_pMissionCfg->m_nStage, 22);
}

TEST_F(Mission, FinalStageDuelNeedsBothHeroes)
{
    CPMission::SetEventMaker(&MakeTestEvent);
    struct Case {
        bool onePlayer;
        bool absent2;
        bool bossMode;
    } cases[] = {{false, false, false}, {false, true, true}, {true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.absent2);
        g_pMissionCfg->m_Player[1].m_bAbsent = c.absent2 ? 1 : 0;
        CPMission* m = Start(22, c.onePlayer);
        ASSERT_NE(m->Event(), nullptr);
        EXPECT_EQ(m->Event()->BossMode(), c.bossMode);
        if (!c.bossMode) {
            EXPECT_EQ(g_pMissionCfg->m_Player[0].m_nLife, 500);
            EXPECT_EQ(g_pMissionCfg->m_Player[1].m_nLives, 0);
            EXPECT_EQ(static_cast<CIUnit*>(Player(1))->m_Param.m_nHP, 500);
            EXPECT_EQ(Player(1)->m_Ani.m_bFlip, 0);  // turned to face the other
            EXPECT_FLOAT_EQ(Player(1)->m_fX, 550.0f);
        } else {
            EXPECT_EQ(m->m_PlayerList.Count(), 1u);
        }
        g_GameProc.ReleaseProcess();
    }
}

// Chapter 2 with progress 0x203 is raised to 3 and stored in the difficulty-1 byte, giving 0x303 =
// 771.
TEST_F(Mission, ProgressFileHoldsTheValueAsDecimalText)
{
    g_pMissionCfg->m_nChapter = 2;
    g_pMissionCfg->m_dwProgress = 0x203;
    EXPECT_TRUE(CPMission::SaveProgress());
    EXPECT_EQ(g_pMissionCfg->m_nChapter, 3);
    EXPECT_EQ(g_pMissionCfg->m_dwProgress, 0x303u);
    std::string text;
    ASSERT_TRUE(ProgressFile(&text));
    EXPECT_EQ(text, "771");  // no line end

    // A difficulty outside 0..2 writes the value unchanged.
    g_pGameManager->m_nDifficulty = 5;
    EXPECT_TRUE(CPMission::SaveProgress());
    ASSERT_TRUE(ProgressFile(&text));
    EXPECT_EQ(text, "771");

    // A folder that cannot be written: false, and the old file stays.
    g_pGameManager->m_szPath = (folder / "missing" / "").string();
    EXPECT_FALSE(CPMission::SaveProgress());
}

// A save keeps what the file holds and only adds to it: each difficulty's
// chapter is the higher of the file's and this run's, so a run that did not
// read the file (a stage entered at once, as TAVU_STAGE enters it) loses no
// chapter reached before.
TEST_F(Mission, ASaveNeverLowersAChapterTheFileHolds)
{
    // Trace of the first row: the file holds 1 (Easy chapter 1), and this run at difficulty 1
    // saves chapter 1, giving 1 + (1 << 8) = 257. The last row has no file, so chapter 3 at
    // difficulty 1 becomes 4 << 8 = 1024.
    struct Case {
        const char* stored;  // null: no file
        int chapter, difficulty;
        const char* file;
        int chapterAfter;
    } cases[] = {
        {"1", 0, 1, "257", 1},            // Easy 1 kept beside Normal 1
        {"328965", 0, 1, "328965", 5},    // chapter 5 on every difficulty: nothing lower
        {"2", 2, 0, "3", 3},              // the file's own chapter, raised
        {"no number", 0, 2, "65536", 1},  // no progress in it
        {"-1", 0, 1, "-1", 8},            // every byte at its top stays so
        {nullptr, 3, 1, "1024", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored != nullptr ? c.stored : "no file");
        std::filesystem::remove(folder / "Ovlt.ssv");
        // The file is only written when the row gives a stored text; a null row tests the
        // missing-file case.
        if (c.stored != nullptr)
            std::ofstream(folder / "Ovlt.ssv", std::ios::binary) << c.stored;
        g_pGameManager->m_nDifficulty = c.difficulty;
        g_pMissionCfg->m_nChapter = c.chapter;
        g_pMissionCfg->m_dwProgress = 0;
        EXPECT_TRUE(CPMission::SaveProgress());
        std::string text;
        ASSERT_TRUE(ProgressFile(&text));
        EXPECT_EQ(text, c.file);
        EXPECT_EQ(g_pMissionCfg->m_nChapter, c.chapterAfter);
    }

    // Stage 1 played to its clear without the chapter select: the Easy
    // chapter stays.
    std::ofstream(folder / "Ovlt.ssv", std::ios::binary | std::ios::trunc) << "1";
    g_pGameManager->m_nDifficulty = 1;
    g_pMissionCfg->m_nChapter = 0;
    g_pMissionCfg->m_dwProgress = 0;
    // Clearing stage 1 at difficulty 1 saves through the same merge, so the Easy byte from the
    // file stays and 257 is written.
    CPMission* m = Start(1);
    Clear(m);
    EXPECT_GT(StepsToLeave(100), 0);
    std::string text;
    ASSERT_TRUE(ProgressFile(&text));
    EXPECT_EQ(text, "257");
}

}  // namespace
