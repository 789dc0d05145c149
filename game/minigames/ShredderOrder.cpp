/*
 * Builds the starting order of the puzzle: MakeFreshStripeOrder shuffles the numbers from 0 up and
 * tests each result with AnyStripeInPlace until one leaves every stripe away from home. Randomness
 * comes from CrtRandomUpTo, so the outcome follows the shared state of the C library's generator.
 */
#include "game/minigames/ShredderOrder.h"

#include <algorithm>
#include <numeric>

#include "engine/core/Random.h"
#include "game/scenes/ShredderStripeOrder.h"

namespace Petalwick {

namespace {

// Five stripes land with none at home about one draw in three; this many draws all failing is
// as good as never.
constexpr int32_t kMostShuffles = 64;

void Shuffle(std::vector<int32_t>& order)
{
    for (size_t position = 1; position < order.size(); ++position) {
        std::swap(order[position], order[CrtRandomUpTo(static_cast<uint32_t>(position))]);
    }
}

} // namespace

uint32_t CrtRandomUpTo(uint32_t most)
{
    uint64_t draw = 0;
    uint64_t range = 1;
    // With most = 4 one draw is enough, and a draw of 32767 gives 32767 % 5 = 2; with most = 0
    // nothing is drawn and the result is 0.
    while (range <= most) {
        draw = (draw << 15) | static_cast<uint64_t>(KavellEngine::CrtRand());
        range <<= 15;
    }
    return static_cast<uint32_t>(draw % (static_cast<uint64_t>(most) + 1));
}

bool AnyStripeInPlace(const std::vector<int32_t>& order)
{
    for (size_t position = 0; position < order.size(); ++position) {
        if (order[position] == static_cast<int32_t>(position)) {
            return true;
        }
    }
    return false;
}

std::vector<int32_t> MakeFreshStripeOrder()
{
    std::vector<int32_t> order(static_cast<size_t>(kShredderStripeCount));
    std::iota(order.begin(), order.end(), 0);
    for (int32_t attempt = 0; attempt < kMostShuffles; ++attempt) {
        Shuffle(order);
        if (!AnyStripeInPlace(order)) {
            return order;
        }
    }
    std::iota(order.begin(), order.end(), 0);
    // Turns 0 1 2 3 4 into 1 2 3 4 0, which needs no luck to pass the test.
    std::rotate(order.begin(), order.begin() + 1, order.end());
    return order;
}

} // namespace Petalwick
