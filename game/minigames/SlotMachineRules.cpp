/*
 * Holds the slot machine's pay table and paylines, draws symbols by weight, fills the grid and
 * adds up the wins. FillSlotGrid takes its symbols from a callback, and EvaluateSlotPaylines then
 * reads the finished grid without changing it. Grid cells hold indexes into kSlotSymbols, so the
 * table's order affects both the odds and the pay.
 */
#include "game/minigames/SlotMachineRules.h"

#include <algorithm>

namespace Petalwick {

const std::array<SlotSymbol, kSlotSymbolCount> kSlotSymbols = {{
    {u"cake.png", 1, {50, 500, 5000}},
    {u"diamond.png", 2, {10, 100, 2500}},
    {u"flowers.png", 2, {10, 100, 1500}},
    {u"hearts.png", 3, {5, 50, 250}},
    {u"rings.png", 4, {5, 50, 250}},
    {u"bells.png", 6, {5, 25, 100}},
}};

const std::array<std::array<int32_t, kSlotReels>, kSlotPaylineCount> kSlotPaylines = {{
    {5, 6, 7, 8, 9},
    {0, 1, 2, 3, 4},
    {10, 11, 12, 13, 14},
    {0, 6, 12, 8, 4},
    {10, 6, 2, 8, 14},
}};

namespace {

// One more than the sum of the weights, 18. Change it together with the weights, or the last
// symbol's share shifts.
constexpr uint32_t kSymbolDrawRange = 19;

bool ReelShowsOneSymbol(const SlotGrid& grid, int32_t reel)
{
    const int32_t top = grid[reel];
    return grid[kSlotReels + reel] == top && grid[2 * kSlotReels + reel] == top;
}

// The win of the first run of three or more of the symbol on the line.
int32_t LineWin(const SlotGrid& grid, const std::array<int32_t, kSlotReels>& line, int32_t symbol, int32_t bet)
{
    int32_t cell = 0;
    while (cell < kSlotReels) {
        if (grid[line[cell]] != symbol) {
            ++cell;
            continue;
        }
        // Counts the run from its first cell. Cells x, s, s, s, y give length 3 at cell 1.
        int32_t length = 1;
        while (cell + length < kSlotReels && grid[line[cell + length]] == symbol) {
            ++length;
        }
        if (length >= 3) {
            // Lengths 3, 4 and 5 select multipliers 0, 1 and 2: five cakes at bet 2 pay 5000 * 2 =
            // 10000.
            return kSlotSymbols[symbol].multipliers[length - 3] * bet;
        }
        cell += length;
    }
    return 0;
}

} // namespace

int32_t PickSlotSymbol(uint32_t draw)
{
    // A remainder of 3 becomes 2 after the first weight and 0 after the second, which picks symbol
    // 1.
    int32_t left = static_cast<int32_t>(draw % kSymbolDrawRange);
    for (int32_t symbol = 0; symbol < kSlotSymbolCount; ++symbol) {
        left -= kSlotSymbols[symbol].weight;
        if (left <= 0) {
            return symbol;
        }
    }
    // Not reached with the present weights, since the largest remainder, 18, comes down to 0 at
    // the last symbol.
    return kSlotSymbolCount - 1;
}

void FillSlotGrid(SlotGrid& grid, const SlotHolds& held, const std::function<int32_t()>& pickSymbol)
{
    for (int32_t cell = 0; cell < kSlotCells; ++cell) {
        // Held reels keep what the grid already contains, so the caller must pass in the previous
        // spin's grid.
        if (!held[cell % kSlotReels]) {
            grid[cell] = pickSymbol();
        }
    }
    for (int32_t reel = 0; reel < kSlotReels; ++reel) {
        if (ReelShowsOneSymbol(grid, reel)) {
            for (int32_t row = 0; row < kSlotRows; ++row) {
                grid[row * kSlotReels + reel] = pickSymbol();
            }
        }
    }
}

SlotWin EvaluateSlotPaylines(const SlotGrid& grid, int32_t lines, int32_t bet)
{
    SlotWin result;
    const int32_t played = std::clamp(lines, 0, kSlotPaylineCount);
    for (int32_t symbol = 0; symbol < kSlotSymbolCount; ++symbol) {
        for (int32_t line = 0; line < played; ++line) {
            const int32_t win = LineWin(grid, kSlotPaylines[line], symbol, bet);
            // Two runs of three need six cells and a line has five, so at most one symbol adds a
            // win per line.
            if (win != 0) {
                result.win += win;
                result.lineMask |= 1u << line;
            }
        }
    }
    return result;
}

} // namespace Petalwick
