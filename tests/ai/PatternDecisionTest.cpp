// The decisions of the attack-pattern objects: range boxes, the choice of
// routine, the ten routines' results and facings from fixed seeds, the
// generator steps each decision takes, target tracking with two players,
// and the middle enemies' counter jump and wider attack pick.
//
// The seed tables were worked out with a separate model of the rules, not
// with this code.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "PatternTestSupport.h"
#include "ai/CMUnitPatternAX.h"
#include "ai/CPatternStep.h"
#include "ai/CUnitPatternAX.h"

namespace {

using pattern::NextSeed;
using pattern::RollAfter;
using pattern::StepsBetween;

// Boxes R1 400x150, R2 200x60, R3 80x20, and the weights of each range.
void Configure(CUnitPatternAX& p, int routine, bool middle)
{
    const int box[3][2] = {{400, 150}, {200, 60}, {80, 20}};
    const int move[3][3] = {{40, 70, 90}, {30, 60, 85}, {25, 55, 80}};
    const int att[3] = {20, 35, 50}, atJ[3] = {85, 88, 90}, atS[3] = {95, 95, 96};
    for (int n = 0; n < 3; ++n) {
        p.m_fBox[n] = {static_cast<float>(box[n][0]), static_cast<float>(box[n][1])};
        for (int k = 0; k < 3; ++k)
            p.m_nMove[n][k] = move[n][k];
        p.m_nAtt[n] = att[n];
        p.m_nAtA[n] = 40;
        p.m_nAtB[n] = 80;
        p.m_nAtJ[n] = middle ? atJ[n] : 0;
        p.m_nAtS[n] = middle ? atS[n] : 0;
        p.m_nPropM[n] = p.m_nPropS[n] = routine;
    }
}

class PatternDecision : public pattern::PatternTest {};

TEST_F(PatternDecision, CommonRoutinesFromFixedSeeds)
{
    // The target stands at (300, 400) in the given state; the same routine
    // is set for every range and both choices.
    struct SRow {
        int routine;
        uint32_t seed;
        int dx, dy, targetState, last;
        bool facing;
        float x, y;
        int direction;
        int expected;
        bool facingAfter;
        int draws;
    };
    const SRow rows[] = {
        {0, 185u, 150, 40, 47, 7, false, 100, 400, 6, 13, true, 3},
        {0, 10701u, 300, 100, 22, 7, true, 500, 440, 2, 9, false, 3},
        {0, 31590u, 30, 10, 31, 17, true, 100, 440, 0, 7, true, 3},
        {0, 45952u, 150, 40, 29, 7, true, 500, 360, 5, 12, false, 3},
        {0, 46383u, 30, 10, 23, 7, false, 300, 400, 8, 2, true, 3},
        {0, 47918u, 30, 10, 32, 14, false, 300, 360, 1, 18, true, 3},
        {1, 5490u, 300, 100, 47, 11, false, 500, 440, 6, 25, false, 4},
        {1, 11284u, 150, 40, 47, 25, true, 300, 440, 1, 11, true, 4},
        {1, 18341u, 30, 10, 21, 20, false, 100, 400, 1, 2, true, 4},
        {1, 45144u, 300, 100, 31, 2, true, 100, 400, 8, 26, true, 4},
        {1, 45198u, 30, 10, 31, 7, false, 500, 400, 2, 16, false, 4},
        {1, 52197u, 300, 100, 2, 20, false, 100, 400, 3, 15, true, 4},
        {2, 2197u, 30, 10, 2, 11, false, 500, 400, 5, 26, false, 4},
        {2, 7419u, 150, 40, 47, 11, true, 500, 360, 3, 2, false, 4},
        {2, 17762u, 30, 10, 47, 20, false, 500, 400, 3, 25, false, 4},
        {2, 25920u, 30, 10, 21, 2, false, 100, 360, 3, 17, true, 4},
        {2, 31256u, 30, 10, 21, 25, false, 300, 360, 2, 15, true, 4},
        {2, 61328u, 30, 10, 29, 7, true, 300, 440, 0, 8, true, 4},
        {3, 4720u, 30, 10, 21, 14, true, 500, 440, 8, 26, false, 4},
        {3, 9960u, 150, 40, 21, 14, false, 100, 440, 6, 7, true, 4},
        {3, 18992u, 150, 40, 31, 20, true, 100, 440, 5, 10, true, 4},
        {3, 27637u, 30, 10, 29, 7, true, 300, 360, 7, 2, true, 4},
        {3, 52178u, 150, 40, 31, 7, false, 300, 400, 6, 13, true, 4},
        {3, 62922u, 30, 10, 22, 14, true, 100, 440, 3, 8, true, 4},
        {4, 2400u, 150, 40, 21, 11, true, 500, 440, 5, 8, false, 4},
        {4, 12089u, 150, 40, 31, 14, false, 500, 440, 7, 12, false, 4},
        {4, 23817u, 300, 100, 29, 25, true, 500, 440, 4, 2, false, 4},
        {4, 32525u, 150, 40, 32, 2, true, 300, 400, 4, 25, true, 4},
        {4, 52723u, 300, 100, 32, 17, false, 500, 440, 3, 9, false, 4},
        {4, 55306u, 30, 10, 29, 14, true, 500, 400, 8, 7, false, 4},
        {5, 12109u, 150, 40, 47, 8, false, 300, 360, 5, 2, true, 7},
        {5, 30636u, 30, 10, 22, 20, true, 100, 360, 1, 17, true, 7},
        {5, 40211u, 150, 40, 2, 25, true, 300, 440, 2, 8, true, 7},
        {5, 53820u, 300, 100, 2, 20, false, 300, 440, 8, 15, true, 7},
        {5, 58504u, 300, 100, 29, 25, false, 500, 440, 5, 16, false, 7},
        {5, 60446u, 30, 10, 47, 17, true, 500, 360, 8, 20, false, 7},
        {6, 1184u, 300, 100, 32, 17, true, 500, 360, 7, 7, false, 4},
        {6, 6988u, 30, 10, 32, 17, false, 100, 400, 4, 2, true, 4},
        {6, 37448u, 150, 40, 22, 2, true, 500, 400, 3, 8, false, 4},
        {6, 43009u, 300, 100, 22, 11, true, 500, 440, 1, 16, false, 4},
        {6, 52563u, 30, 10, 21, 11, false, 500, 360, 6, 26, false, 4},
        {6, 56347u, 150, 40, 2, 11, true, 100, 400, 3, 15, true, 4},
        {7, 9968u, 300, 100, 29, 7, true, 100, 400, 3, 15, true, 5},
        {7, 17959u, 150, 40, 47, 20, false, 100, 400, 8, 25, true, 5},
        {7, 18928u, 300, 100, 31, 17, true, 500, 400, 6, 2, false, 5},
        {7, 30915u, 30, 10, 21, 17, true, 300, 440, 3, 26, true, 5},
        {7, 63730u, 300, 100, 32, 20, false, 500, 440, 4, 8, false, 5},
        {7, 64209u, 30, 10, 22, 2, false, 100, 400, 2, 7, true, 5},
        {8, 4u, 150, 40, 22, 2, true, 100, 440, 0, 2, true, 5},
        {8, 7581u, 30, 10, 29, 25, false, 300, 400, 5, 18, true, 5},
        {8, 37040u, 150, 40, 21, 7, false, 300, 360, 7, 7, true, 5},
        {8, 43096u, 150, 40, 47, 20, false, 500, 360, 4, 25, false, 5},
        {8, 56845u, 300, 100, 31, 7, true, 500, 440, 0, 8, false, 5},
        {8, 62731u, 30, 10, 31, 11, true, 500, 400, 3, 20, false, 5},
        {9, 16740u, 300, 100, 31, 2, true, 100, 440, 0, 2, true, 4},
        {9, 24225u, 150, 40, 29, 25, true, 500, 440, 6, 20, false, 4},
        {9, 44287u, 150, 40, 31, 17, false, 100, 440, 7, 8, true, 4},
        {9, 44429u, 300, 100, 31, 7, true, 300, 400, 7, 25, true, 4},
        {9, 57714u, 300, 100, 21, 2, false, 300, 400, 8, 26, true, 4},
        {9, 58000u, 150, 40, 31, 2, false, 100, 360, 5, 7, true, 4},
    };
    for (const SRow& r : rows) {
        CUnitPatternAX p;
        Configure(p, r.routine, false);
        p.m_nLastMsg = r.last;
        p.m_bFacing = r.facing;
        p.UpdateTarget(r.x, r.y, 300.0f, 400.0f, r.targetState, 0.0f, 0.0f, 0, true);
        g_nRandSeed = r.seed;
        SCOPED_TRACE(::testing::Message() << "routine " << r.routine << " seed " << r.seed);
        EXPECT_EQ(p.DecidePattern(r.x, r.y, r.direction, r.dx, r.dy), r.expected);
        EXPECT_EQ(p.m_bFacing, r.facingAfter);
        EXPECT_EQ(StepsBetween(r.seed, g_nRandSeed), r.draws);
    }
}

TEST_F(PatternDecision, MiddleDecisionsFromFixedSeeds)
{
    // The first player stands at (c1x, 400) in its state; the tracked target
    // at (tx, ty).  AT_J_R is 100; the middle attack pick reaches AT_J 85 to
    // 90 and AT_S 95 to 96.
    struct SRow {
        int kind;
        bool tracked;
        int routine;
        uint32_t seed;
        int cand1State;
        float cand1X;
        int targetState;
        float tx, ty, x, y;
        int direction, dx, dy;
        int expected;
        bool facingAfter;
        int draws;
    };
    const SRow rows[] = {
        {1, false, 3, 3590u, 23, 200, 47, 350, 417, 100, 380, 0, 30, 10, 7, true, 4},
        {1, false, 4, 160u, 2, 400, 21, 350, 417, 500, 380, 5, 150, 10, 27, false, 4},
        {1, false, 4, 29345u, 23, 200, 2, 350, 400, 100, 420, 6, 150, 10, 29, true, 4},
        {1, false, 4, 38282u, 31, 200, 47, 250, 400, 100, 400, 5, 150, 40, 2, true, 4},
        {1, false, 12, 37609u, 31, 200, 2, 250, 390, 500, 380, 7, 150, 10, 2, false, 1},
        {1, true, 0, 40933u, 23, 200, 47, 350, 390, 100, 420, 0, 30, 17, 17, true, 3},
        {1, true, 3, 7870u, 2, 200, 2, 350, 417, 300, 380, 3, 150, 40, 9, true, 4},
        {1, true, 3, 54972u, 23, 400, 23, 250, 390, 100, 420, 7, 30, 16, 29, true, 4},
        {1, true, 3, 59024u, 23, 200, 21, 250, 400, 500, 400, 2, 30, 10, 27, false, 4},
        {1, true, 4, 46233u, 23, 200, 21, 350, 417, 100, 420, 1, 150, 40, 13, true, 4},
        {1, true, 9, 35759u, 31, 400, 23, 350, 417, 300, 400, 1, 150, 10, 26, true, 4},
        {2, false, 0, 13307u, 31, 200, 2, 250, 417, 100, 380, 8, 150, 10, 2, true, 3},
        {2, false, 9, 29623u, 23, 200, 21, 250, 390, 100, 380, 1, 150, 40, 26, true, 4},
        {2, true, 12, 41266u, 2, 200, 21, 250, 400, 100, 380, 8, 150, 10, 2, false, 1},
        {3, false, 3, 6450u, 31, 200, 23, 350, 417, 100, 380, 2, 30, 10, 29, true, 2},
        {3, false, 9, 36730u, 31, 200, 21, 350, 390, 500, 400, 2, 30, 10, 25, false, 5},
        {3, false, 12, 13958u, 23, 400, 21, 350, 400, 300, 420, 3, 30, 16, 2, false, 1},
        {3, true, 0, 56927u, 31, 400, 23, 350, 400, 300, 400, 5, 30, 17, 29, true, 2},
        {3, true, 3, 2363u, 2, 400, 47, 250, 400, 100, 400, 2, 30, 16, 27, true, 4},
        {3, true, 4, 36826u, 31, 400, 21, 250, 390, 100, 420, 7, 150, 10, 18, true, 4},
        {3, true, 9, 12199u, 2, 200, 23, 350, 417, 500, 400, 0, 150, 40, 26, false, 4},
        {4, false, 0, 52923u, 23, 200, 47, 250, 400, 300, 420, 1, 30, 16, 8, false, 3},
        {4, false, 3, 52608u, 21, 400, 23, 350, 390, 500, 420, 4, 30, 10, 10, false, 5},
        {4, false, 4, 39665u, 21, 200, 2, 350, 390, 500, 400, 5, 30, 16, 7, false, 5},
        {4, false, 4, 49641u, 21, 400, 23, 250, 390, 500, 400, 5, 150, 10, 27, false, 4},
        {4, true, 0, 14529u, 23, 400, 23, 350, 390, 300, 380, 0, 150, 40, 18, true, 3},
        {4, true, 3, 12593u, 2, 200, 21, 250, 400, 100, 420, 2, 150, 40, 10, true, 4},
        {4, true, 12, 35954u, 23, 200, 23, 350, 417, 500, 380, 8, 30, 17, 2, false, 1},
    };
    for (const SRow& r : rows) {
        CMUnitPatternAX p;
        Configure(p, r.routine, true);
        p.m_nKind = r.kind;
        p.m_nAtJR = 100;
        p.m_ptCand1 = {r.cand1X, 400.0f};
        p.m_nCand1State = r.cand1State;
        p.m_ptTarget = {r.tx, r.ty};
        p.m_nTargetState = r.targetState;
        g_nRandSeed = r.seed;
        SCOPED_TRACE(::testing::Message() << "kind " << r.kind << " routine " << r.routine << " seed " << r.seed);
        // Through the virtual operations, as the enemy calls them.
        CMUnitPatternAX& v = p;
        int d = r.tracked ? v.DecidePatternTracked(r.x, r.y, r.direction)
                          : v.DecidePattern(r.x, r.y, r.direction, r.dx, r.dy);
        EXPECT_EQ(d, r.expected);
        EXPECT_EQ(p.m_bFacing, r.facingAfter);
        EXPECT_EQ(StepsBetween(r.seed, g_nRandSeed), r.draws);
    }
}

TEST_F(PatternDecision, RangeIsTheSmallestBoxHoldingTheTarget)
{
    CUnitPatternAX p;
    Configure(p, 0, false);
    const struct {
        int dx, dy, range;
    } cases[] = {{80, 20, 3},  {81, 20, 2},  {80, 21, 2},   {0, 0, 3},   {-5, -5, 3}, {200, 60, 2},
                 {201, 60, 1}, {200, 61, 1}, {400, 150, 1}, {401, 0, 0}, {0, 151, 0}, {10000, 10000, 0}};
    for (const auto& c : cases) {
        p.SelectRange(c.dx, c.dy);
        EXPECT_EQ(p.m_nRange, c.range) << c.dx << "," << c.dy;
    }
}

TEST_F(PatternDecision, EachDecisionTakesItsNumberOfDraws)
{
    // One draw chooses the routine; then routine 0 draws 2, routine 5 six,
    // routines 7 and 8 four, the others three, and a number outside 0 to 9
    // none.
    const int routineDraws[10] = {2, 3, 3, 3, 3, 6, 3, 4, 4, 3};
    for (int routine : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, -1, 255}) {
        int expected = 1 + (routine >= 0 && routine <= 9 ? routineDraws[routine] : 0);
        for (uint32_t seed = 0; seed < 40; ++seed) {
            for (int range : {1, 2, 3}) {
                CUnitPatternAX p;
                Configure(p, routine, false);
                int dx = range == 3 ? 10 : range == 2 ? 100 : 300;
                p.UpdateTarget(100, 400, 100 + dx, 405, 2 + static_cast<int>(seed % 30), 0, 0, 0, true);
                g_nRandSeed = seed * 7919u;
                int d = p.DecidePattern(100, 400, 3, dx, 5);
                ASSERT_EQ(StepsBetween(seed * 7919u, g_nRandSeed), expected) << routine << " " << seed;
                if (routine < 0 || routine > 9 || (routine == 2 && range != 3)) {
                    ASSERT_EQ(d, 2) << routine;
                }
            }
        }
    }
    // A target outside every box: one draw and the walk of the direction.
    for (const auto& c : {std::pair{3, 10}, {8, 2}, {0, 7}, {7, 14}}) {
        CUnitPatternAX p;
        Configure(p, 0, false);
        g_nRandSeed = 99;
        EXPECT_EQ(p.DecidePattern(0, 400, c.first, 401, 0), c.second);
        EXPECT_EQ(StepsBetween(99, g_nRandSeed), 1);
    }
}

