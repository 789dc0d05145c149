/*
 * Tests repeating timers driven by a game clock that the test moves by hand. Nothing fires by
 * itself: the clock is advanced, then Update compares it with each timer's start and calls the
 * listener once for every whole period that has passed. Callbacks may create, pause or delete
 * timers in the middle of an update, and several tests fix when such changes take effect. Timers
 * are reached through weak handles, which stop being valid once the record is freed or the manager
 * destroyed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/TimerManager.h"

using namespace KavellEngine;

namespace {

// A game clock that the test steps: 60000 counts a second, so a fixed step is 1000 counts.
class SteppedClock : public IGameClock {
public:
    int64_t GetGameTime() const override { return time; }
    int64_t GetFrequency() const override { return frequency; }

    int64_t time = 5000;
    int64_t frequency = 60000;
};

class RecordingListener : public ITimerListener {
public:
    void OnTimer(WeakHandle timer) override
    {
        // Recorded before the callback runs, so a firing counts even if its callback pauses or
        // deletes the timer.
        fired.push_back(timer);
        if (onTimer) {
            onTimer(timer);
        }
    }
    size_t Count(const WeakHandle& timer) const { return static_cast<size_t>(std::count(fired.begin(), fired.end(), timer)); }

    std::vector<WeakHandle> fired;
    std::function<void(WeakHandle)> onTimer;
};

class TimerManagerTest : public ::testing::Test {
protected:
    void Step(int steps = 1)
    {
        for (int i = 0; i < steps; ++i) {
            // Each advance gets its own Update: one long step would give other counts, as time
            // left over is dropped at each update that fires.
            clock.time += clock.frequency / 60;
            timers.Update();
        }
    }

    // The manager is built on the clock, so the clock must come first and be destroyed after it.
    SteppedClock clock;
    TimerManager timers{clock};
    RecordingListener listener;
};

} // namespace

TEST_F(TimerManagerTest, PublishesItself)
{
    EXPECT_EQ(TimerManager::Get(), &timers);
}

TEST_F(TimerManagerTest, RefusesTooShortPeriodsAndMissingListeners)
{
    EXPECT_EQ(timers.CreateTimer(0.00005f, &listener), WeakHandle());
    EXPECT_EQ(timers.CreateTimer(0.0f, &listener), WeakHandle());
    EXPECT_EQ(timers.CreateTimer(-1.0f, &listener), WeakHandle());
    // NaN makes every ordered comparison false, so a plain "shorter than the minimum" check would
    // let it through.
    EXPECT_EQ(timers.CreateTimer(std::nanf(""), &listener), WeakHandle());
    EXPECT_EQ(timers.CreateTimer(1.0f, nullptr), WeakHandle());
    EXPECT_EQ(timers.GetTimerCount(), 0u);
    EXPECT_TRUE(timers.CreateTimer(0.0001f, &listener).IsValid());
}

TEST_F(TimerManagerTest, FiresOncePerWholePeriodAndDropsTheRemainder)
{
    // With 1500 counts the first step reaches 1000 and the second 2000, which fires once and
    // restarts the period at 2000. Six steps thus fire three times, where carrying the remainder
    // would give 6000 / 1500 = 4.
    const struct {
        float seconds;
        int steps;
        size_t fired;
    } cases[] = {
        {0.004f, 1, 4},   // 240 counts: four in a step of 1000, the last 40 dropped
        {0.004f, 3, 12},
        {1.0f / 60.0f, 10, 10},
        {0.025f, 6, 3},   // 1500 counts: every second step, as the 500 left over are dropped
        {0.5f, 29, 0},
        {0.5f, 30, 1},
        {0.5f, 90, 3},
        {100.0f, 90, 0},
    };
    for (const auto& c : cases) {
        SteppedClock caseClock;
        TimerManager caseTimers(caseClock);
        RecordingListener caseListener;
        const WeakHandle timer = caseTimers.CreateTimer(c.seconds, &caseListener);
        for (int i = 0; i < c.steps; ++i) {
            caseClock.time += 1000;
            caseTimers.Update();
        }
        EXPECT_EQ(caseListener.Count(timer), c.fired) << c.seconds << " s over " << c.steps << " steps";
    }
}

TEST_F(TimerManagerTest, ARestartedPeriodBeginsAtTheUpdateThatFired)
{
    const WeakHandle timer = timers.CreateTimer(0.004f, &listener);
    Step();
    ASSERT_EQ(listener.fired.size(), 4u);
    // Four periods of 240 end at 960, but the new start is the full 1000.
    EXPECT_EQ(timers.GetTimer(timer)->start, clock.time);
}

TEST_F(TimerManagerTest, PeriodTooShortForTheClockStillEndsTheUpdate)
{
    clock.frequency = 60; // one count a step: 0.1 ms rounds to nothing
    const WeakHandle timer = timers.CreateTimer(0.0001f, &listener);
    // 0.0001 s at 60 counts a second is 0.006, which rounds to 0. The period is raised to 1, as
    // repeats of zero length would never use up the elapsed time.
    EXPECT_EQ(timers.GetTimer(timer)->period, 1);
    clock.time += 3;
    timers.Update();
    EXPECT_EQ(listener.fired.size(), 3u);
}

TEST_F(TimerManagerTest, TimerDeletedInItsOwnCallbackFiresOnceAndIsFreedNextUpdate)
{
    const WeakHandle timer = timers.CreateTimer(0.004f, &listener);
    // The callback only sets a flag. The record stays until the next update frees it, so the
    // handle is still valid after the first step, though the other three repeats due in that step
    // are skipped.
    listener.onTimer = [&](WeakHandle fired) { timers.GetTimer(fired)->deleted = true; };
    Step();
    EXPECT_EQ(listener.fired.size(), 1u);
    EXPECT_TRUE(timer.IsValid());
    Step();
    EXPECT_EQ(listener.fired.size(), 1u);
    EXPECT_FALSE(timer.IsValid());
    EXPECT_EQ(timers.GetTimer(timer), nullptr);
    EXPECT_EQ(timers.GetTimerCount(), 0u);
}

TEST_F(TimerManagerTest, PausedTimerNeverFiresAndRunsAFullPeriodAfterResuming)
{
    const WeakHandle timer = timers.CreateTimer(0.5f, &listener);
    timers.GetTimer(timer)->paused = true;
    Step(100);
    EXPECT_TRUE(listener.fired.empty());

    // The 100 paused steps are more than three periods, yet none of them counts: the timer needs
    // all 30 steps of its half second from here.
    timers.GetTimer(timer)->paused = false;
    Step(29);
    EXPECT_TRUE(listener.fired.empty());
    Step();
    EXPECT_EQ(listener.fired.size(), 1u);
}

TEST_F(TimerManagerTest, PausingInTheCallbackStopsTheRepeats)
{
    const WeakHandle timer = timers.CreateTimer(0.004f, &listener);
    // Four firings are due in the first step, so a count of 1 shows that the flag is looked at
    // between repeats.
    listener.onTimer = [&](WeakHandle fired) { timers.GetTimer(fired)->paused = true; };
    Step(3);
    EXPECT_EQ(listener.Count(timer), 1u);
}

TEST_F(TimerManagerTest, TimersFireInReverseListOrder)
{
    const WeakHandle first = timers.CreateTimer(0.01f, &listener);
    const WeakHandle second = timers.CreateTimer(0.01f, &listener);
    const WeakHandle third = timers.CreateTimer(0.01f, &listener);
    Step();
    // The timer made last fires first.
    EXPECT_THAT(listener.fired, ::testing::ElementsAre(third, second, first));
}

TEST_F(TimerManagerTest, TimerMadeInACallbackJoinsFromTheNextUpdate)
{
    WeakHandle made;
    RecordingListener second;
    listener.onTimer = [&](WeakHandle) {
        // The outer timer fires again in the second step; without this check it would make another
        // timer and replace the handle.
        if (!made.IsValid()) {
            made = timers.CreateTimer(0.004f, &second);
        }
    };
    timers.CreateTimer(0.01f, &listener);
    Step();
    ASSERT_TRUE(made.IsValid());
    EXPECT_TRUE(second.fired.empty());
    EXPECT_EQ(timers.GetTimerCount(), 2u);
    Step();
    EXPECT_EQ(second.Count(made), 4u); // it started at the game time of the update that made it
}

TEST_F(TimerManagerTest, TimerRecordsBelongToTheirManagerOnly)
{
    SteppedClock otherClock;
    TimerManager other(otherClock);
    const WeakHandle mine = timers.CreateTimer(1.0f, &listener);
    EXPECT_NE(timers.GetTimer(mine), nullptr);
    // The handle is still valid, but another manager does not accept it.
    EXPECT_EQ(other.GetTimer(mine), nullptr);
    EXPECT_EQ(timers.GetTimer(WeakHandle()), nullptr);
}

TEST(TimerManagerLifetimeTest, HandlesFailOnceTheManagerIsGone)
{
    SteppedClock clock;
    RecordingListener listener;
    WeakHandle timer;
    {
        // The inner block ends the manager while the clock, the listener and the handle live on.
        // Its end must free the records and withdraw the published pointer.
        TimerManager timers(clock);
        timer = timers.CreateTimer(1.0f, &listener);
        EXPECT_TRUE(timer.IsValid());
    }
    EXPECT_FALSE(timer.IsValid());
    EXPECT_EQ(TimerManager::Get(), nullptr);
}
