// The boss base against a small test boss class in the enemy harness.
#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <limits>

#include "BossBaseFixture.h"
#include "ai/MirelAIScript/IAIScriptManager.h"
#include "ai/StdRandom.h"
#include "entities/heroes/CIPBrask.h"
#include "entities/heroes/CIPVelmaron.h"
#include "sprites/ActionName.h"

namespace {

// Exists wraps std::filesystem::exists for paths built as strings.
bool Exists(const std::string& path) { return std::filesystem::exists(path); }

// A boss class bound to a type number, to show that bosses never come as
// minions.
class CTestMinionBoss : public CIEBoss {
    DECLARE_RTCLASS(CTestMinionBoss)
};
// Binds the class to type number 90. The summon tests can then reach a boss class through a type
// number and expect no minion from it.
IMPLEMENT_RTCLASS_TYPE(CTestMinionBoss, CIEBoss, 90, "ETT_TestMinionBossEEE")

}  // namespace

// The boss base has no create function and no type number, so only a derived class makes bosses. A
// fresh boss starts with goal mode and sequence memo -1, speed factor 1, AI on and no target. It
// runs without code, since none was written.
TEST_F(BossBaseTest, TheBaseClassIsNeverCreatedByType)
{
    EXPECT_EQ(CIEBoss::classCIEBoss.pfnCreateObject, nullptr);
    EXPECT_EQ(CIEBoss::classCIEBoss.nTypeId, 0);
    CTestBoss* b = MakeBoss(500, 400);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b->m_dwFlags & EF_BOSS, 0u);
    EXPECT_NE(b->m_dwFlags & EF_ENEMY, 0u);
    EXPECT_EQ(b->m_nGoalMode, -1);
    EXPECT_EQ(b->m_nSeqMemo, -1);
    EXPECT_EQ(b->m_fSpeedFactor, 1.0f);
    EXPECT_EQ(b->m_bAI, 1);
    EXPECT_EQ(b->m_hTarget, 0u);
    // No code: the boss stands and its step goes on.
    Step(5);
    EXPECT_EQ(b->m_AIScript.GetTrace(), nullptr);
    plat::MessageBoxService::ClearRecord();  // the missing code's "pCore" box
}

TEST_F(BossBaseTest, TheClassCodeIsCompiledOnceAndReleasedWithTheLastBoss)
{
    WriteSource("0:(setcount:1,7)(wait:-1)\n");
    CTestBoss* a = MakeBoss(500, 400);
    const std::string source = folder + "TestBoss2.txt";
    EXPECT_EQ(a->SourcePath(), source);
    EXPECT_EQ(a->CompiledPath(), folder + "res\\41.dat");
    EXPECT_TRUE(Exists(source + ".out"));
    EXPECT_TRUE(Exists(source + ".err"));
    ASSERT_NE(g_pAIScriptManager->GetCode(BOSS_SLOT), nullptr);
    ASSERT_NE(a->m_AIScript.GetTrace(), nullptr);
    EXPECT_EQ(CTestBoss::s_nInstances, 1);

    // The second boss attaches to the code already there.
    std::filesystem::remove(source);
    // The source was removed, so this boss can only attach to the code already loaded in the slot.
    // Both bosses then run it and set counter 1 to 7.
    CTestBoss* b = MakeBoss(600, 400);
    ASSERT_NE(b->m_AIScript.GetTrace(), nullptr);
    EXPECT_EQ(CTestBoss::s_nInstances, 2);
    Step();
    EXPECT_EQ(a->m_nCounter[1], 7);
    EXPECT_EQ(b->m_nCounter[1], 7);

    // A boss made but never initialised, and an Exit run twice, do not
    // uncount anyone else.
    auto* stray = static_cast<CTestBoss*>(em->CreateEntity(&CTestBoss::classCTestBoss, 0));
    ASSERT_NE(stray, nullptr);
    // An Exit on a boss that never ran Init, and a second Exit on the same boss, each leave the
    // instance count alone. The slot code stays loaded while b remains.
    stray->Exit();
    stray->DeleteSelf();
    a->Exit();
    a->Exit();
    EXPECT_EQ(CTestBoss::s_nInstances, 1);
    EXPECT_NE(g_pAIScriptManager->GetCode(BOSS_SLOT), nullptr);
    a->DeleteSelf();
    em->FlushDeleted();
    EXPECT_EQ(CTestBoss::s_nInstances, 1);
    b->DeleteSelf();
    em->FlushDeleted();
    // Deleting the last boss brings the count to 0 and releases the slot code.
    EXPECT_EQ(CTestBoss::s_nInstances, 0);
    EXPECT_EQ(g_pAIScriptManager->GetCode(BOSS_SLOT), nullptr);
}

// Only a compiled file is written for each row, and counter 2 proves which one loaded. For
// example, difficulty 2 with two players gives n = 3: TestBoss4.txt and res\43.dat.
TEST_F(BossBaseTest, TheCompiledFileLoadsWhenNoSourceExists)
{
    struct Row {
        int difficulty;
        bool onePlayer;
        const char* source;
        const char* compiled;
    } rows[] = {
        {0, true, "TestBoss1.txt", "res\\40.dat"},
        {1, false, "TestBoss3.txt", "res\\42.dat"},
        {2, false, "TestBoss4.txt", "res\\43.dat"},
    };
    for (const Row& r : rows) {
        stage->difficulty = r.difficulty;
        stage->onePlayer = r.onePlayer;
        WriteCompiled("0:(setcount:2," + std::to_string(r.difficulty + 10) + ")(wait:-1)\n");
        CTestBoss* b = MakeBoss(500, 400);
        EXPECT_EQ(b->SourcePath(), folder + r.source);
        EXPECT_EQ(b->CompiledPath(), folder + r.compiled);
        Step();
        EXPECT_EQ(b->m_nCounter[2], r.difficulty + 10) << r.compiled;
        b->DeleteSelf();
        em->FlushDeleted();
        // Each boss is deleted before the next row, so the slot code is released and the next
        // MakeBoss loads the next file.
        EXPECT_EQ(g_pAIScriptManager->GetCode(BOSS_SLOT), nullptr);
    }
}

