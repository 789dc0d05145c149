#include <gtest/gtest.h>

#include <limits>

#include "game/shell/BezierPath.h"

using KavellEngine::Point2;
using Petalwick::BezierPath;

namespace {

// The point after some fixed steps, and whether the path was still running then.
struct Stepped {
    Point2 point;
    bool running = false;
};

Stepped StepPath(BezierPath& path, int steps)
{
    Stepped result;
    for (int i = 0; i < steps; ++i) {
        result.running = path.Advance(result.point);
    }
    return result;
}

} // namespace

// Each step is 1/60 s: half-way through the time, a straight path stands half-way along its line
// and a curved one is pulled towards its middle point by half of it.
TEST(BezierPathTest, PointsFollowTheQuadraticCurveInFixedSteps)
{
    struct Case {
        const char* what;
        Point2 p0, p1, p2;
        float duration;
        int steps;
        Point2 expected;
        bool running;
    };
    const Case cases[] = {
        {"no step stands at the start", {10, 20}, {50, 20}, {90, 20}, 1.0f, 0, {10, 20}, true},
        {"a straight line half-way", {0, 0}, {60, 30}, {120, 60}, 0.5f, 15, {60, 30}, true},
        {"a curve half-way", {0, 0}, {0, 100}, {100, 0}, 1.0f, 30, {25, 50}, true},
        {"a quarter of a curve", {0, 0}, {0, 100}, {100, 0}, 1.0f, 15, {6.25f, 37.5f}, true},
        {"past its time it stays at its end", {0, 0}, {0, 100}, {100, 0}, 0.25f, 40, {100, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BezierPath path;
        path.Start(c.p0, c.p1, c.p2, c.duration);
        Stepped at = StepPath(path, c.steps);
        if (c.steps == 0) {
            at.running = path.Evaluate(at.point);
        }
        EXPECT_NEAR(at.point.x, c.expected.x, 0.01f);
        EXPECT_NEAR(at.point.y, c.expected.y, 0.01f);
        EXPECT_EQ(at.running, c.running);
    }
}

// A path ends on the first step whose time reaches its duration, and starting it again walks it
// from its first point.
TEST(BezierPathTest, APathEndsOnceItsTimeIsSpentAndStartsAfresh)
{
    BezierPath path;
    path.StartLine({0, 0}, {30, 0}, 0.5f);
    EXPECT_EQ(path.m_P1.x, 15.0f);
    int steps = 0;
    Point2 point;
    while (path.Advance(point)) {
        ++steps;
        ASSERT_LT(steps, 100);
    }
    // 30 steps of 1/60 s come to a hair over half a second in single precision.
    EXPECT_EQ(steps, 29);
    EXPECT_FALSE(path.IsRunning());
    EXPECT_EQ(point.x, 30.0f);

    path.StartLine({30, 0}, {0, 0}, 0.5f);
    EXPECT_TRUE(path.IsRunning());
    EXPECT_EQ(path.GetTime(), 0.0f);
    ASSERT_TRUE(path.Advance(point));
    EXPECT_NEAR(point.x, 29.0f, 0.001f);
}

// A path of no time, or of a time that is no number, stands at its end: a sprite sent on it
// lands at once instead of vanishing at a position that is no number.
TEST(BezierPathTest, APathWithoutTimeStandsAtItsEnd)
{
    for (float duration : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(duration);
        BezierPath path;
        path.StartLine({5, 5}, {40, 80}, duration);
        Point2 point;
        EXPECT_FALSE(path.Evaluate(point));
        EXPECT_EQ(point.x, 40.0f);
        EXPECT_EQ(point.y, 80.0f);
        EXPECT_FALSE(path.Advance(point));
        EXPECT_EQ(point.x, 40.0f);
    }
}
