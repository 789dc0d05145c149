#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "game/minigames/RepairMachineRules.h"

using namespace Petalwick;

// Goals are sums of two to four different switches of 4, 15, 10, 4 and 1: never the value of a
// single switch (which one switch would hit), never the previous goal and never 0.
TEST(RepairMachineRulesTest, GoalsAreSumsOfSeveralSwitches)
{
    const std::set<int32_t> singles = {1, 4, 10, 15};
    KavellEngine::GetThreadRandom().Seed(99);
    std::set<int32_t> seen;
    int32_t previous = 0;
    for (int i = 0; i < 2000; ++i) {
        const int32_t target = DrawRepairTarget(previous);
        ASSERT_NE(target, previous);
        ASSERT_EQ(singles.count(target), 0u) << target;
        ASSERT_TRUE(IsRepairTargetReachable(target)) << target;
        ASSERT_GE(target, 5);
        ASSERT_LE(target, 33);
        seen.insert(target);
        previous = target;
    }
    // 5, 8, 14, 19 and 33 are among them.
    for (int32_t sum : {5, 8, 14, 19, 33}) {
        EXPECT_EQ(seen.count(sum), 1u) << sum;
    }
}

// A goal restored from a save is kept only when some switches can show it.
TEST(RepairMachineRulesTest, OnlySumsOfSwitchesAreReachable)
{
    for (int32_t target : {1, 4, 5, 8, 15, 19, 25, 29, 33, 34}) {
        EXPECT_TRUE(IsRepairTargetReachable(target)) << target;
    }
    for (int32_t target : {0, -1, 2, 3, 6, 7, 13, 17, 35, 99}) {
        EXPECT_FALSE(IsRepairTargetReachable(target)) << target;
    }
}
