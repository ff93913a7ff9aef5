// The common and middle enemies' idle step: decisions taken from their
// pattern objects, once per finished action, the walkable area, the floor
// limit, the ambush and the enemy-only walks.
#include "EnemyFixture.h"
#include "Messages.h"
#include "ai/CMUnitPatternAX.h"
#include "core/Random.h"
#include "entities/enemies/CIECommon.h"
#include "entities/enemies/CIEMiddle.h"
#include "sprites/ActionName.h"

namespace {

using PatternEnemy = EnemyTest;

// A twin pattern object loaded from the same file and asked the same
// question from the same seed gives the message the enemy sent itself,
// with the same facing and the same number of draws.
TEST_F(PatternEnemy, DecisionsAreThePatternObjectsFromFixedSeeds)
{
    struct Case {
        int type;
        const char* pattern;
        float heroX, heroFloor;  // the enemy stands at (500, 400) facing left
        int dir;                 // the direction code toward the hero
        uint32_t seed;
    };
    const Case cases[] = {
        {ETT_KNIFE_A, "KnifeA", 300, 400, 2, 1},    {ETT_KNIFE_A, "KnifeA", 450, 400, 8, 77},
        {ETT_BALK_A, "BalkA", 700, 400, 3, 5},      {ETT_JUDO_A, "JudoA", 500, 400, 8, 123},
        {ETT_JUDO_A, "JudoA", 300, 470, 5, 9},      {ETT_JAPAN_A, "JapanA", 700, 340, 6, 31},
        {ETT_SCAMP_A, "ScampA", 520, 460, 1, 2024}, {ETT_SCAMP_C, "ScampC", 480, 330, 0, 4242},
        {ETT_JUDO_C, "JudoC", 100, 400, 2, 99},     {ETT_JAPAN_C, "JapanC", 560, 400, 3, 7},
        {ETT_PIPE, "M_Pipe", 460, 400, 2, 11},      {ETT_FIGHTER, "M_Fighter", 540, 400, 3, 13},
        {ETT_JUDO, "M_Judo", 200, 450, 5, 17},      {ETT_GANGSTER, "M_Gangster", 800, 330, 6, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern + std::string(" seed ") + std::to_string(c.seed));
        CTestHero* hero = MakeHero(c.heroX, c.heroFloor, 0, 100);
        CIEnemy* e = SpawnEnemy(c.type, 500, 400);
        ASSERT_NE(e, nullptr);
        ASSERT_NE(hero, nullptr);
        const bool middle = c.type >= ETT_FIRST_MIDDLE;
        g_nRandSeed = c.seed;
        e->Act();
        const uint32_t after = g_nRandSeed;
        const int sent = middle ? static_cast<CIEMiddle*>(e)->m_Pattern.m_nLastMsg
                                : static_cast<CIECommon*>(e)->m_Pattern.m_nLastMsg;

        CMUnitPatternAX midTwin;
        CUnitPatternAX comTwin;
        CUnitPatternAX& twin = middle ? static_cast<CUnitPatternAX&>(midTwin) : comTwin;
        if (middle)
            midTwin.Load(c.pattern, c.type == ETT_PIPE ? 4 : c.type == ETT_FIGHTER ? 3 : c.type == ETT_JUDO ? 2 : 1, 1);
        else
            comTwin.Load(c.pattern, 1);
        g_nRandSeed = c.seed;
        twin.UpdateTarget(500, 400, c.heroX, c.heroFloor, MSG_STAND, 0, 0, 0, true);
        twin.m_bFacing = false;
        const int dx = static_cast<int>(std::fabs(500 - c.heroX)), dy = static_cast<int>(std::fabs(400 - c.heroFloor));
        const int expect =
            middle ? midTwin.DecidePattern(500, 400, c.dir, dx, dy) : comTwin.DecidePattern(500, 400, c.dir, dx, dy);
        EXPECT_EQ(sent, expect);
        EXPECT_EQ(after, g_nRandSeed);
        // The enemy takes the pattern's facing; a walk to one side then
        // faces that side.
        int facing = twin.m_bFacing ? 1 : 0;
        if (expect == MSG_MOVE_LEFT || expect == MSG_MOVE_UP_LEFT || expect == MSG_MOVE_DOWN_LEFT ||
            expect == MSG_MOVE_D6_LEFT || expect == MSG_MOVE_D7_LEFT || expect == MSG_MOVE_D5_LEFT)
            facing = 0;
        else if (expect == MSG_MOVE_RIGHT || (expect >= MSG_MOVE_UP_RIGHT && expect <= MSG_MOVE_D5_RIGHT))
            facing = 1;
        EXPECT_EQ(e->m_Ani.m_bFlip, facing);
        if (expect != MSG_STAND) {
            EXPECT_EQ(e->m_nState, expect);
        }
        e->DeleteSelf();
        hero->DeleteSelf();
        em->FlushDeleted();
    }
}

// Once it has sent itself a message the enemy draws nothing until that
// action has ended; then it decides again.
TEST_F(PatternEnemy, DecidesOncePerFinishedAction)
{
    MakeHero(300, 400, 1, 1000);
    auto* e = static_cast<CIECommon*>(SpawnEnemy(ETT_KNIFE_A, 500, 400));
    ASSERT_NE(e, nullptr);
    g_nRandSeed = 5;
    int decisions = 0, steps = 0;
    for (; steps < 200; ++steps) {
        const uint32_t before = g_nRandSeed;
        const bool idle = !e->m_State.m_bBusy;
        e->Act();
        if (g_nRandSeed != before) {
            EXPECT_TRUE(idle) << "step " << steps;
            ++decisions;
        }
    }
    EXPECT_GT(decisions, 10);
    EXPECT_LT(decisions, steps / 2);
}

// Outside the walkable area or at the floor limit an idle enemy walks back
// without asking its pattern; a hiding enemy is not held in the area.
TEST_F(PatternEnemy, AreaAndFloorLimitComeBeforeThePattern)
{
    struct Case {
        int type;
        float x, floor;
        uint8_t ambush;
        int32_t state;  // after one step; 0: the pattern decided
    };
    const Case cases[] = {
        {3, -20, 400, 0, MSG_MOVE_RIGHT},
        {4, 1020, 400, 0, MSG_MOVE_LEFT},
        {5, 500, 320, 0, MSG_MOVE_DOWN},
        {6, 500, 321, 0, 0},
        {18, 500, 300, 0, MSG_MOVE_DOWN},
        {19, -20, 400, 0, MSG_MOVE_RIGHT},
        {7, 2000, 400, 1, 0},
    };
    MakeHero(300, 400, 1, 1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type * 10000 + static_cast<int>(c.x));
        CIEnemy* e = SpawnEnemy(c.type, c.x, c.floor, c.ambush);
        ASSERT_NE(e, nullptr);
        g_nRandSeed = 1;
        e->Act();
        if (c.state != 0) {
            EXPECT_EQ(e->m_nState, c.state);
            EXPECT_EQ(g_nRandSeed, 1u);
        } else {
            EXPECT_NE(g_nRandSeed, 1u);
        }
        e->DeleteSelf();
        em->FlushDeleted();
    }
}

