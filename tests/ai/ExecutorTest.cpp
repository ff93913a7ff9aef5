#include <algorithm>
#include <string>
#include <vector>

#include "AITestSupport.h"
#include "ai/BossScript/CAITestUnit.h"
#include "ai/StdRandom.h"
#include "core/Random.h"

using namespace aitest;

namespace {

using Calls = std::vector<std::string>;

// A code running on the test unit.  Each call answers what happened in it:
// "+keyword" for every command begun and the unit's calls, in order.
class Runner {
public:
    explicit Runner(const std::string& patterns)
    {
        Compiled c = CompilePatterns(patterns);
        EXPECT_TRUE(c.ok) << patterns << (c.log.empty() ? "" : "\n" + c.log.back());
        m_code = std::move(c.code);
        Init();
    }
    explicit Runner(std::unique_ptr<CAICode> code) : m_code(std::move(code)) { Init(); }

    Calls Attach()
    {
        unit.Handle().Attach(m_code.get());
        return unit.TakeCalls();
    }
    Calls Step()
    {
        unit.Handle().Update();
        return unit.TakeCalls();
    }
    Calls Restart(uint16_t pattern)
    {
        unit.Handle().SetPattern(pattern);
        return unit.TakeCalls();
    }
    CAICoreTrace* Trace() { return unit.Handle().GetTrace(); }
    const CAICode* Code() const { return m_code.get(); }

    CAITestUnit unit;

private:
    void Init()
    {
        unit.Handle().SetBeginObserver([this](const CAICommand& c) {
            std::string s = FormatAIScriptCommand(c);
            unit.Note(s[0] == '(' ? "+block" : "+" + s.substr(0, s.find(':')));
        });
    }

    std::unique_ptr<CAICode> m_code;
};

class Executor : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearBoxes();
        StdSrand(1);
    }
};

// The unit's calls only (commands begun left out).
Calls UnitCalls(const Calls& events)
{
    Calls out;
    for (const std::string& e : events)
        if (e[0] != '+')
            out.push_back(e);
    return out;
}

}  // namespace

TEST_F(Executor, WaitThenAttackTiming)
{
    Runner r("0:(wait:10)(attack:1)\n");
    // Attach begins the first command at once.
    EXPECT_EQ(r.Attach(), (Calls{"+wait", "Stand()", "SetSpeed(0)", "SetOrbit(0)"}));
    // wait 10 answers "not finished" on ten Updates and finishes on the
    // eleventh, where attack begins and gets its first Update.
    for (int step = 1; step <= 10; ++step)
        EXPECT_EQ(r.Step(), Calls{}) << step;
    EXPECT_EQ(r.Step(), (Calls{"+attack", "AttackStart(1)"}));
    // The test unit's attack ends on its eighth check: steps 11 to 18.
    for (int step = 12; step <= 17; ++step)
        EXPECT_EQ(r.Step(), Calls{}) << step;
    EXPECT_EQ(r.Step(), (Calls{"AttackEnd()", "+wait", "Stand()", "SetSpeed(0)", "SetOrbit(0)"}));
}

TEST_F(Executor, InstantCalledPatternRunsThroughInOneStep)
{
    Runner r("0:(call:5)(wait:3)\n5:(moveline:1)(moverotate:2)\n");
    EXPECT_EQ(r.Attach(), Calls{"+call"});
    EXPECT_EQ(r.Step(), (Calls{"+moveline", "SetSpeed(1)", "+moverotate", "SetOrbit(2)", "+wait", "Stand()",
                               "SetSpeed(0)", "SetOrbit(0)"}));
    EXPECT_EQ(r.Trace()->CallDepth(), 1u);
    EXPECT_EQ(r.Trace()->SavedPositions(), 0u);
}

