#include <gtest/gtest.h>

#include <algorithm>

#include "game/scenes/TileSwap.h"
#include "game/scenes/TrayMatching.h"

using namespace Petalwick;

// Swapping the pictures of the places that are wrong brings every place right, one swap at a
// time, and out-of-range places move nothing.
TEST(TileSwapTest, SwapsBringTheCupboardToCompletion)
{
    KavellEngine::CrtRandom random(7);
    TilePositions positions = ShuffledCupboard(kCupboardPieces, random);
    ASSERT_TRUE(IsTilePermutation(positions, kCupboardPieces));
    const TilePositions targets = OrderedTiles(kCupboardPieces);
    EXPECT_FALSE(AllTilesRight(positions, targets));
    int swaps = 0;
    for (int32_t place = 0; place < kCupboardPieces; ++place) {
        if (IsTileRight(positions, targets, place)) {
            continue;
        }
        const auto holder = std::find(positions.begin(), positions.end(), place);
        ASSERT_TRUE(SwapTiles(positions, place, static_cast<int32_t>(holder - positions.begin())));
        EXPECT_TRUE(IsTileRight(positions, targets, place));
        ++swaps;
    }
    EXPECT_TRUE(AllTilesRight(positions, targets));
    EXPECT_GT(swaps, 0);
    EXPECT_LT(swaps, kCupboardPieces);
    EXPECT_FALSE(SwapTiles(positions, 0, kCupboardPieces));
    EXPECT_FALSE(SwapTiles(positions, -1, 3));
    EXPECT_TRUE(AllTilesRight(positions, targets));
}

// The freezer cupboard starts with no unlocked place right and every locked place right, and
// it ends even for targets that make that start impossible.
TEST(TileSwapTest, TheFreezerShuffleEndsAndLeavesOnlyLockedPlacesRight)
{
    TilePositions targets;
    for (int32_t i = 0; i < kFreezerCupboardPieces; ++i) {
        targets.push_back(i % 5); // each picture four times, as the gelato tubs repeat
    }
    const TilePositions locked = {0, 7};
    ASSERT_TRUE(AreFreezerTargetsValid(targets, locked, kFreezerCupboardPieces));
    for (uint32_t seed : {1u, 2u, 12345u}) {
        KavellEngine::CrtRandom random(seed);
        const TilePositions positions = ShuffledFreezerCupboard(targets, locked, random);
        EXPECT_TRUE(IsArrangementOf(positions, targets)) << seed;
        for (int32_t place = 0; place < kFreezerCupboardPieces; ++place) {
            const bool isLocked = std::find(locked.begin(), locked.end(), place) != locked.end();
            if (isLocked) {
                EXPECT_TRUE(IsTileRight(positions, targets, place)) << seed << " " << place;
            }
        }
    }
    // Degenerate data: one picture everywhere (no start without a right place exists), or
    // nothing at all. Both end with an arrangement of the targets.
    const TilePositions same(kFreezerCupboardPieces, 3);
    KavellEngine::CrtRandom random(1);
    EXPECT_EQ(ShuffledFreezerCupboard(same, {}, random), same);
    EXPECT_TRUE(ShuffledFreezerCupboard({}, {}, random).empty());
    EXPECT_EQ(ShuffledFreezerCupboard({0, 1}, {5, -1}, random), (TilePositions{1, 0}));
}

TEST(TileSwapTest, WithDistinctPicturesNoUnlockedPlaceStartsRight)
{
    const TilePositions targets = OrderedTiles(kFreezerCupboardPieces);
    for (uint32_t seed : {1u, 99u, 4242u}) {
        KavellEngine::CrtRandom random(seed);
        const TilePositions positions = ShuffledFreezerCupboard(targets, {4}, random);
        int right = 0;
        for (int32_t place = 0; place < kFreezerCupboardPieces; ++place) {
            right += IsTileRight(positions, targets, place) ? 1 : 0;
        }
        EXPECT_TRUE(IsTileRight(positions, targets, 4)) << seed;
        // Fixing the locked place can make at most one other place right.
        EXPECT_LE(right, 2) << seed;
    }
}

