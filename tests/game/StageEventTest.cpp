// The stage events driven through the mission scene: the title phase, the
// dialogue pages with and without skips, the music of each part, the waves,
// the clear and the closing dialogue, for every stage's script.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "StageEventFile.h"
#include "core/CUnitParam.h"
#include "core/GamePackFiles.h"
#include "entities/EntityTypes.h"
#include "entities/enemies/CIEBoss.h"
#include "entities/units/CIUnit.h"
#include "game/CGStageScript.h"
#include "game/CPMission.h"
#include "game/SStageScript.h"
#include "tests/support/ScratchDir.h"
#include "tools/lib/dataset-texts/ParamDataModule.h"
#include "tools/lib/pack/CBytesFileManager.h"
#include "tools/lib/sprites/CEventSprites.h"
#include "tools/lib/sprites/CTestFighterSet.h"

namespace {

// A standing enemy (a boss when asked) that keeps the waves closed.
class CWaveEnemy : public CIUnit {
    DECLARE_RTCLASS(CWaveEnemy)

public:
    CWaveEnemy()
    {
        m_dwFlags |= EF_ENEMY;
        EnterList(&CStage::m_EnemyList, true);
    }
    ~CWaveEnemy() override { LeaveList(&CStage::m_EnemyList); }
    void OnMessage(SMessage*) override {}
};
IMPLEMENT_RTCLASS(CWaveEnemy, CIUnit)

// A boss without a script that only takes messages.
class CStillBoss : public CIEBoss {
    DECLARE_RTCLASS(CStillBoss)

public:
    void Act() override {}
};
IMPLEMENT_RTCLASS(CStillBoss, CIEBoss)

std::string Music(int n) { return StageMusicName(n); }

class StageEvent : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        const std::string params = MakeParamText(1);
        pack.Put("Param2.txt", std::vector<uint8_t>(params.begin(), params.end()));
        for (const char* f : {"Spr\\Player\\Brask.spr", "Spr\\Player\\Velmaron.spr"})
            pack.Put(f, CTestFighterSet{}.Build());
        pack.Put("SPR\\Event\\Iif-2.spr", EventFile());
        savedPack = MakeStageServices(&pack);
        g_pGameManager->m_nDifficulty = 1;
        g_pGameManager->m_szPath = scratch.folder();
        g_pMissionCfg->m_nChapter = 8;  // no progress is saved
        for (int i = 0; i < 2; ++i) {
            g_pMissionCfg->m_Player[i].m_nType = i == 0 ? ETT_BRASK : ETT_VELMARON;
            g_pMissionCfg->ResetPlayerInfo(i);
        }
    }
    void TearDown() override
    {
        RemoveEnemies();
        ShellTest::TearDown();
        g_pPackFile = savedPack;
        ResetUnitParams();
    }
    CPMission* Start(int stage, bool onePlayer = true)
    {
        g_pMissionCfg->m_nStage = static_cast<int16_t>(stage);
        g_pMissionCfg->m_bOnePlayer = onePlayer ? 1 : 0;
        g_GameProc.ChangeProcess(&CPMission::classCPMission);
        g_GameProc.SwitchProcess();
        dev->m_Music.clear();
        return g_pMission;
    }
    CGStageScript* Script()
    {
        CGEvent* e = g_pMission != nullptr ? g_pMission->Event() : nullptr;
        return e != nullptr && e->GetClass()->IsKindOf(&CGStageScript::classCGStageScript)
                   ? static_cast<CGStageScript*>(e)
                   : nullptr;
    }
    CWaveEnemy* AddEnemy(bool boss = false)
    {
        auto* e = static_cast<CWaveEnemy*>(g_pEntityManager->CreateEntity(&CWaveEnemy::classCWaveEnemy, 0));
        if (e != nullptr) {
            e->SetType(ETT_KNIFE_A);
            if (boss)
                e->m_dwFlags |= EF_BOSS;
        }
        return e;
    }
    void RemoveEnemies()
    {
        if (g_pEntityManager == nullptr || g_pMission == nullptr)
            return;
        for (HENTITY h = 1; h < MAX_ENTITY; ++h)
            if (CIEntity* e = g_pEntityManager->GetEntity(h);
                e != nullptr && e->GetClass() == &CWaveEnemy::classCWaveEnemy)
                e->DeleteSelf();
        g_pEntityManager->FlushDeleted();
    }
    void Skip()
    {
        SMessage m{};
        m.m_nMsg = MSG_KEY_DOWN;
        g_pMission->OnMessage(&m);
    }
    // Mission steps until the condition holds (at most limit); the number
    // of steps taken, or -1.
    template <class F>
    int StepsUntil(F done, int limit)
    {
        for (int i = 1; i <= limit; ++i) {
            g_pMission->Act();
            if (done())
                return i;
        }
        return -1;
    }
    int StepsToRelease(int limit)
    {
        return StepsUntil([] { return !g_pMission->m_bFreeze; }, limit);
    }

    CBytesFileManager pack;
    IFileManager* savedPack = nullptr;
    ScratchDir scratch{"stage-event-"};
};

}  // namespace