TEST_F(BossBaseTest, ExitEndsTheRunningCommandAndDropsTheTrail)
{
    // A scene change runs Exit on bosses still alive: the attack's End runs
    // and the executor, the run counter and the trail go.
    CTestBoss* b = BossWith("0:(shadow:6)(attack:0)(wait:5)\n");
    // After two steps the shadow trail has records and attack 0 is running.
    Step(2);
    ASSERT_EQ(b->started, std::vector<int>{0});
    ASSERT_EQ(b->m_nState, MSG_ATTACK_N1);
    EXPECT_GT(b->TrailCount(), 0);
    b->Exit();
    EXPECT_EQ(b->ended, 1);
    EXPECT_EQ(b->m_AIScript.GetTrace(), nullptr);
    EXPECT_EQ(b->TrailCount(), 0);
    EXPECT_EQ(g_pAIScriptManager->GetCode(BOSS_SLOT), nullptr);

    // A boss stopped in the middle of a run command must have its command state cleared by Exit.
    CTestBoss* c = BossWith("0:(run:50)\n");
    Step(3);
    EXPECT_TRUE(c->m_CmdState.bValid);
    c->Exit();
    EXPECT_FALSE(c->m_CmdState.bValid);
}

TEST_F(BossBaseTest, WalksToItsGoalAndCirclesWithAnOrbit)
{
    MakeHero(300, 400, 1, 100);
    // The target hero stands at 300 and the goal lies 100 to its right, so the boss walks from 700
    // to about 400.
    CTestBoss* b = BossWith("0:(settarget:u,n)(setdest:t,100,0)(moveline:4)(run:400)\n", 700, 400);
    bool walked = false;
    for (int i = 0; i < 120; ++i) {
        Step();
        // Walking is seen if the move animation shows on any step, even though the boss ends
        // standing.
        walked = walked || b->m_Ani.m_nAction == ACT_MoveN;
    }
    EXPECT_TRUE(walked);
    EXPECT_NEAR(b->m_fX, 400.0f, 4.0f);
    EXPECT_EQ(b->m_fFloorY, 400.0f);
    // Within one step of the goal it stops, and the goal becomes its place.
    EXPECT_EQ(b->m_fGoalX, b->m_fX);
    EXPECT_EQ(b->m_Ani.m_nAction, ACT_Stand);
    b->DeleteSelf();
    em->FlushDeleted();

    // Running: "Move-D".
    CTestBoss* r = BossWith("0:(settarget:u,n)(setdest:a,100,400)(dash:1)(moveline:6)(run:400)\n", 700, 400);
    Step(3);
    EXPECT_EQ(r->m_Ani.m_nAction, ACT_MoveD);
    EXPECT_LT(r->m_fX, 700.0f);
    r->DeleteSelf();
    em->FlushDeleted();

    // With an orbit the boss leaves the straight line to the goal, and
    // stays inside the floor band.
    CTestBoss* o = BossWith("0:(settarget:u,n)(setdest:t,100,0)(moveline:3)(moverotate:300)(run:400)\n", 700, 400);
    float most = 0;
    for (int i = 0; i < 60; ++i) {
        Step();
        // The orbit has to carry the boss more than 5 pixels off the straight line at y 400. Every
        // step must also stay inside the 330 to 480 floor band.
        most = std::max(most, std::fabs(o->m_fFloorY - 400.0f));
        ASSERT_GE(o->m_fFloorY, 330.0f);
        ASSERT_LE(o->m_fFloorY, 480.0f);
    }
    EXPECT_GT(most, 5.0f);
}

TEST_F(BossBaseTest, JumpsWithAndWithoutAnAirAttack)
{
    // Arguments after the jump's first two choose an air attack and a window in which the hero
    // must stand. The second row's window lies far from the hero at 440, so no attack starts. Kind
    // 7 jumps in the MSG_JUMP state instead of MSG_JUMP_MOVE.
    struct Row {
        const char* jump;
        int state;       // the jump's state
        bool airAttack;  // attack 4 started in the air
    } rows[] = {
        {"jump:6,60,1,4,0,120", MSG_JUMP_MOVE, true},
        {"jump:6,60,3,4,-1000,-900", MSG_JUMP_MOVE, false},  // the hero is never in that window
        {"jump:6,60", MSG_JUMP_MOVE, false},
        {"jump:7,90,2,4,0,120", MSG_JUMP, true},
    };
    for (const Row& r : rows) {
        CTestHero* hero = MakeHero(440, 400, 1, 100);
        CTestBoss* b = BossWith(std::string("0:(settarget:u,n)(") + r.jump + ")(setcount:0,1)(wait:-1)\n");
        Step();
        EXPECT_EQ(b->m_nState, r.state) << r.jump;
        EXPECT_TRUE(b->m_bFlying) << r.jump;
        bool attacked = false;
        int steps = 0;
        // Counter 0 is set by the command after the jump, so it turns 1 only once the jump has
        // ended. The 200-step bound turns a boss that never lands into a failure rather than a
        // hang.
        while (b->m_nCounter[0] == 0 && steps++ < 200) {
            Step();
            attacked = attacked || b->m_nState == MSG_ATTACK_JA1;
        }
        EXPECT_EQ(b->m_nCounter[0], 1) << r.jump << ": the jump command ends on landing";
        EXPECT_FALSE(b->m_bFlying) << r.jump;
        EXPECT_EQ(b->m_fY, 400.0f) << r.jump;
        EXPECT_EQ(attacked, r.airAttack) << r.jump;
        EXPECT_EQ(b->started, r.airAttack ? std::vector<int>{4} : std::vector<int>{}) << r.jump;
        EXPECT_EQ(b->ended, r.airAttack ? 1 : 0) << r.jump;
        b->DeleteSelf();
        hero->DeleteSelf();
        em->FlushDeleted();
    }
}

