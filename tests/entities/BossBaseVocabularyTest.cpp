// Every script command and condition once against a real boss, the unit
// behind the script handle.
#include <functional>
#include <memory>

#include "BossBaseFixture.h"
#include "ai/MirelAIScript/AIScriptParser.h"
#include "ai/MirelAIScript/CAICode.h"
#include "ai/MirelAIScript/CAICondition.h"
#include "ai/MirelAIScript/CAIMessageLog.h"
#include "ai/MirelAIScript/CAIScriptCompiler.h"
#include "ai/StdRandom.h"
#include "sprites/ActionName.h"

namespace {

class BossBaseVocabularyTest : public BossBaseTest {
protected:
    void SetUp() override
    {
        BossBaseTest::SetUp();
        hero = MakeHero(300, 400, 1, 100);
        // The boss starts on a script that only waits, so it does nothing until Run attaches a new
        // one; the Step and ChooseTarget calls then let it take the hero, the only other unit made
        // here, as its target, which the target-reading rows below rely on.
        boss = BossWith("0:(wait:-1)\n", 500, 420);
        Step();
        boss->ChooseTarget(0, 0);
    }
    // Runs the pattern lines on the boss for steps logic steps.
    void Run(const std::string& patterns, int steps)
    {
        // Prepends the two header lines the compiler expects, so callers pass only pattern lines
        // such as "0:(wait:3)".
        const std::string text = std::string("#MirelAIScriptFilesVer1--\n#PatternData--\n") + patterns;
        // A fresh CAICode is made on each call and kept in the member rather than a local, so the
        // compiled script stays alive after Attach is given its raw pointer, until the next Run
        // replaces it.
        code = std::make_unique<CAICode>();
        CAIMessageLog log;
        // ASSERT_TRUE in a void helper returns only from Run, so after a compile failure the
        // caller still goes on to its checks.
        ASSERT_TRUE(CompileScriptText(text.data(), text.size(), *code, log)) << patterns;
        boss->m_AIScript.Attach(code.get());
        Step(steps);
    }
    bool Holds(const std::string& condition)
    {
        // The condition parser takes the bracketed form, so "cnt:3,4" becomes "(cnt:3,4)"; the
        // unique_ptr frees the parsed condition after its single evaluation.
        std::unique_ptr<CAICondition> c(ParseCondition("(" + condition + ")"));
        EXPECT_TRUE(c) << condition;
        // A parse failure is reported by the EXPECT above and then counts as false.
        return c && c->Evaluate(&boss->m_AIScript);
    }

    CTestHero* hero = nullptr;
    CTestBoss* boss = nullptr;
    std::unique_ptr<CAICode> code;
};

}  // namespace