TEST_F(Executor, EndLeavesTheInnermostBlockReturnsOrRestarts)
{
    // In a then-block: continue after the if.
    Runner a("0:(if:(mdm:),(moveline:1)(end:)(moveline:2))(moverotate:3)(wait:5)\n");
    a.unit.m_nState = 45;
    a.Attach();
    EXPECT_EQ(UnitCalls(a.Step()), (Calls{"SetSpeed(1)", "SetOrbit(3)", "Stand()", "SetSpeed(0)", "SetOrbit(0)"}));

    // At the top of a called pattern: back to the caller.
    Runner b("0:(call:5)(moverotate:9)(wait:5)\n5:(moveline:1)(end:)(moveline:2)\n");
    b.Attach();
    EXPECT_EQ(UnitCalls(b.Step()), (Calls{"SetSpeed(1)", "SetOrbit(9)", "Stand()", "SetSpeed(0)", "SetOrbit(0)"}));

    // At the top of the outermost pattern: pattern 0 again.
    Runner c("0:(moveline:1)(wait:1)(end:)(moveline:2)\n");
    c.Attach();
    EXPECT_EQ(UnitCalls(c.Step()), (Calls{"SetSpeed(1)", "Stand()", "SetSpeed(0)", "SetOrbit(0)"}));
    EXPECT_EQ(UnitCalls(c.Step()), (Calls{"SetSpeed(1)", "Stand()", "SetSpeed(0)", "SetOrbit(0)"}));
    EXPECT_EQ(c.Trace()->SavedPositions(), 0u);
}

TEST_F(Executor, GotoDropsTheBlocksOfItsFrame)
{
    Runner a("0:(call:5)(moverotate:7)(wait:9)\n5:((moveline:1)(goto:6)(moveline:2))(moveline:3)\n6:(moverotate:4)\n");
    a.Attach();
    EXPECT_EQ(UnitCalls(a.Step()),
              (Calls{"SetSpeed(1)", "SetOrbit(4)", "SetOrbit(7)", "Stand()", "SetSpeed(0)", "SetOrbit(0)"}));
    EXPECT_EQ(a.Trace()->CallDepth(), 1u);
    EXPECT_EQ(a.Trace()->SavedPositions(), 0u);

    Runner b("0:((moveline:1)(goto:6)(moveline:2))(moveline:3)\n6:(moverotate:4)(wait:1)\n");
    b.Attach();
    EXPECT_EQ(UnitCalls(b.Step()), (Calls{"SetSpeed(1)", "SetOrbit(4)", "Stand()", "SetSpeed(0)", "SetOrbit(0)"}));
    // Pattern 6 ran out: pattern 0 restarts, its block not resumed.
    EXPECT_EQ(UnitCalls(b.Step()), (Calls{"SetSpeed(1)", "SetOrbit(4)", "Stand()", "SetSpeed(0)", "SetOrbit(0)"}));
}

TEST_F(Executor, RestartsEndTheCurrentCommandAndFallBackToPatternZero)
{
    Runner r("0:(attack:2)\n100:(wait:4)\n");
    EXPECT_EQ(r.Attach(), (Calls{"+attack", "AttackStart(2)"}));
    EXPECT_EQ(r.Restart(100), (Calls{"AttackEnd()", "+wait", "Stand()", "SetSpeed(0)", "SetOrbit(0)"}));
    EXPECT_TRUE(r.unit.m_CommandCounter.bValid);
    // No pattern 110: pattern 0 from its first command, without a box.
    EXPECT_EQ(r.Restart(110), (Calls{"+attack", "AttackStart(2)"}));
    EXPECT_FALSE(r.unit.m_CommandCounter.bValid);
    EXPECT_TRUE(AssertBoxes().empty());
}

TEST_F(Executor, InterruptsRegisterOnceAndClearOnEverySetPattern)
{
    Runner r("0:(interrupt:(mdm:),(moveline:5))(wait:1)(goto:1)\n1:(interrupt:(tam:),(moveline:6))(goto:0)\n");
    r.Attach();
    r.Step();
    for (int i = 0; i < 5; ++i)
        r.Step();
    // The same interrupt command ran several times: one pair each.
    EXPECT_EQ(r.Trace()->InterruptCount(), 2u);
    EXPECT_EQ(r.unit.m_nSpeed, 0);

    // Nothing evaluates them while the script runs; a check enters the first
    // pair whose condition holds and drops it.
    r.unit.m_nState = 45;
    r.Trace()->CheckInterrupts();
    EXPECT_EQ(r.Trace()->InterruptCount(), 1u);
    Calls calls = r.Step();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "+moveline");  // begun by the check, updated by the step
    EXPECT_EQ(calls[1], "SetSpeed(5)");

    r.Restart(0);
    EXPECT_EQ(r.Trace()->InterruptCount(), 0u);
}

