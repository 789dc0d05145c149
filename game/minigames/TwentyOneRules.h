#pragma once

#include <cstdint>
#include <span>

namespace Petalwick {

// The cards of twenty-one: ranks 0 to 8 are the cards 2 to 10, 9 to 11 the face cards and 12
// the ace; suits 0 hearts, 1 diamonds, 2 spades, 3 clubs.
constexpr int32_t kTwentyOneRanks = 13;
constexpr int32_t kTwentyOneSuits = 4;
constexpr int32_t kAceRank = 12;
constexpr int32_t kTwentyOneTarget = 21;
// Five cards on a stack that stay at 21 or below make a charlie.
constexpr size_t kCharlieCards = 5;

// What a stack of these ranks counts: number cards their number, face cards 10; of the aces all
// but one count 1, and the last counts 11 when that keeps the stack at 21 or below, else 1.
int32_t TwentyOneValue(std::span<const int32_t> ranks);

} // namespace Petalwick
