#include <cmath>
#include <string>

#include "Messages.h"
#include "UnitFixture.h"
#include "entities/CIOrnament.h"

namespace {

using MotionTest = UnitTest;

// A message sequence gives states and positions per step.
TEST_F(MotionTest, WalkingMessagesMoveByTheFramesMotion)
{
    struct Case {
        int32_t msg;
        int facing;
        int state, stepsX, stepsY;  // per-step world movement
        int facingAfter;
    } cases[] = {
        {MSG_MOVE_LEFT, 1, MSG_MOVE_LEFT, -4, 0, 0},
        {MSG_MOVE_RIGHT, 0, MSG_MOVE_RIGHT, 4, 0, 1},
        {MSG_MOVE, 1, MSG_MOVE, 4, 0, 1},  // the current facing
        {MSG_MOVE_UP, 0, MSG_MOVE_UP, 0, -2, 0},
        {MSG_MOVE_DOWN, 0, MSG_MOVE_DOWN, 0, 2, 0},
        {MSG_MOVE_UP_LEFT, 1, MSG_MOVE_UP_LEFT, -4, -2, 0},
        {MSG_MOVE_DOWN_LEFT, 1, MSG_MOVE_DOWN_LEFT, -4, 2, 0},
        {MSG_MOVE_UP_RIGHT, 0, MSG_STAND, 0, 0, 0},  // enemies' own walking: the base ignores it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msg);
        CTestFighter* u = Make(FIGHTER, false, 300, 300, c.facing);
        ASSERT_NE(u, nullptr);
        Send(u, c.msg);
        EXPECT_EQ(u->m_nState, c.state);
        for (int s = 1; s <= 3; ++s) {
            Step();
            EXPECT_FLOAT_EQ(u->m_fX, 300.0f + static_cast<float>(c.stepsX * s));
            EXPECT_FLOAT_EQ(u->m_fY, 300.0f + static_cast<float>(c.stepsY * s));
            EXPECT_FLOAT_EQ(u->m_fFloorY, u->m_fY);  // the floor line follows on the ground
        }
        EXPECT_EQ(u->m_Ani.m_bFlip, c.facingAfter);
        Send(u, MSG_STAND);
        EXPECT_EQ(u->m_nState, MSG_STAND);
        EXPECT_EQ(u->m_nPrevState, c.state);
        u->DeleteSelf();
        Step();
    }
}

TEST_F(MotionTest, JumpsFlyTheirParabolasAndLand)
{
    struct Case {
        int32_t msg;
        int facing;
        bool running;
        int landSteps, dx, peak;
    } cases[] = {
        {MSG_JUMP, 0, false, 26, 0, 102},
        {MSG_JUMP_MOVE, 1, false, 24, 120, 90},
        {MSG_JUMP_MOVE, 0, false, 24, -120, 90},
        {MSG_JUMP_MOVE, 1, true, 27, 243, 110},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.landSteps);
        CTestFighter* u = Make(FIGHTER, false, 300, 300, c.facing);
        u->m_bRunning = c.running ? 1 : 0;
        stage->sounds.clear();
        Send(u, c.msg);
        EXPECT_EQ(u->m_nState, c.msg);
        EXPECT_TRUE(u->m_bFlying);
        int steps = 0;
        float top = 300;
        while (u->m_bFlying && steps < 100) {
            Step();
            ++steps;
            top = std::fmin(top, u->m_fY);
        }
        EXPECT_EQ(steps, c.landSteps);
        EXPECT_NEAR(u->m_fX, 300.0f + static_cast<float>(c.dx), 1.0f);
        EXPECT_NEAR(300.0f - top, static_cast<float>(c.peak), 2.0f);
        EXPECT_FLOAT_EQ(u->m_fY, 300.0f);
        EXPECT_EQ(u->m_nState, MSG_STAND);
        EXPECT_EQ(stage->sounds, (std::vector<int>{34, 35}));
        u->DeleteSelf();
        Step();
    }
}

