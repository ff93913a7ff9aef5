// The animation player stepping actions, sequences and frames, and the
// action-name look-up.
#include <cmath>
#include <limits>

#include "SpriteFixture.h"
#include "sprites/ActionName.h"
#include "sprites/CSprAni.h"

namespace {

// Builds a sequence of `frames` frames whose x holds the frame's own index, so that Shown()
// reports which frame is current; each frame moves by (dx, -dx).
CSprBuilder::Seq MakeSeq(int frames, int16_t delay, float step, int16_t dx = 0)
{
    CSprBuilder::Seq s;
    s.delay = delay;
    s.step = step;
    for (int f = 0; f < frames; ++f) {
        CSprBuilder::Frame fr;
        fr.x = static_cast<int16_t>(f);  // identifies the frame
        fr.dx = dx;
        // dy mirrors dx, so a frame with dx 4 moves by (4, -4), which
        // MotionIsChargedAtTheCurrentFrame expects as (8, -8) after two steps.
        fr.dy = static_cast<int16_t>(-dx);
        s.frames.push_back(fr);
    }
    return s;
}

// anim 0 "Stand": seq 0 (4 frames, delay 0, step 1), seq 1 (4 frames,
// delay 3, step 1.5); anim 1 "move-n" (3 frames, step 2, motion 4/-4);
// anim 2 "Stand" again; anim 3 "Foo"; anim 4 "Die" with 0 frames.
std::vector<uint8_t> AnimSet()
{
    CSprBuilder b;
    b.anims.push_back({"Stand", {MakeSeq(4, 0, 1.0f), MakeSeq(4, 3, 1.5f)}});
    b.anims.push_back({"move-n", {MakeSeq(3, 0, 2.0f, 4)}});
    // This is the later of the two "Stand" animations (2 frames, delay 1, step 0.5);
    // ActionsByNumberUseTheSetsMap expects look-up by action number to land here.
    b.anims.push_back({"Stand", {MakeSeq(2, 1, 0.5f)}});
    b.anims.push_back({"Foo", {MakeSeq(1, 0, 1.0f)}});
    // Zero frames, so HoldStopsOnTheLastFrame can check that a held empty sequence leaves no
    // frame.
    b.anims.push_back({"Die", {MakeSeq(0, 0, 1.0f)}});
    return b.Build();
}

class Animation : public SpriteTest {
protected:
    void SetUp() override
    {
        SpriteTest::SetUp();
        MakeManager();
        // ASSERT aborts the test here if the scene fails to load, so no test runs with m_nSet
        // naming a set that is not there.
        ASSERT_NE(LoadScene(AnimSet()), nullptr);
        ani.m_nSet = SCENE_SPR_SET;
    }
    // Returns -1 when there is no current frame, which is distinguishable from every real frame
    // index.
    int Shown() const { return ani.m_pFrame != nullptr ? ani.m_pFrame->x : -1; }
    CSprAni ani;
};

// A name matches only when it is whole: the trailing space in "Stand " and the prefix "Stan" both
// give 0, the same as an unknown name.
TEST(ActionNames, LookUpIgnoresCaseAndKnowsOnlyRealActions)
{
    struct {
        const char* name;
        uint16_t id;
    } cases[] = {{"Stand", ACT_Stand},
                 {"stand-up", ACT_StandUp},
                 {"ATTACK-JA2", ACT_AttackJA2},
                 {"Shadow", ACT_Shadow},
                 {"noname", 0},
                 {"", 0},
                 {"Stand ", 0},
                 {"Stan", 0},
                 {"Damage-SD2", ACT_DamageSD2}};
    for (const auto& c : cases)
        EXPECT_EQ(GetActionId(c.name), c.id) << c.name;
    EXPECT_STREQ(ACTION_NAME[0], "noname");
    EXPECT_STREQ(ACTION_NAME[27], "Shadow");
    // A name filling its whole field without a terminator is compared only
    // inside the field.
    char field[32];
    std::memset(field, 'A', sizeof field);
    EXPECT_EQ(GetActionId(field, sizeof field), 0);
}

// With delay 0 and step 1 each call moves one frame. From 0 the frames are 1, 2, 3, then the
// position 4 wraps to 0 and that call alone returns true.
TEST_F(Animation, DelayZeroAdvancesEveryCallAndWrapsOnce)
{
    ani.SetAction(0, 0, 0);
    EXPECT_EQ(Shown(), 0);
    bool wrapped[5];
    int shown[5];
    for (int i = 0; i < 5; ++i) {
        wrapped[i] = ani.Advance();
        shown[i] = Shown();
    }
    EXPECT_EQ((std::vector<int>(shown, shown + 5)), (std::vector<int>{1, 2, 3, 0, 1}));
    EXPECT_EQ((std::vector<bool>(wrapped, wrapped + 5)), (std::vector<bool>{false, false, false, true, false}));
    // The frame shown before the last call, which went from 0 to 1.
    EXPECT_EQ(ani.m_nPrevFrame, 0);
}

// The countdown starts at the delay (3), so three calls do nothing and the fourth adds 1.5 to the
// position. The positions are 1.5, 3.0, 4.5 (wrapping to 0.5, frame 0, returning true) and 2.0,
// and the countdown is back at 3 after each step.
TEST_F(Animation, DelayThreeAdvancesOnEveryFourthCallWithStepOneAndAHalf)
{
    ani.SetAction(0, 1, 0);
    EXPECT_EQ(ani.m_nCountdown, 3);
    std::vector<int> shown;
    std::vector<bool> wrapped;
    for (int i = 0; i < 16; ++i) {
        bool w = ani.Advance();
        if (i % 4 == 3) {
            shown.push_back(Shown());
            wrapped.push_back(w);
            EXPECT_EQ(ani.m_nCountdown, 3);
        } else {
            EXPECT_FALSE(w);
        }
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 3, 0, 2}));
    EXPECT_EQ(wrapped, (std::vector<bool>{false, false, true, false}));
}

