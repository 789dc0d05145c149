/*
 * Checks the engine's random number sources against answers worked out by other means:
 * std::mt19937 loaded with a hand-built state, fixed number lists, and a second generator given
 * the same seed. The thread generator keeps its state between calls and tests, so the range test
 * seeds it before relying on its output. Where two generators are compared they must be drawn from
 * in step, one draw each.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "engine/core/Random.h"
#include "platform/system/TestSystem.h"

using namespace KavellEngine;

namespace {

// The standard library's MT19937 given the state that the 69069 seeding makes.
std::mt19937 ReferenceGenerator(uint32_t seed)
{
    std::stringstream state;
    // Forcing the low bit makes 1000 and 1001 both start from word 1001. An odd word times the odd
    // 69069 stays odd, and uint32_t wraps each product modulo 2^32.
    uint32_t word = seed | 1u;
    for (int i = 0; i < 624; ++i) {
        state << word << ' ';
        word *= 69069u;
    }
    state << 624; // no words left: regenerate before the first output
    std::mt19937 reference;
    state >> reference;
    return reference;
}

} // namespace

TEST(MersenneTwister, UnseededUsesTheDefaultSeedAndMatchesTheReference)
{
    MersenneTwister generator;
    std::mt19937 reference = ReferenceGenerator(4357);
    for (int i = 0; i < 2000; ++i) { // crosses a regeneration
        ASSERT_EQ(generator.Next(), reference()) << "output " << i;
    }
}

TEST(MersenneTwister, SeedingKeepsTheLowBitSet)
{
    MersenneTwister even;
    MersenneTwister odd;
    even.Seed(1000);
    odd.Seed(1001);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(even.Next(), odd.Next());
    }
    MersenneTwister first;
    first.Seed(12345);
    std::mt19937 reference = ReferenceGenerator(12345);
    EXPECT_EQ(first.Next(), reference());
}

TEST(ThreadRandom, SeededFromTheTickCountPerThread)
{
    Platform::ScopedTestSystem system;
    system->counter = 5000 * system->frequency / 1000; // tick 5000
    uint32_t fromThread = 0;
    // A new thread has not used its generator yet, so its first call seeds under the fake clock
    // set above. The join must come before fromThread is read.
    std::thread([&] { fromThread = GetThreadRandom().Next(); }).join();
    MersenneTwister expected;
    expected.Seed(5000 | 1);
    EXPECT_EQ(fromThread, expected.Next());
}

TEST(RandomInt, RangesAndEdges)
{
    GetThreadRandom().Seed(77);
    std::set<uint32_t> seen;
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(RandomInt(0), 0u);
        EXPECT_EQ(RandomIntRange(7, 7), 7u);
        // The bounds may come in either order, and both ends are included: three distinct values
        // in 300 draws means 2, 3 and 4 all came up.
        const uint32_t value = RandomIntRange(4, 2);
        EXPECT_GE(value, 2u);
        EXPECT_LE(value, 4u);
        seen.insert(value);
        const uint32_t reversed = RandomIntRange(2, 4);
        EXPECT_GE(reversed, 2u);
        EXPECT_LE(reversed, 4u);
    }
    EXPECT_EQ(seen.size(), 3u);

    // The whole unsigned range must not divide by zero.
    MersenneTwister copy;
    // For a limit of UINT32_MAX, limit + 1 wraps to 0, so the raw output is expected instead. Each
    // of the three calls must use exactly one draw to stay in step with copy.
    copy.Seed(99);
    GetThreadRandom().Seed(99);
    EXPECT_EQ(RandomInt(UINT32_MAX), copy.Next());
    EXPECT_EQ(RandomIntRange(UINT32_MAX, 0), copy.Next());
    EXPECT_EQ(RandomIntRange(0, UINT32_MAX), copy.Next());
}

TEST(CrtRandom, MatchesTheRuntimeSequence)
{
    CrtRandom rand;
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int value : expected) {
        EXPECT_EQ(rand.Next(), value);
    }
}

TEST(FastRandom, FirstValueIsWordOneXorWordFour)
{
    CrtRandom rand;
    uint32_t table[64];
    for (uint32_t& word : table) {
        word = 0;
        // Each table word takes three draws. Word 0 uses 41, 18467 and 6334, overlaid at bits 0,
        // 11 and 22, and bits shifted past 31 drop out.
        for (int shift : {0, 11, 22}) word ^= static_cast<uint32_t>(rand.Next()) << shift;
    }
    EXPECT_EQ(table[0], 41u ^ (18467u << 11) ^ (6334u << 22));
    ResetFastRandom();
    EXPECT_EQ(FastRandom(), table[1] ^ table[4]);
    const uint32_t second = FastRandom();
    // Both indices move on by one per call, from words 1 and 4 to words 2 and 5; a reset takes
    // them back.
    EXPECT_EQ(second, table[2] ^ table[5]);
    ResetFastRandom();
    EXPECT_EQ(FastRandom(), table[1] ^ table[4]);
}
