/*
 * Tests single script commands and conditions on the test unit. Each test compiles pattern text,
 * attaches it to the unit's handle and drives Update one step at a time, then compares the
 * operations the unit recorded, read and cleared by TakeCalls. Conditions are parsed on their own
 * and evaluated against a unit's handle. SetUp seeds the library generator with 1, so every test
 * starts from the same random draws.
 */
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AITestSupport.h"
#include "ai/BossScript/CAITestUnit.h"
#include "ai/MirelAIScript/AIScriptParser.h"
#include "ai/MirelAIScript/CAICondition.h"
#include "ai/StdRandom.h"

using namespace aitest;

namespace {

using Calls = std::vector<std::string>;

class BossVocabulary : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearBoxes();
        // The rnd conditions draw from this generator, and the values checked in
        // RndDrawsFromTheLibraryGenerator depend on this seed.
        StdSrand(1);
    }
    // Compiles, attaches and runs one step; the unit's calls of both.
    Calls AttachAndStep(const std::string& patterns)
    {
        // The compiled code is kept in m_code because the handle is only given a raw pointer to
        // it.
        m_code = CompilePatterns(patterns);
        EXPECT_TRUE(m_code.ok) << patterns;
        unit.Handle().Attach(m_code.code.get());
        unit.Handle().Update();
        return unit.TakeCalls();
    }
    Calls Step()
    {
        unit.Handle().Update();
        return unit.TakeCalls();
    }
    static bool Holds(CAITestUnit& on, const std::string& condition)
    {
        // If the text does not parse, the pointer is null, the expectation fails and Holds returns
        // false instead of evaluating.
        std::unique_ptr<CAICondition> c(ParseCondition(condition));
        EXPECT_TRUE(c) << condition;
        return c && c->Evaluate(&on.Handle());
    }
    bool Holds(const std::string& condition) { return Holds(unit, condition); }

    CAITestUnit unit;
    Compiled m_code;
};

}  // namespace

TEST_F(BossVocabulary, InstantCommandsCallTheUnit)
{
    // Each case lists only the command's own calls. The three calls of the closing wait's Begin
    // are appended at the check.
    struct C {
        const char* command;
        Calls calls;  // before the closing wait's calls
    } cases[] = {
        {"moveline:3", {"SetSpeed(3)"}},
        {"moverotate:-20", {"SetOrbit(-20)"}},
        {"settarget:u,n", {"ChooseTarget(0,3)"}},
        {"settarget:u,2", {"ChooseTarget(0,6)"}},
        {"setdest:a,10,20", {"SetGoal(0,10,20,0,0)"}},
        {"setdest:t,-3,4", {"SetGoal(2,-3,4,0,0)"}},
        {"setdest:ax,50", {"SetGoal(6,50,0,0,0)"}},
        {"faceto:n", {"SetGoalMode(5)", "FaceByGoalMode()"}},
        {"faceto:!", {"SetGoalMode(4)", "FaceByGoalMode()"}},
        {"defense:150", {"SetGuardRate(100)"}},
        {"defense:-5", {"SetGuardRate(0)"}},
        {"superdefense:30", {"SetCounterRate(30)"}},
        {"superdefense:101", {"SetCounterRate(100)"}},
        {"invincible:2", {"SetInvincible(1)"}},
        {"dash:0", {"SetRun(0)"}},
        {"hyperspeed:1.5", {"SetSpeedFactor(1.5)"}},
        {"shadow:8.7", {"SetTrailLength(8)"}},
        {"color:aurora,4", {"SetDrawMode(1,4)"}},
        {"color:normal,0", {"SetDrawMode(0,0)"}},
        {"regen:5,100,2,0,14", {"SetSummon(5,100,2,0,14)"}},
        {"setcount:7,42", {}},
    };
    for (const C& c : cases) {
        // The command sits between two waits so its calls land alone in a single step. Update 1
        // begins wait:9 and Updates 2 to 9 keep it running. The next Update finishes it, runs the
        // instant command and begins wait:5.
        Calls calls = AttachAndStep(std::string("0:(wait:9)(") + c.command + ")(wait:5)\n");
        ASSERT_EQ(calls.size(), 3u) << c.command;  // the first wait's Begin
        for (int i = 0; i < 8; ++i)                // the wait's Updates 2 to 9
            Step();
        Calls expected = c.calls;
        for (const char* w : {"Stand()", "SetSpeed(0)", "SetOrbit(0)"})
            expected.push_back(w);
        // The cases also show clamping and truncation: defense 150 gives 100 and -5 gives 0,
        // superdefense 101 gives 100, invincible 2 gives 1, and shadow 8.7 gives 8.
        EXPECT_EQ(Step(), expected) << c.command;
    }
    // The same unit serves every case, so counter 7, set by the setcount case, is still 42 after
    // the loop.
    EXPECT_EQ(unit.m_nCounter[7], 42);
}