TEST_F(PatternDecision, AlternativeRoutineOnOneChoiceInTenOrInFour)
{
    // Routine 12 (a stand, no draws) normally, routine 0 (two draws) as the
    // alternative: the draws show which one ran.
    int alternatives[2] = {0, 0};
    for (uint32_t seed = 0; seed < 400; ++seed) {
        for (bool tracked : {false, true}) {
            CUnitPatternAX p;
            Configure(p, 12, false);
            for (int n = 0; n < 3; ++n)
                p.m_nPropS[n] = 0;
            p.UpdateTarget(100, 400, 130, 405, 2, 0, 0, 0, true);
            g_nRandSeed = seed;
            tracked ? p.DecidePatternTracked(100, 400, 3) : p.DecidePattern(100, 400, 3, 30, 5);
            int every = tracked ? 4 : 10;
            bool alternative = RollAfter(seed) % every == 0;
            ASSERT_EQ(StepsBetween(seed, g_nRandSeed), alternative ? 3 : 1) << seed << " " << tracked;
            alternatives[tracked] += alternative;
        }
    }
    EXPECT_NEAR(alternatives[0], 40, 15);
    EXPECT_NEAR(alternatives[1], 100, 25);
}

TEST_F(PatternDecision, WeightsThatFixTheOutcome)
{
    for (uint32_t seed = 0; seed < 200; ++seed) {
        // Routine 2 acts in range 3 only.
        CUnitPatternAX p;
        Configure(p, 2, false);
        p.UpdateTarget(100, 400, 250, 400, 2, 0, 0, 0, true);
        g_nRandSeed = seed;
        ASSERT_EQ(p.DecidePattern(100, 400, 3, 150, 0), 2);

        // Routine 0 with SIDE 100: always the walk toward the target.
        Configure(p, 0, false);
        p.m_nMove[2][1] = 100;
        ASSERT_EQ(p.DecidePattern(100, 400, 6, 30, 0), 13);
        // With SIDE and BACK 0: always the attack roll.
        p.m_nMove[2][1] = p.m_nMove[2][2] = 0;
        p.m_nAtt[2] = 100;
        p.m_nAtB[2] = 100;
        int d = p.DecidePattern(100, 400, 6, 30, 0);
        ASSERT_TRUE(d == 25 || d == 26) << d;
        p.m_nAtt[2] = 0;
        ASSERT_EQ(p.DecidePattern(100, 400, 6, 30, 0), 2);
    }
}

