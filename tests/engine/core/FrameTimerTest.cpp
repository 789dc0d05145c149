/*
 * Drives the frame timer with a fake system counter, so that elapsed time is an exact number of
 * counts. TickTest decides whether one fixed step is due and moves game time on by that step, so
 * callers repeat it until nothing is due. MeasureFrame works on whole frame lengths instead and
 * yields a frame rate and a running total of slow time.
 */
#include <gtest/gtest.h>

#include "engine/core/FrameTimer.h"
#include "platform/system/TestSystem.h"

using namespace KavellEngine;

namespace {

class FrameTimerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before Init so that the timer starts from known values: 3579545 / 60 is 59659.08,
        // cut to 59659 counts a step.
        system->frequency = 3579545;
        system->counter = 1000000;
        ASSERT_TRUE(timer.Init());
    }
    void Advance(int64_t counts) { system->counter += counts; }

    Platform::ScopedTestSystem system;
    FrameTimer timer;
};

} // namespace

TEST_F(FrameTimerTest, StepLengthIsAnIntegerSixtieth)
{
    EXPECT_EQ(timer.GetStepLength(), 59659);
    EXPECT_EQ(FrameTimer::Get(), &timer);
}

TEST_F(FrameTimerTest, StepIsDueOnlyStrictlyAfterOneStep)
{
    Advance(59659);
    timer.TickTest();
    EXPECT_FALSE(timer.IsStepDue());
    Advance(1);
    timer.TickTest();
    EXPECT_TRUE(timer.IsStepDue());
    EXPECT_EQ(timer.GetGameTime(), 59659);
    timer.TickTest();
    EXPECT_FALSE(timer.IsStepDue());
}

TEST_F(FrameTimerTest, BacklogIsWorkedOffAStepAtATime)
{
    Advance(5 * 59659 + 10);
    int due = 0;
    for (timer.TickTest(); timer.IsStepDue(); timer.TickTest()) {
        ++due;
    }
    EXPECT_EQ(due, 5);
    EXPECT_EQ(timer.GetGameTime(), 5 * 59659);
}

TEST_F(FrameTimerTest, MoreThanTenSecondsBehindDropsTheBacklog)
{
    // Ten seconds are 35795450 counts and 601 steps are 35855059, just past the limit. The step
    // base moves up to the present while game time stays where it was.
    Advance(601 * 59659);
    timer.TickTest();
    EXPECT_FALSE(timer.IsStepDue());
    EXPECT_EQ(timer.GetGameTime(), 0);
    Advance(59660);
    timer.TickTest();
    EXPECT_TRUE(timer.IsStepDue());
}

TEST_F(FrameTimerTest, ResetStepBaseForgetsElapsedTime)
{
    Advance(10 * 59659);
    timer.ResetStepBase();
    timer.TickTest();
    EXPECT_FALSE(timer.IsStepDue());
}

TEST_F(FrameTimerTest, FrameMeasurementClampsAndKeepsThirtyRates)
{
    Advance(5 * 3579545); // a first frame after 5 s counts as 1 s
    timer.MeasureFrame();
    EXPECT_DOUBLE_EQ(timer.GetFrameRate(), 1.0);
    EXPECT_DOUBLE_EQ(timer.GetSlowTime(), 1.0);

    // 716 counts are about 0.0002 s, which is raised to the minimum of 0.001 s. The divisor
    // expected below is 0.001f widened to double.
    Advance(716); // 0.2 ms
    timer.MeasureFrame();
    EXPECT_NEAR(timer.GetFrameRate(), 1.0 / 0.0010000000474974513, 1e-6);
    EXPECT_DOUBLE_EQ(timer.GetSlowTime(), 0.0);

    for (int i = 0; i < 40; ++i) {
        Advance(3579545 / 60);
        timer.MeasureFrame();
    }
    EXPECT_EQ(timer.GetFrameRateHistory().size(), FrameTimer::kHistoryLength);
    EXPECT_NEAR(timer.GetFrameRate(), 60.0, 0.01);

    // A rate of 60 lies below the new limit of 100, so these two frames add 2/60 s of slow time.
    timer.SetSlowLimits(100.0, 20.0);
    Advance(3579545 / 60);
    timer.MeasureFrame();
    Advance(3579545 / 60);
    timer.MeasureFrame();
    EXPECT_NEAR(timer.GetSlowTime(), 2.0 / 60.0, 1e-6);
}