// Stage 0 from its title to the next stage: the pages run out on their own
// (76 steps each), the waves open one a step once the map's enemy is gone,
// the clear follows 27 steps later, then the title phase again, the closing
// pages and the walk out.
TEST_F(StageEvent, FirstStageRunsItsWholeCourse)
{
    CPMission* m = Start(0);
    CGStageScript* s = Script();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(std::string(m->Event()->GetClass()->szClassName), "CGEvent1Stage");
    CWaveEnemy* enemy = AddEnemy();
    ASSERT_NE(enemy, nullptr);

    // Title phase: 52 steps, no music; the mission freezes at its 17th step.
    for (int i = 1; i <= 51; ++i) {
        m->Act();
        ASSERT_TRUE(s->m_bTitle) << i;
        ASSERT_EQ(m->m_bFreeze != 0, i >= 17) << i;
    }
    EXPECT_TRUE(dev->m_Music.empty());
    m->Act();  // the 52nd: the dialogue starts on the same step
    EXPECT_FALSE(s->m_bTitle);
    EXPECT_TRUE(s->m_bDialogue);
    EXPECT_EQ(dev->m_Music, (std::vector<std::string>{Music(7)}));

    // Three opening pages of 76 steps, frames 0 1 0, page sequences 1 2 3.
    const uint16_t frames[] = {0, 1, 0};
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(s->m_nPage, page);
        EXPECT_EQ(s->m_Page.m_nSeq, page + 1);
        EXPECT_EQ(s->m_Page.m_nAnim, 2);
        const int steps = StepsUntil([&] { return s->m_nPage != page || s->m_bBannerB; }, 200);
        EXPECT_EQ(steps, page == 0 ? 75 : 76);       // the first step of page 0 was the 52nd
        EXPECT_EQ(s->m_Frame.m_nSeq, frames[page]);  // set on every step of the page
    }
    EXPECT_EQ(s->m_nDialogue, 1);
    EXPECT_EQ(s->m_Page.m_nSeq, 4);  // the first closing page waits
    EXPECT_EQ(dev->m_Music.back(), Music(11));
    EXPECT_TRUE(m->m_bFreeze);
    const int bannerB = StepsToRelease(100);
    EXPECT_GT(bannerB, 1);
    EXPECT_FALSE(s->m_bBannerB);
    EXPECT_FALSE(s->m_bDialogue);

    // Waves: closed while the enemy stands, then one a step.
    for (int i = 0; i < 10; ++i)
        m->Act();
    EXPECT_EQ(s->m_nWave, 0);
    enemy->DeleteSelf();
    g_pEntityManager->FlushDeleted();
    for (int wave = 1; wave <= 3; ++wave) {
        m->Act();
        EXPECT_EQ(s->m_nWave, wave);
    }
    // The clear on the 27th step with every enemy dead; an enemy that shows
    // up pauses the count without resetting it.
    for (int i = 0; i < 10; ++i)
        m->Act();
    CWaveEnemy* late = AddEnemy();
    for (int i = 0; i < 30; ++i)
        m->Act();
    EXPECT_EQ(s->m_nCounter, 10);
    late->DeleteSelf();
    g_pEntityManager->FlushDeleted();
    EXPECT_EQ(StepsUntil([&] { return m->m_bClear != 0; }, 100), 17);
    EXPECT_EQ(s->m_nWave, 4);
    EXPECT_TRUE(m->m_bFreeze);
    EXPECT_EQ(dev->m_Music.back(), Music(11));

    // The closing: music and the title phase again, then its three pages.
    m->Act();
    EXPECT_EQ(dev->m_Music.back(), Music(10));
    EXPECT_TRUE(s->m_bTitle);
    EXPECT_TRUE(s->m_bBannerA);
    EXPECT_EQ(StepsUntil([&] { return !s->m_bTitle; }, 100), 52);
    EXPECT_EQ(s->m_Page.m_nSeq, 4);
    EXPECT_EQ(StepsUntil([&] { return s->m_bBannerB != 0; }, 400), 3 * 76 - 1);
    EXPECT_EQ(s->m_nDialogue, 2);
    EXPECT_EQ(s->m_Page.m_nSeq, 6);
    EXPECT_EQ(StepsToRelease(100), bannerB);
    EXPECT_EQ(dev->m_Music.back(), Music(10));  // nothing new after the closing

    // The walk out leads to stage 1.
    EXPECT_EQ(StepsUntil([] { return g_pMission->m_nClearDelay >= 25; }, 100), 24);  // the release step counted
    for (CHandleNode* n = m->m_PlayerList.Head(); n != nullptr; n = n->next)
        if (CIEntity* p = g_pEntityManager->GetEntity(n->value))
            p->m_fX = 4060;
    EXPECT_GT(StepsUntil([] { return g_GameProc.GetNextProcess() != nullptr; }, 10), 0);
    EXPECT_EQ(g_GameProc.GetNextProcess(), &CPMission::classCPMission);
    EXPECT_EQ(g_pMissionCfg->m_nStage, 1);
}