TEST_F(Animation, HoldStopsOnTheLastFrame)
{
    ani.m_bHold = 1;
    ani.SetAction(0, 0, 0);
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(ani.Advance());
    EXPECT_EQ(Shown(), 3);
    // A held empty sequence ends on frame 0xFFFF, with no frame.
    ani.SetAction(4, 0, 0);
    EXPECT_FALSE(ani.Advance());
    EXPECT_EQ(ani.m_nFrame, 0xFFFF);
    EXPECT_EQ(ani.m_pFrame, nullptr);
}

TEST_F(Animation, ActionsByNumberUseTheSetsMap)
{
    EXPECT_TRUE(ani.SetActionById(ACT_Stand, 0, 1));
    EXPECT_EQ(ani.m_nAnim, 2);  // the second "Stand" wins
    EXPECT_EQ(ani.m_nAction, ACT_Stand);
    // The third argument is the start frame, and the countdown takes this sequence's delay of 1.
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(ani.m_nCountdown, 1);
    EXPECT_TRUE(ani.SetActionById(ACT_MoveN, 0, 0));
    EXPECT_EQ(ani.m_nAnim, 1);
    EXPECT_TRUE(ani.SetActionById(0, 0, 0));  // "Foo" is reachable only as action 0
    EXPECT_EQ(ani.m_nAnim, 3);

    // Missing actions, and numbers beyond the table, keep the indices.
    ani.SetAction(1, 0, 2);
    ani.m_fPos = 2.5f;
    for (uint16_t missing : {static_cast<uint16_t>(ACT_Guard), uint16_t{28}, uint16_t{999}, uint16_t{0xFFFF}}) {
        EXPECT_FALSE(ani.SetActionById(missing, 0, 0)) << missing;
        EXPECT_EQ(ani.m_nAnim, 1);
        EXPECT_EQ(ani.m_nFrame, 2);
        EXPECT_EQ(Shown(), 2);
        EXPECT_EQ(ani.m_fPos, 0.0f);
        EXPECT_FALSE(ani.ChangeActionById(missing));
        EXPECT_FALSE(ani.SetActionByIdKeepFrame(missing, 0));
    }
}