// A file may hold any int: sums and differences of such weights are taken
// exactly (32-bit arithmetic would wrap round and turn the comparison over).
TEST_F(PatternDecision, WeightsAtTheEndsOfAnIntAreComparedExactly)
{
    constexpr int MAX = INT32_MAX;
    struct SCase {
        const char* name;
        int routine, targetState;
        int front, side, back, att, atA;
        std::vector<int> results;  // every decision is one of these
    } const cases[] = {
        // BACK - SIDE + FRONT = 2^31: no roll reaches it, so always diagonally away.
        {"routine 8", 8, 21, 0, -1, MAX, 0, 0, {17, 18, 19, 20}},
        // FRONT + r3 is never below SIDE: always straight back.
        {"routine 6", 6, 2, MAX, MAX, 100, 0, 0, {15, 16}},
        // R3_ATT + 30 against a jumper: always the attack pick.
        {"routine 1", 1, 23, 0, 0, 0, MAX, 100, {25}},
        // SIDE - FRONT = 2^32 - 2: every roll is below it and none reaches
        // it, so always straight up or down.
        {"routine 5", 5, 2, -MAX, MAX, MAX, 0, 0, {7, 8}},
    };
    for (const SCase& c : cases)
        for (uint32_t seed = 0; seed < 300; ++seed) {
            CUnitPatternAX p;
            Configure(p, c.routine, false);
            p.m_nMove[2][0] = c.front;
            p.m_nMove[2][1] = c.side;
            p.m_nMove[2][2] = c.back;
            p.m_nAtt[2] = c.att;
            p.m_nAtA[2] = p.m_nAtB[2] = c.atA;
            p.UpdateTarget(100, 400, 130, 420, c.targetState, 0, 0, 0, true);
            p.m_nLastMsg = 2;
            g_nRandSeed = seed;
            const int d = p.DecidePattern(100, 400, 7, 30, 20);
            ASSERT_NE(std::find(c.results.begin(), c.results.end(), d), c.results.end())
                << c.name << " seed " << seed << " gave " << d;
        }
}

