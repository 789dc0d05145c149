#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/minigames/SlotMachineRules.h"

using namespace Petalwick;

namespace {

// A grid written as its three rows, one letter a symbol: C cake, D diamond, F flowers, H hearts,
// R rings, B bells.
SlotGrid Grid(const char* top, const char* middle, const char* bottom)
{
    const std::string letters = "CDFHRB";
    SlotGrid grid{};
    const char* rows[] = {top, middle, bottom};
    for (int32_t row = 0; row < kSlotRows; ++row) {
        for (int32_t reel = 0; reel < kSlotReels; ++reel) {
            grid[row * kSlotReels + reel] = static_cast<int32_t>(letters.find(rows[row][reel]));
        }
    }
    return grid;
}

} // namespace

// Each line pays the first run of three or more on it, wherever it starts; the lines in play are
// the middle row, then the top and bottom rows, then the V and the inverted V. The filler rows
// hold no run on any line.
TEST(SlotMachineRulesTest, PaylinesPayTheirRunsOnFixedGrids)
{
    struct Case {
        const char* what;
        const char *top, *middle, *bottom;
        int32_t lines;
        int32_t bet;
        int32_t win;
        uint32_t mask;
    };
    const Case cases[] = {
        {"five cakes at bet 5 pay 5000 x 5", "DFDFD", "CCCCC", "FDFDF", 1, 5, 25000, 0b1},
        {"five lines pay the same row no more", "DFDFD", "CCCCC", "FDFDF", 5, 5, 25000, 0b1},
        {"x s s s y pays the run of three", "DFDFD", "DHHHF", "FDFDF", 1, 1, 5, 0b1},
        {"s s x s s pays nothing", "DFDFD", "HHDHH", "FDFDF", 5, 1, 0, 0},
        {"a run on the last three reels pays", "DFDFD", "DFRRR", "FDFDF", 1, 1, 5, 0b1},
        {"four bells on the top row do not pay on one line", "BBBBF", "HRHRH", "FDFDF", 1, 1, 0, 0},
        {"four bells on the top row pay on three lines", "BBBBF", "HRHRH", "FDFDF", 3, 1, 25, 0b10},
        {"the bottom row pays on three lines", "DFDFD", "HBHBH", "RRRHH", 3, 1, 5, 0b100},
        {"the V does not pay on three lines", "CDFHC", "HCRCH", "FDCDF", 3, 1, 0, 0},
        {"the V pays on five lines", "CDFHC", "HCRCH", "FDCDF", 5, 1, 5000, 0b1000},
        {"the inverted V pays on five lines", "DFRFD", "HRHRH", "RDFDR", 5, 5, 1250, 0b10000},
        {"lines add up", "BBBBB", "CCCCC", "FDFDF", 3, 1, 5100, 0b11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SlotWin result = EvaluateSlotPaylines(Grid(c.top, c.middle, c.bottom), c.lines, c.bet);
        EXPECT_EQ(result.win, c.win);
        EXPECT_EQ(result.lineMask, c.mask);
    }
}

// The weights are walked down from the draw modulo 19, stopping at 0 or below: the cake comes up
// for two draws of the 19, not one of 18.
TEST(SlotMachineRulesTest, SymbolsComeUpByTheirWalkedWeights)
{
    std::vector<int32_t> counts(kSlotSymbolCount, 0);
    for (uint32_t draw = 0; draw < 19; ++draw) {
        const int32_t symbol = PickSlotSymbol(draw);
        ASSERT_GE(symbol, 0);
        ASSERT_LT(symbol, kSlotSymbolCount);
        ++counts[symbol];
        EXPECT_EQ(PickSlotSymbol(draw + 19 * 1000), symbol);
    }
    EXPECT_EQ(counts, std::vector<int32_t>({2, 2, 2, 3, 4, 6}));
    EXPECT_EQ(PickSlotSymbol(0xFFFFFFFFu), PickSlotSymbol(0xFFFFFFFFu % 19));
}

// Held reels keep their cells; a reel that shows one symbol three times is drawn once more, held
// or not, and stands as it comes then.
TEST(SlotMachineRulesTest, AFillDrawsFreeReelsAndRedrawsReelsOfOneSymbol)
{
    // Reel 1 is held and shows one symbol three times; reel 3 is held and mixed.
    SlotGrid grid = {9, 1, 9, 2, 9,
                     9, 1, 9, 5, 9,
                     9, 1, 9, 1, 9};
    const SlotHolds held = {false, true, false, true, false};
    const std::vector<int32_t> draws = {
        // The free cells row by row: reels 0, 2 and 4; reel 0 comes up as one symbol.
        5, 3, 4, 5, 4, 3, 5, 3, 2,
        // Reel 0 again, three equal once more, which stands; then the held reel 1.
        0, 0, 0, 4, 2, 5,
    };
    size_t next = 0;
    FillSlotGrid(grid, held, [&] { return draws.at(next++); });
    EXPECT_EQ(next, draws.size());
    const SlotGrid expected = {0, 4, 3, 2, 4,
                               0, 2, 4, 5, 3,
                               0, 5, 3, 1, 2};
    EXPECT_EQ(grid, expected);
}