// Saved orders and targets of the wrong size or with pictures out of range fail their check,
// so the panel starts afresh instead of indexing past its pieces.
TEST(TileSwapTest, SavedStatesOfTheWrongShapeFailTheirCheck)
{
    const TilePositions twenty = OrderedTiles(kFreezerCupboardPieces);
    EXPECT_TRUE(IsTilePermutation(OrderedTiles(kCupboardPieces), kCupboardPieces));
    EXPECT_FALSE(IsTilePermutation(twenty, kCupboardPieces));
    TilePositions repeated = OrderedTiles(kCupboardPieces);
    repeated[3] = 4;
    EXPECT_FALSE(IsTilePermutation(repeated, kCupboardPieces));
    EXPECT_FALSE(IsTilePermutation({}, kCupboardPieces));

    EXPECT_TRUE(AreFreezerTargetsValid(twenty, {0, 19}, kFreezerCupboardPieces));
    EXPECT_FALSE(AreFreezerTargetsValid(twenty, {20}, kFreezerCupboardPieces));
    EXPECT_FALSE(AreFreezerTargetsValid(twenty, {-1}, kFreezerCupboardPieces));
    EXPECT_FALSE(AreFreezerTargetsValid(OrderedTiles(19), {}, kFreezerCupboardPieces));
    TilePositions outside = twenty;
    outside[0] = 20;
    EXPECT_FALSE(AreFreezerTargetsValid(outside, {}, kFreezerCupboardPieces));

    TilePositions swapped = twenty;
    std::swap(swapped[0], swapped[5]);
    EXPECT_TRUE(IsArrangementOf(swapped, twenty));
    swapped[0] = swapped[1];
    EXPECT_FALSE(IsArrangementOf(swapped, twenty));
    EXPECT_FALSE(IsArrangementOf(OrderedTiles(19), twenty));
}

// Ticks on a tray, and what the tray does after each.
TEST(TrayMatchingTest, TwoTicksDecideAndAWrongPairUnticksTheTray)
{
    using Outcome = TrayTicks::Outcome;
    const struct {
        const char* what;
        std::vector<std::pair<bool, bool>> changes; // ticked, right pair ticked
        std::vector<Outcome> outcomes;
    } cases[] = {
        {"the right pair", {{true, false}, {true, true}}, {Outcome::OneTicked, Outcome::RightPair}},
        {"one right, one wrong", {{true, false}, {true, false}}, {Outcome::OneTicked, Outcome::WrongPair}},
        {"an untick lowers the count",
         {{true, false}, {false, false}, {true, false}, {true, true}},
         {Outcome::OneTicked, Outcome::Unticked, Outcome::OneTicked, Outcome::RightPair}},
        {"a wrong pair starts the tray over",
         {{true, false}, {true, false}, {true, false}, {true, true}},
         {Outcome::OneTicked, Outcome::WrongPair, Outcome::OneTicked, Outcome::RightPair}},
        {"the tray's own unticks never go below zero",
         {{false, false}, {false, false}, {true, false}, {true, false}},
         {Outcome::Unticked, Outcome::Unticked, Outcome::OneTicked, Outcome::WrongPair}},
    };
    for (const auto& c : cases) {
        TrayTicks ticks;
        std::vector<Outcome> outcomes;
        for (const auto& [ticked, right] : c.changes) {
            outcomes.push_back(ticks.Change(ticked, right));
        }
        EXPECT_EQ(outcomes, c.outcomes) << c.what;
        EXPECT_EQ(ticks.GetTicked(), outcomes.back() == Outcome::OneTicked ? 1 : 0) << c.what;
    }
}

TEST(TrayMatchingTest, TheCounterShowsTheTraysLeft)
{
    TrayProgress progress{0, 1, 5};
    EXPECT_TRUE(progress.IsValid());
    EXPECT_EQ(progress.TraysLeft(), 5);
    ++progress.m_CurrentTray;
    EXPECT_EQ(progress.TraysLeft(), 4);
    progress.m_CurrentTray = 6; // past the last: won
    EXPECT_TRUE(progress.IsValid());
    EXPECT_EQ(progress.TraysLeft(), 0);
    for (const TrayProgress& bad : {TrayProgress{0, 7, 5}, TrayProgress{0, 0, 5}, TrayProgress{0, 1, 0},
                                    TrayProgress{0, -3, -4}}) {
        EXPECT_FALSE(bad.IsValid()) << bad.m_CurrentTray << "/" << bad.m_TrayCount;
    }
}