// Messages that the current state refuses.
TEST_F(MotionTest, RefusedMessagesLeaveTheStateAlone)
{
    struct Case {
        const char* name;
        void (*prepare)(CTestFighter*);
        int32_t msg;
    } cases[] = {
        {"jump in the air", [](CTestFighter* u) { Send(u, MSG_JUMP); }, MSG_JUMP},
        {"jump while hurt", [](CTestFighter* u) { u->m_bHurt = 1; }, MSG_JUMP_MOVE},
        {"jump while attacking", [](CTestFighter* u) { Send(u, MSG_ATTACK_N1); }, MSG_JUMP},
        {"walk while standing up", [](CTestFighter* u) { Send(u, MSG_STAND_UP); }, MSG_MOVE_LEFT},
        {"dying ignores all but remove", [](CTestFighter* u) { Send(u, MSG_DYING); }, MSG_STAND},
        {"removed ignores everything", [](CTestFighter* u) { Send(u, MSG_REMOVE); }, MSG_DYING},
        {"special attack in the air", [](CTestFighter* u) { Send(u, MSG_JUMP); }, MSG_ATTACK_S1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTestFighter* u = Make(FIGHTER, false, 300, 300);
        c.prepare(u);
        const int32_t state = u->m_nState;
        const float x = u->m_fX;
        Send(u, c.msg);
        EXPECT_EQ(u->m_nState, state);
        EXPECT_FLOAT_EQ(u->m_fX, x);
        u->DeleteSelf();
        Step();
    }
}

TEST_F(MotionTest, StandToAStandingUnitOnlyDropsTheHold)
{
    CTestFighter* u = Make(FIGHTER, false, 300, 300);
    u->m_Ani.m_bHold = 1;
    u->m_nPrevState = 7;
    Send(u, MSG_STAND);
    EXPECT_EQ(u->m_Ani.m_bHold, 0);
    EXPECT_EQ(u->m_nPrevState, 7);
}

TEST_F(MotionTest, AttacksEndInStandingAndDyingEndsInRemoval)
{
    CTestFighter* u = Make(FIGHTER, false, 300, 300);
    Send(u, MSG_ATTACK_N1);
    EXPECT_TRUE(u->m_bAttacking);
    Step(3);  // three frames: the third step wraps
    EXPECT_EQ(u->m_nState, MSG_STAND);
    EXPECT_FALSE(u->m_bAttacking);

    u->m_Param.m_nHP = 0;
    Step();
    EXPECT_EQ(u->m_nState, MSG_DYING);
    Step(3);
    EXPECT_EQ(u->m_nState, MSG_REMOVE);
    const HENTITY h = u->m_nId;
    Step(3);
    EXPECT_EQ(em->GetEntity(h), nullptr);
}

TEST_F(MotionTest, ZeroLifeInSpecialHitWaitsForItsEnd)
{
    CTestFighter* u = Make(FIGHTER, false, 300, 300);
    SMessage m = Msg(MSG_DAMAGE_SD1);
    m.m_nValue = 1000;
    u->OnMessage(&m);
    EXPECT_EQ(u->m_Param.m_nHP, 0);
    Step(2);
    EXPECT_EQ(u->m_nState, MSG_DAMAGE_SD1);
    Step();  // the end: stand up, then dying on the next step
    Step();
    EXPECT_EQ(u->m_nState, MSG_DYING);
}

TEST_F(MotionTest, WallsAndScreenEdgesStopWalking)
{
    MakeGrid(40, 15);
    for (int r = 0; r < 15; ++r)
        SetCell(20, r, MAP_WALL);  // x 640..671
    g_rcCamera = {0, 0, 1280, 480};
    CTestFighter* u = Make(FIGHTER, false, 560, 300, 1);
    // Walking ends with its animation: a held key sends it again.
    auto walk = [this](CIUnit* who, int steps, bool act) {
        for (int i = 0; i < steps; ++i) {
            Send(who, MSG_MOVE_RIGHT);
            if (act)
                who->Act();
            else
                Step();
        }
    };
    walk(u, 40, false);
    EXPECT_FLOAT_EQ(u->m_fX, 640.0f - 24.0f);  // 24 pixels before the wall

    // No wall: 25 pixels inside the camera window; a boss: inside the area.
    MakeGrid(40, 15);
    g_rcCamera = {0, 0, 640, 480};
    u->m_fX = 560;
    walk(u, 40, false);
    EXPECT_FLOAT_EQ(u->m_fX, 615.0f);
    CTestFighter* b = Make(FIGHTER2, false, 900, 300, 1);
    b->m_dwFlags |= EF_BOSS;
    g_rcArea = {0, 0, 1000, 480};
    g_rcCamera = {0, 0, 2000, 480};
    walk(b, 40, true);
    EXPECT_FLOAT_EQ(b->m_fX, 975.0f);
}

// Units do leave the grid (walk-out, minions at x -100), and a stage whose
// map failed has no grid: every query there reads empty.
TEST_F(MotionTest, OutsideTheGridAndWithoutOneCellsAreEmpty)
{
    for (bool withGrid : {true, false}) {
        SCOPED_TRACE(withGrid);
        if (withGrid) {
            MakeGrid(4, 4);
            for (int c = 0; c < 4; ++c)
                SetCell(c, 3, MAP_FLOOR | MAP_WALL);
        } else {
            world->m_pGrid = nullptr;
        }
        for (float x : {-100.0f, -5000.0f, 4060.0f, 70000.0f}) {
            CTestFighter* u = Make(FIGHTER, false, x, 300, 1);
            u->m_bNoClip = 1;
            for (int i = 0; i < 5; ++i) {
                Send(u, MSG_MOVE_RIGHT);
                Step();
            }
            EXPECT_FLOAT_EQ(u->m_fX, x + 20.0f);
            EXPECT_FLOAT_EQ(u->m_fY, 300.0f);
            Send(u, MSG_STAND);
            Send(u, MSG_JUMP);
            Step(30);
            EXPECT_FALSE(u->m_bFlying);
            EXPECT_FLOAT_EQ(u->m_fY, 300.0f);
            u->DeleteSelf();
            Step();
        }
    }
}

TEST_F(MotionTest, BoostedHeroWalksAFifthFurther)
{
    SPlayerInfo info{};
    info.m_bBoost = 1;
    for (int walk : {7, 4}) {
        fighterSet.walk = static_cast<int16_t>(walk);
        pack->Put("Spr\\fighter.spr", fighterSet.Build());
        spr->LoadSpr(spr->SetOf(HERO), "Spr\\fighter.spr");
        CTestFighter* u = Make(HERO, true, 300, 300, 0);
        u->m_pRunInfo = &info;
        Send(u, MSG_MOVE_LEFT);
        Step();
        EXPECT_FLOAT_EQ(u->m_fX, 300.0f - (walk == 7 ? 8.0f : 4.0f));
        u->DeleteSelf();
        Step();
    }
}

TEST_F(MotionTest, DepthFilingFollowsTheFloorLine)
{
    struct Case {
        float floor;
        int bucket;
    } cases[] = {{-500.0f, -100}, {900.0f, 580}, {300.5f, 300}, {NAN, -100}};
    for (const Case& c : cases) {
        CTestFighter* u = Make(FIGHTER, false, 300, 300);
        u->m_fFloorY = c.floor;
        u->UpdateDepth();
        EXPECT_EQ(u->m_nDepth, c.bucket);
        EXPECT_EQ(stage->m_DepthList[c.bucket - DEPTH_MIN].Count(), 1u);
        u->DeleteSelf();
        Step();
        // The destroyed entity's node went with it.
        EXPECT_EQ(stage->m_DepthList[c.bucket - DEPTH_MIN].Count(), 0u);
    }
}

// A boss steps its animation with the script's speed factor.
TEST_F(MotionTest, SpeedFactorsFromDataStayFiniteAndPositive)
{
    struct Case {
        float factor, stored;
    } cases[] = {{-3.0f, 0.0f}, {NAN, 0.0f}, {INFINITY, 64.0f}, {1e9f, 64.0f}, {1.5f, 1.5f}};
    for (const Case& c : cases) {
        CTestFighter* b = Make(FIGHTER, false, 300, 300);
        b->m_dwFlags |= EF_BOSS;
        b->SetAnimSpeed(c.factor);
        EXPECT_FLOAT_EQ(b->m_Ani.m_fSpeed, c.stored);
        Step(5);
        EXPECT_LT(b->m_Ani.m_nFrame, 3);
        EXPECT_TRUE(std::isfinite(b->m_Ani.m_fPos));
        b->DeleteSelf();
        Step();
    }
}

TEST_F(MotionTest, TrailIsAFixedRing)
{
    CTestFighter* u = Make(FIGHTER, false, 0, 300);
    u->SetTrailLength(1000000000);
    for (int i = 0; i < 40; ++i) {
        u->m_fX = static_cast<float>(i);
        u->PushTrail();
    }
    EXPECT_EQ(u->TrailCount(), TRAIL_MAX);
    EXPECT_FLOAT_EQ(u->TrailAt(0).m_fX, 40.0f - TRAIL_MAX);  // oldest first
    EXPECT_FLOAT_EQ(u->TrailAt(TRAIL_MAX - 1).m_fX, 39.0f);
    u->SetTrailLength(-3);
    u->PushTrail();
    EXPECT_EQ(u->TrailCount(), 0);
}

}  // namespace