// A boss that lands while its air attack still runs has finished its jump:
// the jump command ends and the attack's end is never called.
TEST_F(BossBaseTest, LandingEndsTheJumpWhileTheAirAttackStillRuns)
{
    CTestHero* hero = MakeHero(440, 400, 1, 100);
    CTestBoss* b = BossWith("0:(settarget:u,n)(jump:6,60,1,4,0,120)(setcount:0,1)(wait:-1)\n");
    // holdAttack keeps IsAttackEnd false, so the air attack is still running when the boss lands.
    b->holdAttack = true;
    int steps = 0;
    while (b->m_nCounter[0] == 0 && steps++ < 200)
        Step();
    EXPECT_EQ(b->m_nCounter[0], 1);
    EXPECT_FALSE(b->m_bFlying);
    EXPECT_EQ(b->started, std::vector<int>{4});
    EXPECT_EQ(b->ended, 0);
    Step(20);
    EXPECT_EQ(b->ended, 0);  // nor later
    b->DeleteSelf();
    hero->DeleteSelf();
    em->FlushDeleted();
}

// Attack 1 sends 26 (25 + 1), which puts the boss into MSG_ATTACK_N2. The command ends only once
// the boss stands again, and then AttackEnd runs once.
TEST_F(BossBaseTest, AttacksRunUntilTheBossStandsAndOutOfRangeNumbersStartNothing)
{
    CTestBoss* b = BossWith("0:(attack:1)(setcount:0,1)(wait:-1)\n");
    Step();
    EXPECT_EQ(b->m_nState, MSG_ATTACK_N2);
    EXPECT_EQ(b->m_nCounter[0], 0);
    int steps = 0;
    while (b->m_nCounter[0] == 0 && steps++ < 100)
        Step();
    EXPECT_EQ(b->m_nCounter[0], 1);
    EXPECT_EQ(b->started, std::vector<int>{1});
    EXPECT_EQ(b->ended, 1);
    b->DeleteSelf();
    em->FlushDeleted();

    // 27 would be message 52 (remove), 9 the guard's neighbour 34: nothing
    // is sent and the command ends at once, without the class's AttackEnd.
    for (int n : {27, 9, -1, INT_MIN}) {
        CTestBoss* c = BossWith("0:(attack:" + std::to_string(n) + ")(setcount:0,1)(wait:-1)\n");
        Step();
        EXPECT_EQ(c->m_nCounter[0], 1) << n;
        EXPECT_EQ(c->m_nState, MSG_STAND) << n;
        EXPECT_TRUE(c->started.empty()) << n;
        EXPECT_EQ(c->ended, 0) << n;
        Step(30);
        // A number that sends nothing must not remove the boss either. It is still alive after 30
        // steps.
        EXPECT_NE(Alive(c->m_nId), nullptr) << n;
        c->DeleteSelf();
        em->FlushDeleted();
    }
}

TEST_F(BossBaseTest, GuardsAndShrugsOffHits)
{
    // Each row sets the guard and counter chances and the height above the floor, then strikes
    // once from a hero standing to the left. Guarding works only on the ground, where it pushes 4
    // pixels. A shrug-off leaves the boss standing with a flash of 10.
    struct Row {
        const char* name;
        int guard, counter;
        float height;  // above the floor line
        int state;     // after the blow
        bool damaged;
        float push;
        int flash;
    } rows[] = {
        {"guard on the ground", 100, 0, 0, MSG_GUARD, false, 4.0f, 0},
        {"guard in the air", 100, 0, 30, MSG_DAMAGE_N1, true, 0.0f, 0},
        {"shrug off", 0, 100, 0, MSG_STAND, false, 0.0f, 10},
        {"neither", 0, 0, 0, MSG_DAMAGE_N1, true, 0.0f, 0},
    };
    for (const Row& r : rows) {
        CTestHero* hero = MakeHero(450, 400, 1, 100);
        CTestBoss* b = BossWith("0:(wait:-1)\n");
        Step();
        b->m_nGuardRate = r.guard;
        b->m_nCounterRate = r.counter;
        b->m_fY = 400.0f - r.height;
        // The life is read after the chances are set, so a drop can only come from this blow.
        const int life = b->m_Param.m_nHP;
        Strike(b, hero, MSG_DAMAGE_N1, 16);
        EXPECT_EQ(b->m_nState, r.state) << r.name;
        EXPECT_EQ(b->m_Param.m_nHP < life, r.damaged) << r.name;
        EXPECT_EQ(b->m_fPush, r.push) << r.name;  // away from the attacker on its left
        EXPECT_EQ(b->m_nFlash, r.flash) << r.name;
        // A stopped blow confirms twice (the guard's own and the blow's).
        EXPECT_EQ(hero->confirmed, r.damaged ? 1 : 2) << r.name;
        // The attacker is remembered only when the blow was stopped.
        EXPECT_EQ(b->m_hLastAttacker, r.damaged ? 0u : hero->m_nId) << r.name;
        // The AI goes off after the blow whatever the outcome. The AI test below reads this as
        // "hit" for stopped blows too.
        EXPECT_EQ(b->m_bAI, 0) << r.name;
        b->DeleteSelf();
        hero->DeleteSelf();
        em->FlushDeleted();
    }

    // While the flash runs, the same attacker's same animation is shrugged
    // off whatever the chances.
    CTestHero* hero = MakeHero(450, 400, 1, 100);
    // The first strike is shrugged off and starts the flash. The second has no counter chance, yet
    // it still does no damage because the flash is running and the same attacker sends the same
    // animation.
    CTestBoss* b = BossWith("0:(wait:-1)\n");
    b->m_nCounterRate = 100;
    Strike(b, hero, MSG_DAMAGE_N1, 16);
    b->m_nCounterRate = 0;
    const int life = b->m_Param.m_nHP;
    Strike(b, hero, MSG_DAMAGE_N1, 16);
    EXPECT_EQ(b->m_Param.m_nHP, life);
    // An attacker in its counter attack is never guarded.
    hero->m_nState = MSG_ATTACK_CA;
    // The flash is cleared so the shrug-off rule cannot apply. A guard chance of 100 then still
    // fails against an attacker in MSG_ATTACK_CA.
    b->m_nFlash = 0;
    b->m_nGuardRate = 100;
    Strike(b, hero, MSG_DAMAGE_N1, 16);
    EXPECT_LT(b->m_Param.m_nHP, life);

    // A guarded blow of negative power (parameter data) pushes nothing.
    b->m_nState = MSG_STAND;
    // States are reset and the boss is put back on the floor, so only the blow's negative power
    // differs from a normal guard.
    hero->m_nState = MSG_STAND;
    b->m_fPush = 0;
    b->m_fY = b->m_fFloorY;
    Strike(b, hero, MSG_DAMAGE_N1, -9);
    EXPECT_EQ(b->m_nState, MSG_GUARD);
    EXPECT_EQ(b->m_fPush, 0.0f);
}