TEST_F(BossVocabulary, CountersAddWithWrapAround)
{
    // Counter 0 wraps from 2147483647 + 1 to INT_MIN. Counter 99 starts at 0 and ends at -6 after
    // two adds of -3.
    AttachAndStep("0:(setcount:0,2147483647)(addcount:0,1)(addcount:99,-3)(addcount:99,-3)(wait:5)\n");
    EXPECT_EQ(unit.m_nCounter[0], INT_MIN);
    EXPECT_EQ(unit.m_nCounter[99], -6);
}

TEST_F(BossVocabulary, RunAndWaitCountSteps)
{
    // run n: not finished on n Updates; a negative n counts as 0.
    AttachAndStep("0:(run:2)(moveline:1)(wait:-1)\n");
    EXPECT_TRUE(unit.m_CommandCounter.bValid);
    // Update 2 is still inside run:2. Update 3 finishes it, so moveline begins in that same step.
    EXPECT_EQ(Step(), Calls{});
    Calls calls = Step();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0], "SetSpeed(1)");

    // A negative wait never finishes.
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(Step(), Calls{});

    // run:-5 counts as 0, so it finishes in the first Update and moveline's SetSpeed is the first
    // call.
    EXPECT_EQ(AttachAndStep("0:(run:-5)(moveline:7)(wait:3)\n")[0], "SetSpeed(7)");
    // wait 0 finishes in the step it begins.
    Calls w = AttachAndStep("0:(wait:0)(moveline:4)(wait:3)\n");
    EXPECT_EQ(w,
              (Calls{"Stand()", "SetSpeed(0)", "SetOrbit(0)", "SetSpeed(4)", "Stand()", "SetSpeed(0)", "SetOrbit(0)"}));
    // The counter lives in the unit, by value: End clears it.
    unit.Handle().SetPattern(0);
    unit.TakeCalls();
    EXPECT_TRUE(unit.m_CommandCounter.bValid);
    EXPECT_EQ(unit.m_CommandCounter.nCount, 0);
}

TEST_F(BossVocabulary, JumpAndAttackLastUntilTheUnitSaysSo)
{
    // The unit reports a jump finished after three JumpSteps. Missing jump arguments show up as 0
    // in JumpStart and as -1 in JumpStep.
    unit.m_nJumpSteps = 3;
    Calls calls = AttachAndStep("0:(jump:5,45)(jump:6,90,2,4,0,100)(wait:9)\n");
    EXPECT_EQ(calls, (Calls{"JumpStart(5,45,0)", "JumpStep(-1,-1,-1)"}));
    EXPECT_EQ(Step(), Calls{"JumpStep(-1,-1,-1)"});
    // On the third step the first jump finishes, and the second jump starts and takes its first
    // JumpStep in that same step.
    EXPECT_EQ(Step(), (Calls{"JumpStep(-1,-1,-1)", "JumpStart(6,90,2)", "JumpStep(4,0,100)"}));

    unit.m_nAttackSteps = 2;
    calls = AttachAndStep("0:(attack:3)(attack:27)(wait:9)\n");
    EXPECT_EQ(calls, Calls{"AttackStart(3)"});
    // After two steps the first attack ends with AttackEnd, and the next attack starts in that
    // same step.
    EXPECT_EQ(Step(), (Calls{"AttackEnd()", "AttackStart(27)"}));
}

