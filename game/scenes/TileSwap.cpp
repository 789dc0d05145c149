#include "game/scenes/TileSwap.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace Petalwick {

namespace {

// With distinct pictures about one shuffle in three leaves no place right, so failing this
// many tries in a row only happens when the targets make it impossible.
constexpr int kShuffleTries = 200;

bool IsPlace(const TilePositions& positions, int32_t place)
{
    return place >= 0 && static_cast<size_t>(place) < positions.size();
}

// The C runtime's shuffle: each element from the second on swaps with one at or before it.
void CrtShuffle(TilePositions& positions, KavellEngine::CrtRandom& random)
{
    for (size_t i = 1; i < positions.size(); ++i) {
        const size_t j = static_cast<size_t>(random.Next()) % (i + 1);
        std::swap(positions[i], positions[j]);
    }
}

int CountRight(const TilePositions& positions, const TilePositions& targets)
{
    int right = 0;
    for (size_t i = 0; i < positions.size() && i < targets.size(); ++i) {
        right += positions[i] == targets[i] ? 1 : 0;
    }
    return right;
}

} // namespace

bool SwapTiles(TilePositions& positions, int32_t a, int32_t b)
{
    if (!IsPlace(positions, a) || !IsPlace(positions, b)) {
        return false;
    }
    std::swap(positions[static_cast<size_t>(a)], positions[static_cast<size_t>(b)]);
    return true;
}

bool IsTileRight(const TilePositions& positions, const TilePositions& targets, int32_t place)
{
    return IsPlace(positions, place) && IsPlace(targets, place) &&
           positions[static_cast<size_t>(place)] == targets[static_cast<size_t>(place)];
}

bool AllTilesRight(const TilePositions& positions, const TilePositions& targets)
{
    return !positions.empty() && positions == targets;
}

TilePositions OrderedTiles(int32_t count)
{
    TilePositions ordered;
    for (int32_t i = 0; i < count; ++i) {
        ordered.push_back(i);
    }
    return ordered;
}

TilePositions ShuffledCupboard(int32_t count, KavellEngine::CrtRandom& random)
{
    TilePositions positions = OrderedTiles(count);
    CrtShuffle(positions, random);
    return positions;
}

bool IsTilePermutation(const TilePositions& positions, int32_t count)
{
    return static_cast<int32_t>(positions.size()) == count && IsArrangementOf(positions, OrderedTiles(count));
}

bool AreFreezerTargetsValid(const TilePositions& targets, const TilePositions& locked, int32_t count)
{
    if (static_cast<int32_t>(targets.size()) != count) {
        return false;
    }
    const auto outside = [count](int32_t value) { return value < 0 || value >= count; };
    return std::none_of(targets.begin(), targets.end(), outside) &&
           std::none_of(locked.begin(), locked.end(), outside);
}

bool IsArrangementOf(const TilePositions& positions, const TilePositions& targets)
{
    return positions.size() == targets.size() && std::is_permutation(positions.begin(), positions.end(), targets.begin());
}

TilePositions ShuffledFreezerCupboard(const TilePositions& targets, const TilePositions& locked,
                                      KavellEngine::CrtRandom& random)
{
    TilePositions best = targets;
    int bestRight = CountRight(best, targets) + 1;
    TilePositions positions = targets;
    for (int i = 0; i < kShuffleTries && bestRight > 0; ++i) {
        CrtShuffle(positions, random);
        const int right = CountRight(positions, targets);
        if (right < bestRight) {
            best = positions;
            bestRight = right;
        }
    }
    for (int32_t place : locked) {
        if (!IsPlace(best, place) || !IsPlace(targets, place) || IsTileRight(best, targets, place)) {
            continue;
        }
        // The picture is taken from a place that is wrong itself: with repeated pictures the first
        // place showing it may be one already right, a locked one among them, which would lose
        // its own. Such a place always exists, as the pictures are an arrangement of the targets.
        const int32_t wanted = targets[static_cast<size_t>(place)];
        for (int32_t holder = 0; IsPlace(best, holder); ++holder) {
            if (best[static_cast<size_t>(holder)] == wanted && !IsTileRight(best, targets, holder)) {
                SwapTiles(best, holder, place);
                break;
            }
        }
    }
    return best;
}

} // namespace Petalwick