TEST_F(PatternDecision, CommonAttackPickNeverJumpsOrUsesSpecials)
{
    // A common enemy's pick stops after N1 and N2, whatever the J and S
    // thresholds hold; a middle enemy's goes on to them.
    CUnitPatternAX common;
    CMUnitPatternAX middle;
    for (CUnitPatternAX* p : {&common, static_cast<CUnitPatternAX*>(&middle)}) {
        Configure(*p, 0, true);
        p->m_nAtA[2] = 10;
        p->m_nAtB[2] = 30;
        p->m_nAtJ[2] = 50;
        p->m_nAtS[2] = 60;
        p->m_nAtt[2] = 100;
        p->m_nMove[2][1] = p->m_nMove[2][2] = 0;
    }
    const struct {
        int roll, common, middle;
    } cases[] = {{0, 25, 25}, {9, 25, 25}, {10, 26, 26}, {29, 26, 26}, {30, 2, 29},
                 {49, 2, 29}, {50, 2, 27}, {59, 2, 27},  {60, 2, 2},   {99, 2, 2}};
    for (const auto& c : cases) {
        // A seed whose second roll (the routine's r2) is the wanted one.
        uint32_t seed = 0;
        while (RollAfter(NextSeed(NextSeed(seed))) != c.roll)
            ++seed;
        common.UpdateTarget(100, 400, 130, 400, 2, 0, 0, 0, true);
        middle.UpdateTarget(100, 400, 130, 400, 2, 0, 0, 0, true);
        g_nRandSeed = seed;
        EXPECT_EQ(common.DecidePattern(100, 400, 3, 30, 0), c.common) << c.roll;
        g_nRandSeed = seed;
        EXPECT_EQ(middle.DecidePattern(100, 400, 3, 30, 0), c.middle) << c.roll;
    }
}