TEST_F(Executor, InstantOnlyPathsEndTheStepAtTheBound)
{
    Runner r("0:(moveline:3)\n");
    r.Attach();
    Calls calls = r.Step();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "SetSpeed(3)"), CAICoreTrace::kMaxHandOvers);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "SetSpeed(3)"), r.Step().size() / 2);

    // Endless calls neither freeze the step nor grow the stacks without end.
    Runner c("0:(call:0)\n");
    c.Attach();
    for (int i = 0; i < 5; ++i) {
        c.Step();
        EXPECT_LE(c.Trace()->CallDepth(), CAICoreTrace::kMaxCallDepth);
    }
    Runner g("0:((goto:0))\n");
    g.Attach();
    g.Step();
    EXPECT_LE(g.Trace()->SavedPositions(), 1u);
}

TEST_F(Executor, AttachRefusesCodesWithoutARunnablePatternZero)
{
    CAITestUnit unit;
    unit.Handle().Attach(nullptr);
    EXPECT_EQ(unit.Handle().GetTrace(), nullptr);
    EXPECT_EQ(AssertBoxes(), Calls{"pCore"});

    ClearBoxes();
    Compiled noZero = CompilePatterns("5:(wait:1)\n");
    unit.Handle().Attach(noZero.code.get());
    EXPECT_EQ(unit.Handle().GetTrace(), nullptr);
    EXPECT_EQ(AssertBoxes(), (Calls{"nPatternID != 0", "m_pPattern"}));

    ClearBoxes();
    CAICode empty;
    ASSERT_TRUE(LoadBytes(FileHeader(1) + std::string("\0\0\0\0\0\0", 6), empty));
    unit.Handle().Attach(&empty);
    EXPECT_EQ(unit.Handle().GetTrace(), nullptr);
    EXPECT_EQ(AssertBoxes(), Calls{"!m_pPattern->pCommandBlock->commandlist.empty()"});

    // A handle without an executor does nothing.
    unit.Handle().Update();
    unit.Handle().SetPattern(100);
    EXPECT_TRUE(unit.TakeCalls().empty());
}

TEST_F(Executor, MissingAndEmptyTargets)
{
    // goto to a missing pattern acts as goto 0, silently.
    Runner g("0:(moveline:1)(wait:1)(goto:77)(moveline:2)\n");
    g.Attach();
    g.Step();
    EXPECT_EQ(UnitCalls(g.Step()), (Calls{"SetSpeed(1)", "Stand()", "SetSpeed(0)", "SetOrbit(0)"}));
    EXPECT_TRUE(AssertBoxes().empty());

    // call to a missing pattern: its box, then execution goes on after it.
    Runner c("0:(call:77)(moveline:1)(wait:3)\n");
    c.Attach();
    EXPECT_EQ(UnitCalls(c.Step()), (Calls{"SetSpeed(1)", "Stand()", "SetSpeed(0)", "SetOrbit(0)"}));
    EXPECT_EQ(AssertBoxes(), Calls{"m_pPattern"});
    EXPECT_EQ(c.Trace()->CallDepth(), 1u);
    // The pattern comes round again and again: the box was shown once, so
    // a damaged code does not ask the player on every step.
    for (int i = 0; i < 40; ++i)
        c.Step();
    EXPECT_EQ(AssertBoxes(), Calls{"m_pPattern"});

    // call to an empty pattern: likewise; goto to one ends the list there.
    ClearBoxes();
    auto code = std::make_unique<CAICode>();
    std::string bytes = FileHeader(3);
    auto cmd = [](uint16_t id, int data, int size) {
        std::string s;
        PutU16(s, 0), PutU16(s, id);
        if (size == 2)
            PutU16(s, static_cast<uint16_t>(data));
        if (size == 4)
            PutU32(s, static_cast<uint32_t>(data));
        return s;
    };
    PutU16(bytes, 0), PutU16(bytes, 0), PutU16(bytes, 4);
    bytes += cmd(1003, 6, 2) + cmd(1, 1, 4) + cmd(1003, 5, 2) + cmd(4, 3, 4);  // call 6, moveline 1, call 5, wait 3
    PutU16(bytes, 5), PutU16(bytes, 5), PutU16(bytes, 2);
    bytes += cmd(1005, 6, 2) + cmd(1, 9, 4);  // goto 6, moveline 9
    PutU16(bytes, 6), PutU16(bytes, 6), PutU16(bytes, 0);
    ASSERT_TRUE(LoadBytes(bytes, *code));
    Runner e(std::move(code));
    e.Attach();
    EXPECT_EQ(UnitCalls(e.Step()), (Calls{"SetSpeed(1)", "Stand()", "SetSpeed(0)", "SetOrbit(0)"}));
    EXPECT_EQ(AssertBoxes(), Calls{"!m_pPattern->pCommandBlock->commandlist.empty()"});
    EXPECT_EQ(e.Trace()->CallDepth(), 1u);
}