TEST_F(Animation, SetFrameKeepsThePosition)
{
    ani.SetAction(0, 0, 0);
    // SetFrame changes only the shown frame; m_fPos stays 0, so the next Advance lands on frame 1.
    ani.SetFrame(3);
    EXPECT_EQ(Shown(), 3);
    ani.Advance();
    EXPECT_EQ(Shown(), 1);  // derived from the unchanged position 0
}

TEST_F(Animation, MotionIsChargedAtTheCurrentFrame)
{
    ani.SetAction(1, 0, 0);
    ani.Advance();  // step 2: frame 2, two steps pending
    auto [dx, dy] = ani.GetMotion();
    EXPECT_FLOAT_EQ(dx, 8.0f);
    EXPECT_FLOAT_EQ(dy, -8.0f);
    // GetMotion hands over the pending motion and clears it, so a second call yields 0.
    auto again = ani.GetMotion();
    EXPECT_EQ(again.first, 0.0f);
    // A quarter speed makes the step 0.5, charged at frame 2's dx of 4: 0.5 × 4 = 2.
    ani.m_fSpeed = 0.25f;
    ani.Advance();
    EXPECT_FLOAT_EQ(ani.GetMotion().first, 2.0f);
}

TEST_F(Animation, WildPositionsAndSpeedsStayDefined)
{
    ani.SetAction(0, 0, 0);
    // Negative, huge, infinite and NaN speeds must still leave a valid frame and no positive
    // pending motion.
    for (float speed : {-3.0f, 1e9f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        ani.SetAction(0, 0, 0);
        ani.m_fSpeed = speed;
        for (int i = 0; i < 4; ++i)
            ani.Advance();
        EXPECT_LT(ani.m_nFrame, 4) << speed;
        ani.GetMotion();  // returns, and owes nothing more
        EXPECT_FALSE(ani.m_fMotionPending > 0.0f) << speed;
    }
    // SprFrameIndex truncates toward zero and clamps: -0.5 and NaN give 0, 70000 gives 65535, 3.99
    // gives 3.
    EXPECT_EQ(SprFrameIndex(-0.5f), 0);
    EXPECT_EQ(SprFrameIndex(70000.0f), 65535);
    EXPECT_EQ(SprFrameIndex(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(SprFrameIndex(3.99f), 3);
}

TEST_F(Animation, SetIdsBeyondTheTableMeanNoSet)
{
    // None of these set numbers names a loaded set, so nothing resolves: there is no frame, no
    // action and no sequences.
    for (uint32_t set : {uint32_t{275}, uint32_t{100000}, uint32_t{0xFFFFFFFF}}) {
        CSprAni a;
        a.m_nSet = set;
        a.SetAction(0, 0, 0);
        EXPECT_EQ(a.m_pFrame, nullptr);
        EXPECT_EQ(a.m_nFrameCount, 0);
        EXPECT_FALSE(a.SetActionById(ACT_Stand, 0, 0));
        EXPECT_EQ(manager->GetSeqCount(&a), 0);
    }
}

TEST_F(Animation, AdvanceBackWrapsToTheLastFrame)
{
    // This starts on frame 1. Stepping back to 0 returns false, and stepping back from 0 wraps to
    // frame 3 and returns true; with hold set, the animation stays on frame 0.
    ani.SetAction(0, 0, 1);
    EXPECT_FALSE(ani.AdvanceBack());
    EXPECT_EQ(Shown(), 0);
    EXPECT_TRUE(ani.AdvanceBack());
    EXPECT_EQ(Shown(), 3);
    ani.m_bHold = 1;
    ani.SetAction(0, 0, 0);
    EXPECT_FALSE(ani.AdvanceBack());
    EXPECT_EQ(Shown(), 0);
}

}  // namespace
