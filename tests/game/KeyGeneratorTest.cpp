#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "game/CGGameManager.h"
#include "game/CGKeyGenerator.h"

namespace {

using K = CGKeyGenerator;

// Drives the recogniser the way the interface does: every step, all six
// buttons of a player in the order B, A, left, right, up, down.
class Pad {
public:
    explicit Pad(int player = 0) : m_player(player) {}

    // One step with the given buttons down; the commands returned, in
    // report order.
    std::vector<uint32_t> Step(std::initializer_list<int> down = {})
    {
        static constexpr int kOrder[6] = {BTN_B, BTN_A, BTN_LEFT, BTN_RIGHT, BTN_UP, BTN_DOWN};
        std::vector<uint32_t> out;
        for (int b : kOrder) {
            bool pressed = false;
            for (int d : down)
                pressed = pressed || d == b;
            const uint32_t c = gen.PushKey(static_cast<int16_t>(m_player), static_cast<uint32_t>(b), pressed ? 1 : 0);
            if (c != K::CMD_NONE)
                out.push_back(c);
        }
        return out;
    }
    // A tap: pressed for one step, then released for one.
    std::vector<uint32_t> Tap(int button)
    {
        std::vector<uint32_t> c = Step({button});
        Step();
        return c;
    }
    void Idle(int steps)
    {
        for (int i = 0; i < steps; ++i)
            Step();
    }

    CGKeyGenerator gen;

private:
    int m_player;
};

using Cmds = std::vector<uint32_t>;

// Two presses of one direction `gap` steps apart (released in between).
Cmds DoubleTap(Pad& pad, int button, int gap)
{
    pad.Step({button});
    pad.Idle(gap - 1);
    return pad.Step({button});
}

TEST(KeyGenerator, RunIsTheSameDirectionTwiceWithinFiveSteps)
{
    for (int button : {BTN_LEFT, BTN_RIGHT, BTN_UP, BTN_DOWN}) {
        for (int gap = 2; gap <= 7; ++gap) {
            Pad pad;
            const Cmds got = DoubleTap(pad, button, gap);
            SCOPED_TRACE(testing::Message() << "button " << button << " gap " << gap);
            if (gap <= 5) {
                EXPECT_EQ(got, Cmds{K::CMD_RUN});
                EXPECT_EQ(pad.gen.HistoryCount(0), 0);
            } else {
                // Too slow: the old press is forgotten and this one starts a new pair.
                EXPECT_TRUE(got.empty());
                ASSERT_EQ(pad.gen.HistoryCount(0), 1);
                EXPECT_EQ(pad.gen.History(0, 0).m_nButton, static_cast<uint32_t>(button));
                pad.Step();
                EXPECT_EQ(pad.Step({button}), Cmds{K::CMD_RUN});
            }
        }
    }
}

TEST(KeyGenerator, RunNeedsTheTwoNewestPressesToBeTheSameDirection)
{
    Pad pad;
    pad.Tap(BTN_LEFT);
    pad.Tap(BTN_RIGHT);
    EXPECT_TRUE(pad.Step({BTN_LEFT}).empty());

    // A held direction is one press, however long it is held.
    Pad held;
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(held.Step({BTN_RIGHT}).empty());
    EXPECT_EQ(held.gen.HistoryCount(0), 1);
    EXPECT_EQ(held.gen.Button(0, BTN_RIGHT).m_nHeld, 19u);
    EXPECT_EQ(held.gen.Button(0, BTN_RIGHT).m_bDown, 1);
    held.Step();
    EXPECT_EQ(held.gen.Button(0, BTN_RIGHT).m_bDown, 0);
    // The gap counts from the recorded press, so a long hold is no run.
    EXPECT_TRUE(held.Step({BTN_RIGHT}).empty());
}

struct SpecialCase {
    int second;     // pressed after down
    int gap;        // steps from down to it
    int bLater;     // steps from it to B
    uint32_t want;  // command on B
};

TEST(KeyGenerator, SpecialAttacksAreDownThenUpOrASideThenB)
{
    const SpecialCase cases[] = {
        {BTN_UP, 1, 1, K::CMD_ATTACK_S1},    {BTN_UP, 5, 1, K::CMD_ATTACK_S1},
        {BTN_UP, 6, 1, K::CMD_NONE},         {BTN_UP, 3, 250, K::CMD_ATTACK_S1},  // B ten seconds later
        {BTN_LEFT, 6, 1, K::CMD_ATTACK_S2},  {BTN_RIGHT, 6, 1, K::CMD_ATTACK_S2},
        {BTN_LEFT, 7, 1, K::CMD_NONE},       {BTN_RIGHT, 7, 1, K::CMD_NONE},
        {BTN_RIGHT, 1, 3, K::CMD_ATTACK_S2}, {BTN_DOWN, 2, 1, K::CMD_NONE},  // down twice is a run
    };
    for (const SpecialCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "second " << c.second << " gap " << c.gap << " B after " << c.bLater);
        Pad pad;
        pad.Step({BTN_DOWN});
        pad.Idle(c.gap - 1);
        pad.Step({c.second});
        pad.Idle(c.bLater - 1);
        const Cmds got = pad.Step({BTN_B});
        EXPECT_EQ(got, c.want == K::CMD_NONE ? Cmds{} : Cmds{c.want});
    }
}