// A skip that arrives in the title phase waits and ends the first page at
// once; each skip ends one page; banner B hides the dialogue.
// Every stage event loads the event pictures again: a cut file says so in
// one box named after it, in the first stage of the run only.
TEST_F(StageEvent, ACutEventPictureFileIsReportedOnceInTheRun)
{
    const std::vector<uint8_t> good = EventFile();
    pack.Put("SPR\\Event\\Iif-2.spr", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 3));
    plat::MessageBoxService::ClearRecord();
    for (int stage : {0, 1, 2}) {
        ASSERT_NE(Start(stage), nullptr);
        Steps(3);
    }
    int named = 0;
    for (const auto& b : plat::MessageBoxService::Record())
        if (b.caption == "SPR\\Event\\Iif-2.spr") {
            ++named;
            EXPECT_EQ(b.text.rfind("파일읽기 실패! 파일이 손상 된듯하다. (", 0), 0u) << b.text;
        }
    EXPECT_EQ(named, 1);
}

TEST_F(StageEvent, SkipsEndOnePageEach)
{
    CPMission* m = Start(0);
    CGStageScript* s = Script();
    ASSERT_NE(s, nullptr);
    AddEnemy();
    for (int i = 0; i < 30; ++i)
        m->Act();
    Skip();
    EXPECT_EQ(StepsUntil([&] { return !s->m_bTitle; }, 100), 22);
    EXPECT_EQ(s->m_nPage, 1);  // the 52nd step took the waiting skip
    EXPECT_FALSE(s->m_bSkip);
    for (int page = 1; page < 3; ++page) {
        for (int i = 0; i < 5; ++i)
            m->Act();
        EXPECT_EQ(s->m_nPage, page);
        EXPECT_EQ(s->m_nPageTimer, 5);
        Skip();
        Skip();  // two requests on one step still end one page
        m->Act();
    }
    EXPECT_TRUE(s->m_bBannerB);
    EXPECT_EQ(s->m_nDialogue, 1);
    EXPECT_EQ(dev->m_Music, (std::vector<std::string>{Music(7), Music(11)}));
    EXPECT_FALSE(s->m_bSkip);  // cleared with the opening
    EXPECT_GT(StepsToRelease(100), 0);
    EXPECT_EQ(s->m_nWave, 0);
}

