#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/effects/KeyedParameter.h"

using namespace KavellEngine;

namespace {

KeyedParameter Parsed(const char16_t* text)
{
    KeyedParameter parameter;
    EXPECT_TRUE(parameter.Parse(String(text))) << String(text).ToUtf8();
    return parameter;
}

struct EvaluationCase {
    const char16_t* text;
    float time;
    float expected;
};

TEST(KeyedParameterTest, EvaluatesLinearHermiteLoopingAndSingleKeys)
{
    const EvaluationCase cases[] = {
        {u"1;linear;0;2;0,1;0,100;0,0,0;1,100,0", 0.25f, 25.0f},
        {u"1;linear;0;2;0,1;0,100;0,0,0;1,100,0", 2.0f, 100.0f},
        {u"1;linear;0;2;0,1;0,100;0,0,0;1,100,0", -1.0f, 0.0f},
        {u"1;hermite;0;2;0,1;0,100;0,0,0;1,100,0", 0.5f, 50.0f},
        {u"1;HERMITE;0;2;0,1;0,100;0,0,0;1,100,0", 0.25f, 15.625f},
        {u"1;hermite;0;2;0,1;0,100;0,0,0;1,100,0", 3.0f, 100.0f},
        // Looping over 0..2: 5 is 0.5 of the way through.
        {u"1;linear;1;2;0,2;0,100;0,0,0;2,100,0", 5.0f, 50.0f},
        {u"1;linear;1;2;0,2;0,100;0,0,0;2,100,0", -3.0f, 0.0f},
        {u"1;linear;0;1;0,1;0,10;0,3,0", 1000.0f, 3.0f},
        {u"1;hermite;0;1;0,1;0,10;0,3,0", -5.0f, 3.0f},
        // Values are clamped into the range as they are read.
        {u"1;linear;0;2;0,1;0,100;0,150,0;1,150,0", 0.5f, 100.0f},
        // Before the first key's time the last key's value holds.
        {u"1;linear;0;2;0,1;0,100;0.5,20,0;1,80,0", 0.25f, 80.0f},
        {u"1;linear;0;3;0,1;10,20;0,10,0;0.5,20,0;1,10,0", 0.75f, 15.0f},
        // A key count beyond the keys written reads the keys there are.
        {u"1;linear;0;5;0,1;0,100;0,0,0;1,100,0", 0.5f, 50.0f},
        // Hermite with slopes: a straight line through (0,0) and (1,1) with slope 1.
        {u"1;hermite;0;2;0,1;0,1;0,0,1;1,1,1", 0.3f, 0.3f},
        // Two keys at one time: no division by zero.
        {u"1;hermite;0;2;0,1;0,1;0.5,0,0;0.5,1,0", 0.75f, 1.0f},
    };
    for (const EvaluationCase& c : cases) {
        KeyedParameter parameter = Parsed(c.text);
        EXPECT_NEAR(parameter.Evaluate(c.time), c.expected, 1e-4) << String(c.text).ToUtf8() << " at " << c.time;
    }
}

TEST(KeyedParameterTest, RejectedTextsKeepThePreviousContent)
{
    KeyedParameter parameter = Parsed(u"1;linear;0;1;0,1;0,10;0,3,0");
    for (const char16_t* bad : {u"2;linear;0;1;0,1;0,10;0,3,0", u"1;linear;0;1;0,1", u"", u"1 ;linear;0;1;0,1;0,10;0,7,0"}) {
        EXPECT_FALSE(parameter.Parse(String(bad)));
        EXPECT_FLOAT_EQ(parameter.Evaluate(0.5f), 3.0f);
    }
}

TEST(KeyedParameterTest, WithoutKeysGivesTheBottomOfTheRangeAndNeverNaN)
{
    KeyedParameter never;
    EXPECT_FLOAT_EQ(never.Evaluate(0.5f), 0.0f);
    KeyedParameter hermite = Parsed(u"1;hermite;0;0;0,1;5,10");
    EXPECT_FLOAT_EQ(hermite.Evaluate(0.5f), 5.0f);
    KeyedParameter linear = Parsed(u"1;linear;0;0;0,1;5,10");
    EXPECT_FLOAT_EQ(linear.Evaluate(0.5f), 5.0f);
    // An empty time range puts every key and every time at its start: the last key holds.
    KeyedParameter flat = Parsed(u"1;linear;0;2;3,3;0,100;0,20,0;1,80,0");
    EXPECT_FLOAT_EQ(flat.Evaluate(7.0f), 80.0f);
    KeyedParameter looping = Parsed(u"1;linear;1;2;0,1;0,100;0,0,0;1,100,0");
    EXPECT_FALSE(std::isnan(looping.Evaluate(NAN)));
}

TEST(KeyedParameterTest, CopiesCarryTheBuiltCurve)
{
    KeyedParameter source = Parsed(u"1;hermite;0;2;0,1;0,100;0,0,0;1,100,0");
    EXPECT_NEAR(source.Evaluate(0.5f), 50.0f, 1e-4);
    KeyedParameter copy = source;
    EXPECT_NEAR(copy.Evaluate(0.25f), 15.625f, 1e-4);
    EXPECT_TRUE(copy.IsHermite());
    EXPECT_EQ(copy.GetKeys().size(), 2u);
}

TEST(KeyedParameterTest, HermiteCoefficientsPassThroughBothKeys)
{
    const KeyedParameter::Key a {0.2f, 0.1f, 2.0f};
    const KeyedParameter::Key b {0.6f, 0.9f, -1.0f};
    const auto c = HermiteSegmentCoefficients(a, b);
    auto at = [&](float u) { return c[0] + c[1] * (u - a.time) + c[2] * (u - a.time) * (u - a.time) + c[3] * (u - a.time) * (u - a.time) * (u - b.time); };
    EXPECT_NEAR(at(a.time), a.value, 1e-5);
    EXPECT_NEAR(at(b.time), b.value, 1e-5);
    const float h = 1e-3f;
    EXPECT_NEAR((at(a.time + h) - at(a.time - h)) / (2 * h), a.slope, 1e-2);
    EXPECT_NEAR((at(b.time + h) - at(b.time - h)) / (2 * h), b.slope, 1e-2);
}

} // namespace