namespace {

// A woodbox standing in the street (the fighter set's body box: x -15..15,
// y -90..0 about its position) that never breaks.
class CTestBox : public CIOrnament {
    DECLARE_RTCLASS(CTestBox)

public:
    void Act() override {}
};
IMPLEMENT_RTCLASS(CTestBox, CIOrnament)

class PropTest : public UnitTest {
protected:
    void SetUp() override
    {
        UnitTest::SetUp();
        pack->Put("Spr\\box.spr", fighterSet.Build());
        for (uint32_t type : {ETT_WOODBOX, ETT_DRUMTONG}) {
            if (spr->SetOf(type) == nullptr)
                spr->MapSet(type, 220 + type);
            spr->LoadSpr(spr->SetOf(type), "Spr\\box.spr");
        }
        box = Prop(ETT_WOODBOX, 400, 300);
        ASSERT_NE(box, nullptr);
    }
    // A prop of the type at (x, y) with its floor line there.
    CIEntity* Prop(uint32_t type, float x, float y)
    {
        CIEntity* p = em->CreateEntity(&CTestBox::classCTestBox, 0);
        if (p == nullptr)
            return nullptr;
        p->m_Ani.m_nSet = p->m_Ani.m_nBaseSet = type;
        p->m_Ani.SetAction(0, 0, 0);
        p->m_fX = x;
        p->m_fY = p->m_fFloorY = y;
        return p;
    }
    // Steps while the unit flies (at most limit); the steps taken.
    int Fly(CTestFighter* u, int limit = 100)
    {
        int n = 0;
        for (; n < limit && u->m_bFlying; ++n)
            Step();
        return n;
    }
    CIEntity* box = nullptr;
};

TEST_F(PropTest, PropsBlockWalkingAndCanBeStoodOnAndSteppedOff)
{
    CTestFighter* u = Make(FIGHTER, false, 300, 300, 1);
    for (int i = 0; i < 30; ++i) {
        Send(u, MSG_MOVE_RIGHT);
        Step();
    }
    EXPECT_FLOAT_EQ(u->m_fX, 385.0f - 30.0f);  // the probe 30 ahead stops at the near edge

    // A jump from inside the box's span lands on its top.
    u->m_fX = 400;
    Send(u, MSG_STAND);
    Send(u, MSG_JUMP);
    for (int i = 0; i < 40 && u->m_bFlying; ++i)
        Step();
    EXPECT_FALSE(u->m_bFlying);
    EXPECT_TRUE(u->m_bOnProp);
    EXPECT_FLOAT_EQ(u->m_fY, 300.0f - 90.0f - 1.0f);
    EXPECT_EQ(u->m_nState, MSG_STAND);

    // Walking off drops it to the prop's floor line.
    for (int i = 0; i < 40; ++i) {
        Send(u, MSG_MOVE_RIGHT);
        Step();
    }
    EXPECT_FALSE(u->m_bOnProp);
    EXPECT_FALSE(u->m_bFalling);
    EXPECT_FLOAT_EQ(u->m_fY, 300.0f);
    EXPECT_FLOAT_EQ(u->m_fFloorY, 300.0f);
    EXPECT_GT(u->m_fX, 415.0f);
}

// The heroes' walk-out at a stage's end moves without clipping: a prop in
// the lane holds it no more than a wall or the screen edge does.
TEST_F(PropTest, WithoutClippingAUnitWalksThroughAProp)
{
    CTestFighter* u = Make(FIGHTER, false, 300, 300, 1);
    u->m_bNoClip = 1;
    for (int i = 0; i < 60; ++i) {
        Send(u, MSG_MOVE_RIGHT);
        Step();
    }
    EXPECT_FLOAT_EQ(u->m_fX, 300.0f + 60 * 4.0f);
    EXPECT_FLOAT_EQ(u->m_fFloorY, 300.0f);
    // Nor does the prop's depth band hold it walking down into its lane
    // (the probe of a step in depth looks 30 pixels to the left).
    u->m_fX = 430;
    u->m_fY = u->m_fFloorY = 250;
    for (int i = 0; i < 20; ++i) {
        Send(u, MSG_MOVE_DOWN);
        Step();
    }
    EXPECT_FLOAT_EQ(u->m_fFloorY, 290.0f);
}

// Whatever starts a flight on a prop's top (a jump forward, a throw, a jump
// straight up) leaves the prop: the unit comes down on the prop's floor line
// below, or on the top again when it falls back onto it.  For each kind a
// unit can stand on; the unit's own floor line lies a little above the
// prop's, which is the one it comes down to.
TEST_F(PropTest, AFlightFromAPropsTopComesDownOnTheFloorBelowOrOnTheTop)
{
    box->DeleteSelf();
    Step();
    struct Case {
        const char* name;
        void (*leave)(CTestFighter*);
        bool backOnTop;
        int side;  // where it lands: 1 beyond the prop, 0 on it, -1 before it
    } cases[] = {
        {"a forward jump", [](CTestFighter* u) { Send(u, MSG_JUMP_MOVE); }, false, 1},
        {"a running jump",
         [](CTestFighter* u) {
             u->m_bRunning = 1;
             Send(u, MSG_JUMP_MOVE);
         },
         false, 1},
        {"a throw backwards",
         [](CTestFighter* u) {
             u->m_Motion.m_fTime = 0;
             u->m_Motion.m_fSpeed = 5.0f;
             u->m_Motion.SetAngle(180.0f);  // facing right: backwards
             u->m_bFlying = 1;
         },
         false, -1},
        {"a jump straight up", [](CTestFighter* u) { Send(u, MSG_JUMP); }, true, 0},
    };
    for (uint32_t type : {ETT_WOODBOX, ETT_DRUMTONG})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " off type " + std::to_string(type));
            CIEntity* prop = Prop(type, 400, 300);
            ASSERT_NE(prop, nullptr);
            CTestFighter* u = Make(FIGHTER, false, 400, 290, 1);
            ASSERT_NE(u, nullptr);
            Send(u, MSG_JUMP);
            Fly(u);
            ASSERT_TRUE(u->m_bOnProp);
            ASSERT_FLOAT_EQ(u->m_fY, 300.0f - 90.0f - 1.0f);
            Step(2);  // standing on the top
            ASSERT_TRUE(u->m_bOnProp);

