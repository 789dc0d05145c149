/*
 * Runs TwentyOneValue over a table of hands, from no cards to a stack past 21, and compares each
 * result with the expected value.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/minigames/TwentyOneRules.h"

using namespace Petalwick;

namespace {

// Ranks count up from the two at 0, so N(10) is 8 and the jack follows at 9.
constexpr int32_t A = kAceRank;
constexpr int32_t K = 11;
constexpr int32_t Q = 10;
constexpr int32_t J = 9;

// The rank of a number card.
constexpr int32_t N(int32_t number) { return number - 2; }

} // namespace

// Aces count 11 while that keeps the stack at 21 or below; every further ace counts 1.
TEST(TwentyOneRulesTest, StackValuesCountAcesHighWhileTheyCan)
{
    struct Case {
        const char* what;
        std::vector<int32_t> ranks;
        int32_t value;
    };
    // Two aces never both count 11: "A, A, 9" is 11 + 1 + 9 = 21, and "four aces" is 11 + 1 + 1 +
    // 1 = 14.
    const Case cases[] = {
        {"nothing", {}, 0},
        {"number cards count their number", {N(2), N(7), N(10)}, 19},
        {"face cards count ten", {J, Q, K}, 30},
        {"A, A, 9", {A, A, N(9)}, 21},
        {"A, K", {A, K}, 21},
        {"A, A, A", {A, A, A}, 13},
        {"K, Q, A", {K, Q, A}, 21},
        {"a lone ace", {A}, 11},
        {"four aces", {A, A, A, A}, 14},
        {"an ace over eleven counts one", {N(9), N(3), A}, 13},
        {"five small cards", {N(2), N(3), N(4), N(5), N(6)}, 20},
        {"five cards of 21", {N(2), N(3), N(4), N(2), K}, 21},
        {"past 21", {K, Q, N(2)}, 22},
    };
    for (const Case& c : cases) {
        // Names the row in a failure, since all rows share one expectation.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TwentyOneValue(c.ranks), c.value);
    }
}