// A guard holds for 10 steps from the blow, whatever the length of its
// animation: at each end of the animation before then the guard is sent
// again, which changes nothing (no new sound, the animation runs on); the
// first end after the limit stands the boss up.
TEST_F(BossBaseTest, AGuardHoldsUntilItsAgeLimit)
{
    CTestHero* hero = MakeHero(450, 400, 1, 100);
    CTestBoss* b = BossWith("0:(wait:-1)\n");
    Step();
    b->m_nGuardRate = 100;
    stage->sounds.clear();
    Strike(b, hero, MSG_DAMAGE_N1, 16);
    ASSERT_EQ(b->m_nState, MSG_GUARD);
    // The limit is age + 10. Each guard animation end before it re-sends the guard, and the first
    // end after it stands the boss.
    const int until = b->m_nGuardUntil;
    EXPECT_EQ(until, static_cast<int>(b->m_nAge) + 10);
    int guarding = 0;
    for (; guarding < 100 && b->m_nState == MSG_GUARD; ++guarding)
        Step();
    EXPECT_EQ(b->m_nState, MSG_STAND);
    EXPECT_GE(static_cast<int>(b->m_nAge), until);
    EXPECT_GE(guarding, 10);
    // With a three-frame animation the first end at or after step 10 comes within 13 steps. Only
    // one guard sound may play, since the re-sent guards play none.
    EXPECT_LT(guarding, 10 + 4);  // the guard animation is three frames long
    EXPECT_EQ(std::count(stage->sounds.begin(), stage->sounds.end(), 40), 1);
}

// The white flash of a shrugged-off hit counts down as the boss is drawn,
// not as it acts.
TEST_F(BossBaseTest, TheFlashCountsDownOnlyWhenTheBossIsDrawn)
{
    CTestHero* hero = MakeHero(450, 400, 1, 100);
    CTestBoss* b = BossWith("0:(wait:-1)\n");
    b->m_nCounterRate = 100;
    Strike(b, hero, MSG_DAMAGE_N1, 16);
    ASSERT_EQ(b->m_nFlash, 10);
    // Thirty steps leave the flash untouched. Ten draws then bring it down from 10 to 0.
    Step(30);
    EXPECT_EQ(b->m_nFlash, 10);
    for (int i = 0; i < 10; ++i)
        b->Draw(0);
    EXPECT_EQ(b->m_nFlash, 0);
}

TEST_F(BossBaseTest, APushDecaysByOnePixelAStep)
{
    // Each step moves the boss by the current push, then the push shrinks by one pixel toward
    // zero. Less than a pixel left becomes 0, so 0.5 moves 0.5 and then nothing, and -2 moves -2,
    // -1, 0.
    struct Row {
        float push;
        std::vector<float> moves;
    } rows[] = {{0.5f, {0.5f, 0.0f}}, {3.0f, {3.0f, 2.0f, 1.0f, 0.0f}}, {-2.0f, {-2.0f, -1.0f, 0.0f}}};
    for (const Row& r : rows) {
        CTestBoss* b = BossWith("0:(wait:-1)\n");
        Step();
        b->m_fPush = r.push;
        for (float move : r.moves) {
            const float x = b->m_fX;
            Step();
            EXPECT_EQ(b->m_fX - x, move) << r.push;
        }
        EXPECT_EQ(b->m_fPush, 0.0f);
        b->DeleteSelf();
        em->FlushDeleted();
    }
}

TEST_F(BossBaseTest, TheAIIsOffWhileHitStandingUpOrDyingAndOnForAnythingElse)
{
    struct Row {
        int32_t msg;
        bool invincible;
        bool aiAfter;
    } rows[] = {
        {MSG_DAMAGE_N1, false, false},  {MSG_DAMAGE_D, false, false}, {MSG_DAMAGE_SD2, false, false},
        {MSG_DAMAGE_N1, true, true},    {MSG_STAND_UP, false, false}, {MSG_DYING, false, false},
        {MSG_REMOVE, false, false},     {MSG_FACE_LEFT, false, true}, {MSG_STAND, false, true},
        {MSG_HIT_CONFIRM, false, true}, {MSG_ATTACK_N1, false, true},
    };
    CTestHero* hero = MakeHero(450, 400, 1, 100);
    for (const Row& r : rows) {
        CTestBoss* b = BossWith("0:(wait:-1)\n");
        b->m_bInvincible = r.invincible ? 1 : 0;
        // The AI starts at the opposite of the expected outcome, so each message has to change it.
        // A hit on an invincible boss keeps the AI on, unlike any other hit.
        b->m_bAI = r.aiAfter ? 0 : 1;
        SMessage m{};
        m.m_nMsg = r.msg;
        m.m_pSender = hero;
        m.m_nValue = 5;
        b->OnMessage(&m);
        EXPECT_EQ(b->m_bAI != 0, r.aiAfter) << r.msg;
        b->DeleteSelf();
        em->FlushDeleted();
    }

    // Every other message turns it on again, also for a dying boss, whose
    // state the message does not change.
    for (int32_t id : {MSG_FACE_LEFT, MSG_HIT_CONFIRM, MSG_GUARD}) {
        // A dying boss has its AI turned back on by any other message, but its dying state
        // remains.
        CTestBoss* b = BossWith("0:(wait:-1)\n");
        SMessage dying{};
        dying.m_nMsg = MSG_DYING;
        b->OnMessage(&dying);
        ASSERT_EQ(b->m_bAI, 0);
        SMessage m{};
        m.m_nMsg = id;
        m.m_pSender = hero;
        b->OnMessage(&m);
        EXPECT_EQ(b->m_bAI, 1) << id;
        EXPECT_EQ(b->m_nState, MSG_DYING) << id;
        b->DeleteSelf();
        em->FlushDeleted();
    }

    // Knocked down, the script stops until the boss stands again.
    CTestBoss* b = BossWith("0:(addcount:0,1)(run:0)(wait:0)\n");
    // The script adds 1 to counter 0 each step. A knockdown must freeze that counter through
    // MSG_DAMAGE_D and MSG_STAND_UP.
    Step(3);
    const int before = b->m_nCounter[0];
    EXPECT_GT(before, 0);
    Strike(b, hero, MSG_DAMAGE_D, 5);
    int frozen = 0;
    while ((b->m_nState == MSG_DAMAGE_D || b->m_nState == MSG_STAND_UP) && frozen < 300) {
        EXPECT_EQ(b->m_nCounter[0], before);
        Step();
        ++frozen;
    }
    EXPECT_EQ(b->m_nState, MSG_STAND);
    EXPECT_GT(frozen, 2);
    Step();
    // The first step after standing again runs the script and raises the counter.
    EXPECT_GT(b->m_nCounter[0], before);
}