TEST_F(PatternDecision, TrackedTargetIsPickedAgainEveryEightiethUpdate)
{
    CUnitPatternAX p;
    // Player 2 is nearer from the start, but is followed only after a
    // re-pick.
    for (int call = 1; call < 80; ++call) {
        p.UpdateTarget(100, 400, 500, 400, 21, 150, 400, 23, false);
        ASSERT_FALSE(p.m_bTrackSecond) << call;
        ASSERT_EQ(p.m_nTargetState, 21);
    }
    p.UpdateTarget(100, 400, 500, 400, 21, 150, 400, 23, false);
    EXPECT_TRUE(p.m_bTrackSecond);
    EXPECT_EQ(p.m_nUpdateCount, 0);
    EXPECT_EQ(p.m_ptTarget.x, 150.0f);
    EXPECT_EQ(p.m_nTargetState, 23);

    // A hit sets the count to 250: the next call picks again at once.
    p.m_nUpdateCount = 250;
    p.UpdateTarget(100, 400, 120, 400, 2, 150, 400, 23, false);
    EXPECT_FALSE(p.m_bTrackSecond);
    EXPECT_EQ(p.m_ptTarget.x, 120.0f);

    // Distances are truncated square roots of truncated coordinates: 3.16
    // and 3 tie, and a tie keeps the first player.
    const struct {
        float p1x, p1y, p2x, p2y;
        bool second;
    } cases[] = {{103, 401, 103, 400, false},  // sqrt 10 against 3
                 {103.9f, 401.9f, 100, 404, false}, {104, 400, 103, 400, true}, {-200, 400, 390, 400, true},
                 {-200, 400, 400, 400, false},      {100, 400, 100, 400, false}};
    for (const auto& c : cases) {
        p.m_nUpdateCount = 79;
        p.UpdateTarget(100.7f, 400.2f, c.p1x, c.p1y, 2, c.p2x, c.p2y, 2, false);
        EXPECT_EQ(p.m_bTrackSecond, c.second) << c.p1x << " " << c.p2x;
    }

    // With one player present the first is tracked at once; the flag stays.
    p.m_bTrackSecond = true;
    p.UpdateTarget(100, 400, 300, 410, 47, 0, 0, 0, true);
    EXPECT_TRUE(p.m_bTrackSecond);
    EXPECT_EQ(p.m_ptTarget.x, 300.0f);
    EXPECT_EQ(p.m_ptTarget.y, 410.0f);
    EXPECT_EQ(p.m_nTargetState, 47);
}