// Each row runs one command, or a chain, followed by setcount:99,1 and a long run, so counter 99
// turns 1 only once the command under test has given way to the next one; for example run:3 leaves
// it 0 after three steps and sets it on the fourth.
TEST_F(BossBaseVocabularyTest, EveryCommandActsOnTheBoss)
{
    using Check = std::function<void(CTestBoss&)>;
    struct Row {
        const char* command;
        int steps;
        Check check;
    } rows[] = {
        {"run:3", 3, [](CTestBoss& b) { EXPECT_EQ(b.m_nCounter[99], 0); }},
        {"run:3", 4, [](CTestBoss& b) { EXPECT_EQ(b.m_nCounter[99], 1); }},
        {"moveline:5", 1, [](CTestBoss& b) { EXPECT_EQ(b.m_nSpeed, 5); }},
        {"moverotate:-20", 1, [](CTestBoss& b) { EXPECT_EQ(b.m_nOrbit, -20); }},
        {"jump:6,90", 1,
         [](CTestBoss& b) {
             EXPECT_EQ(b.m_nState, MSG_JUMP);
             EXPECT_TRUE(b.m_bFlying);
         }},
        {"moveline:7)(moverotate:9)(wait:3", 1,
         [](CTestBoss& b) {
             // After one step the chained moves show speed and orbit 0 while wait:3 holds a valid
             // command state, and the marker counter is still 0.
             EXPECT_EQ(b.m_nSpeed, 0);
             EXPECT_EQ(b.m_nOrbit, 0);
             EXPECT_TRUE(b.m_CmdState.bValid);
             EXPECT_EQ(b.m_nCounter[99], 0);
         }},
        {"wait:3", 4, [](CTestBoss& b) { EXPECT_EQ(b.m_nCounter[99], 1); }},
        {"attack:2", 1,
         [](CTestBoss& b) {
             EXPECT_EQ(b.started, std::vector<int>{2});
             EXPECT_EQ(b.m_nState, MSG_ATTACK_S1);
         }},
        {"settarget:u,f", 1, [this](CTestBoss& b) { EXPECT_EQ(b.Target(), hero); }},
        {"setdest:a,100,350", 1,
         [](CTestBoss& b) {
             EXPECT_EQ(b.m_fGoalX, 100.0f);
             EXPECT_EQ(b.m_fGoalY, 350.0f);
         }},
        {"setdest:tx,80", 1, [](CTestBoss& b) { EXPECT_EQ(b.m_fGoalX, 380.0f); }},
        {"faceto:r", 1,
         [](CTestBoss& b) {
             // faceto:r gives flip 1 and goal mode -1 regardless of where the hero stands.
             EXPECT_EQ(b.m_Ani.m_bFlip, 1);
             EXPECT_EQ(b.m_nGoalMode, -1);
         }},
        {"faceto:t", 1,
         [](CTestBoss& b) {
             // The hero at x 300 is left of the boss at 500, so facing the target gives flip 0 and
             // goal mode 0.
             EXPECT_EQ(b.m_Ani.m_bFlip, 0);
             EXPECT_EQ(b.m_nGoalMode, 0);
         }},
        {"defense:150", 1, [](CTestBoss& b) { EXPECT_EQ(b.m_nGuardRate, 100); }},
        {"superdefense:-5", 1, [](CTestBoss& b) { EXPECT_EQ(b.m_nCounterRate, 0); }},
        {"invincible:3", 1, [](CTestBoss& b) { EXPECT_EQ(b.m_bInvincible, 1); }},
        {"dash:1", 1, [](CTestBoss& b) { EXPECT_EQ(b.m_bRun, 1); }},
        {"hyperspeed:1.25", 1, [](CTestBoss& b) { EXPECT_EQ(b.m_fSpeedFactor, 1.25f); }},
        {"hyperspeed:-3", 1, [](CTestBoss& b) { EXPECT_EQ(b.m_fSpeedFactor, 0.0f); }},
        {"shadow:7.9", 1, [](CTestBoss& b) { EXPECT_EQ(b.m_nTrailLength, 7); }},
        {"color:aurora,4", 1,
         [](CTestBoss& b) {
             EXPECT_EQ(b.m_nDrawMode, 1);
             EXPECT_EQ(b.m_nColorSpeed, 4);
             EXPECT_EQ(b.m_nColorPhase, 4);  // the colour follows the script in the step
         }},
        {"regen:3,100,1,0,5", 1,
         [](CTestBoss& b) {
             // The regen arguments end with kinds 0 and 5, so the kind count reads 2 and index 1
             // holds 5.
             EXPECT_EQ(b.m_nSummonMax, 3);
             EXPECT_EQ(b.m_nSummonInterval, 100);
             EXPECT_EQ(b.m_nSummonPerWave, 1);
             ASSERT_EQ(b.m_nSummonKindCount, 2);
             EXPECT_EQ(b.m_nSummonKind[1], 5);
         }},
        {"setcount:5,9)(addcount:5,-2", 1, [](CTestBoss& b) { EXPECT_EQ(b.m_nCounter[5], 7); }},
    };
    // The rows also pin down value handling: setdest:tx,80 lands at hero x 300 + 80 = 380,
    // defense:150 reads back as 100, superdefense:-5 and hyperspeed:-3 as 0, and shadow:7.9 as 7.
    for (const Row& r : rows) {
        // Counter 99 and the started list carry over from the previous row, so both are cleared
        // before the next script runs.
        boss->m_nCounter[99] = 0;
        boss->started.clear();
        SCOPED_TRACE(r.command);
        Run(std::string("0:(") + r.command + ")(setcount:99,1)(run:10000)\n", r.steps);
        r.check(*boss);
        // Back to a standing boss on its line, facing left.
        boss->m_AIScript.Detach();
        // Up to 100 steps let a jumping or attacking boss land and return to standing before its
        // position, facing, speed and orbit are reset by hand.
        for (int i = 0; i < 100 && (boss->m_bFlying || boss->m_nState != MSG_STAND); ++i)
            Step();
        boss->m_Ani.m_bFlip = 0;
        boss->m_fX = 500;
        boss->m_fY = boss->m_fFloorY = 420;
        boss->m_nSpeed = boss->m_nOrbit = 0;
        // Re-targets the reset boss the same way SetUp does.
        boss->ChooseTarget(0, 0);
    }
}

