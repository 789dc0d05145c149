/*
 * Adds up a stack in one pass but holds the aces back, because only the sum of the other cards
 * tells whether one ace can count 11.
 */
#include "game/minigames/TwentyOneRules.h"

namespace Petalwick {

int32_t TwentyOneValue(std::span<const int32_t> ranks)
{
    constexpr int32_t kFirstFaceRank = 9;
    int32_t sum = 0;
    int32_t aces = 0;
    for (int32_t rank : ranks) {
        if (rank == kAceRank) {
            ++aces;
        } else if (rank >= kFirstFaceRank) {
            sum += 10;
        } else {
            sum += rank + 2;
        }
    }
    if (aces >= 2) {
        sum += aces - 1;
    }
    if (aces >= 1) {
        // Ranks 12, 12 and 7 arrive here as 9 + 1 = 10, so the last ace makes 21; with rank 8
        // instead of 7 the sum is 11 and the total 12.
        sum += sum <= 10 ? 11 : 1;
    }
    return sum;
}

} // namespace Petalwick
