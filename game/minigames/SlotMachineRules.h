#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace Petalwick {

// The reels of the casino's slot machine: five reels of three visible rows. A cell is numbered
// row x 5 + reel, rows from the top and reels from the left.
constexpr int32_t kSlotReels = 5;
constexpr int32_t kSlotRows = 3;
constexpr int32_t kSlotCells = kSlotReels * kSlotRows;
constexpr int32_t kSlotSymbolCount = 6;
constexpr int32_t kSlotPaylineCount = 5;

struct SlotSymbol {
    // The image definition the cell shows.
    const char16_t* definition;
    int32_t weight;
    // What a run of 3, 4 and 5 of the symbol on a payline pays, per unit of the bet.
    std::array<int32_t, 3> multipliers;
};

extern const std::array<SlotSymbol, kSlotSymbolCount> kSlotSymbols;
// The cells of each payline in reel order: the middle, top and bottom rows, a V and an inverted
// V. A machine playing n lines plays the first n.
extern const std::array<std::array<int32_t, kSlotReels>, kSlotPaylineCount> kSlotPaylines;

using SlotGrid = std::array<int32_t, kSlotCells>;
using SlotHolds = std::array<bool, kSlotReels>;

// The symbol for a draw of the engine's generator. The weights are walked down from the draw
// modulo 19 and the walk stops at 0 or below, so the first symbol comes up in 2 of 19 draws.
int32_t PickSlotSymbol(uint32_t draw);

// Draws every cell of the reels that are not held; then a reel that shows one symbol three times
// is drawn once more, held or not, and stands as it comes.
void FillSlotGrid(SlotGrid& grid, const SlotHolds& held, const std::function<int32_t()>& pickSymbol);

struct SlotWin {
    int32_t win = 0;
    // Bit k is set when payline k paid.
    uint32_t lineMask = 0;
};

// What the first `lines` paylines pay at `bet` per line: on each line, the first run of three or
// more equal symbols, wherever on the line it starts, pays that symbol's multiplier for its
// length. Lines outside 0 to 5 are taken as the nearest of those.
SlotWin EvaluateSlotPaylines(const SlotGrid& grid, int32_t lines, int32_t bet);

} // namespace Petalwick