TEST_F(BossBaseTest, DyingSlowsTheGameAndRemovalRestoresIt)
{
    CTestBoss* b = BossWith("0:(wait:-1)\n");
    const HENTITY h = b->m_nId;
    Step();
    b->m_Param.m_nHP = 0;
    // The rate is set to 18 first so that the later reading of 25 shows removal restored it.
    stage->rate = 18;
    Step();
    EXPECT_EQ(b->m_nState, MSG_DYING);
    EXPECT_EQ(b->m_bAI, 0);
    EXPECT_EQ(stage->m_bSlowMotion, 1);
    int steps = 0;
    while (Alive(h) != nullptr && steps++ < 500) {
        // Slow motion must already be off, and the rate back to 25, by the time the removal state
        // runs.
        if (b->m_nState == MSG_REMOVE) {
            EXPECT_EQ(stage->m_bSlowMotion, 0);
            EXPECT_EQ(stage->rate, 25);
        }
        Step();
    }
    EXPECT_EQ(Alive(h), nullptr);
    EXPECT_EQ(stage->rate, 25);
    EXPECT_EQ(CTestBoss::s_nInstances, 0);
    EXPECT_EQ(g_pAIScriptManager->GetCode(BOSS_SLOT), nullptr);
}

TEST_F(BossBaseTest, SummonsMinionWaves)
{
    // Each row configures summoning and calls one wave directly. The minions must be common enemy
    // types, placed at x -100 or 1100 with y in 335 to 475 on their own floor line. Stage 5
    // summons from the left only. The maximum stops a wave early, and kinds with no class or a
    // boss class make none.
    struct Row {
        const char* name;
        int stage;
        std::vector<int> kinds;
        int maximum, perWave;
        int minions;  // after the first wave
        bool leftOnly;
    } rows[] = {
        {"left edge on stage 5", 5, {0, 1}, 5, 3, 3, true},
        {"either side elsewhere", 0, {0, 1, 2}, 9, 6, 6, false},
        {"the maximum stops the wave", 1, {4}, 2, 5, 2, false},
        {"no class for the type", 1, {200, -50}, 9, 3, 0, false},
        {"a boss type", 1, {87, ETT_PELVADRUN - ETT_FIRST_COMMON}, 9, 3, 0, false},
    };
    for (const Row& r : rows) {
        stage->stage = r.stage;
        CTestBoss* b = BossWith("0:(wait:-1)\n");
        // The arguments are the maximum, the interval, the minions per wave, and the kind list
        // with its length.
        b->SetSummon(r.maximum, 3, r.perWave, r.kinds.data(), static_cast<int>(r.kinds.size()));
        b->SummonMinions();
        int n = 0;
        bool left = false, right = false;
        for (CHandleNode* h = stage->m_EnemyList.Head(); h != nullptr; h = h->next) {
            CIEntity* e = em->GetEntity(h->value);
            if (e == nullptr || e == b)
                continue;
            ++n;
            EXPECT_GE(e->Type(), static_cast<uint32_t>(ETT_FIRST_COMMON)) << r.name;
            EXPECT_LE(e->Type(), static_cast<uint32_t>(ETT_LAST_COMMON)) << r.name;
            EXPECT_GE(e->m_fY, 335.0f) << r.name;
            EXPECT_LT(e->m_fY, 475.0f) << r.name;
            EXPECT_EQ(e->m_fFloorY, e->m_fY) << r.name;
            left = left || e->m_fX == -100.0f;
            right = right || e->m_fX == 1100.0f;
            EXPECT_TRUE(e->m_fX == -100.0f || e->m_fX == 1100.0f) << r.name;
        }
        EXPECT_EQ(n, r.minions) << r.name;
        if (r.leftOnly) {
            EXPECT_FALSE(right) << r.name;
        } else if (r.minions >= 6) {
            EXPECT_TRUE(left && right) << r.name;
        }
        // Every entity is deleted between rows, so each row counts only its own wave.
        for (HENTITY h = 1; h < MAX_ENTITY; ++h)
            if (CIEntity* e = em->GetEntity(h))
                e->DeleteSelf();
        em->FlushDeleted();
    }

    // Waves come every interval + 1 steps; kind counts are held to 0..6,
    // and 0 kinds means no waves.
    stage->stage = 5;
    CTestBoss* b = BossWith("0:(wait:-1)\n");
    const int kinds[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    // Eight kinds are held to 6. With interval 3 a wave comes every fourth call, so calls 1, 5 and
    // 9 summon.
    b->SetSummon(50, 3, 1, kinds, 8);
    EXPECT_EQ(b->m_nSummonKindCount, 6);
    std::vector<int> waves;
    for (int step = 1; step <= 9; ++step) {
        const uint32_t before = stage->m_EnemyList.Count();
        b->SummonMinions();
        if (stage->m_EnemyList.Count() > before)
            waves.push_back(step);
    }
    EXPECT_EQ(waves, (std::vector<int>{1, 5, 9}));
    b->SetSummon(50, 0, 1, kinds, 0);
    const uint32_t count = stage->m_EnemyList.Count();
    for (int i = 0; i < 5; ++i)
        b->SummonMinions();
    EXPECT_EQ(stage->m_EnemyList.Count(), count);
    // A negative kind count is stored as 0, which also means no waves.
    b->SetSummon(50, 0, 1, kinds, -3);
    EXPECT_EQ(b->m_nSummonKindCount, 0);

    // A wave of two billion unbound kinds ends (each one skipped).
    const int unbound[1] = {400};
    // A wave of INT_MAX minions whose only kind has no class must still end, with every one
    // skipped.
    b->SetSummon(INT_MAX, 0, INT_MAX, unbound, 1);
    b->SummonMinions();
    EXPECT_EQ(stage->m_EnemyList.Count(), count);
}

// A minion that cannot be made (the entity table is full) ends its wave:
// one draw of kind, height and side is taken, nothing is made, and the
// next wave tries again.
TEST_F(BossBaseTest, AWaveEndsAtTheFirstMinionThatCannotBeMade)
{
    stage->stage = 0;
    CTestBoss* b = BossWith("0:(wait:-1)\n");
    ASSERT_NE(b, nullptr);
    const int kinds[2] = {0, 1};
    b->SetSummon(50, 0, 6, kinds, 2);
    // FillEntityTable leaves no free entity slot, so the first minion of each wave cannot be
    // created.
    ASSERT_TRUE(FillEntityTable());
    const uint32_t enemies = stage->m_EnemyList.Count();
    for (int wave = 0; wave < 3; ++wave) {
        StdSrand(77);
        b->SummonMinions();
        EXPECT_EQ(stage->m_EnemyList.Count(), enemies);
        // The seed after the wave is 77 advanced three times by the generator's step (x * 214013 +
        // 2531011 modulo 2^32). That shows exactly one draw each of kind, height and side.
        uint32_t after = 77;
        for (int draw = 0; draw < 3; ++draw)
            after = after * 214013u + 2531011u;
        EXPECT_EQ(g_nStdRandSeed, after);
    }
}

TEST_F(BossBaseTest, AuroraCyclesItsTintForEitherSpeedSign)
{
    CTestBoss* b = BossWith("0:(wait:-1)\n");
    struct Row {
        int speed, steps;
        int phase;
        uint32_t colour;
    } rows[] = {
        {4, 1, 4, (4u << 8) | 251u},
        {4, 4, 16, (16u << 8) | 239u},
        {300, 1, 300, (44u << 16) | (211u << 8)},
        {300, 2, 600, (167u << 16) | 88u},
        {300, 3, 0, 255u},  // back to 0 at 768 or more
        {-4, 1, 764, (3u << 16) | 252u},
        {-800, 1, 736, (31u << 16) | 224u},
        {INT_MIN, 1, 256, 255u << 8},
        {INT_MIN, 3, 0, 255u},
    };
    for (const Row& r : rows) {
        // SetDrawMode resets the colour to 255 and the level to 10 each time, so every row starts
        // from the same tint.
        b->SetDrawMode(1, r.speed);
        EXPECT_EQ(b->m_dwColor, 255u);
        EXPECT_EQ(b->m_nColorLevel, 10);
        for (int i = 0; i < r.steps; ++i)
            b->UpdateAuroraColour();
        EXPECT_EQ(b->m_nColorPhase, r.phase) << r.speed << " x" << r.steps;
        EXPECT_EQ(b->m_dwColor, r.colour) << r.speed << " x" << r.steps;
    }
    // Many steps at a negative speed stay in range.
    b->SetDrawMode(1, -7);
    for (int i = 0; i < 10000; ++i) {
        b->UpdateAuroraColour();
        ASSERT_GE(b->m_nColorPhase, 0);
        ASSERT_LT(b->m_nColorPhase, 768);
    }
    // Mode 0 stops the cycle: the update leaves the phase at 0.
    b->SetDrawMode(0, 4);
    b->UpdateAuroraColour();
    EXPECT_EQ(b->m_nColorPhase, 0);
}

TEST_F(BossBaseTest, DrawModesTrailAndFlashTint)
{
    // The lambda passes a colour through the sprite's own tint conversion, so the expectations
    // compare in the form TintColor reports.
    auto tintOf = [this](uint32_t bgr) {
        spr->SetTintColor(bgr);
        return spr->TintColor();
    };
    CTestBoss* b = BossWith("0:(color:aurora,8)(shadow:5)(wait:-1)\n");
    Step(12);
    EXPECT_EQ(b->m_nDrawMode, 1);
    // Shadow 5 after 12 steps holds 5 records, because a record is added every other step.
    EXPECT_EQ(b->TrailCount(), 5);  // one record every other step
    const uint32_t colour = b->m_dwColor;
    spr->SetTintColor(0);
    b->Draw(0);
    EXPECT_EQ(spr->TintColor(), tintOf(colour));

    // A running flash overrides the aurora tint with white, and each draw lowers it by 1.
    b->m_nFlash = 2;
    b->Draw(0);
    EXPECT_EQ(spr->TintColor(), tintOf(0xFFFFFF));
    EXPECT_EQ(b->m_nFlash, 1);

    // Trail lengths from the script are held to the unit's ring.
    b->SetTrailLength(1000000);
    EXPECT_EQ(b->TrailCount(), 0);
    Step(60);
    EXPECT_EQ(b->TrailCount(), TRAIL_MAX);
    b->SetTrailLength(-4);
    Step(4);
    EXPECT_EQ(b->TrailCount(), 0);
    b->SetTrailLength(1);
    Step(4);
    EXPECT_EQ(b->TrailCount(), 1);
    spr->SetTintColor(0);
    b->Draw(0);
}

TEST_F(BossBaseTest, SpeedFactorsAreFiniteAndNotNegative)
{
    CTestBoss* b = BossWith("0:(wait:-1)\n");
    struct Row {
        // Negative, NaN and infinite factors are stored as 0, and MSG_FACE_LEFT applies the stored
        // factor to the animation speed.
        float factor, stored;
    } rows[] = {
        {1.5f, 1.5f},
        {0.0f, 0.0f},
        {-2.0f, 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {std::numeric_limits<float>::infinity(), 0.0f},
    };
    for (const Row& r : rows) {
        b->SetSpeedFactor(r.factor);
        EXPECT_EQ(b->m_fSpeedFactor, r.stored) << r.factor;
        SMessage m{};
        m.m_nMsg = MSG_FACE_LEFT;
        b->OnMessage(&m);
        EXPECT_EQ(b->m_Ani.m_fSpeed, r.stored) << r.factor;
        Step(2);
    }
}

TEST_F(BossBaseTest, HugeSpeedsKeepTheBossInsideTheArea)
{
    MakeHero(300, 400, 1, 100);
    for (const char* factor : {"3e38", "1e30", "0.001"}) {
        // Extreme speed factors and huge move and orbit values must still leave x finite and
        // within 10 to 990, and the floor within 330 to 480.
        CTestBoss* b = BossWith(std::string("0:(settarget:u,n)(setdest:td,1)(hyperspeed:") + factor +
                                    ")(moveline:2000000000)(moverotate:-2000000000)(run:100)\n",
                                700, 400);
        for (int i = 0; i < 20; ++i) {
            Step();
            ASSERT_TRUE(std::isfinite(b->m_fX)) << factor;
            ASSERT_GE(b->m_fX, 10.0f) << factor;
            ASSERT_LE(b->m_fX, 990.0f) << factor;
            ASSERT_GE(b->m_fFloorY, 330.0f) << factor;
            ASSERT_LE(b->m_fFloorY, 480.0f) << factor;
        }
        b->DeleteSelf();
        em->FlushDeleted();
    }
}

TEST_F(BossBaseTest, CountersOutsideTheRangeAreNotTouched)
{
    CTestBoss* b = BossWith("0:(wait:-1)\n");
    int v = 123;
    // Counters 0 to 99 exist. Any other index fails and leaves the output untouched.
    for (int k : {-1, 100, INT_MAX, INT_MIN}) {
        EXPECT_FALSE(b->SetCounter(k, 5)) << k;
        EXPECT_FALSE(b->AddCounter(k, 5)) << k;
        EXPECT_FALSE(b->GetCounter(k, &v)) << k;
        EXPECT_EQ(v, 123);
    }
    EXPECT_TRUE(b->SetCounter(99, INT_MAX));
    // 99 holds INT_MAX, so adding 1 wraps to INT_MIN instead of failing.
    EXPECT_TRUE(b->AddCounter(99, 1));
    EXPECT_TRUE(b->GetCounter(99, &v));
    EXPECT_EQ(v, INT_MIN);
    // What the script commands reach: a write out of range lands nowhere,
    // a read gives 0.
    b->m_ScriptUnit.Counter(150) = 9;
    b->m_ScriptUnit.Counter(-1) += 4;
    EXPECT_EQ(b->m_ScriptUnit.Counter(100), 0);
    EXPECT_EQ(&b->m_ScriptUnit.Counter(3), &b->m_nCounter[3]);
    for (int k = 0; k < 99; ++k)
        EXPECT_EQ(b->m_nCounter[k], 0);
}

TEST_F(BossBaseTest, SelectTargetByPolicy)
{
    // From the boss at 500: p1 stands 200 away with 80 HP as player 1, and p2 stands 100 away with
    // 50 HP as player 0. By the table, policy 0 takes the nearer hero, 1 the farther, and 3 the
    // weaker.
    CTestBoss* b = BossWith("0:(wait:-1)\n", 500, 400);
    EXPECT_EQ(b->SelectTarget(0), nullptr);  // no hero
    CTestHero* p1 = MakeHero(300, 400, 1, 80);
    EXPECT_EQ(b->SelectTarget(4), p1);
    EXPECT_EQ(b->SelectTarget(5), nullptr);
    CTestHero* p2 = MakeHero(600, 420, 0, 50);
    struct Row {
        int policy;
        CIEntity* chosen;
    } rows[] = {
        {0, p2}, {1, p1}, {3, p2}, {4, p1}, {5, nullptr}, {6, nullptr}, {7, nullptr}, {-1, nullptr},
    };
    for (const Row& r : rows)
        EXPECT_EQ(b->SelectTarget(r.policy), r.chosen) << r.policy;
    // Ties keep the first hero.
    p2->m_Param.m_nHP = 80;
    p2->m_fX = 700;
    p2->m_fFloorY = 400;
    for (int policy : {0, 1, 3, 4})
        EXPECT_EQ(b->SelectTarget(policy), p1) << policy;
    // The random policy draws from the C library generator.
    StdSrand(5);
    std::vector<CIEntity*> expected;
    for (int i = 0; i < 8; ++i)
        expected.push_back((StdRand() & 1) ? p2 : p1);
    StdSrand(5);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(b->SelectTarget(2), expected[i]) << i;
    EXPECT_NE(std::count(expected.begin(), expected.end(), p1), 0);
    EXPECT_NE(std::count(expected.begin(), expected.end(), p2), 0);

    // A target gone is dropped before the script runs.
    p2->m_fX = 800;
    b->ChooseTarget(0, 4);
    EXPECT_EQ(b->Target(), p2);
    // Deleting the target makes Target() report null at once, and the next step clears the stored
    // handle.
    p2->DeleteSelf();
    em->FlushDeleted();
    EXPECT_EQ(b->Target(), nullptr);
    Step();
    EXPECT_EQ(b->m_hTarget, 0u);
    b->ChooseTarget(1, 0);  // only kind 0 chooses
    EXPECT_EQ(b->m_hTarget, 0u);
}

TEST_F(BossBaseTest, TargetsTheHeroOfAClass)
{
    CTestBoss* b = BossWith("0:(wait:-1)\n", 500, 400);
    // m_nNewPlayer is set before creation so each hero takes the given player number.
    auto hero = [this](int player, int type, float x) {
        stage->m_nNewPlayer = static_cast<int16_t>(player);
        CIEntity* h = em->CreateEntity(GetClassByType(type), 0);
        EXPECT_NE(h, nullptr);
        h->m_fX = x;
        h->m_fY = h->m_fFloorY = 400;
        h->Init(0);
        return h;
    };
    CIEntity* brask = hero(0, ETT_BRASK, 300);
    EXPECT_EQ(b->SelectTarget(5), brask);
    EXPECT_EQ(b->SelectTarget(6), nullptr);
    CIEntity* velmaron = hero(1, ETT_VELMARON, 700);
    EXPECT_EQ(b->SelectTarget(5), brask);
    EXPECT_EQ(b->SelectTarget(6), velmaron);
    velmaron->DeleteSelf();
    em->FlushDeleted();
    CIEntity* second = hero(1, ETT_BRASK, 800);
    EXPECT_EQ(b->SelectTarget(5), second);  // the second wins when both match
}

TEST_F(BossBaseTest, SetGoalByKind)
{
    CTestBoss* b = BossWith("0:(wait:-1)\n", 500, 420);
    CTestHero* t = MakeHero(300, 400, 1, 80);
    // The boss is at (500, 420) facing left, and the target at (300, 400). Kind 0 takes an
    // absolute point held to x 10 to 990 and y up to 479. Kind 1 measures ahead of the boss, and
    // kind 6 sets x only. Kind 5 puts the goal 100 from the target toward the boss, with the depth
    // distance counted three times: (200, 20) becomes (200, 60) before scaling.
    struct Row {
        int kind, a, b;
        float x, y;
    } rows[] = {
        {0, 100, 350, 100, 350},
        {0, -50, 600, 10, 479},  // held inside the area and the floor band
        {1, 50, 10, 450, 430},   // ahead of a boss facing left
        {2, 80, 20, 380, 420},
        {3, 80, 0, 380, 420},
        {4, 30, 0, 500, 430},
        {5, 100, 0, 300 + 100 * 200 / std::sqrt(200.0f * 200 + 60 * 60),
         400 + 100 * 60 / (3 * std::sqrt(200.0f * 200 + 60 * 60))},
        {6, 700, 0, 700, 420},
        {9, 0, 0, 700, 420},  // unknown kind: unchanged
    };
    b->ChooseTarget(0, 0);
    ASSERT_EQ(b->Target(), t);
    for (const Row& r : rows) {
        b->SetGoal(r.kind, r.a, r.b, 0, 0);
        EXPECT_NEAR(b->m_fGoalX, r.x, 0.01f) << r.kind;
        EXPECT_NEAR(b->m_fGoalY, r.y, 0.01f) << r.kind;
    }
    // Near the left edge of the world the goal goes to the target's far side.
    t->m_fX = 50;
    // The target at 50 leaves no room on its near side, so kind 3 puts the goal 80 past it, at
    // 130.
    b->m_fX = 20;
    b->SetGoal(3, 80, 0, 0, 0);
    EXPECT_EQ(b->m_fGoalX, 130.0f);
    // Without a target the goal is the boss's own place, whatever the kind.
    b->m_hTarget = 0;
    for (int kind : {0, 2, 6}) {
        b->SetGoal(kind, 100, 30, 0, 0);
        EXPECT_EQ(b->m_fGoalX, 20.0f) << kind;
        EXPECT_EQ(b->m_fGoalY, 420.0f) << kind;
    }
}

TEST_F(BossBaseTest, FaceByGoalMode)
{
    CTestBoss* b = BossWith("0:(wait:-1)\n", 500, 420);
    MakeHero(300, 400, 1, 80);
    b->ChooseTarget(0, 0);
    b->m_fGoalX = 800;
    // Modes 0, 1 and 5 set a facing and keep the mode. Modes 2 to 4 act once and reset the mode to
    // -1, and mode 4 reverses whatever facing it finds.
    struct Row {
        int mode;
        uint8_t from, flip;
        int modeAfter;
    } rows[] = {
        {0, 1, 0, 0}, {1, 0, 1, 1}, {2, 1, 0, -1}, {3, 0, 1, -1}, {4, 0, 1, -1}, {4, 1, 0, -1}, {5, 1, 1, 5},
    };
    for (const Row& r : rows) {
        b->m_Ani.m_bFlip = r.from;
        b->m_nGoalMode = r.mode;
        b->FaceByGoalMode();
        EXPECT_EQ(b->m_Ani.m_bFlip, r.flip) << r.mode;
        EXPECT_EQ(b->m_nGoalMode, r.modeAfter) << r.mode;
    }
}

TEST_F(BossBaseTest, AFightReplaysFromTheSameSeed)
{
    const std::string script =
        "0:(settarget:u,r)(defense:40)(superdefense:10)(setdest:td,60)(moveline:3)"
        "(if:(rnd:50),(attack:0),(if:(tdd:0,90),(attack:1),(run:4)))(wait:2)\n"
        "100:(if:(rnd:30),(jump:6,90,1,4,-60,60))(wait:1)\n";
    // Each fight starts from an empty entity table and is seeded only after the boss is made, so
    // MakeBoss's own seed does not matter. Six values per step are recorded until either side is
    // gone.
    auto fight = [&](uint32_t seed) {
        for (HENTITY h = 1; h < MAX_ENTITY; ++h)
            if (CIEntity* e = em->GetEntity(h))
                e->DeleteSelf();
        em->FlushDeleted();
        CTestHero* hero = MakeHero(300, 400, 1, 300);
        hero->fight = true;
        const HENTITY hh = hero->m_nId, hb = BossWith(script, 520, 410)->m_nId;
        StdSrand(seed);
        std::vector<float> trace;
        for (int i = 0; i < 400; ++i) {
            Step();
            auto* b = static_cast<CIUnit*>(Alive(hb));
            auto* h = static_cast<CIUnit*>(Alive(hh));
            if (b == nullptr || h == nullptr)
                break;
            trace.insert(trace.end(),
                         {b->m_fX, b->m_fFloorY, static_cast<float>(b->m_nState), static_cast<float>(b->m_Param.m_nHP),
                          h->m_fX, static_cast<float>(h->m_Param.m_nHP)});
        }
        EXPECT_GT(trace.size(), 6u * 100);
        return trace;
    };
    // The same seed must replay the fight exactly, and a different seed must change it.
    const std::vector<float> a = fight(77), b = fight(77), c = fight(78);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}