// Every stage's script: its class, its opening and fight music, and a run of
// 2,000 steps with a skip now and then and without any enemy or boss: the
// waves open at once and the clear comes before the opening dialogue, the
// boss stages count it from their first steps, and every stage reaches its
// end with the mission running.
TEST_F(StageEvent, EveryStageRunsItsScript)
{
    const int stages[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 19, 20, 21, 22};
    for (int stage : stages) {
        SCOPED_TRACE(stage);
        const SStageScript* row = StageScriptFor(stage);
        ASSERT_NE(row, nullptr);
        CPMission* m = Start(stage);
        // The final stage's boss, the other hero made by the mission, goes
        // at once (and the box of its missing script with it).
        for (CHandleNode* n = m->m_EnemyList.Head(); n != nullptr; n = n->next)
            if (CIEntity* e = g_pEntityManager->GetEntity(n->value))
                e->DeleteSelf();
        g_pEntityManager->FlushDeleted();
        plat::MessageBoxService::ClearRecord();
        CGStageScript* s = Script();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(std::string(m->Event()->GetClass()->szClassName), CPMission::EventClassName(stage));
        EXPECT_EQ(s->Script(), row);
        EXPECT_EQ(s->m_Title.m_nAnim, row->anim);
        const bool waves = row->kind == EStageKind::Waves || row->kind == EStageKind::WavesBoss;
        EXPECT_EQ(s->m_nWave, waves ? 0 : 3);
        // The end: the stage asked for its successor, or its players walk out.
        bool ended = false;
        for (int i = 1; i <= 2000; ++i) {
            if (i % 40 == 0)
                Skip();
            m->Act();
            ended = ended || g_GameProc.GetNextProcess() != nullptr || m->m_nClearDelay >= 25;
        }
        EXPECT_TRUE(ended);
        EXPECT_EQ(s->m_nWave, 4);
        EXPECT_FALSE(m->m_bFreeze);
        ASSERT_GE(dev->m_Music.size(), 2u);
        EXPECT_NE(std::find(dev->m_Music.begin(), dev->m_Music.end(), Music(row->openingMusic)), dev->m_Music.end());
        if (row->kind != EStageKind::Final) {
            EXPECT_NE(std::find(dev->m_Music.begin(), dev->m_Music.end(), Music(row->fightMusic)), dev->m_Music.end());
        }
        g_GameProc.ReleaseProcess();
    }
}

namespace {

// Skips the opening pages (the last one too when asked) and steps until
// banner B has released the mission; false when it never does.
bool RunOpening(StageEvent* t, CPMission* m, CGStageScript* s, bool skipLast)
{
    for (int i = 0; i < 52; ++i)
        m->Act();
    const int16_t pages = s->Script()->openingPages;
    for (int p = 0; p < pages; ++p) {
        if (p + 1 < pages || skipLast) {
            SMessage k{};
            k.m_nMsg = MSG_KEY_DOWN;
            m->OnMessage(&k);
        }
        for (int i = 0; i < 80 && s->m_nDialogue == 0 && s->m_nPage == p; ++i)
            m->Act();
    }
    for (int i = 0; i < 200 && m->m_bFreeze; ++i)
        m->Act();
    (void)t;
    return s->m_nDialogue == 1 && !m->m_bFreeze;
}

}  // namespace

// A boss stage: the last wave brings the boss music; the clear counts only
// the steps without a boss, so the enemies left alive do not delay it, and
// after stage index 1 the game runs at 24 steps a second.
TEST_F(StageEvent, BossStageClearsByTheBossAlone)
{
    CPMission* m = Start(1);
    CGStageScript* s = Script();
    ASSERT_NE(s, nullptr);
    CWaveEnemy* first = AddEnemy();
    ASSERT_TRUE(RunOpening(this, m, s, true));
    EXPECT_EQ(dev->m_Music, (std::vector<std::string>{Music(21), Music(12)}));
    CWaveEnemy* boss = AddEnemy(true);
    AddEnemy();  // a minion that stays
    first->DeleteSelf();
    g_pEntityManager->FlushDeleted();
    for (int i = 0; i < 5; ++i)
        m->Act();
    EXPECT_EQ(s->m_nWave, 0);  // the boss and the minion are enemies too
    RemoveEnemies();
    for (int i = 0; i < 3; ++i)
        m->Act();
    EXPECT_EQ(s->m_nWave, 3);
    EXPECT_EQ(dev->m_Music.back(), Music(19));
    boss = AddEnemy(true);
    AddEnemy();
    for (int i = 0; i < 40; ++i)
        m->Act();
    EXPECT_EQ(s->m_nCounter, 0);
    EXPECT_FALSE(m->m_bClear);
    boss->DeleteSelf();
    g_pEntityManager->FlushDeleted();
    EXPECT_EQ(StepsUntil([&] { return m->m_bClear != 0; }, 100), 27);
    EXPECT_EQ(g_pGameManager->m_LogicTimer.GetFps(), 24u);
}