TEST(KeyGenerator, SpecialAttackNearMisses)
{
    {  // wrong order
        Pad pad;
        pad.Tap(BTN_UP);
        pad.Tap(BTN_DOWN);
        EXPECT_TRUE(pad.Step({BTN_B}).empty());
    }
    {  // down, up, up: the two newest are up and up
        Pad pad;
        pad.Tap(BTN_DOWN);
        pad.Step({BTN_UP});
        pad.Idle(6);  // too late for a run, so the second up is recorded
        pad.Step({BTN_UP});
        pad.Step();
        EXPECT_TRUE(pad.Step({BTN_B}).empty());
    }
    {  // another press between the side and B
        Pad pad;
        pad.Tap(BTN_DOWN);
        pad.Tap(BTN_LEFT);
        pad.Tap(BTN_A);
        EXPECT_TRUE(pad.Step({BTN_B}).empty());
    }
    {  // A held while B comes: no special attack
        Pad pad;
        pad.Tap(BTN_DOWN);
        pad.Tap(BTN_UP);
        pad.Step({BTN_A});
        pad.Step({BTN_A});
        EXPECT_TRUE(pad.Step({BTN_A, BTN_B}).empty());
    }
}

TEST(KeyGenerator, CombinedAttackIsAAndBTogetherOrBOneStepAfterA)
{
    {
        Pad pad;
        EXPECT_EQ(pad.Step({BTN_A, BTN_B}), Cmds{K::CMD_ATTACK_CA});
    }
    {
        Pad pad;
        pad.Step({BTN_A});
        EXPECT_EQ(pad.Step({BTN_A, BTN_B}), Cmds{K::CMD_ATTACK_CA});
    }
    {  // B two steps after A: A's held count is 1 by then
        Pad pad;
        pad.Step({BTN_A});
        pad.Step({BTN_A});
        EXPECT_TRUE(pad.Step({BTN_A, BTN_B}).empty());
    }
    {  // A one step after B does not count
        Pad pad;
        pad.Step({BTN_B});
        EXPECT_TRUE(pad.Step({BTN_A, BTN_B}).empty());
    }
    {  // the press that made the command is not marked down: held, it is new next step
        Pad pad;
        pad.Step({BTN_A, BTN_B});
        EXPECT_EQ(pad.gen.Button(0, BTN_B).m_bDown, 1);
        EXPECT_EQ(pad.gen.Button(0, BTN_A).m_bDown, 0);
        EXPECT_TRUE(pad.Step({BTN_A, BTN_B}).empty());
        EXPECT_EQ(pad.gen.Button(0, BTN_A).m_bDown, 1);
    }
}

TEST(KeyGenerator, SpecialAttackWinsOverCombinedOnTheSameStep)
{
    Pad pad;
    pad.Tap(BTN_DOWN);
    pad.Tap(BTN_UP);
    EXPECT_EQ(pad.Step({BTN_A, BTN_B}), Cmds{K::CMD_ATTACK_S1});
    ASSERT_EQ(pad.gen.HistoryCount(0), 1);  // A is then a plain press
    EXPECT_EQ(pad.gen.History(0, 0).m_nButton, static_cast<uint32_t>(BTN_A));
}

TEST(KeyGenerator, PlayersAreIndependentAndBadArgumentsAreIgnored)
{
    CGKeyGenerator gen;
    for (int step = 0; step < 3; ++step)
        for (uint32_t b = 0; b < 6; ++b) {
            EXPECT_EQ(gen.PushKey(0, b, step == 0 && b == BTN_LEFT), K::CMD_NONE);
            gen.PushKey(1, b, step == 2 && b == BTN_LEFT);
        }
    // Player 1's left is its first press; player 0's left two steps ago makes a run.
    EXPECT_EQ(gen.HistoryCount(1), 1);
    EXPECT_EQ(gen.PushKey(0, BTN_LEFT, 1), K::CMD_RUN);
    EXPECT_EQ(gen.Tick(1), 5u);  // the five reports after its press

    EXPECT_EQ(gen.PushKey(-1, BTN_LEFT, 1), K::CMD_NONE);
    EXPECT_EQ(gen.PushKey(2, BTN_LEFT, 1), K::CMD_NONE);
    EXPECT_EQ(gen.PushKey(0, 6, 1), K::CMD_NONE);
    EXPECT_EQ(gen.PushKey(0, 0xFFFFFFFFu, 1), K::CMD_NONE);

    // Six ticks a step, and the history never holds more than two presses.
    gen.Clear();
    for (uint32_t b = 0; b < 6; ++b)
        gen.PushKey(0, b, 0);
    EXPECT_EQ(gen.Tick(0), 6u);
    for (uint32_t b : {BTN_LEFT, BTN_UP, BTN_RIGHT, BTN_DOWN})
        gen.PushKey(0, b, 1);
    EXPECT_EQ(gen.HistoryCount(0), 2);
    EXPECT_EQ(gen.History(0, 0).m_nButton, static_cast<uint32_t>(BTN_RIGHT));
    EXPECT_EQ(gen.History(0, 1).m_nButton, static_cast<uint32_t>(BTN_DOWN));
}

}  // namespace