            c.leave(u);
            ASSERT_TRUE(u->m_bFlying);
            const int steps = Fly(u);
            EXPECT_LT(steps, 40);
            EXPECT_FALSE(u->m_bFlying);
            EXPECT_EQ(u->m_nState, MSG_STAND);
            EXPECT_EQ(u->m_bOnProp, c.backOnTop);
            if (c.backOnTop) {
                EXPECT_FLOAT_EQ(u->m_fY, 300.0f - 90.0f - 1.0f);
            } else {
                EXPECT_FLOAT_EQ(u->m_fY, 300.0f);
                EXPECT_FLOAT_EQ(u->m_fFloorY, 300.0f);
            }
            if (c.side > 0)
                EXPECT_GT(u->m_fX, 415.0f);
            else if (c.side < 0)
                EXPECT_LT(u->m_fX, 385.0f);
            else
                EXPECT_FLOAT_EQ(u->m_fX, 400.0f);
            // Down on the street, it walks on along it (away from the
            // screen edge).
            if (!c.backOnTop) {
                const float x = u->m_fX;
                for (int i = 0; i < 5; ++i) {
                    Send(u, c.side > 0 ? MSG_MOVE_LEFT : MSG_MOVE_RIGHT);
                    Step();
                }
                EXPECT_FLOAT_EQ(std::fabs(u->m_fX - x), 20.0f);
                EXPECT_FLOAT_EQ(u->m_fY, 300.0f);
                EXPECT_FALSE(u->m_bFalling);
            }
            u->DeleteSelf();
            prop->DeleteSelf();
            Step();
        }
}

}  // namespace