// A boss's death runs the game at 18 steps a second until the boss is
// removed; the stage counts it as a boss while it lies dying.
TEST_F(StageEvent, ADyingBossSlowsTheGameUntilItIsRemoved)
{
    CPMission* m = Start(1);
    auto* boss = static_cast<CStillBoss*>(g_pEntityManager->CreateEntity(&CStillBoss::classCStillBoss, 0));
    ASSERT_NE(boss, nullptr);
    boss->SetType(ETT_KNIFE_A);
    boss->Init(0);
    m->Act();
    EXPECT_FALSE(m->IsBossAllDead());
    boss->SendSelf(MSG_DYING);
    m->Act();
    EXPECT_EQ(g_pGameManager->m_LogicTimer.GetFps(), 18u);
    EXPECT_FALSE(m->IsBossAllDead());
    boss->SendSelf(MSG_REMOVE);
    EXPECT_EQ(g_pGameManager->m_LogicTimer.GetFps(), 25u);
    m->Act();
    EXPECT_EQ(g_pGameManager->m_LogicTimer.GetFps(), 25u);
    boss->DeleteSelf();
    g_pEntityManager->FlushDeleted();
    EXPECT_TRUE(m->IsBossAllDead());
}

// The final stage: the fight music tells whether the last opening page was
// skipped, the first and third opening frames are mirrored, and the duel
// of two players ends on the 27th step after a player fell.
TEST_F(StageEvent, FinalStageMusicMirrorAndDuel)
{
    struct Case {
        bool skipLast;
        int music;
    } cases[] = {{true, 22}, {false, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skipLast);
        CPMission* m = Start(22, false);
        CGStageScript* s = Script();
        ASSERT_NE(s, nullptr);
        ASSERT_FALSE(s->BossMode());  // both heroes: the duel
        std::vector<int> flips;
        for (int i = 0; i < 52; ++i)
            m->Act();
        for (int p = 0; p < 4; ++p) {
            m->Act();
            flips.push_back(s->m_Frame.m_bFlip);
            if (p < 3 || c.skipLast)
                Skip();
            for (int i = 0; i < 80 && s->m_nDialogue == 0 && s->m_nPage == p; ++i)
                m->Act();
        }
        EXPECT_EQ(flips, (std::vector<int>{1, 0, 1, 0}));
        EXPECT_EQ(dev->m_Music, (std::vector<std::string>{Music(5), Music(c.music)}));
        EXPECT_GT(StepsToRelease(200), 0);
        for (int i = 0; i < 40; ++i)
            m->Act();
        EXPECT_FALSE(m->m_bClear);  // no boss in the duel, yet no clear
        s->m_bDuelEnd = 1;
        EXPECT_EQ(StepsUntil([&] { return m->m_bClear != 0; }, 100), 27);
        EXPECT_TRUE(m->m_bFreeze);
        g_GameProc.ReleaseProcess();
    }
}

// The pictures show only while the mission is frozen; the stage title only
// before the opening dialogue, although the title phase runs again before
// the closing one.  A banner B that cannot move still releases the mission.
TEST_F(StageEvent, PicturesAndAStillBanner)
{
    CPMission* m = Start(0);
    CGStageScript* s = Script();
    ASSERT_NE(s, nullptr);
    AddEnemy();
    std::vector<uint16_t> canvas(640 * 480);
    g_pCanvas = canvas.data();
    g_nCanvasPitch = 1280;
    auto drawn = [&] {
        std::fill(canvas.begin(), canvas.end(), 0);
        s->Draw(0);
        return canvas;
    };
    const std::vector<uint16_t> blank(640 * 480, 0);
    for (int i = 0; i < 10; ++i)
        m->Act();
    EXPECT_EQ(drawn(), blank);  // not frozen yet
    for (int i = 0; i < 30; ++i)
        m->Act();
    const std::vector<uint16_t> openingTitle = drawn();
    EXPECT_NE(openingTitle, blank);

    // The closing title phase, at the same step of it.
    s->m_nDialogue = 1;
    s->m_nPage = 0;
    s->m_bMusic = 0;
    s->m_nCounter = 0;
    s->m_bTitle = 0;
    m->Act();  // starts the title phase again
    ASSERT_TRUE(s->m_bTitle);
    for (int i = 0; i < 39; ++i)
        m->Act();
    const std::vector<uint16_t> closingTitle = drawn();
    EXPECT_NE(closingTitle, blank);
    EXPECT_NE(closingTitle, openingTitle);

    s->m_BannerB.m_fStep = 0;
    s->m_bBannerB = 1;
    m->Act();
    EXPECT_FALSE(s->m_bBannerB);
    EXPECT_FALSE(m->m_bFreeze);
    EXPECT_EQ(drawn(), blank);
    g_pCanvas = nullptr;
}
