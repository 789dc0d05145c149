#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Random.h"

namespace Petalwick {

// The picture puzzles of the cupboards: place i (from 0) shows picture m_Position[i]; two
// ticked pieces swap their pictures. A place is right when it shows its target picture: its
// own number in the plain cupboard, the data's target in the freezer cupboard.
using TilePositions = std::vector<int32_t>;

inline constexpr int32_t kCupboardPieces = 36;
inline constexpr int32_t kFreezerCupboardPieces = 20;

// Places a and b (from 0) exchange their pictures; false, and nothing moves, when either is
// not a place.
bool SwapTiles(TilePositions& positions, int32_t a, int32_t b);
bool IsTileRight(const TilePositions& positions, const TilePositions& targets, int32_t place);
bool AllTilesRight(const TilePositions& positions, const TilePositions& targets);
// 0, 1, ..., count - 1: the plain cupboard's targets.
TilePositions OrderedTiles(int32_t count);

// The plain cupboard's start: every picture once, in random order (some may start right).
TilePositions ShuffledCupboard(int32_t count, KavellEngine::CrtRandom& random);
// Whether a saved order holds each of the count pictures once.
bool IsTilePermutation(const TilePositions& positions, int32_t count);

// The freezer cupboard's targets from data: count pictures of 0..count - 1 and locked places
// that exist.
bool AreFreezerTargetsValid(const TilePositions& targets, const TilePositions& locked, int32_t count);
// Whether a saved order shows exactly the target pictures, each as often as the targets have it.
bool IsArrangementOf(const TilePositions& positions, const TilePositions& targets);

// The freezer cupboard's start: the target pictures shuffled so that no place is right, then
// each locked place given its own picture. Repeated targets can make a start without a right
// place impossible, so the shuffle is tried a bounded number of times and the try with the
// fewest right places is kept. A locked place takes its picture from a place that is wrong, so
// every locked place starts right even when pictures repeat.
TilePositions ShuffledFreezerCupboard(const TilePositions& targets, const TilePositions& locked,
                                      KavellEngine::CrtRandom& random);

} // namespace Petalwick