TEST_F(PatternEnemy, AHidingEnemyStepsInBehindThePlayersWhenTheCameraComes)
{
    MakeHero(300, 400, 1, 1000);
    auto* e = static_cast<CIECommon*>(SpawnEnemy(ETT_BALK_C, 900, 400, 1));
    ASSERT_NE(e, nullptr);
    const float r1x = e->m_Pattern.m_fBox[0].x;
    g_rcCamera = {0, 0, 640, 480};
    g_nRandSeed = 3;
    e->Act();
    EXPECT_EQ(e->m_bAmbush, 1);  // 900 > 640 + 100
    EXPECT_NE(g_nRandSeed, 3u);  // hidden, it still decides
    g_rcCamera = {200, 0, 840, 480};
    Send(e, MSG_STAND);
    e->m_State.m_bBusy = true;  // it steps in whatever it is doing
    e->Act();
    EXPECT_EQ(e->m_bAmbush, 0);
    EXPECT_FLOAT_EQ(e->m_fX, 170.0f);
    EXPECT_EQ(e->m_Ani.m_bFlip, 1);
    EXPECT_FLOAT_EQ(e->m_Pattern.m_fBox[0].x, r1x + 200.0f);
    EXPECT_GE(e->m_Pattern.m_nUpdateCount, 250);  // the next update picks the target again
}