TEST_F(BossVocabulary, ConditionsReadTheUnit)
{
    // Unit at (400, floor 400) facing left; target at (430, floor 410).
    auto base = [](CAITestUnit& u) {
        u.m_fX = 400, u.m_fY = 400, u.m_fFloorY = 400, u.m_bFacesRight = false;
        u.m_fTargetX = 430, u.m_fTargetY = 410, u.m_fTargetFloorY = 410, u.m_bTargetFacesRight = false;
        u.m_nState = 2, u.m_nTargetState = 2, u.m_nHitPoints = 60, u.m_fAreaLeft = 100;
        u.m_fGoalX = 403, u.m_fGoalY = 404, u.m_nTargetAction = 1, u.m_bTargetInAir = false;
        u.m_bHasTarget = true;
    };
    // A case's change, if any, edits the base unit before evaluation. A null change leaves the
    // base as it is.
    struct C {
        const char* condition;
        std::function<void(CAITestUnit&)> change;
        bool expected;
    } cases[] = {
        {"(tdd:42,43)", nullptr, true},  // sqrt(30^2 + (3*10)^2) = 42.43
        {"(tdd:43,50)", nullptr, false},
        {"(tdx:30,30)", nullptr, true},
        {"(tdx:-30,-30)", [](CAITestUnit& u) { u.m_bFacesRight = true; }, true},
        {"(tdy:-10,-10)", nullptr, true},  // drawn higher up than the target (400 < 410)
        {"(tdy:10,10)", [](CAITestUnit& u) { u.m_fY = 410; }, true},
        {"(tfm:)", nullptr, true},
        {"(tfm:)", [](CAITestUnit& u) { u.m_bTargetFacesRight = true; }, false},
        {"(tfm:)", [](CAITestUnit& u) { u.m_fTargetX = 400, u.m_bTargetFacesRight = true; }, true},
        {"(tam:)", nullptr, true},
        {"(tam:)", [](CAITestUnit& u) { u.m_fTargetFloorY = 400; }, false},
        {"(tlm:)", nullptr, true},
        {"(tlm:)", [](CAITestUnit& u) { u.m_fTargetX = 400; }, false},
        {"(tdm:)", [](CAITestUnit& u) { u.m_nTargetState = 45; }, true},
        {"(tdm:)", [](CAITestUnit& u) { u.m_nTargetState = 47; }, false},
        {"(tdw:)", [](CAITestUnit& u) { u.m_nTargetState = 47; }, true},
        {"(tjp:)", [](CAITestUnit& u) { u.m_bTargetInAir = true; }, true},
        {"(tjp:)", nullptr, false},
        {"(tsu:)", [](CAITestUnit& u) { u.m_nTargetAction = 2; }, true},
        {"(tds:)", [](CAITestUnit& u) { u.m_nTargetAction = 4; }, true},
        {"(tds:)", nullptr, false},
        {"(pox:300,300)", nullptr, true},
        {"(poy:330,400)", nullptr, true},
        {"(poy:401,480)", nullptr, false},
        {"(mdm:)", [](CAITestUnit& u) { u.m_nState = 45; }, true},
        {"(mdw:)", [](CAITestUnit& u) { u.m_nState = 47; }, true},
        {"(mdw:)", nullptr, false},
        {"(men:60,100)", nullptr, true},
        {"(men:61,100)", nullptr, false},
        {"(ddd:5,5)", nullptr, true},  // (3, 4) to the goal, unweighted
        {"(atk:)", [](CAITestUnit& u) { u.m_fTargetFloorY = 420; }, true},
        {"(atk:)", [](CAITestUnit& u) { u.m_fTargetFloorY = 420.5f; }, false},
        {"(atk:)", [](CAITestUnit& u) { u.m_fTargetFloorY = 379.5f; }, false},
        {"(cnt:3,7)", [](CAITestUnit& u) { u.m_nCounter[3] = 7; }, true},
        {"(cnt:3,7)", nullptr, false},
        {"(cnr:99,-1,1)", nullptr, true},
        {"(cnr:99,1,2)", nullptr, false},
        {"((tlm:)&(tam:))", nullptr, true},
        {"((tlm:)&!(tam:))", nullptr, false},
        {"((tjp:)|(tlm:))", nullptr, true},
    };
    // Each case gets a fresh unit, so one case's change never carries into the next.
    for (const C& c : cases) {
        CAITestUnit u;
        base(u);
        if (c.change)
            c.change(u);
        // The atk cases show its reach: a target floor of 420 (20 below the unit's 400) holds,
        // while 420.5 and 379.5 (20.5 on either side) do not.
        EXPECT_EQ(Holds(u, c.condition), c.expected) << c.condition;
    }

    // Without a target every condition that needs one is false, even negated
    // ranges that would include anything.
    for (const char* t : {"(tdd:-99999,99999)", "(tdx:-99999,99999)", "(tdy:-99999,99999)", "(tfm:)", "(tam:)",
                          "(tlm:)", "(tdm:)", "(tdw:)", "(tjp:)", "(tsu:)", "(tds:)", "(atk:)"}) {
        CAITestUnit u;
        base(u);
        u.m_bHasTarget = false;
        // These target fields are set to values that make the tdm, tsu, tjp and tfm cases above
        // hold, so each false result here comes only from the missing target.
        u.m_nTargetState = 45, u.m_nTargetAction = 2, u.m_bTargetInAir = true;
        u.m_bTargetFacesRight = true;
        EXPECT_FALSE(Holds(u, t)) << t;
    }
    // Nor does any condition hold on a handle without a unit.
    CAIScriptHandle bare;
    std::unique_ptr<CAICondition> poy(ParseCondition("(poy:-99999,99999)"));
    // Even a poy range that covers any position is false when the handle has no unit.
    EXPECT_FALSE(poy->Evaluate(&bare));
}

TEST_F(BossVocabulary, RndDrawsFromTheLibraryGenerator)
{
    for (int i = 0; i < 1000; ++i) {
        // Over 1000 draws, rnd:0 never holds and rnd:100 always holds.
        ASSERT_FALSE(Holds("(rnd:0)"));
        ASSERT_TRUE(Holds("(rnd:100)"));
    }
    StdSrand(1);  // 41, 18467, 6334: 41, 67, 34 modulo 100
    // rnd:n holds when the draw modulo 100 is below n: 41 is not below 41, 67 is below 68, and 34
    // is below 35.
    EXPECT_FALSE(Holds("(rnd:41)"));
    EXPECT_TRUE(Holds("(rnd:68)"));
    EXPECT_TRUE(Holds("(rnd:35)"));
}