// Each row places hero and boss afresh, applies an optional tweak and evaluates one condition
// directly against the boss's script handle, without running a script.
TEST_F(BossBaseVocabularyTest, EveryConditionReadsTheBossAndItsTarget)
{
    using Setup = std::function<void()>;
    struct Row {
        const char* condition;
        Setup setup;
        bool holds;
    } rows[] = {
        {"tdd:208,209", nullptr, true},  // sqrt(200^2 + (3*20)^2) = 208.8
        {"tdd:0,208", nullptr, false},
        {"tdx:-200,-200", nullptr, true},
        {"tdx:200,200", [this] { boss->m_Ani.m_bFlip = 1; }, true},
        {"tdy:-20,-20", nullptr, true},
        {"tdy:20,20", [this] { boss->m_fY = 390; }, true},
        {"tfm:", nullptr, true},
        {"tfm:", [this] { hero->m_Ani.m_bFlip = 0; }, false},
        {"tam:", nullptr, false},
        {"tam:", [this] { hero->m_fFloorY = 430; }, true},
        {"tlm:", nullptr, false},
        {"tlm:", [this] { hero->m_fX = 600; }, true},
        {"tdm:", [this] { hero->m_nState = MSG_DAMAGE_N1; }, true},
        {"tdw:", [this] { hero->m_nState = MSG_DAMAGE_D; }, true},
        {"tdw:", nullptr, false},
        {"tjp:", [this] { hero->m_bFlying = 1; }, true},
        {"tsu:", [this] { hero->SetAction(ACT_StandUp, 0); }, true},
        {"tds:", [this] { hero->SetAction(ACT_MoveD, 0); }, true},
        {"tds:", nullptr, false},
        {"pox:500,500", nullptr, true},
        {"poy:420,420", nullptr, true},
        {"poy:421,480", nullptr, false},
        {"mdm:", [this] { boss->m_nState = MSG_DAMAGE_N1; }, true},
        {"mdw:", [this] { boss->m_nState = MSG_DAMAGE_D; }, true},
        {"mdw:", nullptr, false},
        {"men:600,600", nullptr, true},
        {"men:0,599", nullptr, false},
        {"ddd:30,30", [this] { boss->m_fGoalX = 500, boss->m_fGoalY = 450; }, true},
        {"rnd:100", nullptr, true},
        {"rnd:0", nullptr, false},
        {"atk:", nullptr, true},
        {"atk:", [this] { hero->m_fFloorY = 399.5f; }, false},
        {"cnt:3,4", [this] { boss->m_nCounter[3] = 4; }, true},
        {"cnr:3,5,9", [this] { boss->m_nCounter[3] = 4; }, false},
        {"cnr:3,0,5", [this] { boss->m_nCounter[3] = 4; }, true},
    };
    // men reads the boss's HP, so 600 falls inside "men:600,600" and outside "men:0,599".
    ASSERT_EQ(boss->m_Param.m_nHP, 600);
    for (const Row& r : rows) {
        // Row setups move either unit, so both are restored before every row, including counter 3
        // for the cnt and cnr rows.
        hero->m_fX = 300;
        hero->m_fY = hero->m_fFloorY = 400;
        hero->m_Ani.m_bFlip = 1;
        hero->m_nState = MSG_STAND;
        hero->m_bFlying = 0;
        hero->SetAction(ACT_Stand, 0);
        boss->m_fX = 500;
        boss->m_fY = boss->m_fFloorY = 420;
        boss->m_Ani.m_bFlip = 0;
        boss->m_nState = MSG_STAND;
        boss->m_nCounter[3] = 0;
        if (r.setup)
            r.setup();
        // Worked examples: tdx reads -200 with the boss unflipped and 200 flipped; ddd:30,30 holds
        // for a goal at (500, 450), 30 below the boss; cnr:3,0,5 holds for counter 4 while
        // cnr:3,5,9 does not.
        EXPECT_EQ(Holds(r.condition), r.holds) << r.condition;
    }

    // Without a live target every condition about it is false.
    hero->DeleteSelf();
    // The flush removes the deleted hero, leaving the boss with no live target.
    em->FlushDeleted();
    for (const char* c : {"tdd:0,100000", "tdx:-100000,100000", "tdy:-1000,1000",
                          "tfm:", "tam:", "tlm:", "tdm:", "tdw:", "tjp:", "tsu:", "tds:", "atk:"})
        EXPECT_FALSE(Holds(c)) << c;
    // pox reads only the boss's own x, so it still holds with no target.
    EXPECT_TRUE(Holds("pox:500,500"));
}