// A stand is sent only to end one of the walks 6 to 14.
TEST_F(PatternEnemy, AStandIsSentOnlyToEndAnOrdinaryWalk)
{
    MakeHero(300, 400, 1, 1000);
    struct Case {
        int32_t last;
        bool sent;
    };
    for (const Case& c : {Case{MSG_MOVE_LEFT, true}, Case{MSG_MOVE_DOWN_RIGHT, true}, Case{MSG_MOVE_D6_RIGHT, false},
                          Case{MSG_MOVE_D5_LEFT, false}, Case{MSG_ATTACK_N1, false}}) {
        SCOPED_TRACE(c.last);
        auto* e = static_cast<CIECommon*>(SpawnEnemy(ETT_KNIFE_A, 500, 400));
        ASSERT_NE(e, nullptr);
        // Routines outside 0 to 9 decide a stand.
        for (int r = 0; r < 3; ++r)
            e->m_Pattern.m_nPropM[r] = e->m_Pattern.m_nPropS[r] = 12;
        e->m_nState = MSG_MOVE_LEFT;  // still in some walk
        e->m_Pattern.m_nLastMsg = c.last;
        e->Act();
        EXPECT_EQ(e->m_Pattern.m_nLastMsg, MSG_STAND);
        EXPECT_EQ(e->m_nState, c.sent ? MSG_STAND : MSG_MOVE_LEFT);
        EXPECT_TRUE(e->m_State.m_bBusy);
        e->DeleteSelf();
        em->FlushDeleted();
    }
}

TEST_F(PatternEnemy, EnemyWalksTakeTheirFacingAndSequenceAndAreRefusedWhileHurt)
{
    struct Case {
        int32_t msg;
        uint8_t right;
        uint16_t seq;
    };
    const Case cases[] = {{13, 1, 1}, {14, 1, 3}, {15, 1, 6}, {16, 0, 6},
                          {17, 1, 7}, {18, 1, 5}, {19, 0, 7}, {20, 0, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msg);
        auto* e = static_cast<CIECommon*>(SpawnEnemy(ETT_KNIFE_A, 500, 400));
        ASSERT_NE(e, nullptr);
        e->m_Ani.m_bFlip = static_cast<uint8_t>(1 - c.right);
        Send(e, c.msg);
        EXPECT_EQ(e->m_nState, c.msg);
        EXPECT_EQ(e->m_nPrevState, MSG_STAND);
        EXPECT_EQ(e->m_Ani.m_bFlip, c.right);
        EXPECT_EQ(e->m_Ani.m_nSeq, c.seq);
        EXPECT_TRUE(e->m_State.m_bBusy);
        e->DeleteSelf();
        em->FlushDeleted();
    }
    auto* e = static_cast<CIECommon*>(SpawnEnemy(ETT_KNIFE_A, 500, 400));
    ASSERT_NE(e, nullptr);
    e->m_bHurt = 1;
    Send(e, MSG_MOVE_D6_LEFT);
    EXPECT_EQ(e->m_nState, MSG_STAND);
    EXPECT_TRUE(e->m_State.m_bBusy);  // busy all the same
}

// In a two-player game the enemy keeps following the first player until a
// re-pick (every 80th update, or the next one after a blow) finds the
// second nearer; the decision then goes toward the second.
TEST_F(PatternEnemy, TheSecondPlayerIsFollowedOnlyAfterARepick)
{
    stage->onePlayer = false;
    MakeHero(100, 400, 1, 1000);
    MakeHero(560, 400, 0, 1000);
    for (int type : {ETT_KNIFE_A, ETT_FIGHTER}) {
        SCOPED_TRACE(type);
        CIEnemy* e = SpawnEnemy(type, 500, 400);
        ASSERT_NE(e, nullptr);
        CUnitPatternAX& p = type == ETT_KNIFE_A ? static_cast<CUnitPatternAX&>(static_cast<CIECommon*>(e)->m_Pattern)
                                                : static_cast<CIEMiddle*>(e)->m_Pattern;
        e->Act();
        EXPECT_FALSE(p.m_bTrackSecond);
        EXPECT_FLOAT_EQ(p.m_ptTarget.x, 100.0f);
        SMessage hit{};
        hit.m_nMsg = MSG_DAMAGE_N1;
        hit.m_nValue = 1;
        e->OnMessage(&hit);
        EXPECT_EQ(p.m_nUpdateCount, 250);
        e->Act();
        EXPECT_TRUE(p.m_bTrackSecond);
        EXPECT_FLOAT_EQ(p.m_ptTarget.x, 560.0f);
        e->DeleteSelf();
        em->FlushDeleted();
    }
}

TEST_F(PatternEnemy, AMiddleEnemyStartsInItsWalk)
{
    for (int type = ETT_PIPE; type <= ETT_GANGSTER; ++type) {
        CIEnemy* e = SpawnEnemy(type, 500, 400);
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE((e->m_dwFlags & EF_MIDDLE) != 0);
        EXPECT_EQ(e->m_Ani.m_nAction, ACT_MoveN);
        EXPECT_EQ(e->m_Ani.m_nSeq, 0);
        EXPECT_FLOAT_EQ(e->m_fZ, 500.0f);
    }
}

}  // namespace
