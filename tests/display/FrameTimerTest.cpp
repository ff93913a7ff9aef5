#include <gtest/gtest.h>

#include "display/CFrameTimer.h"
#include "display/CWaitTimer.h"
#include "platform/host/VirtualClock.h"

TEST(FrameTimer, TwentyFivePerSecondIsDueOncePer40ms)
{
    plat::ScopedVirtualClock clock(5000);
    CFrameTimer t;
    t.SetFps(25);
    EXPECT_EQ(t.GetPeriod(), 40u);
    int due = 0;
    std::vector<uint32_t> times;
    for (int ms = 0; ms < 1000; ++ms) {
        if (t.Tick()) {
            ++due;
            times.push_back(clock->Milliseconds());
        }
        clock->Advance(1);
    }
    EXPECT_EQ(due, 25);
    // The first tick is due at once and aligns the base to a multiple of the
    // period counted from clock value 0.
    ASSERT_GE(times.size(), 2u);
    EXPECT_EQ(times[0], 5000u);
    EXPECT_EQ(times[1], 5040u);
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_EQ(times[i] - times[i - 1], 40u);
}

TEST(FrameTimer, StallDropsLateSteps)
{
    plat::ScopedVirtualClock clock(1000);
    CFrameTimer t;
    t.SetFps(25);
    EXPECT_TRUE(t.Tick());  // base 1000
    clock->Advance(1000 + 13);
    EXPECT_TRUE(t.Tick());  // base 2000, no burst of 25
    EXPECT_FALSE(t.Tick());
    clock->Set(2039);
    EXPECT_FALSE(t.Tick());
    clock->Set(2040);
    EXPECT_TRUE(t.Tick());
    EXPECT_EQ(t.GetSteps(), 3u);
    // 130 ms after a boundary: one step, the next one at the following boundary.
    clock->Set(2040 + 130);
    EXPECT_TRUE(t.Tick());
    EXPECT_FALSE(t.Tick());
    clock->Set(2200);
    EXPECT_TRUE(t.Tick());
}

TEST(FrameTimer, PeriodsAndUnpacedTimer)
{
    plat::ScopedVirtualClock clock(100);
    struct Case {
        uint32_t fps, period;
    } cases[] = {{25, 40}, {18, 55}, {24, 41}, {0, 0}, {2000, 0}};
    for (const Case& c : cases) {
        CFrameTimer t;
        t.SetFps(c.fps);
        EXPECT_EQ(t.GetPeriod(), c.period) << c.fps;
        EXPECT_EQ(t.GetFps(), c.fps);
    }
    CFrameTimer t;  // never given a rate: due on every call, still counting
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(t.Tick());
    EXPECT_EQ(t.GetSteps(), 10u);
}

TEST(FrameTimer, RateReadsTheLastWindowOfJustOverOneSecond)
{
    plat::ScopedVirtualClock clock(0);
    CFrameTimer t;
    t.SetFps(25);
    std::vector<uint32_t> rates;
    for (int ms = 0; ms < 5000; ++ms) {
        if (t.Tick() && t.GetRate() != 0)
            rates.push_back(t.GetRate());
        clock->Advance(1);
    }
    ASSERT_FALSE(rates.empty());
    for (uint32_t r : rates)
        EXPECT_TRUE(r == 25 || r == 26) << r;
}

TEST(FrameTimer, SetFpsKeepsTheBase)
{
    plat::ScopedVirtualClock clock(1000);
    CFrameTimer t;
    t.SetFps(25);
    EXPECT_TRUE(t.Tick());  // base 1000
    t.SetFps(18);           // period 55 from the same base
    clock->Set(1054);
    EXPECT_FALSE(t.Tick());
    clock->Set(1055);
    EXPECT_TRUE(t.Tick());
}

TEST(WaitTimer, SleepsForWhatIsLeft)
{
    plat::ScopedVirtualClock clock(1000);
    CWaitTimer w;
    w.Start(2000);
    EXPECT_TRUE(w.IsActive());
    clock->Advance(300);
    w.Wait();  // sleeps 1700 on the virtual clock
    EXPECT_EQ(clock->Milliseconds(), 3000u);
    EXPECT_FALSE(w.IsActive());

    w.Start(100);
    clock->Advance(150);
    w.Wait();  // already passed: at once
    EXPECT_EQ(clock->Milliseconds(), 3150u);

    clock->Set(0xFFFFFFF0u);
    w.Start(100);
    clock->Set(5);  // wrapped: no sleep
    w.Wait();
    EXPECT_EQ(clock->Milliseconds(), 5u);
    EXPECT_FALSE(w.IsActive());
}