TEST_F(Executor, ReturnUsesUpTheCallersSavedPosition)
{
    // Were the saved position kept, the end of pattern 0 would resume after
    // the call once more and run the caller's rest twice.
    for (const char* callee : {"5:(addcount:2,1)(return:)\n", "5:(addcount:2,1)\n"}) {
        Runner r(std::string("0:((call:5)(addcount:1,1))(addcount:3,1)(wait:2)\n") + callee);
        r.Attach();
        for (int step = 0; step < 30; ++step) {
            r.Step();
            ASSERT_EQ(r.unit.m_nCounter[1], r.unit.m_nCounter[2]) << callee << step;
            ASSERT_EQ(r.unit.m_nCounter[3], r.unit.m_nCounter[2]) << callee << step;
        }
        EXPECT_EQ(r.unit.m_nCounter[2], 15);  // a round every other step
        EXPECT_EQ(r.Trace()->CallDepth(), 1u);
    }
}

TEST_F(Executor, DroppingTheExecutorNeverCallsIntoCommands)
{
    Runner r("0:(attack:3)\n");
    r.Attach();
    r.unit.TakeCalls();
    {
        auto code = CompilePatterns("0:(wait:2)\n").code;
        r.unit.Handle().Attach(code.get());  // the old executor goes without End
        EXPECT_EQ(UnitCalls(r.unit.TakeCalls()), (Calls{"Stand()", "SetSpeed(0)", "SetOrbit(0)"}));
        r.unit.Handle().Attach(r.Code());
    }
    r.unit.TakeCalls();
    // The code may go before the handle: destroying the handle touches nothing.
    auto* unit = new CAITestUnit;
    {
        auto code = CompilePatterns("0:(attack:3)\n").code;
        unit->Handle().Attach(code.get());
    }
    delete unit;
}

TEST_F(Executor, AbsentConditionIsFalse)
{
    // An if whose condition slot is empty (possible only in a file).
    std::string bytes = FileHeader(1);
    PutU16(bytes, 0), PutU16(bytes, 0), PutU16(bytes, 2);
    PutU16(bytes, 0), PutU16(bytes, 1000), PutU8(bytes, 0);
    PutU16(bytes, 1), PutU16(bytes, 0), PutU16(bytes, 1), PutU32(bytes, 1);  // then: moveline 1
    PutU8(bytes, 1);
    PutU16(bytes, 1), PutU16(bytes, 0), PutU16(bytes, 1), PutU32(bytes, 2);  // else: moveline 2
    PutU16(bytes, 0), PutU16(bytes, 4), PutU32(bytes, 5);                    // wait 5
    auto code = std::make_unique<CAICode>();
    ASSERT_TRUE(LoadBytes(bytes, *code));
    Runner r(std::move(code));
    r.Attach();
    EXPECT_EQ(UnitCalls(r.Step()), (Calls{"SetSpeed(2)", "Stand()", "SetSpeed(0)", "SetOrbit(0)"}));
}

TEST_F(Executor, RandomSourcesAreFixedBySeed)
{
    // The C library generator of the original platform.
    StdSrand(1);
    EXPECT_EQ((std::vector<int>{StdRand(), StdRand(), StdRand(), StdRand(), StdRand()}),
              (std::vector<int>{41, 18467, 6334, 26500, 19169}));
    StdSrand(0);
    EXPECT_EQ(StdRand(), 38);

    // "rnd" draws from it and leaves the game's own Random alone.
    auto run = [](uint32_t seed) {
        g_nRandSeed = 777;
        StdSrand(seed);
        Runner r("0:(if:(rnd:50),(moveline:1),(moveline:2))(wait:0)\n");
        r.Attach();
        std::string speeds;
        for (int step = 0; step < 16; ++step)
            for (const std::string& c : r.Step())
                if (c.rfind("SetSpeed(", 0) == 0 && c != "SetSpeed(0)")
                    speeds += c[9];
        EXPECT_EQ(g_nRandSeed, 777u);
        return speeds;
    };
    std::string a = run(5);
    EXPECT_EQ(a, run(5));
    StdSrand(5);
    std::string expected;
    while (expected.size() < a.size())
        expected += StdRand() % 100 < 50 ? '1' : '2';
    EXPECT_EQ(a, expected);
    EXPECT_NE(a.find('1'), std::string::npos);
    EXPECT_NE(a.find('2'), std::string::npos);
}