TEST_F(PatternDecision, TwoPlayerDistancesAreGapsOfMagnitudes)
{
    // Routine 12 stands without drawing; the range found shows the
    // distances used.  An ambusher at x -30 counts as level with a player
    // at 30.
    CUnitPatternAX p;
    Configure(p, 12, false);
    const struct {
        float x, y, tx, ty;
        int range;
    } cases[] = {{-30, 400, 30, 400, 3},
                 {100, 400, 181, 400, 2},
                 {100, 400, 180.9f, 420.9f, 3},
                 {100, 400, 600, 400, 0},
                 {-300, 400, 50, 400, 1}};
    for (const auto& c : cases) {
        p.m_ptTarget = {c.tx, c.ty};
        p.DecidePatternTracked(c.x, c.y, 3);
        EXPECT_EQ(p.m_nRange, c.range) << c.x << " " << c.tx;
    }
}

TEST_F(PatternDecision, CounterJumpOfTheFighterAndThePipeMan)
{
    // Routine 12 leaves only the counter jump's own draw: kinds 3 and 4 jump
    // at a first player who runs (21) or dash-attacks (31), within AT_J_R
    // and 16 lines, when that draw is a multiple of 5.
    const struct {
        int kind, state, dx, dy, reach;
        bool tries;
    } cases[] = {{3, 21, 99, 16, 100, true}, {4, 31, 0, 0, 100, true},    {1, 21, 10, 0, 100, false},
                 {2, 31, 10, 0, 100, false}, {3, 21, 10, 17, 100, false}, {4, 21, 100, 0, 100, false},
                 {3, 2, 10, 0, 100, false},  {3, 23, 10, 0, 100, false},  {3, 21, 10, 0, 0, false}};
    for (const auto& c : cases) {
        int jumps = 0;
        for (uint32_t seed = 0; seed < 500; ++seed) {
            CMUnitPatternAX p;
            Configure(p, 12, true);
            p.m_fBox[2] = {200, 30};
            p.m_nKind = c.kind;
            p.m_nAtJR = c.reach;
            // The first player stands left of the enemy; the tracked target
            // is somebody else.
            p.UpdateTarget(300, 400, 250, 400, c.state, 0, 0, 0, false);
            p.m_bFacing = true;
            g_nRandSeed = seed;
            int d = p.DecidePattern(300, 400, 2, c.dx, c.dy);
            int draws = StepsBetween(seed, g_nRandSeed);
            ASSERT_EQ(draws, c.tries ? 2 : 1) << c.kind << " " << c.state;
            bool jump = c.tries && (static_cast<int>((NextSeed(NextSeed(seed)) >> 16) & 0x7FFF) % 5 == 0);
            ASSERT_EQ(d, jump ? 29 : 2) << c.kind << " seed " << seed;
            if (jump) {
                ASSERT_FALSE(p.m_bFacing);  // turned toward the first player
            }
            jumps += jump;
        }
        if (c.tries) {
            EXPECT_NEAR(jumps, 100, 30) << c.kind;
        }
    }
}

TEST_F(PatternDecision, MiddleEnemyFacesTheFirstPlayerWhileTrackingTheSecond)
{
    for (uint32_t seed = 0; seed < 50; ++seed) {
        CMUnitPatternAX m;
        CUnitPatternAX c;
        for (CUnitPatternAX* p : {static_cast<CUnitPatternAX*>(&m), &c}) {
            Configure(*p, 0, true);
            p->m_nUpdateCount = 79;
            // Player 1 far to the right, player 2 near on the left.
            p->UpdateTarget(300, 400, 600, 400, 2, 280, 400, 2, false);
            ASSERT_TRUE(p->m_bTrackSecond);
            p->m_bFacing = false;
        }
        g_nRandSeed = seed;
        m.DecidePatternTracked(300, 400, 2);
        EXPECT_TRUE(m.m_bFacing);
        g_nRandSeed = seed;
        c.DecidePatternTracked(300, 400, 2);
        EXPECT_FALSE(c.m_bFacing);
    }
}

TEST_F(PatternDecision, StepCounterStaysInactive)
{
    // Nothing starts a sequence: Start only refills an active record.
    CPatternStep& s = g_PatternStep;
    s.Reset();
    s.Start(7, 1, 5, 3);
    EXPECT_EQ(s.GetId(), 0);
    EXPECT_EQ(s.GetRemaining(), 0);
    EXPECT_EQ(s.Countdown(), 0);
    s.Step();
    s.Clear();
    EXPECT_EQ(s.GetProgress(), 0);
    EXPECT_EQ(s.GetTotal(), 0);
    EXPECT_EQ(s.GetType(), 0);
    EXPECT_EQ(s.GetExtra(), 0);
}

}  // namespace
